#include "patch/datafile/changes_record.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "patch/datafile/checked_text.h"
#include "patch/datafile/content_digest.h"
#include "patch/datafile/data_stream.h"
#include "platform/atomic_file.h"

namespace durodivavu {

namespace {

constexpr std::string_view kHeader = "changes of Varnok.dat 1\n";
// Far more than a record of every value of a data file can take.
constexpr std::size_t kRecordLimit = 8u << 20;

// One line of a run of adjacent bytes: its first position, then the two values of each byte, the
// first values' run before the second's.
template <typename Byte, typename First, typename Second>
void AppendRuns(std::string& text, std::string_view word, const std::vector<Byte>& bytes, First first, Second second) {
  constexpr char kHexDigits[] = "0123456789abcdef";
  for (std::size_t begin = 0; begin < bytes.size();) {
    std::size_t end = begin + 1;
    while (end < bytes.size() && bytes[end].position == bytes[end - 1].position + 1) ++end;
    text.append(word).append(1, ' ').append(std::to_string(bytes[begin].position));
    const auto appendRun = [&](const auto& value) {
      text.append(1, ' ');
      for (std::size_t i = begin; i < end; ++i) {
        const unsigned char b = value(bytes[i]);
        text.append(1, kHexDigits[b >> 4]).append(1, kHexDigits[b & 0xF]);
      }
    };
    appendRun(first);
    appendRun(second);
    text.append(1, '\n');
    begin = end;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One line "WORD POSITION HEX HEX" of two runs of equal length; false for any other.
bool ParseRun(std::string_view line, std::string_view word, std::uint32_t& position, std::string& first,
              std::string& second) {
  if (!line.starts_with(word) || line.size() <= word.size() || line[word.size()] != ' ') return false;
  line.remove_prefix(word.size() + 1);
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), position);
  if (error != std::errc()) return false;
  line.remove_prefix(static_cast<std::size_t>(end - line.data()));
  for (std::string* run : {&first, &second}) {
    if (line.empty() || line.front() != ' ') return false;
    line.remove_prefix(1);
    const std::size_t length = std::min(line.find(' '), line.size());
    if (length == 0 || length % 2 != 0) return false;
    run->clear();
    for (std::size_t i = 0; i < length; i += 2) {
      const int high = HexDigit(line[i]), low = HexDigit(line[i + 1]);
      if (high < 0 || low < 0) return false;
      run->push_back(static_cast<char>(high * 16 + low));
    }
    line.remove_prefix(length);
  }
  return line.empty() && first.size() == second.size();
}

template <typename Byte>
bool Ascending(const std::vector<Byte>& bytes, std::uint64_t size) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i].position >= size || (i > 0 && bytes[i].position <= bytes[i - 1].position)) return false;
  }
  return true;
}

// The recorded byte at `position`, or nullptr.
template <typename Record>
auto* Find(Record& bytes, std::uint32_t position) {
  const auto at = std::lower_bound(bytes.begin(), bytes.end(), position,
                                   [](const auto& b, std::uint32_t p) { return b.position < p; });
  return at != bytes.end() && at->position == position ? &*at : nullptr;
}

// The byte at `position` set to be left as `left`: dropped where that is its base.
void Leave(std::vector<RecordedByte>& bytes, std::uint32_t position, unsigned char base, unsigned char left) {
  const auto at = std::lower_bound(bytes.begin(), bytes.end(), position,
                                   [](const RecordedByte& b, std::uint32_t p) { return b.position < p; });
  const bool there = at != bytes.end() && at->position == position;
  if (left == base) {
    if (there) bytes.erase(at);
  } else if (there) {
    at->left = left;
  } else {
    bytes.insert(at, {position, base, left});
  }
}

