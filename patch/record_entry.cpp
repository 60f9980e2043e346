/*
 * Copies one constant from the stream into the index, name first and then value; on false the
 * index is unchanged, but the stream has moved.
 */
#include "patch/record_entry.h"

#include "patch/data_stream.h"
#include "patch/index_entry.h"

namespace {

bool IsNameByte(int byte) { return (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '_'; }

}  // namespace

bool RecordEntry(DataStream& stream, std::string& index) {
  std::string name;
  int byte = stream.ReadByte();
  while (IsNameByte(byte)) {
    name.push_back(static_cast<char>(byte));
    byte = stream.ReadByte();
  }
  if (byte < 0) return false;
  constexpr std::int32_t kSkipped = 28;
  // The terminator is already consumed, so 30 more bytes are needed: 28 to skip and two to read.
  if (stream.Size() - stream.Tell() < kSkipped + 2) return false;
  stream.SeekRelative(kSkipped);
  const int lo = stream.ReadByte();
  const int hi = stream.ReadByte();
  AppendIndexEntry(index, name, static_cast<unsigned char>(lo), static_cast<unsigned char>(hi));
  return true;
}
