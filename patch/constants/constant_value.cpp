#include "patch/constants/constant_value.h"

#include "patch/datafile/data_stream.h"
#include "patch/scan/locate_symbol.h"

std::optional<std::int32_t> SeekToValue(DataStream& stream, std::string_view name, int width) {
  // Worked out past the range of a position: near the end of a file of almost 2 GiB the value
  // position of a name lies beyond what a position can hold, and so beyond the file.
  const std::int64_t position = std::int64_t{LocateSymbol(name, stream, 1, 0)} + kNameToValue;
  if (stream.Eof() || position > std::int64_t{stream.Size()} - width) return std::nullopt;
  stream.Seek(static_cast<std::int32_t>(position));
  return static_cast<std::int32_t>(position);
}
