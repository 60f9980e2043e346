/*
 * Gathers what an Apply decides from before it changes anything. The changes record is settled
 * against the stream first, because the look at the kept copy takes the result; the index files
 * are then read once into memory, and later comparisons use those bytes.
 */
#include "patch/commands/apply_facts.h"

#include <vector>

#include "patch/datafile/content_digest.h"
#include "patch/datafile/data_stream.h"
#include "patch/index/index_builders.h"
#include "patch/index/index_entry.h"
#include "platform/file_ops.h"

namespace durodivavu {

namespace {

std::optional<std::string> ReadIndexBytes(const platform::OpenFile& file) {
  std::vector<unsigned char> bytes;
  // One byte more than the limit is asked for, so a file of exactly kIndexFileSizeLimit bytes
  // passes while a longer one gives nullopt instead of a cut-off index.
  if (!platform::FileReadAll(file.get(), bytes, kIndexFileSizeLimit + 1) || bytes.size() > kIndexFileSizeLimit) {
    return std::nullopt;
  }
  return std::string(bytes.begin(), bytes.end());
}

IndexInPlace ReadIndexInPlace(const char* indexFile) {
  if (const platform::OpenFile file = platform::OpenFileAt(indexFile, platform::FileMode::Read)) {
    return {IndexBlockFacts::IndexFile::Present, ReadIndexBytes(file)};
  }
  // Only an index that is surely absent is built as on first use; one put in place by another run
  // in this folder between the two looks can be read now.
  if (platform::FileNotFound(indexFile)) return {};
  if (const platform::OpenFile file = platform::OpenFileAt(indexFile, platform::FileMode::Read)) {
    return {IndexBlockFacts::IndexFile::Present, ReadIndexBytes(file)};
  }
  return {IndexBlockFacts::IndexFile::Unreadable, std::nullopt};
}

}  // namespace

ApplyFacts FindApplyFacts(const DataStream& stream, const std::string& path) {
  ApplyFacts facts;
  facts.recordRead = ReadChangesRecord(path);
  if (facts.recordRead.state == ChangesRecordLook::State::Valid) {
    facts.against = CompareRecord(facts.recordRead.record, stream.Bytes());
  }
  // Written() is null until CompareRecord has matched the record to this file, so this call must
  // come after it.
  facts.look = LookAtKeptCopy(path, stream, kIndexBuildGeneration, facts.Written());
  for (std::size_t i = 0; i < kIndexedCategories.size(); ++i) {
    facts.inPlace[i] = ReadIndexInPlace(kIndexedCategories[i]->indexFile);
  }
  return facts;
}

std::uint64_t DigestOfText(const std::string& text) {
  return DigestOf({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

// Files and digests are paired by position, in kIndexedCategories order. An absent or unreadable
// index has no bytes and counts as a mismatch, so five matches and one missing file give false.
bool EveryIndexHas(const IndexesInPlace& inPlace, const IndexDigests& digests) {
  for (std::size_t i = 0; i < inPlace.size(); ++i) {
    if (!inPlace[i].bytes || DigestOfText(*inPlace[i].bytes) != digests[i]) return false;
  }
  return true;
}

}  // namespace durodivavu
