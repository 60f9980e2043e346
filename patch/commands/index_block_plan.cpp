#include "patch/commands/index_block_plan.h"

namespace durodivavu {

IndexBlockPlan PlanIndexBlock(const IndexBlockFacts& facts) {
  using Action = IndexBlockAction;
  using Box = IndexBlockBox;
  using IndexFile = IndexBlockFacts::IndexFile;
  // One that exists is never built as on first use: another program holds it, and it may record
  // values that the data file no longer holds.
  if (facts.index == IndexFile::Unreadable) return {Action::ReportUnreadable, Box::None};
  if (facts.keptCopy) {
    if (facts.index == IndexFile::Absent) return {Action::BuildFromCopy, Box::FirstUse};
    // A new version is told, and its indexes built, even where they come out as they were.
    if (facts.newVersion) return {Action::RebuildFromCopy, Box::NewVersion};
    if (facts.indexIsTheCopys) return {Action::Scale, Box::None};
    return {Action::RebuildFromCopy, Box::NotTheCopys};
  }
  // Without a kept copy an index is built only from a category still at the game's own values (or
  // one whose reference the file lacks, which tells nothing): else it would record changed values.
  const bool changed = facts.holdsOwnWrites || (facts.reference && *facts.reference != 100);
  if (facts.index == IndexFile::Absent) return {changed ? Action::Refuse : Action::BuildFromFile, changed ? Box::None : Box::FirstUse};
  if (!facts.rebuildDue) return {Action::Scale, Box::None};
  if (!changed) return {Action::RebuildFromFile, Box::NewVersion};
  // The index still holds the originals of a file scaled from it: kept and applied.
  return {facts.scaledFromIndex ? Action::Scale : Action::Refuse, Box::None};
}

}  // namespace durodivavu
