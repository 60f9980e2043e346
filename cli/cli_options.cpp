/*
 * Turns the arguments into a CliOptions, or into an error text and no value. ParseCliOptions goes
 * through them once from left to right, handing options with a value to TakeValued and the rest to
 * TakeFlag. Consistent runs only after the last argument, because an option may stand before or
 * after the command it has to agree with. Settings are not touched here: assignments are checked
 * and kept as text, in order.
 */
#include "cli/cli_options.h"

#include <cstdint>

#include "cli/settings_fields.h"

using namespace durodivavu;

namespace {

// Names are matched whole and by case, so "Apply" is no command and ends as an unexpected
// argument.
std::optional<CliOptions::Command> CommandNamed(const std::string& name) {
  if (name == "apply") return CliOptions::Command::Apply;
  if (name == "import") return CliOptions::Command::Import;
  if (name == "show") return CliOptions::Command::Show;
  if (name == "save") return CliOptions::Command::Save;
  if (name == "restore") return CliOptions::Command::Restore;
  if (name == "status") return CliOptions::Command::Status;
  return std::nullopt;
}

std::optional<SettingsTemplate> TemplateNamed(const std::string& name) {
  if (name == "default") return SettingsTemplate::AotwDefault;
  if (name == "easy") return SettingsTemplate::Easy;
  if (name == "hard") return SettingsTemplate::Hard;
  return std::nullopt;
}

// A FIELD=VALUE of --set, validated: a field of the record, a number where it takes one.
bool TakeAssignment(const std::string& assignment, CliOptions& options, std::string& error) {
  // Only the first '=' divides, so a value may contain more of them: "a=b=c" gives the field a and
  // the text b=c.
  const std::size_t eq = assignment.find('=');
  if (eq == std::string::npos) {
    error = "--set needs FIELD=VALUE, got '" + assignment + "'";
    return false;
  }
  const std::string field = assignment.substr(0, eq), text = assignment.substr(eq + 1);
  const SettingsField* f = FindSettingsField(field);
  std::int32_t number = 0;
  if (f == nullptr) {
    error = "unknown field '" + field + "'";
    return false;
  }
  // The parsed number is dropped; the parse only proves that the text, which is what gets stored,
  // can be read as one.
  if (f->number != nullptr && !ParseInt32(text, number)) {
    error = "'" + text + "' is not a number, as " + field + " needs";
    return false;
  }
  options.assignments.emplace_back(field, text);
  return true;
}

// An option with its value, which is the next argument.
bool TakeValued(const std::string& option, const std::string& value, CliOptions& options, std::string& error) {
  if (option == "--install-dir") {
    options.installDir = value;
  } else if (option == "--template") {
    options.settingsTemplate = TemplateNamed(value);
    if (!options.settingsTemplate) error = "unknown template '" + value + "' (default, easy or hard)";
    return options.settingsTemplate.has_value();
  } else {
    // Reached for --set alone, as ParseCliOptions passes only three options here; a fourth would
    // need its own branch.
    return TakeAssignment(value, options, error);
  }
  return true;
}

// An option without a value, or the command; false for anything else.
bool TakeFlag(const std::string& arg, CliOptions& options, bool& haveCommand) {
  if (arg == "--no-save") {
    options.save = false;
  } else if (arg == "--dry-run") {
    options.dryRun = true;
  } else if (arg == "--any-version") {
    // A second command fails this test and is refused: "apply save" reports 'save' as unexpected.
    options.anyVersion = true;
  } else if (const std::optional<CliOptions::Command> command = CommandNamed(arg); command && !haveCommand) {
    options.command = *command;
    haveCommand = true;
  } else {
    return false;
  }
  return true;
}

// The options that go together, and the one command, as the arguments give them.
bool Consistent(CliOptions& options, bool haveCommand, std::string& error) {
  if (!haveCommand) {
    error = "no command given (apply, import, show, save, restore or status)";
  } else if (!options.save && options.command == CliOptions::Command::Save) {
    error = "save and --no-save ask for opposite things";
  } else if (options.dryRun && options.command != CliOptions::Command::Apply) {
    error = "--dry-run goes with apply only";
  } else if (options.anyVersion && options.command != CliOptions::Command::Restore) {
    error = "--any-version goes with restore only";
  } else {
    // Must follow the tests: cleared earlier, it would make "--dry-run save" fail with the message
    // about --no-save, which nobody gave.
    if (options.dryRun) options.save = false;  // a preview writes nothing, adw.ini included
    return true;
  }
  return false;
}

}  // namespace

// `args` must not include the program's name, which would be refused as an unexpected argument.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args, std::string& error) {
  CliOptions options;
  bool haveCommand = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Ends the parse at once, so no command is needed and later arguments go unchecked; a mistake
    // before it is still reported.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return options;
    }
    if (arg == "--install-dir" || arg == "--template" || arg == "--set") {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return std::nullopt;
      }
      // Stepping i past the value keeps it from being read as an argument itself. It is taken
      // whatever it looks like: "--install-dir --help" names a folder.
      if (!TakeValued(arg, args[++i], options, error)) return std::nullopt;
    } else if (!TakeFlag(arg, options, haveCommand)) {
      error = "unexpected argument '" + arg + "'";
      return std::nullopt;
    }
  }
  if (!Consistent(options, haveCommand, error)) return std::nullopt;
  return options;
}
