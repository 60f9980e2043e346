/*
 * Carries out on disk what Apply decides, and hands each write's result back to its caller. The
 * kept copy, its digest file and the changes record all go through one wrapper, which keeps the
 * open stream's view of the data file right when a write replaces another name of that same file.
 * Index files are staged one by one in a shared batch and put in place by the commit, so staging
 * comes first.
 */
#include "patch/commands/file_apply_effects.h"

#include <utility>

#include "patch/datafile/data_stream.h"
#include "patch/datafile/kept_copy.h"
#include "patch/index/categories.h"
#include "patch/index/index_builders.h"
#include "settings/stored_dat_size.h"

namespace durodivavu {

FileApplyEffects::FileApplyEffects(DataStream& stream, const std::string& dataFile, platform::MessageSink& messages)
    : stream_(stream), dataFile_(dataFile), gameFiles_(GameFiles(dataFile)), messages_(messages) {}

bool FileApplyEffects::ASecondNameOfTheDataFile() const {
  for (const std::string& name : gameFiles_) {
    // The data file's own name would match itself and make the answer true with no second name
    // there.
    if (name == dataFile_) continue;
    platform::FileStatus status;
    if (platform::RegularFileAt(name, status) && platform::PathStatus(name, status) &&
        status.SameFile(stream_.AsRead())) {
      return true;
    }
  }
  return false;
}

template <typename Write>
auto FileApplyEffects::BesideTheDataFile(Write write) {
  // Asked before the write: once the name is replaced it leads to another file, and the link can
  // no longer be seen.
  const bool secondName = ASecondNameOfTheDataFile();
  auto result = write();
  // Replacing a second name of the data file moved its change time, and nothing else of it.
  if (secondName) stream_.NoteOwnLinkReplaced();
  return result;
}

platform::FileResult FileApplyEffects::KeepCopy(DataStream& data, std::unique_ptr<DataStream> replaced,
                                                const RecordedIndexDigests& indexes) {
  return BesideTheDataFile([&] { return WriteKeptCopy(dataFile_, data.Bytes(), std::move(replaced), indexes); });
}

void FileApplyEffects::WriteCopyDigest(const KeptCopyDigestFile& digest) {
  BesideTheDataFile([&] { return WriteKeptCopyDigestFile(dataFile_, digest); });
}

platform::FileResult FileApplyEffects::StageIndex(const IndexedCategory& category, const std::string& bytes, bool) {
  return StageIndexFile(batch_, category, bytes, gameFiles_);
}

platform::FileResult FileApplyEffects::CommitIndexes(std::size_t& committed) { return batch_.Commit(&committed); }

platform::FileResult FileApplyEffects::WriteRecord(const ChangesRecord& record) {
  return BesideTheDataFile([&] { return WriteChangesRecord(dataFile_, record); });
}

DataFileWrite FileApplyEffects::WriteDataFile(DataStream& stream) {
  // A close that succeeds gives the default result. Otherwise the particular causes are asked
  // first, and NotWritten is what remains when none of them holds.
  if (stream.Close()) return {};
  if (stream.ChangedByOtherProgram()) return {DataFileWrite::Outcome::ChangedBefore, stream.Failure()};
  if (stream.ChangedWhileWritten()) return {DataFileWrite::Outcome::ChangedWhile, stream.Failure()};
  if (stream.NotCheckedAfterWrites()) return {DataFileWrite::Outcome::NotChecked, stream.Failure()};
  return {DataFileWrite::Outcome::NotWritten, stream.Failure()};
}

void FileApplyEffects::KeepSizeOnRecord(std::int32_t size) { g_nStoredDatSize = size; }

}  // namespace durodivavu
