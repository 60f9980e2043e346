#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/settings_templates.h"

struct CliOptions {
  enum class Command { Apply, Import, Show, Save, Restore, Status };

  std::optional<std::string> installDir;
  std::optional<durodivavu::SettingsTemplate> settingsTemplate;
  std::vector<std::pair<std::string, std::string>> assignments;  // --set FIELD=VALUE, in order
  bool save = true;  // apply and import only: --no-save
  bool dryRun = false;  // apply only: --dry-run, a preview that writes nothing (and saves nothing)
  bool anyVersion = false;  // restore only: --any-version, Yes to putting back a copy of another version
  bool help = false;
  Command command = Command::Show;
};

// Parses and validates every argument (field names and numbers included) before anything is
// read or written. On error returns nothing and sets `error`.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args, std::string& error);
