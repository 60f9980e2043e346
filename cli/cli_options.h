#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/settings_templates.h"

struct CliOptions {
  enum class Command { Apply, Import, Show };

  std::optional<std::string> installDir;
  std::optional<SettingsTemplate> settingsTemplate;
  std::vector<std::pair<std::string, std::string>> assignments;  // --set FIELD=VALUE, in order
  bool save = true;
  bool help = false;
  Command command = Command::Show;
};

inline constexpr const char* kCliUsage =
    "usage: durodivavu-cli [--install-dir DIR] [--template default|easy|hard] [--set FIELD=VALUE]...\n"
    "                      [--no-save] apply|import|show\n"
    "       durodivavu-cli --help\n"
    "\n"
    "Works in the current directory (adw.ini and the index files), as the program does: loads the\n"
    "settings, applies --install-dir, --template and each --set in order, runs the command, and saves\n"
    "the settings unless --no-save is given. FIELD is a settings field such as m_nSkillPoints,\n"
    "m_strTradeMultiplier or m_bModifyNpcRunes.\n";

// Parses and validates every argument (field names and numbers included) before anything is
// read or written. On error returns nothing and sets `error`.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args, std::string& error);
