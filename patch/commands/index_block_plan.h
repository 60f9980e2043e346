#pragma once
// What one of Apply's six index blocks does, decided from what it finds: where the category's index
// comes from, whether it is applied, and which box says so.
#include <cstdint>
#include <optional>

namespace durodivavu {

struct IndexBlockFacts {
  enum class IndexFile { Absent, Present, Unreadable } index = IndexFile::Absent;
  // A kept copy of the data file's version that proved itself, or was made in this run: every
  // index comes from it.
  bool keptCopy = false;
  // With a kept copy: the index file's bytes are what building it from the copy gives.
  bool indexIsTheCopys = false;
  // With a kept copy: it was made in this run in place of one of another version of the game.
  bool newVersion = false;
  // Without one: a new version is due, told by the size on record or by a kept copy of another
  // version that was not replaced.
  bool rebuildDue = false;
  // Without one: the category's reference constant as the data file held it when it was read.
  std::optional<std::uint16_t> reference;
  // Without one, with a rebuild due and the reference away from 100: the data file looks scaled
  // from this very index at that percentage (a stale size on record over a file this folder scaled).
  bool scaledFromIndex = false;
  // Without one: an index built from the data file would hold values this program wrote there, by
  // the record of the data file's changes, whatever the reference holds.
  bool holdsOwnWrites = false;
};

enum class IndexBlockAction {
  Scale,             // the index file as it is is applied
  BuildFromCopy,     // what the kept copy builds is written where there was no index file, then applied
  RebuildFromCopy,   // what the kept copy builds is written in place of the index file, then applied
  BuildFromFile,     // what the data file builds is written where there was no index file, then applied
  RebuildFromFile,   // what the data file builds is written in place of the index file, then applied
  Refuse,            // the category is not at the game's own values: nothing built, nothing applied
  ReportUnreadable,  // an index file that exists but cannot be read is left alone, and told
};

enum class IndexBlockBox {
  None,
  FirstUse,     // "Creating ... index..."
  NewVersion,   // "New version of Varnok.dat detected. Creating ... index..."
  NotTheCopys,  // the index file does not hold the kept copy's values, of this very version
};

struct IndexBlockPlan {
  IndexBlockAction action;
  IndexBlockBox box;
  bool operator==(const IndexBlockPlan&) const = default;
};

IndexBlockPlan PlanIndexBlock(const IndexBlockFacts& facts);

}  // namespace durodivavu
