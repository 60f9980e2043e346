#include "patch/commands/apply_blocks.h"

#include "common/failure_cause.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <string>

#include "patch/index/categories.h"
#include "patch/index/index_agreement.h"
#include "patch/index/index_builders.h"
#include "patch/index/index_entry.h"

namespace durodivavu {

namespace {

// One block as planned: what it does and the index it applies or writes.
struct BlockStep {
  const IndexedCategory* category;
  IndexBlockPlan plan;
  std::optional<std::string> bytes;

  bool Writes() const {
    return plan.action != IndexBlockAction::Scale && plan.action != IndexBlockAction::Refuse &&
           plan.action != IndexBlockAction::ReportUnreadable;
  }
  // A first use records the originals, and applies them in the same run, as a rebuild does: "Done"
  // means every setting asked for is in the game.
  bool FirstUse() const {
    return plan.action == IndexBlockAction::BuildFromCopy || plan.action == IndexBlockAction::BuildFromFile;
  }
  bool Applies() const { return plan.action != IndexBlockAction::Refuse && plan.action != IndexBlockAction::ReportUnreadable; }
};

// What the blocks of one run share.
struct BlockRun {
  ApplyContext& run;
  const Originals& originals;
  const IndexesInPlace& inPlace;
  BlocksOutcome& outcome;
  MissingNames& missing;
  // The condition index the weapon damage index is built over: the one built in this run, or the
  // one in place.
  std::optional<std::string> conditionIndex;
};

std::vector<IndexEntry> EntriesOf(const std::string& bytes) {
  return ParseIndexEntries(std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

// What one block finds.
IndexBlockFacts FactsOfBlock(const BlockRun& blocks, std::size_t i) {
  const IndexedCategory& category = *kIndexedCategories[i];
  const Originals& originals = blocks.originals;
  const IndexInPlace& inPlace = blocks.inPlace[i];
  IndexBlockFacts facts;
  facts.index = inPlace.state;
  facts.keptCopy = originals.kept;
  facts.newVersion = originals.newVersion;
  facts.rebuildDue = originals.rebuildDue;
  if (facts.keptCopy && facts.index == IndexBlockFacts::IndexFile::Present) facts.indexIsTheCopys = originals.IsTheCopys(i, inPlace);
  if (!facts.keptCopy) {
    facts.reference = originals.references->Of(category.percentage);
    facts.holdsOwnWrites = originals.holdsOwnWrites[i];
    if (facts.index == IndexBlockFacts::IndexFile::Present && facts.rebuildDue && facts.reference &&
        *facts.reference != 100) {
      facts.scaledFromIndex = ScaledFromIndex(blocks.run.stream, category, *facts.reference);
    }
  }
  return facts;
}

void ShowBlockBox(platform::MessageSink& messages, const IndexedCategory& category, IndexBlockBox box) {
  switch (box) {
    case IndexBlockBox::None: break;
    case IndexBlockBox::FirstUse: messages.ShowMessage(category.firstUse, kCaptionFirstUse); break;
    case IndexBlockBox::NewVersion: messages.ShowMessage(category.rebuild, nullptr); break;
    case IndexBlockBox::NotTheCopys: messages.ShowMessage(NotTheKeptCopysIndexMessage(category.indexFile), nullptr); break;
  }
}

// The index a block builds from the data file. The weapon damage index is built over the weapons
// of the condition index: the one built in this run, or the one in place, or with none there the
// data file's own.
std::optional<std::string> BuildFromDataFile(BlockRun& blocks, const IndexedCategory& category) {
  ApplyContext& run = blocks.run;
  if (&category != &kWeaponDamageCategory) return category.build(run.stream, {run.sizeClass, nullptr}, blocks.missing);
  const bool conditionsAbsent =
      blocks.inPlace[IndexOf(kWeaponConditionCategory)].state == IndexBlockFacts::IndexFile::Absent;
  if (!blocks.conditionIndex && conditionsAbsent) blocks.conditionIndex = BuildWeaponConditionIndex(run.stream);
  if (!blocks.conditionIndex) return std::nullopt;
  const std::vector<IndexEntry> conditions = EntriesOf(*blocks.conditionIndex);
  return category.build(run.stream, {run.sizeClass, &conditions}, blocks.missing);
}

// The index a block applies or writes, with the boxes of what it finds; nullopt for none.
std::optional<std::string> IndexOfBlock(BlockRun& blocks, std::size_t i, const IndexBlockFacts& facts,
                                        IndexBlockPlan plan) {
  const IndexedCategory& category = *kIndexedCategories[i];
  switch (plan.action) {
    case IndexBlockAction::BuildFromCopy:
    case IndexBlockAction::RebuildFromCopy:
      if (&category == &kWeaponDamageCategory) {
        const MissingNames& lacking = blocks.originals.keptMissing;
        blocks.missing.insert(blocks.missing.end(), lacking.begin(), lacking.end());
      }
      return (*blocks.originals.builds)[i];
    case IndexBlockAction::BuildFromFile:
    case IndexBlockAction::RebuildFromFile: return BuildFromDataFile(blocks, category);
    case IndexBlockAction::Refuse: {
      const bool ownWrites = facts.holdsOwnWrites && (!facts.reference || *facts.reference == 100);
      blocks.outcome.refused.push_back({category.indexFile, ownWrites ? RefusedIndex::kOwnWrites : *facts.reference});
      blocks.outcome.rebuildRefused =
          blocks.outcome.rebuildRefused || facts.index == IndexBlockFacts::IndexFile::Present;
      return std::nullopt;
    }
    case IndexBlockAction::ReportUnreadable:
      blocks.run.effects.ShowMessage(std::string(category.indexFile) + kUnreadableIndex, kCaptionError);
      return std::nullopt;
    case IndexBlockAction::Scale:
      if (!blocks.inPlace[i].bytes) {
        blocks.run.effects.ShowMessage(std::string(category.indexFile) + kDamagedIndex, kCaptionError);
      }
      return blocks.inPlace[i].bytes;
  }
  return std::nullopt;
}

// Every block decided, in order, up to one whose builder failed, which comes last.
std::vector<BlockStep> PlanBlocks(BlockRun& blocks) {
  std::vector<BlockStep> steps;
  for (std::size_t i = 0; i < kIndexedCategories.size(); ++i) {
    const IndexedCategory& category = *kIndexedCategories[i];
    const IndexBlockFacts facts = FactsOfBlock(blocks, i);
    BlockStep step{&category, PlanIndexBlock(facts), std::nullopt};
    ShowBlockBox(blocks.run.effects, category, step.plan.box);
    step.bytes = IndexOfBlock(blocks, i, facts, step.plan);
    blocks.run.plan.blocks.push_back({facts, step.plan, step.bytes});
    if (step.Writes() && &category == &kWeaponConditionCategory) blocks.conditionIndex = step.bytes;
    steps.push_back(std::move(step));
    if (steps.back().Writes() && !steps.back().bytes) break;
  }
  return steps;
}

// The index files of the steps put in place together; the first step whose index is not, with the
// cause (the steps' count and success when all are).
std::pair<std::size_t, platform::FileResult> WriteIndexFiles(ApplyContext& run, const std::vector<BlockStep>& steps) {
  std::size_t failed = steps.size();
  platform::FileResult cause;
  if (!steps.empty() && steps.back().Writes() && !steps.back().bytes) failed = steps.size() - 1;
  std::vector<std::size_t> staged;
  for (std::size_t j = 0; j < failed; ++j) {
    if (!steps[j].Writes()) continue;
    if (const platform::FileResult r = run.effects.StageIndex(*steps[j].category, *steps[j].bytes, !steps[j].FirstUse()); !r) {
      failed = j;
      cause = r;
      break;
    }
    staged.push_back(j);
  }
  std::size_t committed = 0;
  if (const platform::FileResult r = run.effects.CommitIndexes(committed); !r) {
    failed = std::min(failed, staged[committed]);
    cause = r;
  }
  return {failed, cause};
}

}  // namespace

BlocksOutcome RunIndexBlocks(ApplyContext& run, const Originals& originals, const IndexesInPlace& inPlace,
                             MissingNames& missing) {
  BlocksOutcome outcome;
  BlockRun blocks{run, originals, inPlace, outcome, missing, inPlace[IndexOf(kWeaponConditionCategory)].bytes};
  const std::vector<BlockStep> steps = PlanBlocks(blocks);
  const auto [failed, cause] = WriteIndexFiles(run, steps);
  // What the blocks before a failure apply is applied: their index files are in place.
  for (std::size_t j = 0; j < failed; ++j) {
    if (!steps[j].Applies() || !steps[j].bytes) continue;
    run.stream.Rewind();
    steps[j].category->scale(run.stream, run.settings, EntriesOf(*steps[j].bytes), missing);
  }
  if (failed < steps.size()) {
    const char* failure = steps[failed].category->failure;
    // A builder that found no index to build over has no system's cause to tell.
    run.effects.ShowMessage(cause.error == platform::FileError::None ? failure : WithCause(failure, cause),
                            kCaptionCritical);
    outcome.completed = false;
  }
  return outcome;
}

}  // namespace durodivavu
