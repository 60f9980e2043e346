#pragma once
// The scanner as a byte-at-a-time loop over the stream: the behaviour the fast scanner must
// reproduce exactly, kept for the equivalence test only.
#include <cstdint>
#include <string_view>

#include "patch/datafile/data_stream.h"

namespace testdata {

inline std::int32_t ReferenceLocateSymbol(std::string_view name, durodivavu::DataStream& stream, std::uint8_t rewindFirst,
                                          std::int32_t offset) {
  if (rewindFirst == 1) stream.Rewind();
  while (!stream.Eof()) {
    int c = stream.ReadByte();
    if (c < 0 || c != static_cast<unsigned char>(name[0])) continue;
    if (name.size() == 1) break;
    std::size_t k = 1;
    for (; k < name.size(); ++k) {
      int d = stream.ReadByte();
      if (d < 0 || d != static_cast<unsigned char>(name[k])) break;
    }
    if (k == name.size()) break;
  }
  return stream.Tell() + offset;
}

}  // namespace testdata
