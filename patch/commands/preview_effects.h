#pragma once
// Apply's effects as a preview carries them out: boxes passed on, every write only told as a note,
// and a write refused where the preview can tell without writing that Apply's would fail (a link to
// one of the game's files where an index file goes, something other than a file where a file
// beside the game goes), so that the preview's plan is Apply's.
#include <array>
#include <string>

#include "patch/commands/apply_effects.h"
#include "patch/commands/preview_command.h"

namespace durodivavu {

class PreviewEffects : public ApplyEffects {
 public:
  // The constants Apply would change are told in `preview`, each with the setting that writes it.
  PreviewEffects(const std::string& dataFile, platform::MessageSink& messages, ApplyPreview& preview);

  void ShowMessage(const std::string& text, const char* caption) override { messages_.ShowMessage(text, caption); }
  platform::FileResult KeepCopy(DataStream& data, std::unique_ptr<DataStream> replaced,
                                const RecordedIndexDigests& indexes) override;
  void WriteCopyDigest(const KeptCopyDigestFile&) override {}
  platform::FileResult StageIndex(const IndexedCategory& category, const std::string& bytes, bool appliedNow) override;
  platform::FileResult CommitIndexes(std::size_t& committed) override;
  platform::FileResult WriteRecord(const ChangesRecord& record) override;
  DataFileWrite WriteDataFile(DataStream& stream) override;
  void KeepSizeOnRecord(std::int32_t) override {}

 private:
  std::string dataFile_;
  std::array<std::string, 5> gameFiles_;
  platform::MessageSink& messages_;
  ApplyPreview& preview_;
  std::size_t staged_ = 0;
};

}  // namespace durodivavu
