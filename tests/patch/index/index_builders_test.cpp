/*
 * Checks the functions that read a data file and return index text, whose entries hold a stored
 * name and the two low bytes of a value. Most tests lay out a few constants, run one builder and
 * compare its text with hand-made entries. The weapon damage builder also needs the weapon
 * condition entries, as it looks up damage in their order. The last two tests use generated game
 * data, first for all six indexes together and then for writing them, where a failed write must
 * leave the old file intact.
 */
#include "patch/index/index_builders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "patch/datafile/data_stream.h"
#include "patch/index/categories.h"
#include "platform/atomic_file.h"
#include "tests/support/expected_texts.h"
#include "tests/support/game_data.h"
#include "tests/support/index_files.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

using namespace durodivavu;

using namespace std::string_literals;

namespace {

using testdata::Entry;
using testdata::ReadIndex;
using testdata::ScriptDataBuilder;

class IndexBuilders : public ::testing::Test {
 protected:
  std::string Index(const char* file) const { return ReadIndex(dir_.File(file)); }

  testdata::ScopedWorkingDirectory dir_;
  MissingNames missing_;
};

std::vector<IndexEntry> EntriesOf(const std::string& index) {
  return ParseIndexEntries(std::vector<unsigned char>(index.begin(), index.end()));
}

// The weapon damage index built with the condition index of the same file.
std::string WeaponDamageOf(DataStream& stream, MissingNames& missing) {
  // The condition entries are built first because they decide which weapons the damage pass looks
  // for and in what order.
  return BuildWeaponDamageIndex(stream, EntriesOf(BuildWeaponConditionIndex(stream)), missing);
}

// Small data is filled up to 2000 bytes by default. A test about the end of the file passes 0, so
// that nothing is added behind the last symbol.
std::unique_ptr<DataStream> StreamOf(const ScriptDataBuilder& builder, std::size_t minimumSize = 2000) {
  return DataStream::FromBytes(builder.Build(minimumSize));
}

TEST_F(IndexBuilders, SpellDamageRecordsEveryConstantInFileOrder) {
  ScriptDataBuilder b;
  b.Int("SPL_DAMAGE_INSTANTFIRESTORM", 30)
      .Int("SPL_COST_FIREBOLT", 7)
      .Int("SPL_DAMAGE_FIREBOLT", 10)  // low byte 0A: raw data, like 0D and 1A
      .Int("SPL_DAMAGE_ICE_2", 0x1A0D)
      .Int("SPL_DAMAGE_BIG", 0x12345678);  // only the two low bytes are kept
  auto stream = StreamOf(b);
  EXPECT_EQ(BuildSpellDamageIndex(*stream),
            Entry("INSTANTFIRESTORM", 30) + Entry("FIREBOLT", 10) + Entry("ICE_2", 0x1A0D) + Entry("BIG", 0x5678));
}

TEST_F(IndexBuilders, NameEndsAtTheFirstByteOutsideNameCharacters) {
  // The 28 bytes are counted from the byte after the one that ended the name.
  const std::string skipped(28, '\x01');
  ScriptDataBuilder b;
  // The lower-case i ends the first name, leaving F; 28 bytes further on, 34 12 is read low byte
  // first as 0x1234. In the second, the line feed comes right behind the prefix, so the name is
  // empty, and 0D 0A is plain value data.
  b.Raw("SPL_DAMAGE_Fi" + skipped + "\x34\x12").Raw("SPL_DAMAGE_\n" + skipped + "\x0D\x0A");
  auto stream = StreamOf(b);
    EXPECT_EQ(BuildSpellDamageIndex(*stream), Entry("F", 0x1234) + Entry("", 0x0A0D));
}

TEST_F(IndexBuilders, NothingIsRecordedFromPastTheEndOfTheFile) {
  const std::string skipped(28, '\x01');
  const struct {
    std::string tail;
    std::string lastEntry;
  } cases[] = {
      {"SPL_DAMAGE_LAST", ""},                                              // the name runs into the end
      {"SPL_DAMAGE_LAST\n" + skipped, ""},                                  // no value bytes
      {"SPL_DAMAGE_LAST\n" + skipped + "\x05", ""},                         // one of two
      {"SPL_DAMAGE_LAST\n" + skipped + "\x05\x01", Entry("LAST", 0x0105)},  // both, ending the file
  };
  for (const auto& c : cases) {
    ScriptDataBuilder b;
    b.Int("SPL_DAMAGE_FIRST", 40).Raw(c.tail);
    // Size 0 keeps the tail at the very end; filling bytes behind it could supply the value bytes
    // that the first cases lack.
    auto stream = StreamOf(b, 0);
        EXPECT_EQ(BuildSpellDamageIndex(*stream), Entry("FIRST", 40) + c.lastEntry) << c.tail.size();
  }
}

TEST_F(IndexBuilders, SpecialSpellsFollowTheListInBothModes) {
  ScriptDataBuilder b;
  b.Int("SPL_WHIRLWIND_DAMAGE", 9)  // file order differs from list order
      .Int("SPL_FREEZE_DAMAGE", 300)
      .Int("SPL_MAGICBURNSHORT_DAMAGE_PER_SEC", 4)
      .Int("SPL_ZAPPED_DAMAGE_PER_SEC", 2)
      .Int("SPL_MAGICBURN_DAMAGE_PER_SEC", 3)
      .Int("SPL_INFLATE_DAMAGE", 5)
      .Int("SPL_PYRO_DAMAGE_PER_SEC", 6)
      .Int("SPL_SWARM_DAMAGE", 8);  // SPL_SUCKENERGY_DAMAGE is missing
  const std::string baseGame = Entry("SPL_FREEZE_DAMAGE", 300) + Entry("SPL_ZAPPED_DAMAGE_PER_SEC", 2) +
                               Entry("SPL_MAGICBURN_DAMAGE_PER_SEC", 3) + Entry("SPL_MAGICBURNSHORT_DAMAGE_PER_SEC", 4);
  const std::string addOn = Entry("SPL_INFLATE_DAMAGE", 5) + Entry("SPL_PYRO_DAMAGE_PER_SEC", 6) +
                            Entry("SPL_SWARM_DAMAGE", 8) + Entry("SPL_WHIRLWIND_DAMAGE", 9);
  // Both modes read the same data, so the shorter base game result comes from the mode and not
  // from what the file contains. The absent SPL_SUCKENERGY_DAMAGE leaves no entry and does not
  // stop the others.
  for (DataFileClass game : {DataFileClass::WithAddOn, DataFileClass::BaseGame}) {
    auto stream = StreamOf(b);
    const bool baseGameOnly = game == DataFileClass::BaseGame;
    EXPECT_EQ(BuildSpecialSpellIndex(*stream, game), baseGameOnly ? baseGame : baseGame + addOn) << baseGameOnly;
  }
}

// A special spell's entry is where its applier writes: the name line, not the first place its
// name begins a longer one, whose value is another constant's.
TEST_F(IndexBuilders, SpecialSpellsAreFoundByTheirNameLineAsTheApplierFindsThem) {
  ScriptDataBuilder b;
  // The first constant only begins with a listed name, so its 75 must not be taken; the right
  // value is the 2 behind it. The last one begins with SPL_ZAPPED_DAMAGE_PER_SEC, which has no
  // line of its own here and so gets no entry.
  b.Int("SPL_FREEZE_DAMAGE_OLD", 75).Int("SPL_FREEZE_DAMAGE", 2).Int("SPL_ZAPPED_DAMAGE_PER_SECOND", 9);
  auto stream = StreamOf(b);
  EXPECT_EQ(BuildSpecialSpellIndex(*stream, DataFileClass::WithAddOn), Entry("SPL_FREEZE_DAMAGE", 2));
}

TEST_F(IndexBuilders, RuneCostsStartBehindTheScrollCostWithTheAddOn) {
  ScriptDataBuilder b;
  b.Int("SPL_COST_LIGHT", 5)
      .Int("SPL_COST_HEAL", 10)
      .Int("SPL_COST_SCROLL", 7)
      .Int("SPL_COST_FIREBOLT", 20)
      .Int("SPL_COST_ICE", 0x0A1A);
  // Without SPL_COST_SCROLL the add-on mode has no starting point and gives an empty index, while
  // the base game mode begins at the first cost and needs no such mark.
  ScriptDataBuilder withoutScroll;
  withoutScroll.Int("SPL_COST_LIGHT", 5).Int("SPL_COST_FIREBOLT", 20);
  const std::string behindScroll = Entry("FIREBOLT", 20) + Entry("ICE", 0x0A1A);

  struct Case {
    const ScriptDataBuilder& data;
    DataFileClass game;
    std::string expected;
  } cases[] = {
      {b, DataFileClass::WithAddOn, behindScroll},
      {b, DataFileClass::BaseGame, Entry("LIGHT", 5) + Entry("HEAL", 10) + Entry("SCROLL", 7) + behindScroll},
      {withoutScroll, DataFileClass::WithAddOn, ""},
      {withoutScroll, DataFileClass::BaseGame, Entry("LIGHT", 5) + Entry("FIREBOLT", 20)},
  };
  for (const Case& c : cases) {
    auto stream = StreamOf(c.data);
        EXPECT_EQ(BuildRuneCostIndex(*stream, c.game), c.expected) << static_cast<int>(c.game);
  }
}

TEST_F(IndexBuilders, QuestRunFollowsTheTopicAndPassesOverTwoWithTheAddOn) {
  ScriptDataBuilder b;
  // XP_PER_VICTORY lies before the topic and is not part of the run in either mode. With the
  // add-on, FIRST and SECOND are passed over. The 300-letter string puts XP_AFTER_GAP too far
  // behind LASTQUEST, which ends the run.
  b.Int("XP_PER_VICTORY", 10)
      .Strings("TOPIC_MYCREW", {"My crew"})
      .Int("XP_FIRST", 50)
      .Int("XP_SECOND", 60)
      .Int("XP_ADDON_QUEST", 100)
      .Int("XP_LASTQUEST", 0x1A0A)
      .Strings("TXT_GAP", {std::string(300, 'q')})
      .Int("XP_AFTER_GAP", 5);
  // Unlike the rune costs, the quest run needs its starting mark in both modes: no topic, no
  // entries.
  ScriptDataBuilder withoutTopic;
  withoutTopic.Int("XP_FIRST", 50).Int("XP_SECOND", 60).Int("XP_THIRD", 70);
  const std::string run = Entry("ADDON_QUEST", 100) + Entry("LASTQUEST", 0x1A0A);

  struct Case {
    const ScriptDataBuilder& data;
    DataFileClass game;
    std::string expected;
  } cases[] = {
      {b, DataFileClass::WithAddOn, run},
      {b, DataFileClass::BaseGame, Entry("FIRST", 50) + Entry("SECOND", 60) + run},
      {withoutTopic, DataFileClass::WithAddOn, ""},
      {withoutTopic, DataFileClass::BaseGame, ""},
  };
  for (const Case& c : cases) {
    auto stream = StreamOf(c.data);
        EXPECT_EQ(BuildQuestXpIndex(*stream, c.game), c.expected) << static_cast<int>(c.game);
  }
}

TEST_F(IndexBuilders, QuestRunTakesAGapOf255BytesButNot256) {
  // From one entry's value bytes to the end of the next XP_: the rest of its value, its parent
  // index, the next symbol's has-a-name flag and XP_ itself.
  constexpr std::int32_t kAdjacentGap = 2 + 4 + 4 + 3;
  for (std::int32_t gap : {255, 256}) {
    ScriptDataBuilder b;
    // 13 bytes count towards the gap even without filling, so 242 filling bytes make it 255 and
    // 243 make it 256.
    b.Strings("TOPIC_MYCREW", {"My crew"})
        .Int("XP_ONE", 1)
        .Raw(std::string(static_cast<std::size_t>(gap - kAdjacentGap), 'p'))
        .Int("XP_TWO", 2);
    const auto positions = b.ValuePositions();
    // Steps back from the value over the line feed and the 28 bytes, 29 in all, and over the six
    // characters of XP_TWO, then forward over XP_. The ASSERT below stops the test if the layout
    // does not give the gap that the case is about.
    const std::int32_t secondXpEnd = positions.at("XP_TWO") - 29 - 6 + 3;
    ASSERT_EQ(secondXpEnd - (positions.at("XP_ONE") + 2), gap);

    auto stream = StreamOf(b);
        EXPECT_EQ(BuildQuestXpIndex(*stream, DataFileClass::BaseGame), gap == 255 ? Entry("ONE", 1) + Entry("TWO", 2) : Entry("ONE", 1)) << gap;
  }
}

// The search behind XP_TWO runs into the end of the file, which has to end the run without losing
// the entries already found.
TEST_F(IndexBuilders, QuestRunEndsWhereNoFurtherXpIsFoundEvenCloseToTheEnd) {
  ScriptDataBuilder b;
  b.Strings("TOPIC_MYCREW", {"My crew"}).Int("XP_ONE", 1).Int("XP_TWO", 2);
  auto stream = StreamOf(b, 0);  // the file ends six bytes behind the last value bytes
    EXPECT_EQ(BuildQuestXpIndex(*stream, DataFileClass::BaseGame), Entry("ONE", 1) + Entry("TWO", 2));
}

TEST_F(IndexBuilders, WeaponDamageListsBeliarWeaponsFirstThenTheConditionOrder) {
  ScriptDataBuilder b;
  b.Int("DAMAGE_BELIARW_RAVEN", 10)
      .Int("CONDITION_SWORD", 20)
      .Int("DAMAGE_SWORD", 30)
      .Int("CONDITION_BELIARW_1H", 40)
      .Int("DAMAGE_BELIARW_1H", 50)
      .Int("CONDITION_AXE", 0x0D0A)
      .Int("DAMAGE_AXE", 0x1A0D);
  auto stream = StreamOf(b);
  // WeaponDamageOf builds the condition index again from this same stream with no rewind in
  // between, so the builder must not depend on where the stream was left.
  EXPECT_EQ(BuildWeaponConditionIndex(*stream), Entry("SWORD", 20) + Entry("BELIARW_1H", 40) + Entry("AXE", 0x0D0A));
  // The Beliar weapons come first in file order, even RAVEN, which has no condition. Then the
  // conditions SWORD, BELIARW_1H and AXE are followed, so BELIARW_1H is listed twice.
  EXPECT_EQ(WeaponDamageOf(*stream, missing_), Entry("BELIARW_RAVEN", 10) + Entry("BELIARW_1H", 50) + Entry("SWORD", 30) +
                                           Entry("BELIARW_1H", 50) + Entry("AXE", 0x1A0D));
  EXPECT_TRUE(missing_.empty());
}

TEST_F(IndexBuilders, WeaponWithoutDamageIsLeftOutAndTheNextIsStillFound) {
  const std::string longName(300, 'L');  // longer than any fixed line buffer
  ScriptDataBuilder b;
  b.Int("CONDITION_" + longName, 1)
      .Int("CONDITION_GONE", 2)
      .Int("CONDITION_AXE", 3)
      .Int("DAMAGE_" + longName, 40)
      .Int("DAMAGE_AXE", 50);
  auto stream = StreamOf(b);
  // Nothing matches DAMAGE_GONE up to the end of the file, yet DAMAGE_AXE, the next in condition
  // order, still has to be found.
  EXPECT_EQ(WeaponDamageOf(*stream, missing_), Entry(longName, 40) + Entry("AXE", 50));
  EXPECT_EQ(missing_, MissingNames{"DAMAGE_GONE"});
}

// The second pass finds each weapon's damage constant where the scan finds it: behind names a
// doubled first letter hides from the scan, and for the empty name the prefix alone.
TEST_F(IndexBuilders, WeaponDamageRecordsWhatTheScanFinds) {
  ScriptDataBuilder hidden;
  MissingNames hiddenNames;
  std::vector<std::string> weapons;
  for (int i = 1; i <= 7; ++i) weapons.push_back("SWORD_" + std::to_string(i));
  for (const std::string& weapon : weapons) hidden.Int("CONDITION_" + weapon, 20);
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    const std::string damage = "DAMAGE_" + weapons[i];
    // The first five become DDAMAGE_SWORD_1 and so on, which the scan passes over. Each value is
    // 40 plus the weapon's number, so 46 and 47 show that weapons 6 and 7 got their own damage and
    // not a neighbour's.
    hidden.Int(i < 5 ? "D" + damage : damage, 41 + static_cast<std::int32_t>(i));
    if (i < 5) hiddenNames.push_back(damage);
  }
  ScriptDataBuilder empty;
  // CONDITION_ alone gives an entry with an empty name, and its damage is then looked up as
  // DAMAGE_ alone, which holds 40.
  empty.Int("CONDITION_", 20).Int("CONDITION_AXE", 30).Int("DAMAGE_", 40).Int("DAMAGE_AXE", 50);

