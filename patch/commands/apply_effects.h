#pragma once
// What an Apply does beyond its snapshot of the data file: the boxes it shows and every file it
// writes. Apply makes its decisions and carries out each through this interface, so that a preview
// runs the very same decisions with effects that only tell what they would do
// (preview_effects.h), and an Apply writes through file_apply_effects.h.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "patch/datafile/changes_record.h"
#include "patch/datafile/kept_copy_digest.h"
#include "platform/file_ops.h"
#include "platform/message_sink.h"

namespace durodivavu {

class DataStream;
struct IndexedCategory;

// How the write of the data file ended.
struct DataFileWrite {
  enum class Outcome {
    Written,
    ChangedBefore,  // another program changed the file before the first write: nothing written
    ChangedWhile,   // the file changed, was cut or replaced once the writes had begun
    NotWritten,     // a write, the sync or the close failed: `cause` says why
    NotChecked,     // written, but the look at the file afterwards failed: `cause` says why
  } outcome = Outcome::Written;
  platform::FileResult cause;
};

class ApplyEffects : public platform::MessageSink {
 public:
  // `data`, the data file as read, kept as the game's own file beside it, with `replaced`, a copy of
  // another version there, kept once more as the previous one (datafile/kept_copy.h).
  virtual platform::FileResult KeepCopy(DataStream& data, std::unique_ptr<DataStream> replaced,
                                        const RecordedIndexDigests& indexes) = 0;
  // The digest file of a kept copy that proved itself; a failure costs nothing but the digest.
  virtual void WriteCopyDigest(const KeptCopyDigestFile& digest) = 0;
  // An index file, to be put in place with every other staged by the next commit. `appliedNow`: its
  // values are applied in this run.
  virtual platform::FileResult StageIndex(const IndexedCategory& category, const std::string& bytes,
                                          bool appliedNow) = 0;
  // Every staged index file in place, in the order staged; `committed`: how many.
  virtual platform::FileResult CommitIndexes(std::size_t& committed) = 0;
  // The record of the data file's changes, on the disk before the data file is written.
  virtual platform::FileResult WriteRecord(const ChangesRecord& record) = 0;
  // The stream's changes written into the data file, and the stream closed.
  virtual DataFileWrite WriteDataFile(DataStream& stream) = 0;
  // The data file's size kept on record: the index files describe this file.
  virtual void KeepSizeOnRecord(std::int32_t size) = 0;
};

}  // namespace durodivavu
