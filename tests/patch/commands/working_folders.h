#pragma once
// A game and two working folders, A and B, each with its own size on record as a run started there
// has it: for the stories of a player who applies from more than one folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "patch/commands/apply_command.h"
#include "settings/settings_templates.h"
#include "settings/stored_dat_size.h"
#include "tests/support/game_data.h"
#include "tests/support/installed_game.h"
#include "tests/support/process_values.h"
#include "tests/support/recording_host.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

namespace testdata {

namespace fs = std::filesystem;
using durodivavu::ApplySettingsCommand;
using durodivavu::ApplyTemplate;
using durodivavu::CommandOutcome;
using durodivavu::DurodivavuSettings;
using durodivavu::SettingsTemplate;

// Every file below `folder`, by its path there, with its bytes: the listing and the contents.
inline std::map<std::string, std::vector<unsigned char>> Tree(const fs::path& folder) {
  std::map<std::string, std::vector<unsigned char>> tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).generic_string();
    tree[name] = entry.is_regular_file() ? ReadFile(entry.path().string()) : std::vector<unsigned char>{};
  }
  return tree;
}

inline DurodivavuSettings DefaultSettings() {
  DurodivavuSettings settings;
  ApplyTemplate(settings, SettingsTemplate::AotwDefault);
  return settings;
}

class WorkingFolders : public ::testing::Test {
 public:
  void SetUp() override {
    InstallGame(dir_.Path() / "game", SmallGameData().bytes);
    fs::create_directories("A");
    fs::create_directories("B");
  }

  std::string DataPath() const { return DataFileOf(dir_.Path() / "game").string(); }

  // In working folder `folder`, with its own size on record, as a run started there has it.
  template <typename Command>
  CommandOutcome In(const std::string& folder, DurodivavuSettings settings, RecordingHost& host,
                    Command command) {
    fs::current_path(dir_.Path() / folder);
    durodivavu::g_nStoredDatSize = storedSizes_[folder];
    settings.m_strInstallDir = (dir_.Path() / "game").string();
    const CommandOutcome outcome = command(settings, host);
    storedSizes_[folder] = durodivavu::g_nStoredDatSize;
    fs::current_path(dir_.Path());
    return outcome;
  }
  void ApplyIn(const std::string& folder, const DurodivavuSettings& settings) {
    RecordingHost host;
    EXPECT_EQ(In(folder, settings, host, ApplySettingsCommand), CommandOutcome::Completed);
  }

  // A story of its own after another: a fresh game, fresh folders.
  void StartAgain() {
    for (const char* name : {"game", "A", "B"}) fs::remove_all(dir_.Path() / name);
    storedSizes_.clear();
    SetUp();
  }

  ScopedProcessValues processValues_;
  ScopedWorkingDirectory dir_;
  std::map<std::string, std::int32_t> storedSizes_;
};

inline DurodivavuSettings Percent(int percentage, bool npc = false) {
  DurodivavuSettings settings = DefaultSettings();
  settings.m_nRuneDamage = settings.m_nWeaponDamage = settings.m_nRuneMana = settings.m_nQuestXp =
      settings.m_nMinAttributes = percentage;
  settings.m_bModifyNpcRunes = settings.m_bModifyNpcWeapons = npc ? 1 : 0;
  return settings;
}

}  // namespace testdata