  const struct {
    const ScriptDataBuilder& data;
    std::string expected;
    MissingNames missing;
  } cases[] = {
      {hidden, Entry("SWORD_6", 46) + Entry("SWORD_7", 47), hiddenNames},
      {empty, Entry("", 40) + Entry("AXE", 50), {}},
  };
  for (const auto& c : cases) {
    auto stream = StreamOf(c.data);
    MissingNames missing;
    EXPECT_EQ(WeaponDamageOf(*stream, missing), c.expected);
    EXPECT_EQ(missing, c.missing);
  }
}

// The six indexes of one data file, in the order Apply runs them.
std::vector<std::string> BuildAll(DataStream& stream) {
  MissingNames missing;
  const IndexBuilds builds = BuildEveryIndex(stream, DataFileClass::WithAddOn, missing);
  return std::vector<std::string>(builds.begin(), builds.end());
}

testdata::GameData SmallGameData() {
  testdata::GameDataOptions options;
  options.size = 1u << 20;
  options.fillerSymbols = 4000;
  return testdata::GenerateGameData(options);
}

// The entries the generated file must give: each constant with its original value, in file order.
std::string ExpectedIndex(const testdata::GameData& data, const std::vector<std::string>& constants,
                          std::size_t storedFrom) {
  // `storedFrom` cuts off the prefix that the index leaves out: SPL_DAMAGE_FIREBOLT from 11 on is
  // FIREBOLT.
  std::string index;
  for (const std::string& constant : constants)
    index += Entry(constant.substr(storedFrom), data.originals.at(constant));
  return index;
}

