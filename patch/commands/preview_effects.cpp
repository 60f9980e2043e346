/*
 * Stands in for Apply's writes: what Apply would write ends up as notes or as a list of changed
 * constants in the shared preview, and a target name that could not be replaced ends the step with
 * its failure. StageIndex counts the files it accepts and CommitIndexes reports that count, so
 * staging has to come first. WriteDataFile reads Apply's changes off the stream and then undoes
 * them.
 */
#include "patch/commands/preview_effects.h"

#include "patch/commands/command_texts.h"
#include "patch/commands/constant_setting.h"
#include "patch/constants/constant_changes.h"
#include "patch/datafile/data_stream.h"
#include "patch/datafile/kept_copy.h"
#include "patch/index/categories.h"
#include "platform/atomic_file.h"

namespace durodivavu {

namespace {

// Whether a file beside the game could be replaced at `name`: nothing there, or a regular file.
platform::FileResult ReplaceableBesideTheGame(const std::string& name) {
  std::string target;
  return platform::ReplaceTargetOf(name, {.kind = platform::ReplaceKind::GameFile}, target);
}

}  // namespace

PreviewEffects::PreviewEffects(const std::string& dataFile, platform::MessageSink& messages, ApplyPreview& preview)
    : dataFile_(dataFile), gameFiles_(GameFiles(dataFile)), messages_(messages), preview_(preview) {}

// Every name is checked before the note is added, so a refused copy leaves no note promising it.
// The name for the previous copy matters just when `replaced` hands over an older copy.
platform::FileResult PreviewEffects::KeepCopy(DataStream&, std::unique_ptr<DataStream> replaced,
                                              const RecordedIndexDigests&) {
  const bool another = replaced != nullptr;
  for (const std::string& name : {KeptCopyPath(dataFile_), KeptCopyDigestPath(dataFile_)}) {
    if (const platform::FileResult r = ReplaceableBesideTheGame(name); !r) return r;
  }
  if (another) {
    if (const platform::FileResult r = ReplaceableBesideTheGame(PreviousKeptCopyPath(dataFile_)); !r) return r;
  }
  preview_.notes.push_back(another ? kPreviewKeepsNewVersionNote : kPreviewKeepsCopyNote);
  return {};
}

platform::FileResult PreviewEffects::StageIndex(const IndexedCategory& category, const std::string&, bool appliedNow) {
  std::string target;
  const platform::FileResult checked = platform::ReplaceTargetOf(category.indexFile, {.gameFiles = gameFiles_}, target);
  if (!checked) return checked;
  preview_.notes.push_back(appliedNow ? IndexWrittenAnewNote(category.indexFile) : IndexRecordedNote(category.indexFile));
  ++staged_;
  return {};
}

// Reports the staged files as committed and starts again at zero: after three accepted StageIndex
// calls `committed` is 3, and a second call gives 0.
platform::FileResult PreviewEffects::CommitIndexes(std::size_t& committed) {
  committed = staged_;
  staged_ = 0;
  return {};
}

platform::FileResult PreviewEffects::WriteRecord(const ChangesRecord&) {
  return ReplaceableBesideTheGame(ChangesRecordPath(dataFile_));
}

DataFileWrite PreviewEffects::WriteDataFile(DataStream& stream) {
  std::vector<ChangedByte> changed;
  // Positions, old bytes and new bytes have to be gathered before RevertWrites below, which takes
  // Apply's writes out of the stream and with them the difference to tell.
  for (const std::size_t at : stream.ChangedPositions()) changed.push_back({at, stream.OriginalByte(at)});
  preview_.changes = ConstantChanges(stream.Bytes(), changed);
  for (ConstantChange& change : preview_.changes) change.setting = SettingOfConstant(change.name);
  stream.RevertWrites();
  return {};
}

}  // namespace durodivavu
