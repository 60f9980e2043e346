/*
 * Reads a reference constant as a 16-bit number from the place SeekToValue finds.
 */
#include "patch/constants/reference_constants.h"

#include "patch/datafile/data_stream.h"
#include "patch/scan/locate_symbol.h"

namespace durodivavu {

std::optional<std::uint16_t> ReadReferenceConstant(DataStream& stream, std::string_view name) {
  if (!SeekToValue(stream, name, 2)) return std::nullopt;
  const int lo = stream.ReadByte();
  const int hi = stream.ReadByte();
  // The low byte comes first: 44 and 1 give 44 + 256 * 1 = 300. The width of 2 asked for above
  // ensures both bytes exist.
  return static_cast<std::uint16_t>(lo + 256 * hi);
}

}  // namespace durodivavu
