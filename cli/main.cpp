// durodivavu-cli: the Apply and Import commands without the dialog, for scripting and tests.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/console_host.h"
#include "cli/settings_fields.h"
#include "patch/apply_command.h"
#include "patch/compat_mode.h"
#include "patch/import_command.h"
#include "settings/settings_file.h"
#include "settings/stored_dat_size.h"

namespace {

void Assign(DurodivavuSettings& settings, const std::string& field, const std::string& value) {
  const SettingsField* f = FindSettingsField(field);
  if (f->text != nullptr) {
    settings.*f->text = value;
  } else {
    ParseInt32(value, settings.*f->number);  // validated while parsing
  }
}

void PrintRecord(const DurodivavuSettings& settings, std::ostream& out) {
  for (const SettingsField& f : SettingsFields()) {
    out << f.name << '=';
    if (f.text != nullptr) {
      out << settings.*f.text;
    } else {
      out << settings.*f.number;
    }
    out << '\n';
  }
  out << "g_bCompatMode=" << static_cast<int>(g_bCompatMode) << '\n';
  out << "g_nStoredDatSize=" << g_nStoredDatSize << '\n';
}

int Run(int argc, char** argv) {
  std::string error;
  const std::optional<CliOptions> options = ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "durodivavu-cli: " << error << "\n" << kCliUsage;
    return 2;
  }
  if (options->help) {
    std::cout << kCliUsage;
    return 0;
  }

  ConsoleHost host(std::cout);
  DurodivavuSettings settings;
  LoadSettingsFile(settings, host);
  if (options->installDir) settings.m_strInstallDir = *options->installDir;
  if (options->settingsTemplate) ApplyTemplate(settings, *options->settingsTemplate);
  for (const auto& [field, value] : options->assignments) Assign(settings, field, value);

  CommandOutcome outcome = CommandOutcome::Completed;
  switch (options->command) {
    case CliOptions::Command::Apply: outcome = ApplySettingsCommand(settings, host); break;
    case CliOptions::Command::Import: outcome = ImportSettingsCommand(settings, host); break;
    case CliOptions::Command::Show: break;
  }
  if (outcome == CommandOutcome::CriticalError) return 1;

  if (options->save) SaveSettingsFile(settings, host);
  PrintRecord(settings, std::cout);
  return 0;
}

}  // namespace

// Nothing the commands cannot handle ends the process without a word or with a core dump.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "durodivavu-cli: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "durodivavu-cli: unexpected failure\n";
  }
  return 1;
}
