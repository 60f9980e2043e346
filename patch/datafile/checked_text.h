#pragma once
// The small text files this program keeps beside the game's data file. Each line ends with a line
// feed, and the last line is "check" and the digest of every byte before it: a file cut short,
// grown, converted to other line ends or damaged in any byte is told as damaged, apart from one
// whose well-formed contents say something else.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace durodivavu {

std::string WithCheckLine(std::string body);
// The lines before the check line, when it holds their digest; nullopt for any other text.
std::optional<std::string_view> CheckedBody(std::string_view text);

struct CheckedText {
  enum class State {
    Absent,   // nothing at the name
    Read,     // `body` holds what the check line vouches for
    Damaged,  // something else at the name: no regular file, unreadable, too large or not vouched for
  } state = State::Absent;
  std::string body;
};
// Read at the name itself, never through a link, and never more than `limit` bytes.
CheckedText ReadCheckedText(const std::string& path, std::size_t limit);

}  // namespace durodivavu