// The digest of `data` with every byte the record names put back at its base (a pending byte not
// among the recorded ones was written back to its base: its after): the base's own digest exactly
// when the file is the base with some of this program's writes in it, and nothing else.
std::uint64_t DigestAtBase(const ChangesRecord& record, std::span<const unsigned char> data) {
  std::vector<std::pair<std::uint32_t, unsigned char>> bases;
  for (const RecordedByte& b : record.bytes) bases.emplace_back(b.position, b.base);
  for (const PendingByte& p : record.pending) {
    if (Find(record.bytes, p.position) == nullptr) bases.emplace_back(p.position, p.after);
  }
  std::sort(bases.begin(), bases.end());
  ContentDigest digest;
  std::size_t from = 0;
  for (const auto& [position, base] : bases) {
    digest.Add(data.subspan(from, position - from));
    digest.Add({&base, 1});
    from = position + 1;
  }
  digest.Add(data.subspan(from));
  return digest.Value();
}

// A write cut short leaves the file as it was before the write, but for some of the write's bytes:
// every recorded byte the write did not change still as this program left it, and the rest of the
// file the base. A file put in its place (an update of the same size, the game's own file put back)
// holds bytes before and after the write by chance, and fails one or the other.
bool OnlyTheWriteCutShort(const ChangesRecord& record, std::span<const unsigned char> data) {
  for (const RecordedByte& b : record.bytes) {
    const auto pending = std::lower_bound(record.pending.begin(), record.pending.end(), b.position,
                                          [](const PendingByte& p, std::uint32_t at) { return p.position < at; });
    const bool written = pending != record.pending.end() && pending->position == b.position;
    if (!written && data[b.position] != b.left) return false;
  }
  return DigestAtBase(record, data) == record.baseDigest;
}

}  // namespace

std::string ChangesRecordPath(const std::string& dataFile) { return dataFile + ".changes"; }

std::string ChangesRecordText(const ChangesRecord& record) {
  std::string text(kHeader);
  const std::array<char, 16> base = DigestHex(record.baseDigest);
  text += "size " + std::to_string(record.size) + "\nbase " + std::string(base.data(), base.size()) + "\n";
  AppendRuns(text, "written", record.bytes, [](const RecordedByte& b) { return b.base; },
             [](const RecordedByte& b) { return b.left; });
  AppendRuns(text, "pending", record.pending, [](const PendingByte& b) { return b.before; },
             [](const PendingByte& b) { return b.after; });
  return text;
}

std::optional<ChangesRecord> ParseChangesRecord(std::string_view body) {
  const std::string_view whole = body;
  if (!body.starts_with(kHeader)) return std::nullopt;
  body.remove_prefix(kHeader.size());
  ChangesRecord record;
  std::size_t lineNumber = 0;
  while (!body.empty()) {
    const std::size_t end = body.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = body.substr(0, end);
    body.remove_prefix(end + 1);
    std::uint32_t position = 0;
    std::string first, second;
    if (lineNumber == 0 && line.starts_with("size ")) {
      const auto [e, error] = std::from_chars(line.data() + 5, line.data() + line.size(), record.size);
      if (error != std::errc() || e != line.data() + line.size()) return std::nullopt;
    } else if (lineNumber == 1 && line.starts_with("base ")) {
      const auto [e, error] = std::from_chars(line.data() + 5, line.data() + line.size(), record.baseDigest, 16);
      if (error != std::errc() || e != line.data() + line.size()) return std::nullopt;
    } else if (lineNumber >= 2 && record.pending.empty() && ParseRun(line, "written", position, first, second)) {
      for (std::size_t i = 0; i < first.size(); ++i) {
        record.bytes.push_back({static_cast<std::uint32_t>(position + i), static_cast<unsigned char>(first[i]),
                                static_cast<unsigned char>(second[i])});
      }
    } else if (lineNumber >= 2 && ParseRun(line, "pending", position, first, second)) {
      for (std::size_t i = 0; i < first.size(); ++i) {
        record.pending.push_back({static_cast<std::uint32_t>(position + i), static_cast<unsigned char>(first[i]),
                                  static_cast<unsigned char>(second[i])});
      }
    } else {
      return std::nullopt;
    }
    ++lineNumber;
  }
  if (lineNumber < 2 || !Ascending(record.bytes, record.size) || !Ascending(record.pending, record.size)) return std::nullopt;
  for (const RecordedByte& b : record.bytes) {
    if (b.left == b.base) return std::nullopt;
  }
  for (const PendingByte& b : record.pending) {
    if (b.before == b.after) return std::nullopt;
  }
  // Read loosely, then held to the one form those values give.
  if (ChangesRecordText(record) != whole) return std::nullopt;
  return record;
}

