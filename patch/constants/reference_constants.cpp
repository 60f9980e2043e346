#include "patch/constants/reference_constants.h"

#include "patch/commands/compat_mode.h"
#include "patch/constants/constant_value.h"
#include "patch/datafile/data_stream.h"

const char* ReferenceName(const ReferenceConstant& reference) {
  return g_bCompatMode ? reference.compatName : reference.name;
}

std::optional<std::uint16_t> ReadReferenceConstant(DataStream& stream, const ReferenceConstant& reference) {
  if (!SeekToValue(stream, ReferenceName(reference), 2)) return std::nullopt;
  const int lo = stream.ReadByte();
  const int hi = stream.ReadByte();
  return static_cast<std::uint16_t>(lo + 256 * hi);
}
