// Leaving the real program as a player would: every way out ends it with exit code 0 and the
// thirteen lines of the settings file written, and the next start reads them back without a word.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/game_installation.h"
#include "tests/e2e/game_registry.h"
#include "tests/e2e/scenario.h"

namespace {

using namespace std::chrono_literals;

enum class Way { ExitButton, EscapeInEdit, EnterOnSlider, EscapeInComboBox, CloseBox };

// ASSERT_TRUE can be used here because the function returns void. When it fails it leaves just
// this function, so the calling test still goes on to wait for the exit; that wait ends the
// program at its deadline.
void Leave(e2e::Driver& driver, Way way) {
  switch (way) {
    case Way::ExitButton:
      driver.ClickButton(IDCANCEL);
      break;
    case Way::EscapeInEdit:  // the focus starts in the skill points edit
      driver.PressKey(VK_ESCAPE, "Esc");
      break;
    case Way::EnterOnSlider:
      ASSERT_TRUE(driver.Focus(IDC_SLIDER_RUNE_DAMAGE));
      driver.PressKey(VK_RETURN, "Enter");
      break;
    case Way::EscapeInComboBox:
      ASSERT_TRUE(driver.Focus(IDC_TRADE_MULTIPLIER));
      driver.PressKey(VK_ESCAPE, "Esc");
      break;
    case Way::CloseBox:
      driver.CloseWindow();
      break;
  }
}

TEST(Exit, EveryWayOutEndsWithCode0AndWritesTheSettings) {
  // Without the key a first launch falls back to kFallbackInstallDir, and the settings expected
  // below are built from that directory. A key left in the registry would change the twelfth line.
  ASSERT_TRUE(e2e::UnregisterGame());
  const std::pair<Way, const char*> ways[] = {
      {Way::ExitButton, "the Exit button"},      {Way::EscapeInEdit, "Esc in an edit"},
      {Way::EnterOnSlider, "Enter on a slider"}, {Way::EscapeInComboBox, "Esc in the combo box"},
      {Way::CloseBox, "the close box"},
  };
  for (const auto& [way, name] : ways) {
    SCOPED_TRACE(name);
    e2e::Scenario scenario(name);
    e2e::Driver& driver = scenario.NewRun();
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.WaitForMainWindow(30s));
    Leave(driver, way);
    // A run that misses the deadline gives nullopt, which is unequal to an optional holding 0, so
    // it fails like a wrong exit code does. The wait comes before the file is read because the
    // program has to have ended by then.
    EXPECT_EQ(driver.WaitForExit(20s), std::optional<DWORD>(0));
    EXPECT_EQ(scenario.SettingsFile(), e2e::WindowsTextLines(e2e::FirstLaunchSettings(e2e::kFallbackInstallDir)));
  }
}

// Both runs come from one scenario, and the test relies on the second reading the settings file
// the first one wrote.
TEST(Exit, ARestartReadsTheSettingsBackWithoutTheWelcome) {
  ASSERT_TRUE(e2e::UnregisterGame());
  e2e::Scenario scenario;
  // Skill points, experience per kill, scroll mana, the directory and the multiplier changed.
  const std::vector<std::string> saved = {"8888", "0",   "33",  "12",  "250", "100", "100", "100", "7",
                                          "100",  "100", "D:\\Games\\Varnok II", "0.25 (V2 default)"};
  {
    e2e::Driver& driver = scenario.NewRun();
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.WaitForMainWindow(30s));
    // The three numbers land in the third, fifth and ninth line of `saved`; the other numeric
    // lines keep what a first launch gives them.
    ASSERT_TRUE(driver.SetText(IDC_EDIT_SKILL_POINTS, "33"));
    ASSERT_TRUE(driver.SetText(IDC_EDIT_XP_PER_KILL, "250"));
    ASSERT_TRUE(driver.SetText(IDC_EDIT_SCROLL_MANA, "7"));
    ASSERT_TRUE(driver.SetText(IDC_INSTALL_DIR, "D:\\Games\\Varnok II"));
    ASSERT_TRUE(driver.SelectListItem(IDC_TRADE_MULTIPLIER, "0.25 (V2 default)"));
    driver.ClickButton(IDCANCEL);
    // Asserted, not just expected: if the first run did not end and write these lines, the second
    // would have nothing meaningful to read back.
    ASSERT_EQ(driver.WaitForExit(20s), std::optional<DWORD>(0));
    ASSERT_EQ(scenario.SettingsFile(), e2e::WindowsTextLines(saved));
  }

  e2e::Driver& driver = scenario.NewRun();
  ASSERT_TRUE(driver.Start());
  ASSERT_TRUE(driver.WaitForMainWindow(30s));
  // The wait answers and records any box on its way, so an empty list proves that the welcome did
  // not appear.
  EXPECT_TRUE(driver.TakeNewBoxes().empty());
  struct Row {
    int edit, slider;
    const char* value;
  };
  // Health points were left alone in the first run, so 12 shows that an unchanged value comes back
  // too. Each value is checked in its edit and in its slider; a slider that does not answer gives
  // -1, which matches none of the rows.
  for (const Row& row : {Row{IDC_EDIT_SKILL_POINTS, IDC_SLIDER_SKILL_POINTS, "33"},
                         Row{IDC_EDIT_HEALTH_POINTS, IDC_SLIDER_HEALTH_POINTS, "12"},
                         Row{IDC_EDIT_XP_PER_KILL, IDC_SLIDER_XP_PER_KILL, "250"},
                         Row{IDC_EDIT_SCROLL_MANA, IDC_SLIDER_SCROLL_MANA, "7"}}) {
    EXPECT_EQ(driver.Text(row.edit), row.value);
    EXPECT_EQ(driver.SliderPosition(row.slider), std::stoi(row.value));
  }
  EXPECT_EQ(driver.Text(IDC_INSTALL_DIR), "D:\\Games\\Varnok II");
  EXPECT_EQ(driver.Text(IDC_TRADE_MULTIPLIER), "0.25 (V2 default)");

  driver.PressKey(VK_ESCAPE, "Esc");
  EXPECT_EQ(driver.WaitForExit(20s), std::optional<DWORD>(0));
  // Nothing was changed in this run, so reading and writing again must reproduce the same lines.
  EXPECT_EQ(scenario.SettingsFile(), e2e::WindowsTextLines(saved));
}

}  // namespace
