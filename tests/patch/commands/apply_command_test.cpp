/*
 * Runs the whole Apply command against a generated game installed in a temporary folder and judges
 * it by what a user would notice: the boxes shown, the outcome, the index files and the bytes left
 * in the data file. Each fixture test changes the settings record, applies it and compares the
 * file with the original values and value positions the generator recorded. Index files, the kept
 * copy, the stored file size and the compatibility flag outlast a single Apply, so the order of
 * calls within a test matters: the first run builds the indexes, later runs scale from them.
 */
#include "patch/commands/apply_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "patch/commands/command_texts.h"
#include "patch/commands/data_file_check.h"
#include "patch/constants/scale_word.h"
#include "patch/datafile/data_file.h"
#include "patch/datafile/kept_copy.h"
#include "patch/index/index_builders.h"
#include "platform/file_ops.h"
#include "settings/settings_templates.h"
#include "settings/stored_dat_size.h"
#include "tests/support/expected_texts.h"
#include "tests/support/game_data.h"
#include "tests/support/index_files.h"
#include "tests/support/installed_game.h"
#include "tests/support/process_values.h"
#include "tests/support/recording_host.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

using namespace durodivavu;

namespace {

using testdata::Box;

using testdata::kIndexFiles;
// In the order the boxes appear, one for each index. The rebuild test below relies on the quest
// index being entry 5.
const char* const kBlockNames[] = {"spell index", "spell index (part 2)", "rune index", "weapon index (conditions)",
                                   "weapon index (damage)", "quest index"};

const testdata::GameData& Game() { return testdata::SmallGameData(); }

// The process values are declared first, so they are set up before the temporary folder and the
// settings, and torn down after them.
class ApplyCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    testdata::InstallGame(dir_.Path() / "game", Game().bytes);
    ApplyTemplate(settings_, SettingsTemplate::AotwDefault);
    // Set after the template, so that nothing the template writes can replace the folder.
    settings_.m_strInstallDir = (dir_.Path() / "game").string();
  }

  std::string DataPath() const { return testdata::DataFileOf(dir_.Path() / "game").string(); }
  // Reads the file from disk on each call, so a test sees what the command really left there. A
  // copy taken earlier stays as it was and can serve as the state to compare with.
  std::vector<unsigned char> Data() const { return testdata::ReadFile(DataPath()); }

  // Expects the outcome Completed, which also covers a data file that cannot be opened. A test
  // that expects a critical error, or needs the host's events, calls the command itself.
  std::vector<Box> Apply() {
    testdata::RecordingHost host;
    EXPECT_EQ(ApplySettingsCommand(settings_, host), CommandOutcome::Completed);
    return host.boxes;
  }

  // Worked out from the settings as they are at the call, so it also fits a test that has pointed
  // them at another folder.
  Box PathBox() const { return {"", platform::PathAsShown(DataFilePath(settings_.m_strInstallDir))}; }
  static Box Success() { return {"Done", testdata::kApplyDoneText}; }

  testdata::ScopedProcessValues processValues_;
  testdata::ScopedWorkingDirectory dir_;
  DurodivavuSettings settings_;
};

