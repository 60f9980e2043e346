#pragma once
// Builds data files in the layout of a compiled script symbol table: a version byte, a symbol
// count, a table of sort indices, the symbols, then a block of bytecode. Each symbol is a
// "has a name" flag, the upper-case name and its line feed, seven 32-bit fields (the 28 bytes the
// patcher skips), its content and a parent index.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "patch/datafile/data_stream.h"

namespace testdata {

class ScriptDataBuilder {
 public:
  // An integer constant; the first value is the one the patcher reads and writes.
  ScriptDataBuilder& Int(const std::string& name, std::int32_t value);
  ScriptDataBuilder& IntArray(const std::string& name, const std::vector<std::int32_t>& values);
  ScriptDataBuilder& Float(const std::string& name, std::array<unsigned char, 4> bytes);
  // String contents, each text ended by a line feed: the place for upper-case decoys.
  ScriptDataBuilder& Strings(const std::string& name, const std::vector<std::string>& texts);
  ScriptDataBuilder& Function(const std::string& name, std::uint32_t address);
  // Bytes placed as they are between symbols, for fixtures that need an exact shape.
  ScriptDataBuilder& Raw(const std::string& bytes);

  // The finished file, padded with bytecode to at least `minimumSize` bytes. The bytecode holds
  // no upper-case letter or underscore, so it never forms a name.
  std::vector<unsigned char> Build(std::size_t minimumSize = 0) const;

  // Value position of every symbol added so far (the line feed's position plus 29), by name;
  // a name added twice keeps its first position.
  std::map<std::string, std::int32_t> ValuePositions() const;

 private:
  struct Piece {
    std::string name;  // empty for raw bytes
    std::string content;
  };
  std::string Header() const;
  std::vector<Piece> pieces_;
};

std::string Le32(std::uint32_t value);

// Writes `bytes` to `path`, replacing what was there.
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadFile(const std::string& path);
// What an open data stream holds now.
std::vector<unsigned char> StreamBytes(const durodivavu::DataStream& stream);

// The 16-bit value at a value position, lo + 256 * hi.
std::uint16_t WordAt(const std::vector<unsigned char>& bytes, std::int32_t position);

}  // namespace testdata
