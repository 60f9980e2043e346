/*
 * Seals a text with a last line holding its digest, and gives the body back only while that line
 * still fits. The check rebuilds the sealed form from the body, so writing and checking share one
 * definition of the format. A read that fails once something is found at the path gives Damaged
 * with an empty body.
 */
#include "patch/datafile/checked_text.h"

#include <vector>

#include "patch/datafile/content_digest.h"
#include "platform/file_ops.h"

namespace durodivavu {

namespace {

constexpr std::string_view kCheck = "check ";
// The word, 16 hex digits and the line feed: 6 + 16 + 1 = 23 bytes.
constexpr std::size_t kCheckLine = kCheck.size() + 16 + 1;

std::uint64_t DigestOfText(std::string_view text) {
  return DigestOf({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

}  // namespace

std::string WithCheckLine(std::string body) {
  const std::array<char, 16> hex = DigestHex(DigestOfText(body));
  body.append(kCheck).append(hex.data(), hex.size()).append(1, '\n');
  return body;
}

// The view returned points into `text`, which must outlive it.
std::optional<std::string_view> CheckedBody(std::string_view text) {
  if (text.size() < kCheckLine) return std::nullopt;
  const std::string_view body = text.substr(0, text.size() - kCheckLine);
  if (!body.empty() && body.back() != '\n') return std::nullopt;
  // The one form this program writes, byte for byte.
  if (WithCheckLine(std::string(body)) != text) return std::nullopt;
  return body;
}

CheckedText ReadCheckedText(const std::string& path, std::size_t limit) {
  platform::FileStatus status;
  if (!platform::RegularFileAt(path, status)) {
    return {platform::FileNotFound(path) ? CheckedText::State::Absent : CheckedText::State::Damaged, {}};
  }
  if (status.size > limit) return {CheckedText::State::Damaged, {}};
  const platform::OpenFile file = platform::OpenFileAt(path, platform::FileMode::ReadOwnName);
  std::vector<unsigned char> bytes;
  // One byte past the limit is asked for, so a file grown since its size was taken still counts as
  // too large.
  if (!file || !platform::FileReadAll(file.get(), bytes, limit + 1) || bytes.size() > limit) {
    return {CheckedText::State::Damaged, {}};
  }
  const std::optional<std::string_view> body =
      CheckedBody({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  if (!body) return {CheckedText::State::Damaged, {}};
  // Copied, because the body is a view into `bytes`, which ends with this call.
  return {CheckedText::State::Read, std::string(*body)};
}

}  // namespace durodivavu
