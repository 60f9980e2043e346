/*
 * Turns the constant at the stream's position into an index entry: the name is read first, then a
 * second step jumps to the value and appends both.
 */
#include "patch/index/record_entry.h"

#include "patch/datafile/data_stream.h"
#include "patch/index/index_entry.h"

bool RecordEntry(DataStream& stream, std::string& index) {
  std::string name;
  int byte = stream.ReadByte();
  while (IsConstantNameByte(byte)) {
    name.push_back(static_cast<char>(byte));
    byte = stream.ReadByte();
  }
  if (byte < 0) return false;
  return RecordValueBytes(stream, kSkippedBytes, name, index);
}

bool RecordValueBytes(DataStream& stream, std::int32_t skip, std::string_view name, std::string& index) {
  // Checked before moving, so a refusal leaves the stream in place; with a skip of 28, 30
  // remaining bytes pass and 29 fail.
  if (stream.Size() - stream.Tell() < skip + 2) return false;
  stream.SeekRelative(skip);
  const int lo = stream.ReadByte();
  const int hi = stream.ReadByte();
  AppendIndexEntry(index, name, static_cast<unsigned char>(lo), static_cast<unsigned char>(hi));
  return true;
}