// A first use records the game's own values and applies the settings in the same run: "Done" tells
// that every setting is in the game, and the same Apply again changes nothing.
TEST_F(ApplyCommand, FirstUseBuildsEveryIndexAndAppliesEverySetting) {
  settings_.m_nSkillPoints = 20;
  settings_.m_nRuneDamage = 200;
  settings_.m_strTradeMultiplier = "0.5";
  std::vector<Box> expected = {PathBox()};
  for (const char* block : kBlockNames) expected.push_back({"First modification", std::string("Creating ") + block + "..."});
  expected.push_back(Success());
  EXPECT_EQ(Apply(), expected);

  for (const char* index : kIndexFiles) EXPECT_TRUE(std::filesystem::exists(index)) << index;
  const auto data = Data();
  // Rune damage covers two lists, the ordinary and the special spells. The three NPC name endings
  // are left out because their check box is clear here, so those constants must keep their
  // original values even at 200 %.
  const auto isRuneDamage = [](const std::string& name) {
    const auto& spells = Game().spellDamage;
    const auto& special = Game().specialSpells;
    const bool npc = name.ends_with("_CONCUSSIONBOLT") || name.ends_with("_DEATHBOLT") || name.ends_with("_DEATHBALL");
    return !npc && (std::find(spells.begin(), spells.end(), name) != spells.end() ||
                    std::find(special.begin(), special.end(), name) != special.end());
  };
  // Goes through every recorded constant, not just the scaled ones, so a write that lands on the
  // wrong constant fails here too.
  for (const auto& [name, original] : Game().originals) {
    if (name == "LP_PER_LEVEL") continue;
    // The word is handed over as its low and high byte: an original of 300 (0x012C) goes in as
    // 0x2C and 0x01.
    const std::uint16_t expectedValue =
        isRuneDamage(name) ? ScaleWord(original & 0xFF, original >> 8, PercentFactor(200)) : original;
    EXPECT_EQ(testdata::WordAt(data, Game().valuePositions.at(name)), expectedValue) << name;
  }
  EXPECT_EQ(data[Game().valuePositions.at("LP_PER_LEVEL")], 20);
  const std::int32_t trade = Game().valuePositions.at("TRADE_VALUE_MULTIPLIER");
  // 0.5 as a 32-bit float is 0x3F000000, stored with the low byte first.
  EXPECT_EQ(std::vector<unsigned char>(data.begin() + trade, data.begin() + trade + 4),
            (std::vector<unsigned char>{0x00, 0x00, 0x00, 0x3F}));
  EXPECT_EQ(g_nStoredDatSize, 7'000'000);
  // The size stored by the first run matches the file and every index exists, so no index box may
  // appear between path and success.
  EXPECT_EQ(Apply(), (std::vector<Box>{PathBox(), Success()}));
  EXPECT_EQ(Data(), data) << "applying the same settings twice differs from applying them once";
}

TEST_F(ApplyCommand, SecondApplyScalesEveryCategoryWithoutABoxAndRepeatsExactly) {
  // Builds the indexes from the untouched game. The percentages set below therefore apply to the
  // original values.
  Apply();
  settings_.m_nRuneDamage = 150;
  settings_.m_nRuneMana = 70;
  settings_.m_nQuestXp = 300;
  settings_.m_nMinAttributes = 50;
  settings_.m_nWeaponDamage = 109;
  EXPECT_EQ(Apply(), (std::vector<Box>{PathBox(), Success()}));
  const auto once = Data();

  // Expected values start from the originals, never from what the file held before this run. With
  // `npcSpellsKept`, names with an NPC ending must be unchanged.
  auto expectScaled = [&](const std::vector<std::string>& names, int percentage, bool npcSpellsKept) {
    for (const std::string& name : names) {
      const std::uint16_t original = Game().originals.at(name);
      const bool npc = npcSpellsKept && (name.ends_with("_CONCUSSIONBOLT") || name.ends_with("_DEATHBOLT") ||
                                         name.ends_with("_DEATHBALL"));
      const std::uint16_t expected =
          npc ? original : ScaleWord(original & 0xFF, original >> 8, PercentFactor(percentage));
      EXPECT_EQ(testdata::WordAt(once, Game().valuePositions.at(name)), expected) << name;
    }
  };
  expectScaled(Game().spellDamage, 150, true);  // the NPC spells stay while their box is clear
  expectScaled(Game().specialSpells, 150, false);
  expectScaled(Game().questXp, 300, false);
  expectScaled(Game().weaponCondition, 50, false);
  // This constant and the next one checked start at 100, so the scaled value equals the
  // percentage.
  EXPECT_EQ(testdata::WordAt(once, Game().valuePositions.at("SPL_COST_BREATHOFDEATH")), 70);
  EXPECT_EQ(testdata::WordAt(once, Game().valuePositions.at("DAMAGE_STREITKOLBEN")), 109);
  EXPECT_EQ(testdata::WordAt(once, Game().valuePositions.at("DAMAGE_BAUMACE")), Game().originals.at("DAMAGE_BAUMACE"));

  // Scaling the current values instead of the recorded ones would show here: 100 at 150 % would
  // become 150 and then 225.
  Apply();
  EXPECT_EQ(Data(), once);
}

