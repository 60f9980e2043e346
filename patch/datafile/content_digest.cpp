#include "patch/datafile/content_digest.h"

namespace durodivavu {

namespace {

constexpr std::uint64_t kPrime = 0x100000001b3u;

}  // namespace

// Each step is a bijection of the state for a given word and of the word for a given state, so a
// change to a single word cannot cancel out.
void ContentDigest::AddWord(std::uint64_t word) { state_ = (state_ ^ word) * kPrime; }

void ContentDigest::Add(std::span<const unsigned char> bytes) {
  std::size_t i = 0;
  // Complete the word begun by an earlier piece, then whole words, then keep the rest.
  while (i < bytes.size() && length_ % 8 != 0) {
    pending_ |= std::uint64_t{bytes[i++]} << (8 * (length_++ % 8));
    if (length_ % 8 == 0) {
      AddWord(pending_);
      pending_ = 0;
    }
  }
  for (; i + 8 <= bytes.size(); i += 8, length_ += 8) {
    std::uint64_t word = 0;
    for (int b = 7; b >= 0; --b) word = (word << 8) | bytes[i + static_cast<std::size_t>(b)];
    AddWord(word);
  }
  for (; i < bytes.size(); ++i) pending_ |= std::uint64_t{bytes[i]} << (8 * (length_++ % 8));
}

std::uint64_t ContentDigest::Value() const {
  ContentDigest last = *this;
  last.AddWord(last.pending_);
  last.AddWord(length_);
  // Mixed, so that nearby states give unrelated values.
  std::uint64_t value = last.state_;
  value ^= value >> 33;
  value *= 0xff51afd7ed558ccdu;
  value ^= value >> 33;
  return value;
}

std::uint64_t DigestOf(std::span<const unsigned char> bytes) {
  ContentDigest digest;
  digest.Add(bytes);
  return digest.Value();
}

}  // namespace durodivavu
