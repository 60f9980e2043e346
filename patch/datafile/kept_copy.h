#pragma once
// The game's data file as this program first found it, kept beside it: the record of the game's
// own values that every index is built from, and what a restore puts back. With it, its digest file
// (kept_copy_digest.h), which tells a copy damaged since it was kept from one of another version of
// the game.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "patch/datafile/changes_record.h"
#include "patch/datafile/data_stream.h"
#include "patch/datafile/kept_copy_digest.h"

namespace durodivavu {

// Beside the data file, in its folder: Varnok.dat.original, the one it replaced, and its digest.
std::string KeptCopyPath(const std::string& dataFile);
std::string PreviousKeptCopyPath(const std::string& dataFile);
std::string KeptCopyDigestPath(const std::string& dataFile);
// The game's files: the data file and the four beside it that this program keeps (the kept copy,
// the one before it, its digest, the record of the data file's changes). No write of this program
// follows a link to one of them.
std::array<std::string, 5> GameFiles(const std::string& dataFile);

// A snapshot of the kept copy beside the data file, looked at without following links; empty when
// the name holds none. A kept copy is a regular file of 5,000,000 bytes up to but not including
// 2 GiB; sizes are compared before anything is read.
std::unique_ptr<DataStream> FindKeptCopy(const std::string& dataFile);

// Whether the kept copy belongs to the data file's version: the same size, and every byte in which
// they differ lies inside a constant's value, that is, 29 to 32 bytes behind a line feed that ends
// a run of name bytes, or is a byte this program wrote (`record`, when given).
bool SameVersion(std::span<const unsigned char> kept, std::span<const unsigned char> data,
                 const ChangesRecord* record = nullptr);

// A byte of a constant's value in which the kept copy differs from the data file.
struct ValueDifference {
  std::size_t position;
  unsigned char kept;
};

// What the name beside the data file holds, read piece by piece beside the data file's bytes as
// they were read: no second snapshot for the many runs that only compare.
struct KeptCopyLook {
  enum class Kind {
    None,          // nothing at the name
    Unusable,      // something that is no kept copy: never read for building, restored, replaced or deleted
    ThisVersion,
    OtherVersion,  // a whole kept copy of another version of the game
  } kind = Kind::None;
  std::string fault{};  // Unusable: what is wrong with it, in the player's words
  // ThisVersion: every byte in which the kept copy differs, in file order.
  std::vector<ValueDifference> differences;
  // The digest file beside it, as read. Damaged counts as none: the copy is then taken only where
  // the record of the data file's changes, or without one the test of the game's own file, vouches
  // for it, and the digest file is written anew.
  DigestFileLook digestFile{};
  // ThisVersion or OtherVersion: a digest file for a copy of its size.
  bool HasDigest() const {
    return digestFile.state == DigestFileLook::State::Valid && kind != Kind::None && kind != Kind::Unusable;
  }
  // ThisVersion: the digests of the six indexes it builds, recorded by builders of the generation
  // asked for.
  std::optional<IndexDigests> indexDigests{};
  // The same file as the data file under its own name (a hard link, or the data file a symbolic
  // link to it): Unusable then, with the fault that says so.
  bool theDataFile = false;
};
// Unusable: a link, a folder, a file of no data file's size, the data file itself under a second
// name, one that cannot be opened or changed while it was read, or one of another version whose
// digest shows that its bytes are no longer those that were kept. A byte this program wrote
// (`record`, when given) counts as a value wherever it lies.
// `generation`: the builders' generation whose recorded index digests are taken.
KeptCopyLook LookAtKeptCopy(const std::string& dataFile, const DataStream& data, int generation,
                            const ChangesRecord* record = nullptr);

// The digest a kept copy of the data file's version has: of the data file as read, with the kept
// copy's values where they differ.
std::uint64_t KeptCopyDigest(const DataStream& data, std::span<const ValueDifference> differences);

// Writes `bytes` as the kept copy beside the data file, then its digest file, each through a
// temporary file in that folder and a rename that changes nothing but its own name, so that a
// failure or a crash at any step leaves the kept copy old or new, and a new one never with the old
// one's digest. `replaced`: the kept copy it replaces, which is written first as the previous one
// and then closed. The result of the step that failed, if one did. Under the data file's writer lock. (A second name of the
// data file where the previous copy goes is replaced on POSIX systems; Windows refuses to replace a
// name of a file held open, and the copy is then not kept.)
// `indexes`: the digests of the indexes it builds, recorded with its own.
platform::FileResult WriteKeptCopy(const std::string& dataFile, std::span<const unsigned char> bytes,
                                   std::unique_ptr<DataStream> replaced, const RecordedIndexDigests& indexes = {});
// The digest file of a kept copy that proved itself: for one that has none (or a damaged one), or
// whose indexes' digests are not those recorded. Written from what the copy proved to be, never
// from what a digest file held.
platform::FileResult WriteKeptCopyDigest(const std::string& dataFile, std::uint64_t size, std::uint64_t digest,
                                         const RecordedIndexDigests& indexes);

// The kept copy's values laid over the data file's snapshot for the object's lifetime, where they
// differ from the file as read: the stream then holds the kept copy's bytes, for building indexes
// and testing values without reading the copy. Nothing may be written to the stream meanwhile.
class KeptCopyValues {
 public:
  KeptCopyValues(DataStream& data, std::span<const ValueDifference> differences);
  ~KeptCopyValues();
  KeptCopyValues(const KeptCopyValues&) = delete;
  KeptCopyValues& operator=(const KeptCopyValues&) = delete;

 private:
  DataStream& data_;
  std::vector<ValueDifference> swapped_;  // the data file's bytes, while the kept copy's are in place
};

}  // namespace durodivavu