// Without a kept copy of the game's file, which would tell the version itself.
TEST_F(ApplyCommand, ChangedStoredSizeRebuildsEveryIndexOnceEvenWithoutAQuestIndex) {
  Apply();
  // A folder in the kept copy's place: no copy can be kept, and none tells the version.
  std::filesystem::remove(KeptCopyPath(DataPath()));
  std::filesystem::create_directory(KeptCopyPath(DataPath()));
  const Box noKeptCopy{"Warning", KeptCopyUnusableMessage("is no regular file of its own (a link, a folder or something else)")};
  for (bool withQuestIndex : {true, false}) {
    if (!withQuestIndex) std::filesystem::remove(testdata::kQuestXpIndex);
    // Any size other than the file's 7,000,000 bytes makes the command take the file for a new
    // version and rebuild all six indexes.
    g_nStoredDatSize = 1234;
    std::vector<Box> expected = {PathBox(), noKeptCopy};
    for (int i = 0; i < 6; ++i) {
      // An index that is missing altogether is announced as a first modification even while the
      // other five are announced as a new version.
      if (i == 5 && !withQuestIndex) {
        expected.push_back({"First modification", "Creating quest index..."});
      } else {
        expected.push_back({"", std::string("New version of Varnok.dat detected. Creating ") + kBlockNames[i] + "..."});
      }
    }
    expected.push_back(Success());
    EXPECT_EQ(Apply(), expected) << withQuestIndex;
    EXPECT_EQ(g_nStoredDatSize, 7'000'000);
    // The new size is stored by now, so nothing is rebuilt. The warning returns because the folder
    // still blocks the kept copy.
    EXPECT_EQ(Apply(), (std::vector<Box>{PathBox(), noKeptCopy, Success()}));
  }
}

TEST_F(ApplyCommand, SizeClassDecidesCorruptionAndCompatibilityMode) {
  struct Row {
    std::size_t size;
    bool corrupt, compat;
  };
  // The sizes sit on both sides of each limit: below 5,000,000 bytes is corrupt, from there up to
  // 6,999,999 is compatibility mode, and 7,000,000 is a normal file.
  for (const Row& row : {Row{4'999'999, true, false}, Row{5'000'000, false, true}, Row{6'999'999, false, true},
                         Row{7'000'000, false, false}}) {
    std::vector<unsigned char> bytes = Game().bytes;
    bytes.resize(row.size);
    testdata::WriteFile(DataPath(), bytes);
    settings_.m_nScrollMana = 77;
    testdata::RecordingHost host;
    const CommandOutcome outcome = ApplySettingsCommand(settings_, host);
    EXPECT_EQ(outcome, row.corrupt ? CommandOutcome::CriticalError : CommandOutcome::Completed) << row.size;
    ASSERT_GE(host.boxes.size(), 2u);
    if (row.corrupt) {
      EXPECT_EQ(host.boxes, (std::vector<Box>{PathBox(), {"Critical Error",
                                                            "Corrupt Varnok.dat found (< 5 MB). AotW Durodivavu is "
                                                            "shutting down."}}));
      // A file judged corrupt must be left byte for byte as it was.
      EXPECT_EQ(Data(), bytes);
      continue;
    }
    EXPECT_EQ(host.boxes[1].caption == "Warning", row.compat) << row.size;
    EXPECT_EQ(g_bCompatMode, row.compat ? 1 : 0);
    // In compatibility mode the scroll cost is not written: it stays at the game's 5 although the
    // setting asks for 77.
    EXPECT_EQ(Data()[Game().valuePositions.at("SPL_COST_SCROLL")], row.compat ? 5 : 77) << row.size;
    // The index files lie in the working directory and would otherwise carry over, so the next row
    // builds its own.
    for (const char* index : kIndexFiles) std::filesystem::remove(index);
  }
}

