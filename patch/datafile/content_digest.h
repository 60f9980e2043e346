#pragma once
// A 64-bit digest of a file's bytes that tells whether they are still those it was taken of: a
// check against accidents (a byte changed, the file cut short or grown), not against someone who
// means to deceive it. Any one changed 8-byte word, and any other length, always changes it.
#include <cstddef>
#include <cstdint>
#include <span>

namespace durodivavu {

class ContentDigest {
 public:
  // Bytes in file order, in pieces of any size.
  void Add(std::span<const unsigned char> bytes);
  std::uint64_t Value() const;

 private:
  void AddWord(std::uint64_t word);

  std::uint64_t state_ = 0xcbf29ce484222325u;
  std::uint64_t length_ = 0;
  std::uint64_t pending_ = 0;  // the bytes of a word not yet whole
};

std::uint64_t DigestOf(std::span<const unsigned char> bytes);

}  // namespace durodivavu
