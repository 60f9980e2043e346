#pragma once
// Where a snapshot's bytes lie in the fresh pages a POSIX system hands out for them
// (file_snapshot_posix.cpp): from a huge page's boundary, so that each of their huge pages lies
// whole in the pages reserved, and the advice to back them with huge pages covers every byte and
// stays inside the reservation, never on another mapping beside it.
#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

constexpr std::size_t HugePagesFor(std::size_t size) { return (size + kHugePage - 1) & ~(kHugePage - 1); }

// The bytes to reserve for a snapshot of `size` bytes: its huge pages, with room before them to
// begin on a boundary wherever the system puts the reservation. The pages never touched take no
// memory.
constexpr std::size_t SnapshotReservation(std::size_t size) { return HugePagesFor(size == 0 ? 1 : size) + kHugePage; }

// In a reservation at `mapped` (on a page's boundary): where the bytes begin, and how many bytes
// from there the advice covers.
struct SnapshotSpan {
  std::uintptr_t bytes;
  std::size_t advised;
};
constexpr SnapshotSpan SnapshotSpanIn(std::uintptr_t mapped, std::size_t size) {
  return {(mapped + kHugePage - 1) & ~std::uintptr_t{kHugePage - 1}, HugePagesFor(size)};
}

}  // namespace platform
