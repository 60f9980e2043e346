/*
 * Runs the import of settings against a small game installed in a temporary folder. A test patches
 * constants at their recorded positions or changes the file's length, runs the command through a
 * host that records boxes and events, and then looks at the settings left behind. Length matters
 * as much as content: under 5,000,000 bytes the file is refused as corrupt, under 7,000,000 it is
 * read in compatibility mode. That mode is a process-wide value, so the tests check it as well as
 * the settings. The last test compares the quiet read, SettingsInForce, with what a real import
 * then yields.
 */
#include "patch/commands/import_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "patch/commands/apply_command.h"
#include "patch/commands/data_file_check.h"
#include "settings/settings_templates.h"
#include "settings/stored_dat_size.h"
#include "tests/support/expected_texts.h"
#include "tests/support/game_data.h"
#include "tests/support/installed_game.h"
#include "tests/support/process_values.h"
#include "tests/support/recording_host.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

using namespace durodivavu;

namespace {

using testdata::Box;

const testdata::GameData& Game() { return testdata::SmallGameData(); }

// The box that closes an import which could read the file. An unopened file ends with its error
// box instead, although the command still returns Completed.
const Box kImported{"Done", testdata::kImportDoneText};

class ImportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    testdata::InstallGame(dir_.Path() / "game", Game().bytes);
    settings_.m_strInstallDir = (dir_.Path() / "game").string();
  }

  std::string DataPath() const { return testdata::DataFileOf(dir_.Path() / "game").string(); }
  void WriteData(const std::vector<unsigned char>& bytes) const { testdata::WriteFile(DataPath(), bytes); }

  // Expects Completed, so a test of a critical error has to call the command itself. The settings
  // read are left in settings_, the boxes and events in the returned host.
  testdata::RecordingHost Import() {
    testdata::RecordingHost host;
    EXPECT_EQ(ImportSettingsCommand(settings_, host), CommandOutcome::Completed);
    return host;
  }

  // Declared first and therefore destroyed last, after the working directory and the settings.
  testdata::ScopedProcessValues processValues_;
  testdata::ScopedWorkingDirectory dir_;
  DurodivavuSettings settings_;
};

TEST_F(ImportCommand, AnUnmodifiedGameReadsItsOwnValuesAndWritesNothing) {
  settings_.m_bModifyNpcRunes = 1;
  const testdata::RecordingHost host = Import();
  EXPECT_EQ(host.boxes, std::vector<Box>{kImported});
  // The controls are pulled before the read, so fields the file says nothing about keep what the
  // window held, such as the NPC box set above. They are pushed back before the closing box.
  EXPECT_EQ(host.events, (std::vector<std::string>{"pull", "push", "sliders", "box"}));
  DurodivavuSettings expected;
  expected.m_strInstallDir = settings_.m_strInstallDir;
  expected.m_bModifyNpcRunes = 1;
  expected.m_nSkillPoints = 10;
  expected.m_nHealthPoints = 12;
  // The constant holds a tenth of this percentage, so 10 in the file is read as 100.
  expected.m_nXpPerKill = 100;
  expected.m_nScrollMana = 5;
  expected.m_nQuestXp = expected.m_nRuneDamage = expected.m_nRuneMana = expected.m_nMinAttributes =
      expected.m_nWeaponDamage = 100;
  expected.m_strTradeMultiplier = "0.15 (AotW default)";
  EXPECT_EQ(settings_, expected);
  EXPECT_EQ(testdata::ReadFile(DataPath()), Game().bytes);
  // The game folder must still be the sole entry: an import leaves no index files in the working
  // directory.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) EXPECT_EQ(entry.path().filename(), "game");
}