TEST_F(IndexBuilders, GameDataGivesEveryIndexAndBuildingTwiceGivesTheSameBytes) {
  const testdata::GameData data = SmallGameData();
  auto stream = DataStream::FromBytes(data.bytes);
  const std::vector<std::string> first = BuildAll(*stream);

  // Compared by position, so the order has to match that of BuildEveryIndex, with quest XP last.
  // The numbers are the lengths of the prefixes SPL_DAMAGE_, SPL_COST_, CONDITION_, DAMAGE_ and
  // XP_; special spells are stored under their full names, hence 0.
  const std::vector<std::string> expected = {
      ExpectedIndex(data, data.spellDamage, 11), ExpectedIndex(data, data.specialSpells, 0),
      ExpectedIndex(data, data.runeCost, 9),     ExpectedIndex(data, data.weaponCondition, 10),
      ExpectedIndex(data, data.weaponDamage, 7), ExpectedIndex(data, data.questXp, 3),
  };
  EXPECT_EQ(first, expected);
  EXPECT_EQ(BuildAll(*stream), first);
  EXPECT_EQ(testdata::StreamBytes(*stream), data.bytes);  // builders only read
  for (const char* file : testdata::kIndexFiles) EXPECT_FALSE(std::filesystem::exists(dir_.File(file))) << file;
}

TEST_F(IndexBuilders, IndexThatCannotBeWrittenKeepsThePreviousOneAndFails) {
  const testdata::GameData data = SmallGameData();
  auto stream = DataStream::FromBytes(data.bytes);
  const std::vector<std::string> previous = BuildAll(*stream);
  for (std::size_t i = 0; i < previous.size(); ++i) ASSERT_TRUE(WriteIndexFile(*kIndexedCategories[i], previous[i]));

  // A folder in the way of each temporary file: creating it fails even for an administrator.
  for (const char* file : testdata::kIndexFiles) {
    std::filesystem::create_directory(dir_.File(platform::TemporaryFileName(file)));
  }
  for (std::size_t i = 0; i < previous.size(); ++i) {
    // The extra entry makes the new text differ from the old, so an unchanged file proves that
    // nothing was written over it.
    EXPECT_FALSE(WriteIndexFile(*kIndexedCategories[i], previous[i] + Entry("NEW", 1)));
    EXPECT_EQ(Index(testdata::kIndexFiles[i]), previous[i]);
  }
}

}  // namespace
