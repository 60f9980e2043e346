// What tells a file this program cannot have changed: row by row, in both games.
#include "patch/commands/games_own_file.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "patch/datafile/data_stream.h"
#include "patch/index/index_builders.h"
#include "tests/support/expected_texts.h"
#include "tests/support/index_files.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

using namespace durodivavu;

namespace {

using Bytes4 = std::array<unsigned char, 4>;

// The multiplier is kept as four raw bytes instead of a float, so a row states exactly the pattern
// the file holds. The first four constants are patterns the reasons below can name an entry for;
// kQuarter matches none, so a file holding it gives no reason in either game.
constexpr Bytes4 kAotwDefault{0x9A, 0x99, 0x19, 0x3E};
constexpr Bytes4 kV2Default{0x9A, 0x99, 0x99, 0x3E};
constexpr Bytes4 kHalf{0x00, 0x00, 0x00, 0x3F};
constexpr Bytes4 kEqualPrices{0xFF, 0xFF, 0x7F, 0x3F};
constexpr Bytes4 kQuarter{0x00, 0x00, 0x80, 0x3E};  // 0.25 itself, the base game's own: no entry's

// A file at the game's own values but for what the row changes.
struct Values {
  // These defaults count as unchanged in both games, as the first row expects, so a row that
  // alters one member knows which value brought its reason. XP_PER_VICTORY holds a tenth of the
  // percentage: 10 stands for 100 %, 12 for 120 %.
  int skill = 10, health = 12, xp = 10, scroll = 5, reference = 100;
  std::optional<Bytes4> multiplier;  // the game's own: "0.15 (AotW default)" with the add-on, else "0.25 (V2 default)"
};

// Builds the script data under the names the chosen game uses, since the reference constants
// differ between the two. v.reference feeds the spell damage reference alone; the other references
// stay at 100 in every row.
std::unique_ptr<DataStream> File(const Values& v, DataFileClass sizeClass) {
  const bool base = sizeClass == DataFileClass::BaseGame;
  testdata::ScriptDataBuilder b;
  // The direct constants go into both games' files. Where the base game gives no reason for skill
  // points at 77 or scroll mana at 3, the value was there and was passed over, not missing.
  b.Int("LP_PER_LEVEL", v.skill)
      .Int("HP_PER_LEVEL", v.health)
      .Int("XP_PER_VICTORY", v.xp)
      .Float("TRADE_VALUE_MULTIPLIER", v.multiplier.value_or(base ? kV2Default : kAotwDefault))
      .Int("SPL_COST_SCROLL", v.scroll)
      .Int(base ? "SPL_DAMAGE_CHARGEFIREBALL" : "SPL_DAMAGE_INSTANTFIRESTORM", v.reference)
      .Int("SPL_DAMAGE_FIREBOLT", 30)
      .Int(base ? "SPL_COST_SHRINK" : "SPL_COST_BREATHOFDEATH", 100)
      .Int(base ? "CONDITION_SPECIAL_2H_4" : "CONDITION_STREITKOLBEN", 100)
      .Int(base ? "DAMAGE_BLESSED_2H_3" : "DAMAGE_STREITKOLBEN", 100)
      .Strings("TOPIC_MYCREW", {"My crew"})
      .Int(base ? "XP_MATTEO_GOLD" : "XP_ADDON_CAVALORN_KILLBRAGO", 100);
  return DataStream::FromBytes(b.Build());
}

// The null argument stands for "no index builds", so the answer rests on the constants in the file
// and not on index files in the folder.
std::optional<std::string> Why(const Values& v, DataFileClass sizeClass) {
  return WhyNotTheGamesOwn(*File(v, sizeClass), sizeClass, nullptr);
}

// Each row's values are judged under both size classes, with a separate expectation for each. The
// same bytes can be right in one game and a change in the other.
TEST(GamesOwnFile, WhatThisProgramWritesAndTheGameDoesNotTellsAChangedFile) {
  struct Row {
    const char* what;
    Values values;
    std::optional<std::string> withAddOn, baseGame;  // the reason, nullopt for none
  };
  auto with = [](auto change) {
    Values v;
    change(v);
    return v;
  };
  const std::string reference = " holds 150, not the game's own 100";
  // The entry is the text whose bytes were found, own the default of the game being judged.
  // kAotwDefault therefore gives no reason with the add-on, but without it is reported as "0.15
  // (AotW default)" against "0.25 (V2 default)".
  const auto multiplier = [](const char* entry, const char* own) {
    return std::string("TRADE_VALUE_MULTIPLIER holds what this program writes for \"") + entry +
           "\", not the game's own \"" + own + "\"";
  };
  const char* aotw = "0.15 (AotW default)";
  const char* v2 = "0.25 (V2 default)";
  const Row rows[] = {
      {"the game's own", {}, std::nullopt, std::nullopt},
      {"a reference at 150", with([](Values& v) { v.reference = 150; }), "SPL_DAMAGE_INSTANTFIRESTORM" + reference,
       "SPL_DAMAGE_CHARGEFIREBALL" + reference},
      // The base game's own direct values are not known: they tell nothing of it.
      {"skill points 77", with([](Values& v) { v.skill = 77; }), "LP_PER_LEVEL holds 77, not the game's own 10",
       std::nullopt},
      {"health points 13", with([](Values& v) { v.health = 13; }), "HP_PER_LEVEL holds 13, not the game's own 12",
       std::nullopt},
      {"experience per kill 120 %", with([](Values& v) { v.xp = 12; }),
       "XP_PER_VICTORY holds 12, not the game's own 10", std::nullopt},
      // Without the add-on the scroll cost is neither written nor read.
      {"scroll mana 3", with([](Values& v) { v.scroll = 3; }), "SPL_COST_SCROLL holds 3, not the game's own 5",
       std::nullopt},
      {"\"0.15 (AotW default)\"", with([&](Values& v) { v.multiplier = kAotwDefault; }), std::nullopt,
       multiplier(aotw, v2)},
      {"\"0.25 (V2 default)\"", with([&](Values& v) { v.multiplier = kV2Default; }), multiplier(v2, aotw),
       std::nullopt},
      {"\"0.5\"", with([&](Values& v) { v.multiplier = kHalf; }), multiplier("0.5", aotw), multiplier("0.5", v2)},
      {"\"1.0 (equal P-/ S prices)\"", with([&](Values& v) { v.multiplier = kEqualPrices; }),
       multiplier("1.0 (equal P-/ S prices)", aotw), multiplier("1.0 (equal P-/ S prices)", v2)},
      {"bytes of no entry", with([&](Values& v) { v.multiplier = kQuarter; }), std::nullopt, std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Why(row.values, DataFileClass::WithAddOn), row.withAddOn) << row.what << ", with the add-on";
    EXPECT_EQ(Why(row.values, DataFileClass::BaseGame), row.baseGame) << row.what << ", without it";
  }
}

// Where the index files describe the file, every value they record must be the file's, NPC
// entries included; index files of another version of the file tell nothing.
TEST(GamesOwnFile, AnIndexOfThisVersionThatRecordsOtherValuesTellsAChangedFile) {
  testdata::ScopedWorkingDirectory dir;
  auto file = File({}, DataFileClass::WithAddOn);
  MissingNames missing;
  const IndexBuilds builds = BuildEveryIndex(*file, DataFileClass::WithAddOn, missing);
  // Entries carry the constant's name without SPL_DAMAGE_, in the order of the file. The rows
  // below vary exactly this content, so a mismatch here ends the test before they could mislead.
  ASSERT_EQ(builds[0], testdata::Entry("INSTANTFIRESTORM", 100) + testdata::Entry("FIREBOLT", 30));
  // The middle row keeps both names and alters one value, 30 to 20, which can be compared and is
  // reported. The last swaps FIREBOLT for ICEBOLT, a constant this file lacks, so the index
  // belongs to another version and its 20 is not held against the file.
  const struct {
    const char* what;
    std::string spelld;
    std::optional<std::string> why;
  } rows[] = {
      {"the file's own", builds[0], std::nullopt},
      {"another value", testdata::Entry("INSTANTFIRESTORM", 100) + testdata::Entry("FIREBOLT", 20),
       "SPL_DAMAGE_FIREBOLT holds 30 where spelld.dat records 20"},
      {"another version's constants", testdata::Entry("INSTANTFIRESTORM", 100) + testdata::Entry("ICEBOLT", 20),
       std::nullopt},
  };
  for (const auto& row : rows) {
    testdata::WriteIndex(testdata::kSpellDamageIndex, row.spelld);
    EXPECT_EQ(WhyNotTheGamesOwn(*file, DataFileClass::WithAddOn, &builds), row.why) << row.what;
    // Without the builds the index just written is not consulted: even the row that records 20
    // gives no reason.
    EXPECT_EQ(WhyNotTheGamesOwn(*file, DataFileClass::WithAddOn, nullptr), std::nullopt) << row.what;
  }
}

}  // namespace