TEST_F(ImportCommand, ReadsBackEveryPercentageApplied) {
  testdata::RecordingHost quiet;
  ApplySettingsCommand(settings_, quiet);  // builds the indexes
  // Besides ordinary percentages the list holds both ends, 0 and 1000, and the step from 255 to
  // 256, where a value no longer fits in one byte.
  for (int p : {0, 1, 33, 70, 99, 100, 109, 150, 255, 256, 999, 1000}) {
    DurodivavuSettings applied = settings_;
    ApplyTemplate(applied, SettingsTemplate::AotwDefault);
    applied.m_nQuestXp = applied.m_nRuneDamage = applied.m_nRuneMana = applied.m_nMinAttributes =
        applied.m_nWeaponDamage = p;
    // Keeps the skill points within 0 to 255 while the percentages run on: 256 gives 0, 999 gives
    // 231 and 1000 gives 232.
    applied.m_nSkillPoints = p % 256;
    applied.m_nXpPerKill = p;
    applied.m_strTradeMultiplier = "1.0 (equal P-/ S prices)";
    ApplySettingsCommand(applied, quiet);

    // Starts from the untouched settings, not from the applied ones, so a field in which the two
    // differ can match only if the import read it from the file.
    DurodivavuSettings read = settings_;
    testdata::RecordingHost host;
    ImportSettingsCommand(read, host);
    // The file stores a tenth of the percentage, which drops the last digit: 109 is written as 10
    // and read back as 100, 999 comes back as 990.
    applied.m_nXpPerKill -= applied.m_nXpPerKill % 10;
    EXPECT_EQ(read, applied) << p;
  }
}

TEST_F(ImportCommand, CompatibilityModeReadsTheOtherReferencesAndKeepsTheScrollMana) {
  std::vector<unsigned char> bytes = Game().bytes;
  // One byte under the 7,000,000 at which the file counts as having the add-on.
  bytes.resize(6'999'999);
  const std::int32_t position = Game().valuePositions.at("XP_MATTEO_GOLD");
  bytes[position] = 42;  // tells the two reference sets apart
  WriteData(bytes);
  // A value the game does not hold, so finding 9 afterwards shows that the scroll cost was not
  // read. The full-sized file further down replaces it with 5.
  settings_.m_nScrollMana = 9;
  const testdata::RecordingHost host = Import();
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[0].caption, "Warning");
  EXPECT_EQ(g_bCompatMode, 1);
  EXPECT_EQ(settings_.m_nQuestXp, 42);
  EXPECT_EQ(settings_.m_nScrollMana, 9);

  // XP_MATTEO_GOLD still holds 42 here. Quest experience reads as 100 because the full-sized file
  // is judged by another reference constant.
  bytes.push_back(0);  // 7,000,000: the add-on's references, no warning
  WriteData(bytes);
  EXPECT_EQ(Import().boxes, std::vector<Box>{kImported});
  EXPECT_EQ(g_bCompatMode, 0);
  EXPECT_EQ(settings_.m_nQuestXp, 100);
  EXPECT_EQ(settings_.m_nScrollMana, 5);
}

TEST_F(ImportCommand, AppliesNoLimitsToWhatItReads) {
  std::vector<unsigned char> bytes = Game().bytes;
  const std::int32_t position = Game().valuePositions.at("DAMAGE_STREITKOLBEN");
  // Values are stored low byte first. 1200 needs two bytes, 176 and 4, since 4 * 256 + 176 = 1200.
  bytes[position] = 1200 & 0xFF;
  bytes[position + 1] = 1200 >> 8;
  bytes[Game().valuePositions.at("XP_PER_VICTORY")] = 25;
  WriteData(bytes);
  Import();
  EXPECT_EQ(settings_.m_nWeaponDamage, 1200);
  EXPECT_EQ(settings_.m_nXpPerKill, 250);
}

TEST_F(ImportCommand, UnknownMultiplierBytesLeaveTheTextEmptyAndAreReported) {
  std::vector<unsigned char> bytes = Game().bytes;
  const std::int32_t position = Game().valuePositions.at("TRADE_VALUE_MULTIPLIER");
  const unsigned char one[] = {0x00, 0x00, 0x80, 0x3F};
  std::copy(std::begin(one), std::end(one), bytes.begin() + position);
  WriteData(bytes);
  // Set beforehand so that the empty text at the end shows the field was cleared. A constant
  // missing altogether leaves the text alone instead, as
  // MissingConstantsKeepTheirFieldsAndAreReported shows.
  settings_.m_strTradeMultiplier = "0.5";
  const testdata::RecordingHost host = Import();
  EXPECT_EQ(host.boxes, (std::vector<Box>{
                            {"Error", "No valid value set for TRADE_VALUE_MULTIPLIER, won't change value in Varnok.dat."},
                            kImported}));
  EXPECT_EQ(settings_.m_strTradeMultiplier, "");
}

