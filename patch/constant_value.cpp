/*
 * Finds a constant by name and leaves the stream at its value, provided the value fits in the
 * file.
 */
#include "patch/constant_value.h"

#include "patch/data_stream.h"
#include "patch/locate_symbol.h"

std::optional<std::int32_t> SeekToValue(DataStream& stream, std::string_view name, int width) {
  const std::int32_t position = LocateSymbol(name, stream, 1, 29);
  // With a size of 100 and a width of 4, position 96 is the last accepted.
  if (stream.Eof() || position > stream.Size() - width) return std::nullopt;
  stream.Seek(position);
  return position;
}
