/*
 * Checks the functions that scale numeric constants in a data file by a percentage, taking the
 * original values from index files. The tests build script data in memory, write an index into a
 * temporary directory, run an applier on a stream and compare the resulting bytes with the
 * expected ones. Names that could not be scaled come back in a MissingNames list. The last two
 * tests use generated game data, whose indexes must be built before anything is scaled.
 */
#include "patch/index/index_appliers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "patch/datafile/data_stream.h"
#include "patch/index/categories.h"
#include "patch/index/index_builders.h"
#include "tests/support/expected_texts.h"
#include "tests/support/game_data.h"
#include "tests/support/index_files.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

using namespace durodivavu;

namespace {

using testdata::Entry;
using testdata::ScriptDataBuilder;

// Gives the scale functions one signature so that tests can loop over them. `prefix` is what an
// index entry leaves off the constant's name: FIREBOLT under SPL_DAMAGE_ stands for
// SPL_DAMAGE_FIREBOLT. An empty prefix means that entries hold the full name.
struct Applier {
  const char* index;
  std::string prefix;
  void (*run)(DataStream& stream, std::int32_t percentage, std::int32_t modifyNpc, MissingNames& missing);
};

// Row order matters, because NpcEntriesFollowTheCheckBox picks rows 0, 2 and 5 by position. Only
// the two damage functions for spells and weapons take `modifyNpc`; the other four lambdas drop
// it.
const Applier kAppliers[] = {
    {testdata::kSpellDamageIndex, "SPL_DAMAGE_",
     [](DataStream& s, std::int32_t p, std::int32_t npc, MissingNames& m) { ScaleSpellDamage(s, p, npc, m); }},
    {testdata::kSpecialSpellIndex, "",
     [](DataStream& s, std::int32_t p, std::int32_t, MissingNames& m) { ScaleSpecialSpellDamage(s, p, m); }},
    {testdata::kRuneCostIndex, "SPL_COST_",
     [](DataStream& s, std::int32_t p, std::int32_t, MissingNames& m) { ScaleRuneCost(s, p, m); }},
    {testdata::kQuestXpIndex, "XP_", [](DataStream& s, std::int32_t p, std::int32_t, MissingNames& m) { ScaleQuestXp(s, p, m); }},
    {testdata::kWeaponConditionIndex, "CONDITION_",
     [](DataStream& s, std::int32_t p, std::int32_t, MissingNames& m) { ScaleWeaponCondition(s, p, m); }},
    {testdata::kWeaponDamageIndex, "DAMAGE_",
     [](DataStream& s, std::int32_t p, std::int32_t npc, MissingNames& m) { ScaleWeaponDamage(s, p, npc, m); }},
};

// The appliers take no path, so an index reaches them only through the directory that `dir_` sets
// up. `missing_` is shared by all runs of a test; tests that expect different names per run use a
// local list.
class IndexAppliers : public ::testing::Test {
 protected:
  void WriteIndex(const char* file, const std::string& bytes) const { testdata::WriteIndex(dir_.File(file), bytes); }

