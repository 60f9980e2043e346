#pragma once
// What every test of the main dialog starts from: a fresh working directory, and a settings file
// written there before the dialog reads it.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/ui/main_dialog_run.h"

// The thirteen lines, each value in the settings file's own line order.
struct SettingsLines {
  std::int64_t storedSize = 0;
  std::int64_t skillPoints = 10;
  std::int64_t healthPoints = 12;
  std::int64_t xpPerKill = 100;
  std::int64_t questXp = 100;
  std::int64_t minAttributes = 100;
  std::int64_t weaponDamage = 100;
  std::int64_t scrollMana = 5;
  std::int64_t runeMana = 100;
  std::int64_t runeDamage = 100;
  std::string installDir = "C:\\Varnok II";
  std::string tradeMultiplier = "0.15 (AotW default)";

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines{"8888"};
    for (std::int64_t n : {storedSize, skillPoints, healthPoints, xpPerKill, questXp, minAttributes, weaponDamage,
                           scrollMana, runeMana, runeDamage}) {
      lines.push_back(std::to_string(n));
    }
    lines.push_back(installDir);
    lines.push_back(tradeMultiplier);
    return lines;
  }
};

class DialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ::InitCommonControls(); }

  // Runs the main dialog with the scenario inside its modal loop; the exit code the process would
  // have ended with, nullopt when nothing ended it.
  static std::optional<UINT> RunDialog(const MainDialog::Scenario& scenario) {
    MainDialog dialog(scenario);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    return dialog.exitCode;
  }

  static void WriteSettings(const std::vector<std::string>& lines) {
    std::ofstream file("adw.ini", std::ios::binary);
    for (const std::string& line : lines) file << line << "\r\n";
  }
  static void WriteSettings(const SettingsLines& settings) { WriteSettings(settings.Lines()); }

  // The lines of the settings file without their line breaks, which must be CR LF; empty when
  // there is no file.
  static std::vector<std::string> ReadSettings() {
    std::ifstream file("adw.ini", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
      EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line " << lines.size() + 1 << " ends without CR LF";
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

  testdata::ScopedWorkingDirectory directory_;
};
