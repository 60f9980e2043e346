// Where a snapshot's bytes lie in the pages reserved for them, wherever the system puts the
// reservation: from a huge page's boundary, every byte inside, and the huge-page advice covering
// them all without reaching past the reservation onto a mapping beside it.
#include "platform/snapshot_pages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace {

using platform::kHugePage;

TEST(SnapshotPages, TheAdviceCoversTheBytesAndStaysInsideTheReservation) {
  constexpr std::uintptr_t kBoundary = std::uintptr_t{0x40} * kHugePage;
  constexpr std::size_t kPage = 4096;
  // Where in a huge page the system may put the reservation: on its boundary, just past it, in its
  // middle, on its last small page.
  const std::size_t placements[] = {0, kPage, kHugePage / 2, kHugePage - kPage};
  const std::size_t sizes[] = {0,         1,         kPage,          kHugePage - 1,      kHugePage,
                               kHugePage + 1, 3 * kHugePage / 2 + 5, std::size_t{8} << 20, std::size_t{64} << 20};
  for (const std::size_t placement : placements) {
    for (const std::size_t size : sizes) {
      const std::uintptr_t mapped = kBoundary + placement;
      const std::uintptr_t end = mapped + platform::SnapshotReservation(size);
      const platform::SnapshotSpan span = platform::SnapshotSpanIn(mapped, size);
      SCOPED_TRACE(testing::Message() << "placed " << placement << " into a huge page, " << size << " bytes");
      EXPECT_EQ(span.bytes % kHugePage, 0u);
      EXPECT_GE(span.bytes, mapped);
      EXPECT_GE(span.advised, size);
      EXPECT_EQ(span.advised % kHugePage, 0u);
      EXPECT_LE(span.bytes + span.advised, end);
    }
  }
}

}  // namespace
