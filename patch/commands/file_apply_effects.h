#pragma once
// Apply's effects carried out: boxes shown through the host, files written beside the game and in
// the working folder, the data file written in place.
#include <array>
#include <memory>
#include <string>

#include "patch/commands/apply_effects.h"
#include "platform/atomic_file.h"

namespace durodivavu {

class FileApplyEffects : public ApplyEffects {
 public:
  // `stream`: the data file open for Apply, whose status a replace of one of its second names moves.
  FileApplyEffects(DataStream& stream, const std::string& dataFile, platform::MessageSink& messages);

  void ShowMessage(const std::string& text, const char* caption) override { messages_.ShowMessage(text, caption); }
  platform::FileResult KeepCopy(DataStream& data, std::unique_ptr<DataStream> replaced,
                                const RecordedIndexDigests& indexes) override;
  void WriteCopyDigest(const KeptCopyDigestFile& digest) override;
  platform::FileResult StageIndex(const IndexedCategory& category, const std::string& bytes, bool appliedNow) override;
  platform::FileResult CommitIndexes(std::size_t& committed) override;
  platform::FileResult WriteRecord(const ChangesRecord& record) override;
  DataFileWrite WriteDataFile(DataStream& stream) override;
  void KeepSizeOnRecord(std::int32_t size) override;

 private:
  // Whether one of the game's files beside the data file is the data file itself under another
  // name: a replace of it moves the data file's change time with its count of names.
  bool ASecondNameOfTheDataFile() const;
  // Runs `write`, which replaces names beside the data file, and takes the data file's status
  // again when one of them was a second name of it.
  template <typename Write>
  auto BesideTheDataFile(Write write);

  DataStream& stream_;
  std::string dataFile_;
  std::array<std::string, 5> gameFiles_;
  platform::MessageSink& messages_;
  platform::ReplaceBatch batch_;
};

}  // namespace durodivavu
