#pragma once
// What an Apply found and decided as it went, for a preview and the status to tell: Apply fills it
// in and never reads it.
#include <optional>
#include <string>
#include <vector>

#include "patch/commands/index_block_plan.h"
#include "patch/datafile/kept_copy.h"

namespace durodivavu {

struct ApplyPlan {
  // What Apply found of the kept copy beside the data file. ThisVersion: one that proved itself;
  // Unusable also for one of this version that the verdict refused.
  struct KeptCopy {
    KeptCopyLook::Kind kind = KeptCopyLook::Kind::None;
    std::string fault;     // Unusable: why, in the player's words
    std::string notKept;   // None or OtherVersion: why the data file is not the game's own, if it is not
    bool wouldKeep = false;  // None or OtherVersion: Apply keeps the data file as the copy
    // ThisVersion: the data file is another version put back whole (none of this program's writes
    // left in it, and other values than the copy's), which Apply keeps in the copy's place.
    bool putBack = false;
  } keptCopy;
  // What the record of the data file's changes tells of it.
  struct Record {
    enum class State {
      None,          // no record of a file of this size
      AsLeft,        // the file holds what this program left in it
      ChangedSince,  // another program changed values since, while this program's writes are still there
      NoneLeft,      // none of this program's writes is left: the file was put back or replaced
      Modded,        // changed outside its values since, this program's writes still there
    } state = State::None;
    std::vector<std::string> changes;  // ChangedSince: "NAME (this program left X, it holds Y)"
    // The bytes an earlier write cut short had left in the file, which the run put back first, of
    // all the bytes that write changed.
    std::size_t cutShort = 0;
    std::size_t cutShortOf = 0;
  } record;
  // Not empty when the data file is a second name of its kept copy, which Apply writes nothing
  // through: the kind of link, as the box names it ("a symbolic link to").
  std::string linkToKeptCopy;
  // What each index block found and does, in Apply's order, as far as the blocks ran.
  struct Block {
    IndexBlockFacts facts;
    IndexBlockPlan plan;
    std::optional<std::string> index;  // the index it applies or writes, when it has one
  };
  std::vector<Block> blocks;
  // The run came to the constants set straight from a field, after every block.
  bool reachedDirectConstants = false;
};

}  // namespace durodivavu
