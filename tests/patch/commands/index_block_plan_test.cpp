// What an index block does, over the combinations of what it can find.
#include "patch/commands/index_block_plan.h"

#include <gtest/gtest.h>

#include <optional>

using namespace durodivavu;

namespace {

using IndexFile = IndexBlockFacts::IndexFile;
using Action = IndexBlockAction;
using Box = IndexBlockBox;

TEST(IndexBlockPlan, DecidesFromWhatTheBlockFinds) {
  struct Row {
    const char* what;
    IndexBlockFacts facts;
    IndexBlockPlan plan;
  };
  const std::optional<std::uint16_t> atOwn = 100, scaled = 150, lacking = std::nullopt;
  const Row rows[] = {
      // With a kept copy of this version every index is what it builds.
      {"copy, no index", {IndexFile::Absent, true, false, false, false, lacking}, {Action::BuildFromCopy, Box::FirstUse}},
      {"copy, the copy's index", {IndexFile::Present, true, true, false, false, lacking}, {Action::Scale, Box::None}},
      {"copy, another index", {IndexFile::Present, true, false, false, false, lacking},
       {Action::RebuildFromCopy, Box::NotTheCopys}},
      {"copy of a new version, another index", {IndexFile::Present, true, false, true, false, lacking},
       {Action::RebuildFromCopy, Box::NewVersion}},
      // A new version is told, and its indexes built, even where they come out as they were.
      {"copy of a new version, the copy's index", {IndexFile::Present, true, true, true, false, lacking},
       {Action::RebuildFromCopy, Box::NewVersion}},
      {"copy, an index held by another program", {IndexFile::Unreadable, true, false, false, false, lacking},
       {Action::ReportUnreadable, Box::None}},
      // Without one, the guard: nothing is built from a category away from the game's own values.
      {"no copy, no index, at own values", {IndexFile::Absent, false, false, false, false, atOwn},
       {Action::BuildFromFile, Box::FirstUse}},
      {"no copy, no index, no reference", {IndexFile::Absent, false, false, false, false, lacking},
       {Action::BuildFromFile, Box::FirstUse}},
      {"no copy, no index, changed", {IndexFile::Absent, false, false, false, false, scaled}, {Action::Refuse, Box::None}},
      {"no copy, index, no rebuild due", {IndexFile::Present, false, false, false, false, scaled}, {Action::Scale, Box::None}},
      {"no copy, index, rebuild due, at own values", {IndexFile::Present, false, false, false, true, atOwn},
       {Action::RebuildFromFile, Box::NewVersion}},
      {"no copy, index, rebuild due, no reference", {IndexFile::Present, false, false, false, true, lacking},
       {Action::RebuildFromFile, Box::NewVersion}},
      {"no copy, index, rebuild due, changed", {IndexFile::Present, false, false, false, true, scaled, false},
       {Action::Refuse, Box::None}},
      {"no copy, index, rebuild due, scaled from it", {IndexFile::Present, false, false, false, true, scaled, true},
       {Action::Scale, Box::None}},
      {"no copy, an index held by another program", {IndexFile::Unreadable, false, false, false, true, atOwn},
       {Action::ReportUnreadable, Box::None}},
      // An index built from the file would record values this program wrote there, at own values or not.
      {"no copy, no index, this program's values", {IndexFile::Absent, false, false, false, false, atOwn, false, true},
       {Action::Refuse, Box::None}},
      {"no copy, index, rebuild due, this program's values",
       {IndexFile::Present, false, false, false, true, atOwn, false, true}, {Action::Refuse, Box::None}},
      {"no copy, index, no rebuild due, this program's values",
       {IndexFile::Present, false, false, false, false, atOwn, false, true}, {Action::Scale, Box::None}},
  };
  for (const Row& row : rows) EXPECT_EQ(PlanIndexBlock(row.facts), row.plan) << row.what;
}

}  // namespace
