#pragma once
// The appliers as a plain model, for the data-file target to hold the product's against: each
// entry of an index file searched with the byte-at-a-time reference scanner from where the plain
// scan searches it, on the bytes as they are then, with no map and nothing kept between searches.
#include <cstdint>

#include "patch/datafile/constant_layout.h"
#include "patch/index/categories.h"

namespace durodivavu {
class DataStream;
}

namespace fuzz {

// Scales the constants that the category's index file names by `percentage`, from the stream's
// position, skipping the entries `leaveOut` picks; adds the names not found and the entries not
// searched to `missing`, as the applier reports them.
void PlainScale(durodivavu::DataStream& stream, const durodivavu::IndexedCategory& category, std::int32_t percentage,
                durodivavu::EntryFilter leaveOut, durodivavu::MissingNames& missing);

}  // namespace fuzz
