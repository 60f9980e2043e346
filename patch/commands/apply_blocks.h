#pragma once
// Apply's six index blocks: what each does, decided from what it finds; the index files they
// write, put in place together before any value is scaled; then the categories applied.
#include <vector>

#include "patch/commands/apply_context.h"
#include "patch/commands/apply_facts.h"
#include "patch/commands/apply_originals.h"
#include "patch/commands/command_texts.h"
#include "patch/datafile/constant_layout.h"

namespace durodivavu {

struct BlocksOutcome {
  bool completed = true;  // false after a builder or a write failed and its critical box was shown
  std::vector<RefusedIndex> refused;
  bool rebuildRefused = false;
};

BlocksOutcome RunIndexBlocks(ApplyContext& run, const Originals& originals, const IndexesInPlace& inPlace,
                             MissingNames& missing);

}  // namespace durodivavu