ChangesRecordLook ReadChangesRecord(const std::string& dataFile) {
  const CheckedText text = ReadCheckedText(ChangesRecordPath(dataFile), kRecordLimit);
  switch (text.state) {
    case CheckedText::State::Absent: return {};
    case CheckedText::State::Damaged: return {ChangesRecordLook::State::Damaged, {}};
    case CheckedText::State::Read: break;
  }
  std::optional<ChangesRecord> record = ParseChangesRecord(text.body);
  if (!record) return {ChangesRecordLook::State::Damaged, {}};
  return {ChangesRecordLook::State::Valid, std::move(*record)};
}

platform::FileResult WriteChangesRecord(const std::string& dataFile, const ChangesRecord& record) {
  return platform::WriteFileAtomically(ChangesRecordPath(dataFile), WithCheckLine(ChangesRecordText(record)),
                                       {.kind = platform::ReplaceKind::GameFile});
}

RecordAgainstFile CompareRecord(const ChangesRecord& record, std::span<const unsigned char> data) {
  RecordAgainstFile against;
  if (record.size != data.size()) return against;
  against.forThisFile = true;
  against.settled = record;
  ChangesRecord& settled = against.settled;
  // The pending write: done, not begun, or in the file in part (each byte of a write is whole or
  // not there at all, whatever a crash leaves of a sector).
  std::size_t done = 0, notBegun = 0;
  for (const PendingByte& p : record.pending) {
    done += data[p.position] == p.after ? 1 : 0;
    notBegun += data[p.position] == p.before ? 1 : 0;
  }
  against.interrupted = done > 0 && notBegun > 0 && done + notBegun == record.pending.size() &&
                        OnlyTheWriteCutShort(record, data);
  if (against.interrupted) {
    against.pendingBytes = record.pending.size();
    for (const PendingByte& p : record.pending) {
      if (data[p.position] == p.after) against.cutShort.push_back(p);
    }
  }
  for (const PendingByte& p : record.pending) {
    if (data[p.position] != p.before) continue;
    // Not in the file: the byte as the write before this one left it.
    const RecordedByte* recorded = Find(settled.bytes, p.position);
    Leave(settled.bytes, p.position, recorded != nullptr ? recorded->base : p.after, p.before);
  }
  settled.pending.clear();
  for (const RecordedByte& b : settled.bytes) {
    const unsigned char now = data[b.position];
    if (now == b.left) {
      ++against.carried;
    } else if (now == b.base) {
      against.undone.push_back(b.position);
    } else {
      against.changed.push_back(b.position);
    }
  }
  return against;
}

ChangesRecord RecordWithChanges(ChangesRecord settled, const DataStream& stream) {
  settled.pending.clear();
  const std::span<const unsigned char> now = stream.Bytes();
  for (const std::size_t at : stream.ChangedPositions()) {
    const auto position = static_cast<std::uint32_t>(at);
    const unsigned char before = stream.OriginalByte(at);
    const RecordedByte* recorded = Find(settled.bytes, position);
    Leave(settled.bytes, position, recorded != nullptr ? recorded->base : before, now[at]);
    settled.pending.push_back({position, before, now[at]});
  }
  return settled;
}

bool Recorded(const ChangesRecord& record, std::uint32_t position) {
  return Find(record.bytes, position) != nullptr;
}

}  // namespace durodivavu
