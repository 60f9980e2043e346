#include "cli/cli_options.h"

#include "cli/settings_fields.h"

using namespace durodivavu;

namespace {

std::optional<CliOptions::Command> CommandNamed(const std::string& name) {
  if (name == "apply") return CliOptions::Command::Apply;
  if (name == "import") return CliOptions::Command::Import;
  if (name == "show") return CliOptions::Command::Show;
  if (name == "save") return CliOptions::Command::Save;
  if (name == "restore") return CliOptions::Command::Restore;
  if (name == "status") return CliOptions::Command::Status;
  return std::nullopt;
}

}  // namespace

std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args, std::string& error) {
  CliOptions options;
  bool haveCommand = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](const char* option) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string(option) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return options;
    } else if (arg == "--install-dir") {
      const std::string* dir = value("--install-dir");
      if (dir == nullptr) return std::nullopt;
      options.installDir = *dir;
    } else if (arg == "--template") {
      const std::string* name = value("--template");
      if (name == nullptr) return std::nullopt;
      if (*name == "default") {
        options.settingsTemplate = SettingsTemplate::AotwDefault;
      } else if (*name == "easy") {
        options.settingsTemplate = SettingsTemplate::Easy;
      } else if (*name == "hard") {
        options.settingsTemplate = SettingsTemplate::Hard;
      } else {
        error = "unknown template '" + *name + "' (default, easy or hard)";
        return std::nullopt;
      }
    } else if (arg == "--set") {
      const std::string* assignment = value("--set");
      if (assignment == nullptr) return std::nullopt;
      const std::size_t eq = assignment->find('=');
      if (eq == std::string::npos) {
        error = "--set needs FIELD=VALUE, got '" + *assignment + "'";
        return std::nullopt;
      }
      const std::string field = assignment->substr(0, eq), text = assignment->substr(eq + 1);
      const SettingsField* f = FindSettingsField(field);
      std::int32_t number = 0;
      if (f == nullptr) {
        error = "unknown field '" + field + "'";
        return std::nullopt;
      }
      if (f->number != nullptr && !ParseInt32(text, number)) {
        error = "'" + text + "' is not a number, as " + field + " needs";
        return std::nullopt;
      }
      options.assignments.emplace_back(field, text);
    } else if (arg == "--no-save") {
      options.save = false;
    } else if (arg == "--dry-run") {
      options.dryRun = true;
    } else if (arg == "--any-version") {
      options.anyVersion = true;
    } else if (const std::optional<CliOptions::Command> command = CommandNamed(arg); command && !haveCommand) {
      options.command = *command;
      haveCommand = true;
    } else {
      error = "unexpected argument '" + arg + "'";
      return std::nullopt;
    }
  }
  if (!haveCommand) {
    error = "no command given (apply, import, show, save, restore or status)";
    return std::nullopt;
  }
  if (!options.save && options.command == CliOptions::Command::Save) {
    error = "save and --no-save ask for opposite things";
    return std::nullopt;
  }
  if (options.dryRun && options.command != CliOptions::Command::Apply) {
    error = "--dry-run goes with apply only";
    return std::nullopt;
  }
  if (options.dryRun) options.save = false;  // a preview writes nothing, adw.ini included
  if (options.anyVersion && options.command != CliOptions::Command::Restore) {
    error = "--any-version goes with restore only";
    return std::nullopt;
  }
  return options;
}
