#pragma once
// Whether a kept copy found beside the data file may be used, and for what: the one decision that
// Apply, Restore, the preview and the status all ask.
#include <cstdint>
#include <span>
#include <string>

#include "patch/datafile/changes_record.h"
#include "patch/datafile/data_file.h"
#include "patch/datafile/kept_copy.h"

namespace durodivavu {

class DataStream;

enum class KeptCopyUse {
  // Only the index files in place are applied, and they are what the digest file records that the
  // copy builds: nothing is built from it. It is not read beyond the look.
  Scale,
  // Something is built from it (an index missing, other or damaged, a new working folder), it is
  // replaced, or values of the data file differ from it that this program did not write.
  Build,
  Restore,  // it is put in the data file's place
};

// The kept copy's bytes as the verdict reads them: a snapshot of the copy itself, or the data file's
// with the copy's values laid over it where they differ.
struct KeptCopyContent {
  DataStream& stream;
  std::span<const ValueDifference> differences;
};

struct KeptCopyVerdict {
  // ThisVersion and OtherVersion: usable as the look found it; Unusable: never used, with `fault`.
  KeptCopyLook::Kind kind = KeptCopyLook::Kind::None;
  std::string fault;
  // Proved itself without a digest file of its own (none, or a damaged one): one is written.
  bool writeDigest = false;
  // Its digest, where the verdict had to take it (any use but Scale).
  std::optional<std::uint64_t> digest;
};

// A kept copy is never used when:
//  - the look found it unusable (a link, a folder, the data file itself, ...);
//  - it holds a byte as this program left it in the data file, by the record of the data file's
//    changes (`record`, for a file of the copy's size), whatever its digest says;
//  - for any use but Scale: its digest file's digest is not its own, or, without a digest file, the
//    record names another file as the one this program first wrote into; and the test of a file
//    this program cannot have changed finds a value it writes (games_own_file.h). Without a record,
//    that test is made for Scale as well.
KeptCopyVerdict JudgeKeptCopy(const KeptCopyLook& look, const KeptCopyContent& content, DataFileClass sizeClass,
                              const ChangesRecord* record, KeptCopyUse use);

}  // namespace durodivavu