TEST_F(ApplyCommand, ClampsAndShowsTheClampedRecordBeforeOpening) {
  settings_.m_nXpPerKill = -15;
  settings_.m_nMinAttributes = -1;
  settings_.m_nSkillPoints = 300;
  testdata::RecordingHost host;
  ApplySettingsCommand(settings_, host);
  // The record is pulled from the host, clamped and pushed back before the path box, the first box
  // of the run, appears.
  EXPECT_EQ(std::vector<std::string>(host.events.begin(), host.events.begin() + 3),
            (std::vector<std::string>{"pull", "push", "box"}));
  EXPECT_EQ(settings_.m_nXpPerKill, 0);
  EXPECT_EQ(settings_.m_nMinAttributes, 0);
  // 300 does not fit the one byte checked here. Clamping gives 255, where plain truncation would
  // leave 44.
  EXPECT_EQ(Data()[Game().valuePositions.at("LP_PER_LEVEL")], 255);
}

TEST_F(ApplyCommand, AnUnknownMultiplierIsReportedAndTheRestStillApplies) {
  settings_.m_strTradeMultiplier = "0.3";
  const std::vector<Box> boxes = Apply();
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[boxes.size() - 2],
            (Box{"Error", "No valid value set for TRADE_VALUE_MULTIPLIER, won't change value in Varnok.dat."}));
  EXPECT_EQ(boxes.back(), Success());
  const std::int32_t trade = Game().valuePositions.at("TRADE_VALUE_MULTIPLIER");
  const auto data = Data();
  // These bytes are 0x3E19999A, the game's own 0.15: the unknown text has changed nothing.
  EXPECT_EQ(std::vector<unsigned char>(data.begin() + trade, data.begin() + trade + 4),
            (std::vector<unsigned char>{0x9A, 0x99, 0x19, 0x3E}));
}

TEST_F(ApplyCommand, ADataFileThatCannotBeOpenedEndsOnlyTheCommand) {
  settings_.m_strInstallDir = (dir_.Path() / "nowhere").string();
  const std::vector<Box> boxes = Apply();
  EXPECT_EQ(testdata::WithoutCauses(boxes),
            (std::vector<Box>{PathBox(), {"Fehler", "Varnok.dat could not be opened for write access. Please check "
                                                    "the installation directory."}}));
  // The system's words for a missing file end the box.
  EXPECT_NE(boxes.back().text.find("What the system said: there is no file of that name"), std::string::npos);
  for (const char* index : kIndexFiles) EXPECT_FALSE(std::filesystem::exists(index));
}

TEST_F(ApplyCommand, MissingConstantsAreReportedAndNothingIsWrittenForThem) {
  testdata::ScriptDataBuilder builder;
  builder.Int("LP_PER_LEVEL", 10).Int("XP_PER_VICTORY", 10).Int("SPL_COST_SCROLL", 5);
  // Padded to the full size, so the file counts as a normal one that merely lacks most constants.
  testdata::WriteFile(DataPath(), builder.Build(7'000'000));
  const auto before = Data();
  const auto positions = builder.ValuePositions();
  settings_.m_nSkillPoints = 33;
  const std::vector<Box> boxes = Apply();
  ASSERT_GE(boxes.size(), 3u);
  EXPECT_EQ(boxes[boxes.size() - 2].caption, "Error");
  EXPECT_NE(boxes[boxes.size() - 2].text.find("HP_PER_LEVEL, TRADE_VALUE_MULTIPLIER"), std::string::npos);
  EXPECT_EQ(boxes.back(), Success());
  auto after = Data();
  ASSERT_EQ(after.size(), before.size());
  // Puts back the two values Apply may have changed, so that comparing the whole file shows any
  // other write.
  after[positions.at("LP_PER_LEVEL")] = 10;
  after[positions.at("XP_PER_VICTORY")] = 10;
  EXPECT_EQ(after, before);  // nothing else changed, the file did not grow
}

