// One Apply with indexes in a fresh process, timed from inside it: for the Windows build, where a
// process start under Wine costs far more than the Apply itself. Run in an empty folder, the first
// run generates the 8 MiB data file and builds the indexes; every run then prints the time of one
// Apply with the indexes present.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include "bench/quiet_host.h"
#include "patch/commands/apply_command.h"
#include "settings/settings_templates.h"
#include "settings/stored_dat_size.h"
#include "tests/support/expected_texts.h"
#include "tests/support/game_data.h"
#include "tests/support/installed_game.h"

using namespace durodivavu;

int main() {
  const std::filesystem::path game = std::filesystem::current_path() / "game";
  DurodivavuSettings settings;
  ApplyTemplate(settings, SettingsTemplate::Easy);
  settings.m_strInstallDir = game.string();
  settings.m_nWeaponDamage = 150;
  settings.m_nRuneDamage = 120;
  QuietHost host;
  if (!std::filesystem::exists(testdata::kQuestXpIndex)) {
    testdata::InstallGame(game, testdata::GenerateGameData().bytes);
    DurodivavuSettings first = settings;
    ApplySettingsCommand(first, host);
  }
  g_nStoredDatSize = 0;
  const auto start = std::chrono::steady_clock::now();
  ApplySettingsCommand(settings, host);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::cout << "Apply with indexes: " << took.count() << " ms\n";
  return 0;
}
