#include "patch/scan/stream_byte_ranks.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "patch/datafile/data_stream.h"

namespace durodivavu {

namespace {

struct KeptRanks {
  std::uint64_t snapshot = 0;  // none
  ByteRanks ranks{};
};

// A command has a stream or two open at once (the data file, the kept copy): room for a few more.
constexpr std::size_t kKept = 4;
struct KeptForThread {
  std::array<KeptRanks, kKept> kept;
  std::size_t next = 0;  // the one to give up next
};

}  // namespace

const ByteRanks& RanksOfSnapshot(const DataStream& stream) {
  thread_local KeptForThread kept;
  for (const KeptRanks& k : kept.kept) {
    if (k.snapshot == stream.SnapshotId()) return k.ranks;
  }
  KeptRanks& taken = kept.kept[kept.next];
  kept.next = (kept.next + 1) % kKept;
  taken = {stream.SnapshotId(), SampledByteRanks(stream.Bytes())};
  return taken.ranks;
}

}  // namespace durodivavu
