/*
 * Computes a 64-bit digest of bytes handed over in pieces, by the steps of XXH64 with seed zero.
 * Add folds whole 32-byte stripes into four lanes and buffers the rest; Value merges the lanes,
 * the total length and the buffered rest. How the bytes are split between calls does not change
 * the result. Digests are kept in files and compared later, so another constant, rotation or order
 * of steps would make records already written read as damaged.
 */
#include "patch/datafile/content_digest.h"

#include <algorithm>
#include <cstring>

namespace durodivavu {

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87u;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Fu;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9u;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63u;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5u;

// `bits` must be 1 to 63, since a shift by 64 is undefined.
constexpr std::uint64_t RotateLeft(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

// Little-endian whatever the machine: the digest of a file is the same on every system.
std::uint64_t Read64(const unsigned char* p) {
  std::uint64_t value = 0;
  for (int b = 7; b >= 0; --b) value = (value << 8) | p[b];
  return value;
}

std::uint32_t Read32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

constexpr std::uint64_t Round(std::uint64_t lane, std::uint64_t input) {
  return RotateLeft(lane + input * kPrime2, 31) * kPrime1;
}

constexpr std::uint64_t MergeRound(std::uint64_t hash, std::uint64_t lane) {
  return (hash ^ Round(0, lane)) * kPrime1 + kPrime4;
}

void AddStripe(std::array<std::uint64_t, 4>& lanes, const unsigned char* stripe) {
  for (std::size_t i = 0; i < 4; ++i) lanes[i] = Round(lanes[i], Read64(stripe + 8 * i));
}

}  // namespace

ContentDigest::ContentDigest() : lanes_{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1} {}

void ContentDigest::Add(std::span<const unsigned char> bytes) {
  length_ += bytes.size();
  const unsigned char* p = bytes.data();
  std::size_t left = bytes.size();
  // The stripe begun by an earlier call is filled first: with 10 bytes held and 30 added, 22
  // complete it and 8 go to the buffer.
  if (buffered_ > 0) {
    const std::size_t taken = std::min(left, stripe_.size() - buffered_);
    std::memcpy(stripe_.data() + buffered_, p, taken);
    buffered_ += taken;
    p += taken;
    left -= taken;
    if (buffered_ < stripe_.size()) return;
    AddStripe(lanes_, stripe_.data());
    buffered_ = 0;
  }
  for (; left >= stripe_.size(); p += stripe_.size(), left -= stripe_.size()) AddStripe(lanes_, p);
  std::memcpy(stripe_.data(), p, left);
  buffered_ = left;
}

// Leaves the lanes and the buffer as they are, so more bytes can be added afterwards.
std::uint64_t ContentDigest::Value() const {
  std::uint64_t hash = kPrime5;
  // Below one stripe in all, the lanes still hold only their start values and are left out.
  if (length_ >= stripe_.size()) {
    hash = RotateLeft(lanes_[0], 1) + RotateLeft(lanes_[1], 7) + RotateLeft(lanes_[2], 12) + RotateLeft(lanes_[3], 18);
    for (const std::uint64_t lane : lanes_) hash = MergeRound(hash, lane);
  }
  hash += length_;
  const unsigned char* p = stripe_.data();
  std::size_t left = buffered_;
  // At most 31 bytes remain; 31 are taken as three eights, one four and three single bytes.
  for (; left >= 8; p += 8, left -= 8) hash = RotateLeft(hash ^ Round(0, Read64(p)), 27) * kPrime1 + kPrime4;
  if (left >= 4) {
    hash = RotateLeft(hash ^ (static_cast<std::uint64_t>(Read32(p)) * kPrime1), 23) * kPrime2 + kPrime3;
    p += 4;
    left -= 4;
  }
  for (; left > 0; ++p, --left) hash = RotateLeft(hash ^ (*p * kPrime5), 11) * kPrime1;
  hash ^= hash >> 33;
  hash *= kPrime2;
  hash ^= hash >> 29;
  hash *= kPrime3;
  hash ^= hash >> 32;
  return hash;
}

std::uint64_t DigestOf(std::span<const unsigned char> bytes) {
  ContentDigest digest;
  digest.Add(bytes);
  return digest.Value();
}

std::array<char, 16> DigestHex(std::uint64_t digest) {
  std::array<char, 16> hex{};
  // Filled from the last digit back, so leading zeros stay: 255 gives fourteen zeros, then "ff".
  for (int i = 15; i >= 0; --i, digest >>= 4) hex[static_cast<std::size_t>(i)] = "0123456789abcdef"[digest & 0xF];
  return hex;
}

}  // namespace durodivavu
