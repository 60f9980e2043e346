/*
 * Decides whether a kept copy may be used, by tests that each end in Unusable with a fault for the
 * player. What the look found comes first, then the bytes against the changes record, then the
 * digest, then the search for values the game does not have. The content may be the data file's
 * own stream plus the bytes where the copy differs, so each test has to take those differences
 * into account.
 */
#include "patch/commands/kept_copy_verdict.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "patch/commands/games_own_file.h"
#include "patch/constants/constant_changes.h"
#include "patch/datafile/data_stream.h"

namespace durodivavu {

namespace {

constexpr const char* kNotTheFileKept = "is not the file that was kept: it was changed, cut short or grown since";
constexpr const char* kWritesValues = "holds values this program writes: ";

KeptCopyVerdict Unusable(std::string fault) { return {KeptCopyLook::Kind::Unusable, std::move(fault)}; }

// The bytes the copy holds as this program left them in the data file, with their base.
std::vector<ChangedByte> WritesItHolds(const KeptCopyContent& content, const ChangesRecord& record) {
  std::vector<ChangedByte> held;
  const std::span<const unsigned char> bytes = content.stream.Bytes();
  // Walks both lists once, which needs them in ascending position. With differences at 10 and 40
  // and recorded bytes at 10 and 25, the first takes the kept byte of the difference, and the
  // second moves on to 40 and reads the stream. Positions index the stream directly, so the caller
  // first drops a record of another size.
  auto difference = content.differences.begin();
  for (const RecordedByte& b : record.bytes) {
    while (difference != content.differences.end() && difference->position < b.position) ++difference;
    const bool differs = difference != content.differences.end() && difference->position == b.position;
    const unsigned char kept = differs ? difference->kept : bytes[b.position];
    if (kept == b.left) held.push_back({b.position, b.base});
  }
  return held;
}

// The first of them by name and value, in the player's words.
std::string WritesText(const KeptCopyContent& content, const std::vector<ChangedByte>& held) {
  // Not used by name: it has to live while the stream is read below, so that the copy's values are
  // seen and not the data file's.
  const KeptCopyValues kept(content.stream, content.differences);
  const std::vector<ConstantChange> changes = ConstantChanges(content.stream.Bytes(), held);
  std::string text = changes.front().name + " holds " + changes.front().after + " as this program left it in "
                     "Varnok.dat, where the file it first changed holds " + changes.front().now;
  if (changes.size() > 1) text += " (and " + std::to_string(changes.size() - 1) + " more)";
  return text;
}

std::optional<std::string> WhyNotItsOwn(const KeptCopyContent& content, DataFileClass sizeClass) {
  const KeptCopyValues kept(content.stream, content.differences);
  // No index builds are given, so the constants alone are tested and the index files are left out.
  return WhyNotTheGamesOwn(content.stream, sizeClass, nullptr);
}

}  // namespace

KeptCopyVerdict JudgeKeptCopy(const KeptCopyLook& look, const KeptCopyContent& content, DataFileClass sizeClass,
                              const ChangesRecord* record, KeptCopyUse use) {
  if (look.kind == KeptCopyLook::Kind::None || look.kind == KeptCopyLook::Kind::Unusable) {
    return {look.kind, look.fault};
  }
  const std::uint64_t size = static_cast<std::uint64_t>(content.stream.Size());
  // A record of another size is another file's: it tells nothing of this copy.
  if (record != nullptr && record->size != size) record = nullptr;
  if (record != nullptr) {
    const std::vector<ChangedByte> held = WritesItHolds(content, *record);
    if (!held.empty()) {
      // The test of the game's own file names what it finds in the words it always uses.
      const std::optional<std::string> why = WhyNotItsOwn(content, sizeClass);
      return Unusable(kWritesValues + (why ? *why : WritesText(content, held)));
    }
  }
  KeptCopyVerdict verdict{look.kind};
  if (use != KeptCopyUse::Scale) {
    // Taken over the stream with the differences, so it is the copy's digest even when the stream
    // is the data file's.
    verdict.digest = KeptCopyDigest(content.stream, content.differences);
    if (look.HasDigest()) {
      if (*verdict.digest != look.digestFile.recorded.digest) return Unusable(kNotTheFileKept);
    } else {
      // A mismatch on the next line returns a fresh verdict, so no digest file is asked for a copy
      // that is turned away.
      verdict.writeDigest = true;
      if (record != nullptr && record->baseDigest != *verdict.digest) return Unusable(kNotTheFileKept);
    }
  }
  // For Scale with a record, the walk over the recorded bytes above has already looked for this
  // program's writes.
  if (record == nullptr || use != KeptCopyUse::Scale) {
    if (const std::optional<std::string> why = WhyNotItsOwn(content, sizeClass)) return Unusable(kWritesValues + *why);
  }
  return verdict;
}

}  // namespace durodivavu
