/*
 * Turns the size and digests recorded for a kept copy into a short text and back. Writing renders
 * the values, adds the check line and replaces the file atomically; reading takes the body that
 * ReadCheckedText hands over, parses it and accepts it only if rendering the parsed values gives
 * the same bytes again. The renderer is therefore the one definition of the form: a change to it
 * also changes which existing files still read as Valid.
 */
#include "patch/datafile/kept_copy_digest.h"

#include <charconv>
#include <vector>

#include "patch/datafile/checked_text.h"
#include "patch/datafile/content_digest.h"
#include "patch/datafile/kept_copy.h"
#include "platform/atomic_file.h"

namespace durodivavu {

namespace {

// The parser wants this line byte for byte: a file that begins with another header is Damaged, not
// Absent.
constexpr std::string_view kHeader = "kept copy digest 2\n";
// Far more than a digest file of this form ever holds.
constexpr std::size_t kDigestFileLimit = 1024;

std::string Hex(std::uint64_t value) {
  const std::array<char, 16> hex = DigestHex(value);
  // The 16 characters have no terminator, so their length goes along.
  return {hex.data(), hex.size()};
}

// The next blank-separated word of `text` from `at` as a number of that base.
template <typename Number>
bool NextNumber(std::string_view text, std::size_t& at, int base, Number& value) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\n')) ++at;
  // from_chars skips no blanks, hence the loop above, and reports a number too large for its type
  // as an error, which ends the parse.
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value, base);
  if (error != std::errc() || end == text.data() + at) return false;
  at = static_cast<std::size_t>(end - text.data());
  return true;
}

bool NextWord(std::string_view text, std::size_t& at, std::string_view word) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\n')) ++at;
  // Compares a prefix only: "size5000000" passes here and is refused when the rendered text has
  // its blank back.
  if (text.substr(at, word.size()) != word) return false;
  at += word.size();
  return true;
}

}  // namespace

std::string KeptCopyDigestFileText(const KeptCopyDigestFile& recorded) {
  std::string text(kHeader);
  text += "size " + std::to_string(recorded.size) + "\ndigest " + Hex(recorded.digest) + "\nindexes " +
          std::to_string(recorded.indexes.generation);
  for (const std::uint64_t index : recorded.indexes.digests) text += " " + Hex(index);
  return text + "\n";
}

// Refuses whatever is not in rendered form: "size 007" reads as 7, is rendered as "size 7" and no
// longer matches, and neither does a body with text behind the sixth index digest.
std::optional<KeptCopyDigestFile> ParseKeptCopyDigestFile(std::string_view body) {
  if (!body.starts_with(kHeader)) return std::nullopt;
  KeptCopyDigestFile recorded;
  std::size_t at = kHeader.size();
  bool read = NextWord(body, at, "size") && NextNumber(body, at, 10, recorded.size) && NextWord(body, at, "digest") &&
              NextNumber(body, at, 16, recorded.digest) && NextWord(body, at, "indexes") &&
              NextNumber(body, at, 10, recorded.indexes.generation);
  // After a first failure the short circuit leaves the remaining digests unread.
  for (std::uint64_t& index : recorded.indexes.digests) read = read && NextNumber(body, at, 16, index);
  // The words are taken loosely and the whole compared with the one form they give.
  if (!read || KeptCopyDigestFileText(recorded) != body) return std::nullopt;
  return recorded;
}

DigestFileLook ReadKeptCopyDigestFile(const std::string& dataFile) {
  const CheckedText text = ReadCheckedText(KeptCopyDigestPath(dataFile), kDigestFileLimit);
  switch (text.state) {
    case CheckedText::State::Absent: return {};
    case CheckedText::State::Damaged: return {DigestFileLook::State::Damaged, {}};
    case CheckedText::State::Read: break;
  }
  const std::optional<KeptCopyDigestFile> recorded = ParseKeptCopyDigestFile(text.body);
  if (!recorded) return {DigestFileLook::State::Damaged, {}};
  return {DigestFileLook::State::Valid, *recorded};
}

platform::FileResult WriteKeptCopyDigestFile(const std::string& dataFile, const KeptCopyDigestFile& recorded) {
  return platform::WriteFileAtomically(KeptCopyDigestPath(dataFile), WithCheckLine(KeptCopyDigestFileText(recorded)),
                                       {.kind = platform::ReplaceKind::GameFile});
}

}  // namespace durodivavu