  testdata::ScopedWorkingDirectory dir_;
  MissingNames missing_;
};

// `original` with the two low bytes of the value at `position` set to `value`.
void SetWord(std::vector<unsigned char>& bytes, std::int32_t position, std::uint16_t value) {
  // Low byte first: 0x4C50 is stored as 50 4C. `at` throws for a position outside the data.
  bytes.at(static_cast<std::size_t>(position)) = static_cast<unsigned char>(value & 0xFF);
  bytes.at(static_cast<std::size_t>(position) + 1) = static_cast<unsigned char>(value >> 8);
}

// The base is the 100 from the index, not the 0x77 in the data: 150 percent gives 150, or 0x96.
// The upper half of the value, 0x1234, has to survive the write.
TEST_F(IndexAppliers, WorkedExampleWritesOnlyTheTwoLowValueBytes) {
  ScriptDataBuilder b;
  b.Int("SPL_DAMAGE_FIREBOLT", 5).Int("SPL_DAMAGE_INSTANTFIRESTORM", 0x12340077).Int("SPL_DAMAGE_ICE", 7);
  const std::vector<unsigned char> original = b.Build(2000);
  const std::int32_t at = b.ValuePositions().at("SPL_DAMAGE_INSTANTFIRESTORM");
  WriteIndex(testdata::kSpellDamageIndex, Entry("INSTANTFIRESTORM", 100));

  const struct {
    std::int32_t percentage;
    std::uint16_t written;
  } cases[] = {{150, 0x96}, {100, 0x64}, {0, 0}};
  for (const auto& c : cases) {
    auto stream = DataStream::FromBytes(original);
    ScaleSpellDamage(*stream, c.percentage, 0, missing_);
    std::vector<unsigned char> expected = original;
    SetWord(expected, at, c.written);
    EXPECT_EQ(testdata::StreamBytes(*stream), expected) << c.percentage;
  }
  EXPECT_TRUE(missing_.empty());
}

TEST_F(IndexAppliers, ValueBytesThatLookLikeLineEndsAreData) {
  ScriptDataBuilder b;
  b.Int("XP_A", 1).Int("XP_B", 1).Int("XP_C", 1).Int("XP_D", 1);
  const auto positions = b.ValuePositions();
  // Stored low byte first, these values are the pairs 1A 00, 0D 0A, 0A 00 and 0A 0D. Text mode
  // handling could translate them or stop at them, which would spoil what follows.
  WriteIndex(testdata::kQuestXpIndex, Entry("A", 0x001A) + Entry("B", 0x0A0D) + Entry("C", 0x000A) + Entry("D", 0x0D0A));

  // Fractions are dropped: 150 percent of 0x0A0D, which is 2573, is 3859.5 and must be written as
  // 3859. The other three come out whole, such as 26 to 39.
  const struct {
    std::int32_t percentage;
    std::uint16_t a, b, c, d;
  } cases[] = {{100, 0x001A, 0x0A0D, 0x000A, 0x0D0A}, {150, 39, 3859, 15, 5007}};
  for (const auto& c : cases) {
    auto stream = DataStream::FromBytes(b.Build(2000));
    ScaleQuestXp(*stream, c.percentage, missing_);
    const auto& bytes = testdata::StreamBytes(*stream);
    EXPECT_EQ(testdata::WordAt(bytes, positions.at("XP_A")), c.a) << c.percentage;
    EXPECT_EQ(testdata::WordAt(bytes, positions.at("XP_B")), c.b) << c.percentage;
    EXPECT_EQ(testdata::WordAt(bytes, positions.at("XP_C")), c.c) << c.percentage;
    EXPECT_EQ(testdata::WordAt(bytes, positions.at("XP_D")), c.d) << c.percentage;
  }
  EXPECT_TRUE(missing_.empty());
}

// Several names differ by little to pin down exact matching: DEATHBOLT counts as an NPC entry but
// DEATHBOLTX does not, and BAUMACE does but BAUMACE_HEAVY does not.
TEST_F(IndexAppliers, NpcEntriesFollowTheCheckBox) {
  const struct {
    const Applier& applier;
    std::vector<std::string> names;
    std::set<std::string> npc;
    bool npcAlwaysLeftOut;
  } cases[] = {
      {kAppliers[0],
       {"CONCUSSIONBOLT", "FIREBOLT", "DEATHBOLT", "DEATHBOLTX", "DEATHBALL"},
       {"CONCUSSIONBOLT", "DEATHBOLT", "DEATHBALL"},
       false},
      {kAppliers[2],
       {"CONCUSSIONBOLT", "FIREBOLT", "DEATHBOLT", "DEATHBOLTX", "DEATHBALL"},
       {"CONCUSSIONBOLT", "DEATHBOLT", "DEATHBALL"},
       true},
      {kAppliers[5],
       {"BELIARW_RAVEN", "BELIARW_1H", "ORKSCHWERT", "ORK", "ORK_AXE", "BAUMACE", "BAUMACE_HEAVY", "MISCSWORD",
        "MISC2HSWORD", "MISCSWORDS", "SWORD"},
       {"BELIARW_RAVEN", "ORKSCHWERT", "ORK", "ORK_AXE", "BAUMACE", "MISCSWORD", "MISC2HSWORD"},
       false},
  };
  for (const auto& c : cases) {
    ScriptDataBuilder b;
    std::string index;
    for (const std::string& name : c.names) {
      b.Int(c.applier.prefix + name, 100);
      index += Entry(name, 100);
    }
    const auto positions = b.ValuePositions();
    WriteIndex(c.applier.index, index);
    for (std::int32_t modifyNpc : {0, 1, -1}) {
      auto stream = DataStream::FromBytes(b.Build(2000));
      c.applier.run(*stream, 200, modifyNpc, missing_);
      for (const std::string& name : c.names) {
        // Data and index both hold 100, so a skipped name reads 100 and a scaled one 200. BAUMACE
        // stays at 100 for `modifyNpc` 0 and becomes 200 for 1 and also for -1, while the rune
        // cost of DEATHBOLT stays at 100 for all three.
        const bool leftOut = c.npc.count(name) != 0 && (c.npcAlwaysLeftOut || modifyNpc == 0);
        EXPECT_EQ(testdata::WordAt(testdata::StreamBytes(*stream), positions.at(c.applier.prefix + name)), leftOut ? 100 : 200)
            << c.applier.index << " " << name << " " << modifyNpc;
      }
    }
  }
  EXPECT_TRUE(missing_.empty());
}

TEST_F(IndexAppliers, SpecialSpellsAreFoundInAnyOrderTheOthersOnlyForward) {
  ScriptDataBuilder b;
  b.Int("SPL_SWARM_DAMAGE", 1).Int("SPL_FREEZE_DAMAGE", 1).Int("SPL_DAMAGE_LATE", 1).Int("SPL_DAMAGE_EARLY", 1);
  const auto positions = b.ValuePositions();
  WriteIndex(testdata::kSpecialSpellIndex, Entry("SPL_FREEZE_DAMAGE", 300) + Entry("SPL_SWARM_DAMAGE", 8));
  WriteIndex(testdata::kSpellDamageIndex, Entry("EARLY", 30) + Entry("LATE", 40));
  auto stream = DataStream::FromBytes(b.Build(2000));

  ScaleSpecialSpellDamage(*stream, 200, missing_);
  // The spell damage search only moves forward, so the stream has to be back at the start before
  // it runs.
  stream->Rewind();
  ScaleSpellDamage(*stream, 200, 0, missing_);
  const auto& bytes = testdata::StreamBytes(*stream);
  EXPECT_EQ(testdata::WordAt(bytes, positions.at("SPL_FREEZE_DAMAGE")), 600);
  EXPECT_EQ(testdata::WordAt(bytes, positions.at("SPL_SWARM_DAMAGE")), 16);
  EXPECT_EQ(testdata::WordAt(bytes, positions.at("SPL_DAMAGE_EARLY")), 60);
  EXPECT_EQ(testdata::WordAt(bytes, positions.at("SPL_DAMAGE_LATE")), 1);  // stands before EARLY
  EXPECT_EQ(missing_, MissingNames{"SPL_DAMAGE_LATE"});
}

TEST_F(IndexAppliers, MissingNameIsWrittenNowhereAndLaterNamesStillScale) {
  for (const Applier& applier : kAppliers) {
    // spelld2.dat holds only names of its fixed list.
    const bool special = applier.prefix.empty();
    const std::string first = special ? "SPL_FREEZE_DAMAGE" : "FIRST";
    const std::string gone = special ? "SPL_SWARM_DAMAGE" : "GONE";
    const std::string last = special ? "SPL_INFLATE_DAMAGE" : "LAST";
    const std::string tail = special ? "SPL_WHIRLWIND_DAMAGE" : "TAIL";
    // The tail is found, but its value would cross the end of the file.
    ScriptDataBuilder b;
    b.Int(applier.prefix + first, 1)
        .Int(applier.prefix + last, 1)
        .Raw(applier.prefix + tail + "\n" + std::string(28, '\x01') + "\x01");
    // No minimum size is given here, unlike the 2000 in other tests, because filling bytes behind
    // the tail could complete its value.
    const std::vector<unsigned char> original = b.Build();
    const auto positions = b.ValuePositions();
    // The absent name sits between two present ones. Looking for it leads to the end of the file,
    // so the search for the next entry has to resume from an earlier place to succeed.
    WriteIndex(applier.index, Entry(first, 10) + Entry(gone, 20) + Entry(last, 30) + Entry(tail, 40));

    auto stream = DataStream::FromBytes(original);
    MissingNames missing;
    applier.run(*stream, 200, 1, missing);
    std::vector<unsigned char> expected = original;
    SetWord(expected, positions.at(applier.prefix + first), 20);
    SetWord(expected, positions.at(applier.prefix + last), 60);
    EXPECT_EQ(testdata::StreamBytes(*stream), expected) << applier.index;
    EXPECT_EQ(missing, (MissingNames{applier.prefix + gone, applier.prefix + tail})) << applier.index;
  }
}

// The scan does not go back after a partial match, so a doubled first letter hides a name from it.
// However many names it cannot reach, the ones behind them that it can are still found.
TEST_F(IndexAppliers, NamesHiddenFromTheScanAreMissingAndTheOnesBehindThemStillScale) {
  ScriptDataBuilder b;
  std::string index;
  MissingNames hidden;
  for (int i = 1; i <= 7; ++i) {
    const std::string weapon = "SWORD_" + std::to_string(i);
    // In CCONDITION_SWORD_1 the scan matches the first C, fails on the second and goes on behind
    // it, so it never sees the CONDITION_ that starts there. Weapons 6 and 7 have the plain prefix
    // and can be found.
    b.Int((i <= 5 ? "CCONDITION_" : "CONDITION_") + weapon, 20);
    index += Entry(weapon, 20);
    if (i <= 5) hidden.push_back("CONDITION_" + weapon);
  }
  const std::vector<unsigned char> original = b.Build(2000);
  const auto positions = b.ValuePositions();
  WriteIndex(testdata::kWeaponConditionIndex, index);

  auto stream = DataStream::FromBytes(original);
  ScaleWeaponCondition(*stream, 150, missing_);
  std::vector<unsigned char> expected = original;
  // 150 percent of 20 is 30. Weapon 6 comes after five failed searches in a row, none of which may
  // end the run.
  SetWord(expected, positions.at("CONDITION_SWORD_6"), 30);
  SetWord(expected, positions.at("CONDITION_SWORD_7"), 30);
  EXPECT_EQ(testdata::StreamBytes(*stream), expected);
  EXPECT_EQ(missing_, hidden);
}

// Where a search from the start of the file finds a name depends on what was written before it:
// the swarm's value, written as "PL", spells SPL_FREEZE_DAMAGE with the byte before it and the
// bytes after it, in front of the constant that the first entry found.
TEST_F(IndexAppliers, AWriteThatMakesAnEarlierOccurrenceMovesTheNextSearchFromTheStart) {
  // The 27 zeros and the S make up the 28 bytes between a name line and its value, and the two
  // zeros behind them are the swarm's value. Once these hold PL, the bytes from the S on read
  // SPL_FREEZE_DAMAGE and a line feed, followed by 28 more bytes and a value of 7. The last piece
  // needs its explicit length because a plain literal would end at the first zero byte.
  const std::string made = "SPL_SWARM_DAMAGE\n" + std::string(27, '\0') + "S" + std::string(2, '\0') + "_FREEZE_DAMAGE\n" +
                           std::string(28, '\0') + std::string("\x07\0\0\0", 4);
  ScriptDataBuilder b;
  b.Raw(made).Int("SPL_FREEZE_DAMAGE", 100);
  const std::vector<unsigned char> original = b.Build(2000);
  const std::string text(original.begin(), original.end());
  const auto swarmValue = static_cast<std::int32_t>(text.find("SPL_SWARM_DAMAGE\n") + 17 + 28);
  const auto madeValue = static_cast<std::int32_t>(text.find("_FREEZE_DAMAGE\n") + 15 + 28);
  const std::int32_t freezeValue = b.ValuePositions().at("SPL_FREEZE_DAMAGE");
  ASSERT_LT(madeValue, freezeValue);
  // The first freeze entry is applied while only the real constant exists. The swarm's 0x2628 is
  // then doubled to 0x4C50, and the second freeze entry finds the newly spelled name and turns its
  // 7 into 200.
  WriteIndex(testdata::kSpecialSpellIndex,
             Entry("SPL_FREEZE_DAMAGE", 100) + Entry("SPL_SWARM_DAMAGE", 0x4C50 / 2) + Entry("SPL_FREEZE_DAMAGE", 100));

  auto stream = DataStream::FromBytes(original);
  ScaleSpecialSpellDamage(*stream, 200, missing_);
  std::vector<unsigned char> expected = original;
  SetWord(expected, freezeValue, 200);
  SetWord(expected, swarmValue, 0x4C50);  // "PL"
  SetWord(expected, madeValue, 200);
  EXPECT_EQ(testdata::StreamBytes(*stream), expected);
  EXPECT_TRUE(missing_.empty());
}

// The constant named by a prefix alone gives its index an entry with an empty name, which is
// searched as the prefix and a line feed. Without a prefix that would be a bare line feed, the end
// of every name: spelld2.dat's is reported and writes nothing.
TEST_F(IndexAppliers, AnEmptyNameUnderAPrefixIsTheConstantThePrefixNames) {
  for (const Applier& applier : kAppliers) {
    ScriptDataBuilder b;
    if (!applier.prefix.empty()) b.Int(applier.prefix, 20);
    b.Int(applier.prefix + "SPL_FREEZE_DAMAGE", 30);
    const std::vector<unsigned char> original = b.Build(2000);
    const auto positions = b.ValuePositions();
    WriteIndex(applier.index, Entry("", 20) + Entry("SPL_FREEZE_DAMAGE", 30));

    auto stream = DataStream::FromBytes(original);
    MissingNames missing;
    applier.run(*stream, 300, 1, missing);
    std::vector<unsigned char> expected = original;
    SetWord(expected, positions.at(applier.prefix + "SPL_FREEZE_DAMAGE"), 90);
    if (!applier.prefix.empty()) SetWord(expected, positions.at(applier.prefix), 60);
    EXPECT_EQ(testdata::StreamBytes(*stream), expected) << applier.index;
    EXPECT_EQ(missing, applier.prefix.empty() ? MissingNames{"(an empty name)"} : MissingNames{}) << applier.index;
  }
}

TEST_F(IndexAppliers, EmptyOrAbsentIndexWritesNothing) {
  ScriptDataBuilder b;
  for (const Applier& applier : kAppliers) b.Int(applier.prefix + "SOME", 5);
  const std::vector<unsigned char> original = b.Build(2000);
  // Absent has to come before present, because the index files written in the second round stay in
  // the directory.
  for (bool present : {false, true}) {
    for (const Applier& applier : kAppliers) {
      if (present) WriteIndex(applier.index, "");
      auto stream = DataStream::FromBytes(original);
      applier.run(*stream, 200, 1, missing_);
      EXPECT_EQ(testdata::StreamBytes(*stream), original) << applier.index << " " << present;
    }
  }
  EXPECT_TRUE(missing_.empty());
}

// What Apply does with every index in place: each applier on the rewound stream.
void ApplyAll(DataStream& stream, std::int32_t percentage, MissingNames& missing) {
  for (const Applier& applier : kAppliers) {
    stream.Rewind();
    applier.run(stream, percentage, 1, missing);
  }
}

// Writes the index files that ApplyAll depends on. It must run on unscaled data, or scaled values
// would be stored as originals. A failed ASSERT leaves only this function, and the calling test
// carries on.
void BuildAll(DataStream& stream) {
  MissingNames missing;
  const IndexBuilds builds = BuildEveryIndex(stream, DataFileClass::WithAddOn, missing);
  for (std::size_t i = 0; i < builds.size(); ++i) ASSERT_TRUE(WriteIndexFile(*kIndexedCategories[i], builds[i]));
  ASSERT_TRUE(missing.empty());
}

class IndexAppliersOnGameData : public IndexAppliers {
 protected:
  void SetUp() override {
    testdata::GameDataOptions options;
    options.size = 1u << 20;
    options.fillerSymbols = 4000;
    data_ = testdata::GenerateGameData(options);
  }
  testdata::GameData data_;
};

TEST_F(IndexAppliersOnGameData, EveryIndexedValueIsScaledInTheFileAndNothingElse) {
  const std::string path = dir_.File("Varnok.dat");
  testdata::WriteFile(path, data_.bytes);
  auto stream = DataStream::Open(path, DataStream::Access::ReadWrite);
  ASSERT_NE(stream, nullptr);
  BuildAll(*stream);
  ApplyAll(*stream, 200, missing_);
  // The file is read back by path below, so the stream has to be closed first.
  ASSERT_TRUE(stream->Close());
  EXPECT_TRUE(missing_.empty());

  std::vector<unsigned char> expected = data_.bytes;
  // ApplyAll passes 1 for `modifyNpc`, which scales NPC spells and weapons, but these three rune
  // costs stay as they are even then.
  const std::set<std::string> npcRuneCosts = {"SPL_COST_CONCUSSIONBOLT", "SPL_COST_DEATHBOLT", "SPL_COST_DEATHBALL"};
  for (const auto* list : {&data_.spellDamage, &data_.specialSpells, &data_.runeCost, &data_.questXp,
                           &data_.weaponCondition, &data_.weaponDamage}) {
    for (const std::string& constant : *list) {
      if (npcRuneCosts.count(constant) != 0) continue;
      // The new value comes from the originals and not from `expected`, so a constant that
      // appeared in a list twice would still be doubled only once.
      SetWord(expected, data_.valuePositions.at(constant),
              static_cast<std::uint16_t>(2 * data_.originals.at(constant)));
    }
  }
  EXPECT_EQ(testdata::ReadFile(path), expected);
}

// Each pass computes from the index and not from the current bytes: 70 percent of 50 is 35 however
// often it is applied, while 70 percent of the scaled 35 would give 24.
TEST_F(IndexAppliersOnGameData, ApplyingTwiceEqualsOnceAndHundredPercentRestores) {
  auto stream = DataStream::FromBytes(data_.bytes);
  BuildAll(*stream);
  for (std::int32_t percentage : {0, 70, 109, 1000}) {
    ApplyAll(*stream, percentage, missing_);
    const std::vector<unsigned char> once = testdata::StreamBytes(*stream);
    // Guards the comparison below, which would also hold if nothing had been written at all.
    EXPECT_NE(once, data_.bytes) << percentage;
    ApplyAll(*stream, percentage, missing_);
    EXPECT_EQ(testdata::StreamBytes(*stream), once) << percentage;
  }
  ApplyAll(*stream, 100, missing_);
  EXPECT_EQ(testdata::StreamBytes(*stream), data_.bytes);
  EXPECT_TRUE(missing_.empty());
}

}  // namespace
