#pragma once
// The scanner's byte ranks (byte_sample.h) of the data a stream holds: sampled at the first search
// in it and kept for the later ones, by the stream's snapshot, since a command searches one
// snapshot for hundreds of names.
#include "patch/scan/byte_sample.h"

namespace durodivavu {

class DataStream;

// Sampled from the stream's bytes as they are at its first search. A stream opened again, or any
// other, holds another snapshot and is sampled anew; the ranks of the last few are kept, for each
// thread apart.
const ByteRanks& RanksOfSnapshot(const DataStream& stream);

}  // namespace durodivavu
