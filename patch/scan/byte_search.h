#pragma once
// The scanner's skip to its anchor byte. The Windows C runtime's memchr compares one byte at a
// time, and with it these skips are half of an Apply; the native C library's compares a vector at
// a time and is used as it is.
#include <cstring>

namespace durodivavu {

#if defined(__SSE2__)
// The first `byte` in [first, last), or last when there is none. Sixteen bytes are compared at a
// time, each load lying inside the range: the range's last sixteen bytes are loaded again to end
// it, and a range of fewer than sixteen is looked at byte by byte. Compiled wherever SSE2 is, so
// that the native tests check it too.
const unsigned char* FindByteSse2(const unsigned char* first, const unsigned char* last, unsigned char byte);
#endif

// The first `byte` in [first, last), or last when there is none: the search above in the
// Windows build, the C library's memchr elsewhere.
inline const unsigned char* FindByte(const unsigned char* first, const unsigned char* last, unsigned char byte) {
#if defined(_WIN32) && defined(__SSE2__)
  return FindByteSse2(first, last, byte);
#else
  const void* hit = std::memchr(first, byte, static_cast<std::size_t>(last - first));
  return hit != nullptr ? static_cast<const unsigned char*>(hit) : last;
#endif
}

}  // namespace durodivavu