TEST_F(ImportCommand, FailuresToOpenAndCorruptFiles) {
  settings_.m_strInstallDir = (dir_.Path() / "nowhere").string();
  settings_.m_nSkillPoints = 7;
  const testdata::RecordingHost unopened = Import();
  // The error carries the system's own reason as well. It is taken off for the exact comparison
  // and looked for separately on the next line.
  EXPECT_EQ(testdata::WithoutCauses(unopened.boxes),
            (std::vector<Box>{{"Error", "Varnok.dat could not be opened (read access). Please check installation directory."}}));
  EXPECT_NE(unopened.boxes[0].text.find("What the system said: there is no file of that name"), std::string::npos);
  // No push follows the pull: with nothing read the controls are left alone, and the 7 skill
  // points survive.
  EXPECT_EQ(unopened.events, (std::vector<std::string>{"pull", "box"}));
  EXPECT_EQ(settings_.m_nSkillPoints, 7);

  settings_.m_strInstallDir = (dir_.Path() / "game").string();
  std::vector<unsigned char> bytes = Game().bytes;
  // One byte under 5,000,000, the least length that is not taken for a corrupt file.
  bytes.resize(4'999'999);
  WriteData(bytes);
  testdata::RecordingHost host;
  EXPECT_EQ(ImportSettingsCommand(settings_, host), CommandOutcome::CriticalError);
  EXPECT_EQ(host.boxes, (std::vector<Box>{{"Critical Error",
                                            "Corrupt Varnok.dat found (< 5 MB). AotW customizer is shutting down."}}));
}

TEST_F(ImportCommand, MissingConstantsKeepTheirFieldsAndAreReported) {
  testdata::ScriptDataBuilder builder;
  builder.Int("LP_PER_LEVEL", 15).Int("DAMAGE_STREITKOLBEN", 80);
  WriteData(builder.Build(7'000'000));
  settings_.m_nHealthPoints = 3;
  settings_.m_nQuestXp = 4;
  settings_.m_strTradeMultiplier = "0.5";
  const testdata::RecordingHost host = Import();
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[0].caption, "Error");
  EXPECT_NE(host.boxes[0].text.find("HP_PER_LEVEL"), std::string::npos);
  // One box reports all the missing constants together: five by name, the other three as a number.
  EXPECT_NE(host.boxes[0].text.find("and 3 more"), std::string::npos);  // eight in all
  EXPECT_EQ(host.boxes[1], kImported);
  EXPECT_EQ(settings_.m_nSkillPoints, 15);
  EXPECT_EQ(settings_.m_nWeaponDamage, 80);
  EXPECT_EQ(settings_.m_nHealthPoints, 3);
  EXPECT_EQ(settings_.m_nQuestXp, 4);
  EXPECT_EQ(settings_.m_strTradeMultiplier, "0.5");
}

// The read behind a first launch's offer: what Import would read, with no box, no control and no
// process-wide value touched; nothing for a game that cannot be read or is no data file.
TEST_F(ImportCommand, SettingsInForceAreWhatImportReadsButQuietly) {
  std::vector<unsigned char> changed = Game().bytes;
  changed[static_cast<std::size_t>(Game().valuePositions.at("LP_PER_LEVEL"))] = 20;
  // Turns the low byte from 100 into 88 (0x64 ^ 0x3C = 0x58), a percentage no template setting has
  // to match.
  changed[static_cast<std::size_t>(Game().valuePositions.at("SPL_DAMAGE_INSTANTFIRESTORM"))] ^= 0x3C;
  WriteData(changed);
  ApplyTemplate(settings_, SettingsTemplate::AotwDefault);
  const DurodivavuSettings before = settings_;
  // The file is full-sized, so an import would set this to 0. Finding 1 after the quiet read
  // proves that it left the process-wide value alone.
  g_bCompatMode = 1;
  const std::optional<DurodivavuSettings> inForce = SettingsInForce(settings_.m_strInstallDir, before);
  EXPECT_EQ(g_bCompatMode, 1) << "left as the last command set it";
  // Has to come after SettingsInForce: it overwrites settings_ and the compatibility flag, and its
  // result is the yardstick for the quiet read.
  Import();
  ASSERT_TRUE(inForce.has_value());
  EXPECT_EQ(*inForce, settings_);
  EXPECT_NE(*inForce, before);

  const std::vector<unsigned char> tooSmall(Game().bytes.begin(), Game().bytes.begin() + 4'000'000);
  WriteData(tooSmall);
  EXPECT_EQ(SettingsInForce(settings_.m_strInstallDir, before), std::nullopt) << "too small";
  std::filesystem::remove(DataPath());
  EXPECT_EQ(SettingsInForce(settings_.m_strInstallDir, before), std::nullopt) << "no data file";
}

}  // namespace
