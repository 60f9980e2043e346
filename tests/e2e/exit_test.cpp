// The real program from outside: it starts, shows its first-launch boxes before its window, and
// ends with exit code 0 and the settings written, whichever way the player leaves it.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/driver.h"
#include "tests/support/temp_dir.h"
#include "tests/support/win_path.h"

namespace {

using namespace std::chrono_literals;

enum class Way { ExitButton, Escape, Enter, CloseBox };

std::vector<std::string> LinesOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

TEST(Exit, EveryWayOutEndsWithCode0AndWritesTheSettings) {
  const std::pair<Way, const char*> ways[] = {
      {Way::ExitButton, "the Exit button"},
      {Way::Escape, "Esc"},
      {Way::Enter, "Enter"},
      {Way::CloseBox, "the close box"},
  };
  for (const auto& [way, name] : ways) {
    SCOPED_TRACE(name);
    testdata::ScopedWorkingDirectory directory;
    e2e::Transcript transcript;
    e2e::Driver driver(WinPath(DURODIVAVU_EXE), directory.Path().string(), transcript);
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.WaitForMainWindow(30s));

    // A first launch: the welcome box comes first, and every box while the window is not yet shown.
    ASSERT_FALSE(driver.Boxes().empty());
    EXPECT_EQ(driver.Boxes()[0].caption, "Welcome");
    EXPECT_EQ(driver.Boxes()[0].text.rfind("First launch or new AdW Durodivavu version.", 0), 0u);
    for (const auto& box : driver.Boxes()) EXPECT_FALSE(box.mainWindowShowing) << box.caption;

    switch (way) {
      case Way::ExitButton:
        driver.ClickButton(IDCANCEL);
        break;
      case Way::Escape:
        driver.PressKey(VK_ESCAPE, "Esc");
        break;
      case Way::Enter:
        driver.PressKey(VK_RETURN, "Enter");
        break;
      case Way::CloseBox:
        driver.CloseWindow();
        break;
    }
    EXPECT_EQ(driver.WaitForExit(20s), std::optional<DWORD>(0));

    const std::vector<std::string> settings = LinesOf(directory.File("adw.ini"));
    ASSERT_EQ(settings.size(), 13u);
    EXPECT_EQ(settings[0], "8888\r");
    EXPECT_EQ(settings[2], "10\r");  // the first-launch skill points, as the edit showed them
    EXPECT_EQ(settings[12], "0.15 (AotW default)\r");
  }
}

}  // namespace
