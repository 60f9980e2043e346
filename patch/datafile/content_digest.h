#pragma once
// A 64-bit digest of a file's bytes that tells whether they are still those it was taken of: a
// check against accidents (bits flipped, a piece changed, the file cut short or grown), not against
// someone who means to deceive it. It is XXH64 with seed 0, computed in 32-byte stripes of four
// lanes that each multiply, rotate and multiply again, so that no change to the bytes can cancel
// out as it can in a digest that is linear in its input.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace durodivavu {

class ContentDigest {
 public:
  ContentDigest();
  // Bytes in file order, in pieces of any size.
  void Add(std::span<const unsigned char> bytes);
  std::uint64_t Value() const;

 private:
  std::array<std::uint64_t, 4> lanes_;
  std::uint64_t length_ = 0;
  std::array<unsigned char, 32> stripe_{};  // the bytes of a stripe not yet whole
  std::size_t buffered_ = 0;
};

std::uint64_t DigestOf(std::span<const unsigned char> bytes);

// The digest as the files beside the game write it: 16 lower-case hexadecimal digits.
std::array<char, 16> DigestHex(std::uint64_t digest);

}  // namespace durodivavu
