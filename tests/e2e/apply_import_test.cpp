// Apply and Import on a freshly installed game, as a player does them: the first Apply records
// the original values and sets the direct constants, the second scales every category from the
// records, and Import shows what is in force in the edits and the sliders.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/expected_boxes.h"
#include "tests/e2e/game_installation.h"
#include "tests/e2e/scenario.h"
#include "tests/support/expected_texts.h"

namespace {

using namespace std::chrono_literals;

struct Row {
  int edit, slider;
};
constexpr Row kSkillPoints{IDC_EDIT_SKILL_POINTS, IDC_SLIDER_SKILL_POINTS};
constexpr Row kHealthPoints{IDC_EDIT_HEALTH_POINTS, IDC_SLIDER_HEALTH_POINTS};
constexpr Row kXpPerKill{IDC_EDIT_XP_PER_KILL, IDC_SLIDER_XP_PER_KILL};
constexpr Row kQuestXp{IDC_EDIT_QUEST_XP, IDC_SLIDER_QUEST_XP};
constexpr Row kMinAttributes{IDC_EDIT_MIN_ATTRIBUTES, IDC_SLIDER_MIN_ATTRIBUTES};
constexpr Row kWeaponDamage{IDC_EDIT_WEAPON_DAMAGE, IDC_SLIDER_WEAPON_DAMAGE};
constexpr Row kRuneMana{IDC_EDIT_RUNE_MANA, IDC_SLIDER_RUNE_MANA};
constexpr Row kScrollMana{IDC_EDIT_SCROLL_MANA, IDC_SLIDER_SCROLL_MANA};
constexpr Row kRuneDamage{IDC_EDIT_RUNE_DAMAGE, IDC_SLIDER_RUNE_DAMAGE};
constexpr std::array<Row, 9> kRows = {kSkillPoints,  kHealthPoints, kXpPerKill,  kQuestXp,   kMinAttributes,
                                      kWeaponDamage, kRuneMana,     kScrollMana, kRuneDamage};

// Constants of every index category, the reference constants that Import reads among them, and
// NPC entries that stay as they are while the NPC boxes are clear.
struct Sample {
  const char* name;
  int percentage;  // 0: left as it is
};
const Sample kSamples[] = {
    {"SPL_DAMAGE_SPELL3", 150},
    {"SPL_DAMAGE_INSTANTFIRESTORM", 150},
    {"SPL_DAMAGE_DEATHBOLT", 0},
    {"SPL_FREEZE_DAMAGE", 150},
    {"SPL_WHIRLWIND_DAMAGE", 150},
    {"SPL_COST_SPELL11", 50},
    {"SPL_COST_BREATHOFDEATH", 50},
    {"SPL_COST_DEATHBALL", 0},
    {"CONDITION_SWORD_1", 80},
    {"CONDITION_STREITKOLBEN", 80},
    {"DAMAGE_BOW_200", 120},
    {"DAMAGE_STREITKOLBEN", 120},
    {"DAMAGE_BELIARW_1H_01", 120},
    {"DAMAGE_BAUMACE", 0},
    {"DAMAGE_ORKSCHWERT", 0},
    {"XP_QUEST5", 200},
    {"XP_ADDON_CAVALORN_KILLBRAGO", 200},
};

// What a percentage of an original value must come to, worked out here in whole numbers rather than
// by the program's own codec: the nearest integer, an exact half going down. For the percentages the
// samples use, the codec's single-precision factor changes no result: 80 % and 120 % never land on
// a half, 50 %, 150 %, 200 % and 300 % are exact in binary.
std::uint16_t Scaled(std::uint16_t original, int percentage) {
  const std::uint32_t hundredths = static_cast<std::uint32_t>(original) * static_cast<std::uint32_t>(percentage);
  return static_cast<std::uint16_t>(std::min<std::uint32_t>((hundredths + 49) / 100, 65535));
}

void Type(e2e::Driver& driver, Row row, const std::string& text) { ASSERT_TRUE(driver.SetText(row.edit, text)); }

TEST(ApplyAndImport, FreshInstallationRecordsThenScalesAndImportShowsWhatIsInForce) {
  const e2e::GameInstallation game(e2e::kRegisteredInstallDir, 8u << 20, e2e::Registration::Registered);
  ASSERT_TRUE(game.Ready());
  const testdata::GameData& generated = game.Generated();
  e2e::Scenario scenario;
  e2e::Driver& driver = scenario.NewRun();
  ASSERT_TRUE(driver.Start());
  ASSERT_TRUE(driver.WaitForMainWindow(30s));
  driver.TakeNewBoxes();  // the welcome

  // The first Apply records the originals and applies the percentages typed, as any Apply does.
  Type(driver, kSkillPoints, "20");
  Type(driver, kHealthPoints, "15");
  Type(driver, kXpPerKill, "255");
  Type(driver, kScrollMana, "7");
  for (Row row : {kQuestXp, kMinAttributes, kWeaponDamage, kRuneMana, kRuneDamage}) Type(driver, row, "300");
  ASSERT_TRUE(driver.SelectListItem(IDC_TRADE_MULTIPLIER, "0.5"));
  driver.ClickButton(IDC_APPLY_SETTINGS);
  ASSERT_TRUE(driver.AnswerBoxesUntil("Done", 60s));
  e2e::ShownBoxes firstApply = {{"durodivavu", e2e::kDataFileShown}};
  for (const auto& box : e2e::FirstUseBoxes()) firstApply.push_back(box);
  firstApply.emplace_back("Done", e2e::kAppliedText);
  EXPECT_EQ(e2e::CaptionsAndTexts(driver.TakeNewBoxes()), firstApply);
  EXPECT_EQ(driver.Text(kXpPerKill.edit), "250");  // held to a multiple of ten before it is written

  std::vector<unsigned char> bytes = game.DataFileNow();
  ASSERT_EQ(bytes.size(), generated.bytes.size());
  EXPECT_EQ(e2e::ValueOf(generated, bytes, "LP_PER_LEVEL"), 20);
  EXPECT_EQ(e2e::ValueOf(generated, bytes, "HP_PER_LEVEL"), 15);
  EXPECT_EQ(e2e::ValueOf(generated, bytes, "XP_PER_VICTORY"), 25);
  EXPECT_EQ(e2e::ValueOf(generated, bytes, "SPL_COST_SCROLL"), 7);
  const std::int32_t multiplier = generated.valuePositions.at("TRADE_VALUE_MULTIPLIER");
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + multiplier, bytes.begin() + multiplier + 4),
            (std::vector<unsigned char>{0x00, 0x00, 0x00, 0x3F}));
  for (const Sample& sample : kSamples) {
    const std::uint16_t original = generated.originals.at(sample.name);
    EXPECT_EQ(e2e::ValueOf(generated, bytes, sample.name), sample.percentage == 0 ? original : Scaled(original, 300))
        << sample.name;
  }
  for (const char* index : testdata::kIndexFiles) {
    EXPECT_TRUE(std::filesystem::exists(index)) << index;
  }

  // The second Apply scales every category from the recorded originals, without a first-use box.
  Type(driver, kRuneDamage, "150");
  Type(driver, kRuneMana, "50");
  Type(driver, kMinAttributes, "80");
  Type(driver, kWeaponDamage, "120");
  Type(driver, kQuestXp, "200");
  driver.ClickButton(IDC_APPLY_SETTINGS);
  ASSERT_TRUE(driver.AnswerBoxesUntil("Done", 60s));
  EXPECT_EQ(e2e::CaptionsAndTexts(driver.TakeNewBoxes()),
            (e2e::ShownBoxes{{"durodivavu", e2e::kDataFileShown}, {"Done", e2e::kAppliedText}}));
  bytes = game.DataFileNow();
  for (const Sample& sample : kSamples) {
    const std::uint16_t original = generated.originals.at(sample.name);
    const std::uint16_t expected = sample.percentage == 0 ? original : Scaled(original, sample.percentage);
    EXPECT_EQ(e2e::ValueOf(generated, bytes, sample.name), expected) << sample.name;
  }
  EXPECT_EQ(e2e::ValueOf(generated, bytes, "LP_PER_LEVEL"), 20);

  // Other values typed in first, so that Import has to set every edit and move every slider.
  for (Row row : kRows) {
    Type(driver, row, "3");
    EXPECT_EQ(driver.SliderPosition(row.slider), 3) << "the slider follows what is typed, row " << row.edit;
  }
  driver.ClickButton(IDC_IMPORT_SETTINGS);
  ASSERT_TRUE(driver.AnswerBoxesUntil("Done", 30s));
  EXPECT_EQ(e2e::CaptionsAndTexts(driver.TakeNewBoxes()), (e2e::ShownBoxes{{"Done", e2e::kImportedText}}));
  const std::pair<Row, int> inForce[] = {
      {kSkillPoints, 20},   {kHealthPoints, 15}, {kXpPerKill, 250}, {kQuestXp, 200},    {kMinAttributes, 80},
      {kWeaponDamage, 120}, {kRuneMana, 50},     {kScrollMana, 7},  {kRuneDamage, 150},
  };
  for (const auto& [row, value] : inForce) {
    EXPECT_EQ(driver.Text(row.edit), std::to_string(value));
    EXPECT_EQ(driver.SliderPosition(row.slider), value) << "slider " << row.slider;
  }
  EXPECT_EQ(driver.Text(IDC_TRADE_MULTIPLIER), "0.5");
  EXPECT_TRUE(driver.SaveWindowImage(e2e::ArtefactPath("after-import.bmp")));

  driver.ClickButton(IDCANCEL);
  EXPECT_EQ(driver.WaitForExit(20s), std::optional<DWORD>(0));
  // Line 2: the size of the data file the index files were made from, for the next start to compare.
  EXPECT_EQ(scenario.SettingsFile(),
            e2e::WindowsTextLines({"8888", std::to_string(generated.bytes.size()), "20", "15", "250", "200", "80",
                                   "120", "7", "50", "150", e2e::kRegisteredInstallDir, "0.5"}));
}

}  // namespace
