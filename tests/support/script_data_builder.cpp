/*
 * Lays out symbols as a data file and works out where their values lie. The adding methods only
 * store a name and a content string in pieces_; Build then writes the header and the pieces in
 * order. ValuePositions walks the same pieces by size alone, so a change to the layout must be
 * made in both. The file helpers below throw when a read or write fails.
 */
#include "tests/support/script_data_builder.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

using namespace durodivavu;

namespace testdata {

// Low byte first on any machine: 258 gives the bytes 2, 1, 0, 0.
std::string Le32(std::uint32_t value) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

namespace {

// Seven plausible header fields: element count, type and flags, file, line and position data.
std::string SkippedFields(std::size_t index, std::uint32_t elements, std::uint32_t type) {
  std::string out;
  // The count has the low 12 bits, so more than 4095 elements would run into the type. Two
  // elements of type 2 give 2 + 8192 + 65536 = 73730.
  out += Le32(elements | (type << 12) | (1u << 16));
  out += Le32(0);
  out += Le32(static_cast<std::uint32_t>(index % 7));
  out += Le32(static_cast<std::uint32_t>(10 + index % 4000));
  out += Le32(1);
  out += Le32(static_cast<std::uint32_t>(index * 13 % 90000));
  out += Le32(static_cast<std::uint32_t>(index % 300));
  return out;
}

}  // namespace

ScriptDataBuilder& ScriptDataBuilder::Int(const std::string& name, std::int32_t value) {
  return IntArray(name, {value});
}

ScriptDataBuilder& ScriptDataBuilder::IntArray(const std::string& name, const std::vector<std::int32_t>& values) {
  // The size before the append is this piece's own index, which varies the header fields from
  // symbol to symbol. At least one value is needed, or the reported value position would fall on
  // the parent index.
  std::string content = SkippedFields(pieces_.size(), static_cast<std::uint32_t>(values.size()), 2);
  for (std::int32_t v : values) content += Le32(static_cast<std::uint32_t>(v));
  pieces_.push_back({name, content});
  return *this;
}

ScriptDataBuilder& ScriptDataBuilder::Float(const std::string& name, std::array<unsigned char, 4> bytes) {
  std::string content = SkippedFields(pieces_.size(), 1, 1);
  content.append(reinterpret_cast<const char*>(bytes.data()), 4);
  pieces_.push_back({name, content});
  return *this;
}

ScriptDataBuilder& ScriptDataBuilder::Strings(const std::string& name, const std::vector<std::string>& texts) {
  std::string content = SkippedFields(pieces_.size(), static_cast<std::uint32_t>(texts.size()), 3);
  for (const std::string& t : texts) content += t + "\n";
  pieces_.push_back({name, content});
  return *this;
}

ScriptDataBuilder& ScriptDataBuilder::Function(const std::string& name, std::uint32_t address) {
  std::string content = SkippedFields(pieces_.size(), 0, 5);
  content += Le32(address);
  pieces_.push_back({name, content});
  return *this;
}

// The empty name marks the piece as raw: Header does not count it, and it gets no flag, line feed
// or parent index.
ScriptDataBuilder& ScriptDataBuilder::Raw(const std::string& bytes) {
  pieces_.push_back({"", bytes});
  return *this;
}

std::string ScriptDataBuilder::Header() const {
  std::uint32_t symbols = 0;
  for (const Piece& p : pieces_) symbols += p.name.empty() ? 0 : 1;
  std::string out(1, '\x32');  // version
  out += Le32(symbols);
  // As 7919 is prime, each index appears once unless the count is a multiple of it: five symbols
  // give 0, 4, 3, 2, 1. With no symbols the loop never reaches the division.
  for (std::uint32_t i = 0; i < symbols; ++i) out += Le32((i * 7919u) % symbols);
  return out;
}

std::vector<unsigned char> ScriptDataBuilder::Build(std::size_t minimumSize) const {
  std::string out = Header();
  for (const Piece& p : pieces_) {
    if (p.name.empty()) {
      out += p.content;
      continue;
    }
    out += Le32(1);  // has a name
    out += p.name + "\n";
    out += p.content;
    out += Le32(0xFFFFFFFFu);  // parent index: none
  }
  // Bytecode: opcodes and operands drawn from bytes that are neither upper-case nor '_'.
  std::uint32_t state = 0x2545F491u;
  // The fixed seed makes the same symbols and size give the same bytes on every run. If the
  // symbols already fill minimumSize nothing is added, and nothing is cut off either.
  while (out.size() < minimumSize) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    unsigned char b = static_cast<unsigned char>(state >> 24);
    // Moves the byte above the ASCII range: 'A' becomes 0x81 and '_' becomes 0x9F.
    if ((b >= 'A' && b <= 'Z') || b == '_') b = static_cast<unsigned char>(b + 0x40);
    out.push_back(static_cast<char>(b));
  }
  return {out.begin(), out.end()};
}

std::map<std::string, std::int32_t> ScriptDataBuilder::ValuePositions() const {
  std::map<std::string, std::int32_t> positions;
  std::size_t at = Header().size();
  for (const Piece& p : pieces_) {
    if (p.name.empty()) {
      at += p.content.size();
      continue;
    }
    // Past the name flag, so that `at` is the first byte of the name.
    at += 4;
    // 29 is the line feed and the 28 skipped bytes: a 12-letter name at 100 has its line feed at
    // 112 and its value at 141.
    positions.emplace(p.name, static_cast<std::int32_t>(at + p.name.size() + 29));
    at += p.name.size() + 1 + p.content.size() + 4;
  }
  return positions;
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  // Binary mode, since text mode on Windows would write each 10 as 13, 10 and shift every position
  // behind it.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<unsigned char> ReadFile(const std::string& path) {
  // Opened at the end, so that tellg gives the size; an empty file gives an empty vector.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("cannot read " + path);
  // In one read: the data files are megabytes, and the fuzz targets read them for every input.
  std::vector<unsigned char> bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in) throw std::runtime_error("cannot read " + path);
  return bytes;
}

std::vector<unsigned char> StreamBytes(const DataStream& stream) {
  const std::span<const unsigned char> bytes = stream.Bytes();
  return {bytes.begin(), bytes.end()};
}

// Bytes 44 and 1 give 300. at() throws when either byte lies outside the file, also for a negative
// position.
std::uint16_t WordAt(const std::vector<unsigned char>& bytes, std::int32_t position) {
  return static_cast<std::uint16_t>(bytes.at(position) + 256 * bytes.at(position + 1));
}

}  // namespace testdata
