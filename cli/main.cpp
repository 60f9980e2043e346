// durodivavu-cli: the Apply and Import commands without the dialog, for scripting and tests.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_help.h"
#include "cli/cli_options.h"
#include "cli/console_host.h"
#include "cli/settings_fields.h"
#include "patch/commands/apply_command.h"
#include "patch/commands/command_texts.h"
#include "patch/commands/data_file_check.h"
#include "patch/commands/import_command.h"
#include "patch/commands/preview_command.h"
#include "patch/commands/restore_command.h"
#include "patch/commands/status_command.h"
#include "patch/datafile/data_file.h"
#include "patch/datafile/kept_copy.h"
#include "settings/settings_file.h"
#include "settings/stored_dat_size.h"
#include "settings/trade_multiplier_texts.h"

using namespace durodivavu;

namespace {

// The exit statuses a script reads.
constexpr int kExitDone = 0;
// main returns the same number when an exception reaches it.
constexpr int kExitCritical = 1;
constexpr int kExitUsage = 2;
constexpr int kExitWithErrors = 3;

// A value Apply will not write as given is still taken: the record and the settings file hold it
// as the dialog would. Standard error says what Apply writes instead.
void Assign(DurodivavuSettings& settings, const SettingsField& f, const std::string& value) {
  if (f.text != nullptr) {
    settings.*f.text = value;
    if (f.text == &DurodivavuSettings::m_strTradeMultiplier && !IsTradeMultiplierEntry(value)) {
      std::cerr << "durodivavu-cli: " << f.name << " '" << value
                << "' is none of the four entries; Apply will leave the game's multiplier unchanged\n";
    }
    return;
  }
  ParseInt32(value, settings.*f.number);  // validated while parsing
  if (f.flag) return;
  const std::int32_t applied = AppliedNumber(f, settings);
  if (applied != settings.*f.number) {
    const FieldLimits limits = *ApplyLimits(f);
    std::cerr << "durodivavu-cli: " << f.name << '=' << settings.*f.number << " is outside the limits of Apply ("
              << limits.lowest << " to " << limits.highest << f.limitNote << "); Apply will write " << applied
              << " instead\n";
  }
}

// Prints the fields in table order, then two values that are globals and not part of the record.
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

// In place of Apply's "Done": that nothing was written, what Apply would do that the preview did
// not try, and every constant Apply would change.
void PrintPreview(const ApplyPreview& preview, std::ostream& out) {
  // Thousands of lines: put together first, written at once.
  std::string lines = std::string("BOX\t") + kCaptionPreview + '\t' + kPreviewNothingWritten + '\n';
  for (const std::string& note : preview.notes) lines += "NOTE\t" + Escape(note) + '\n';
  for (const ConstantChange& change : preview.changes) {
    lines.append("CHANGE\t").append(change.name).append(1, '\t').append(change.now).append(1, '\t');
    lines.append(change.after).append(1, '\t').append(change.setting == Setting::None ? "-" : NameOf(change.setting).key);
    lines.append(1, '\n');
  }
  out << lines;
}

// One line for each fact, then one for each thing to do; the fact "state" comes last.
void PrintStatus(const GameStatus& status, std::ostream& out) {
  for (const StatusFact& fact : status.facts) {
    if (fact.key == "state") {
      for (const std::string& advice : status.advice) out << "ADVICE\t" << Escape(advice) << '\n';
    }
    out << "STATUS\t" << fact.key << '\t' << fact.token << '\t' << Escape(fact.value) << '\t' << Escape(fact.text)
        << '\n';
  }
}

int Run(int argc, char** argv) {
  std::string error;
  const std::optional<CliOptions> options = ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "durodivavu-cli: " << error << "\n" << kCliUsage << "Try durodivavu-cli --help for the fields.\n";
    return kExitUsage;
  }
  if (options->help) {
    std::cout << CliHelpText();
    return kExitDone;
  }

  ConsoleHost host(std::cout, options->anyVersion);
  DurodivavuSettings settings;
  // A directory given is not looked up in the registry: a first launch then shows no registry box.
  if (options->installDir) {
    LoadSettingsFile(settings, host, [&](platform::MessageSink&) { return *options->installDir; });
  } else {
    LoadSettingsFile(settings, host);
  }
  const std::size_t errorBoxesOfLoad = host.ErrorBoxes();  // a first launch's boxes tell no failure
  if (options->installDir) settings.m_strInstallDir = *options->installDir;
  if (options->settingsTemplate) ApplyTemplate(settings, *options->settingsTemplate);
  for (const auto& [field, value] : options->assignments) Assign(settings, *FindSettingsField(field), value);

  CommandOutcome outcome = CommandOutcome::Completed;
  bool save = options->save;
  bool printRecord = true;
  ApplyPreview preview;
  GameStatus status;
  switch (options->command) {
    case CliOptions::Command::Apply:
      outcome = options->dryRun ? PreviewApplyCommand(settings, host, preview) : ApplySettingsCommand(settings, host);
      break;
    case CliOptions::Command::Status:
      outcome = GameStatusCommand(settings, host, status, kCompanionStatusWords);
      save = printRecord = false;
      break;
    case CliOptions::Command::Import: outcome = ImportSettingsCommand(settings, host); break;
    case CliOptions::Command::Restore:
      outcome = RestoreOriginalCommand(settings, host);
      save = false;
      break;
    case CliOptions::Command::Show: save = false; break;
    case CliOptions::Command::Save: break;
  }
  if (outcome == CommandOutcome::CriticalError) return kExitCritical;
  if (preview.read) PrintPreview(preview, std::cout);
  PrintStatus(status, std::cout);

  if (save) SaveSettingsFile(settings, host, GameFiles(DataFilePath(settings.m_strInstallDir)));
  if (printRecord) PrintRecord(settings, std::cout);
  std::cout.flush();
  return host.ErrorBoxes() > errorBoxesOfLoad ? kExitWithErrors : kExitDone;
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