TEST_F(ApplyCommand, IndexedNamesTheFileNoLongerHoldsAreReportedAndTheRestStillScale) {
  Apply();
  // Without a kept copy, which would tell the update and rebuild every index: a folder in its place.
  std::filesystem::remove(KeptCopyPath(DataPath()));
  std::filesystem::create_directory(KeptCopyPath(DataPath()));
  // A game update renames one constant: its old name is gone from the file.
  std::vector<unsigned char> bytes = Game().bytes;
  const std::string gone = Game().spellDamage[10];
  // One changed byte inside the name is enough for the search to miss it, while the value and the
  // file size stay the same.
  bytes[Game().valuePositions.at(gone) - 30] = 'Q';
  testdata::WriteFile(DataPath(), bytes);
  settings_.m_nRuneDamage = 200;
  const std::vector<Box> boxes = Apply();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[1].caption, "Warning");
  EXPECT_EQ(boxes[2].caption, "Error");
  EXPECT_NE(boxes[2].text.find("1 constant"), std::string::npos);
  // Drops the 11 characters of the prefix SPL_DAMAGE_ and looks only for the rest of the name.
  EXPECT_NE(boxes[2].text.find(gone.substr(11)), std::string::npos);
  const auto data = Data();
  EXPECT_EQ(testdata::WordAt(data, Game().valuePositions.at(gone)), Game().originals.at(gone));
  // Stands after the lost name in the list, so it shows that one failed search does not stop the
  // entries that follow.
  const std::string later = Game().spellDamage[20];
  const std::uint16_t original = Game().originals.at(later);
  EXPECT_EQ(testdata::WordAt(data, Game().valuePositions.at(later)),
            ScaleWord(original & 0xFF, original >> 8, PercentFactor(200)));
}

}  // namespace

namespace {

// A special spell's name that begins a longer name earlier in the file: its index records the
// spell's own value, so that 100 % gives the game back, and no Apply takes the index for another
// version's.
TEST(ApplySpecialSpells, ANameThatBeginsALongerOneEarlierGivesTheGameBackAt100) {
  testdata::ScopedProcessValues processValues;
  testdata::ScopedWorkingDirectory dir;
  testdata::ScriptDataBuilder b;
  // The order matters: SPL_FREEZE_DAMAGE_OLD with 75 comes before SPL_FREEZE_DAMAGE with 2, so a
  // search that accepts a mere beginning of a name would meet the 75 first.
  b.Int("LP_PER_LEVEL", 10)
      .Int("HP_PER_LEVEL", 12)
      .Int("XP_PER_VICTORY", 10)
      .Float("TRADE_VALUE_MULTIPLIER", {0x9A, 0x99, 0x19, 0x3E})
      .Int("SPL_COST_SCROLL", 5)
      .Int("SPL_FREEZE_DAMAGE_OLD", 75)
      .Int("SPL_DAMAGE_INSTANTFIRESTORM", 100)
      .Int("SPL_FREEZE_DAMAGE", 2);
  const std::vector<unsigned char> game = b.Build(7'000'000);
  testdata::InstallGame(dir.Path() / "game", game);
  const std::string data = testdata::DataFileOf(dir.Path() / "game").string();
  DurodivavuSettings settings;
  ApplyTemplate(settings, SettingsTemplate::AotwDefault);
  settings.m_strInstallDir = (dir.Path() / "game").string();
  settings.m_bModifyNpcRunes = settings.m_bModifyNpcWeapons = 1;
  const auto apply = [&](int runeDamage) {
    settings.m_nRuneDamage = runeDamage;
    testdata::RecordingHost host;
    EXPECT_EQ(ApplySettingsCommand(settings, host), CommandOutcome::Completed);
    return host.boxes;
  };
  apply(100);
  // The index must hold this single entry with the value 2, not the 75 of the longer name.
  EXPECT_EQ(testdata::ReadIndex(testdata::kSpecialSpellIndex), testdata::Entry("SPL_FREEZE_DAMAGE", 2));
  apply(150);
  const auto positions = b.ValuePositions();
  // 150 % of 2 is 3, and the longer name's 75 must not move.
  EXPECT_EQ(testdata::WordAt(testdata::ReadFile(data), positions.at("SPL_FREEZE_DAMAGE")), 3);
  EXPECT_EQ(testdata::WordAt(testdata::ReadFile(data), positions.at("SPL_FREEZE_DAMAGE_OLD")), 75);
  EXPECT_EQ(apply(100).size(), 2u) << "a box beyond the path and success";
  EXPECT_EQ(testdata::ReadFile(data), game) << "100 % did not give the game back";
}

}  // namespace
