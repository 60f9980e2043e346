#include "settings/settings_file.h"

#include "common/failure_cause.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "common/captions.h"
#include "platform/file_ops.h"
#include "settings/read_int_line.h"
#include "settings/read_text_line.h"
#include "settings/settings_templates.h"
#include "settings/stored_dat_size.h"
#include "platform/message_sink.h"

namespace durodivavu {

namespace {

constexpr std::int32_t kFormatMarker = 8888;

// RunCmd ends with the path of the game's program inside the installation directory, this long.
constexpr std::size_t kRunCmdProgramLength = 19;

constexpr const char* kWelcomeText =
    "First launch or new AdW Durodivavu version.\n\n"
    "If you modified your AotW settings with a previous version,\n"
    "please select \"Import settings from AotW\" in order to\n"
    "restore your previous values.";
constexpr const char* kRegistryKeyMissingText =
    "AotW registry key could not be found - did you install Ashes of the Wyrm?\n"
    "If so, please select the installation directory manually.";
constexpr const char* kNotWrittenText = "adw.ini could not be written. Read only access?";

// A text is stored on one line, so it ends at its first line break, carriage return or line feed,
// both when it is written and when it is read: what is read back is what was written, and a
// stray line break cannot shift the lines after it.
std::string_view OneLine(std::string_view text) { return text.substr(0, text.find_first_of("\r\n")); }

// Far more than thirteen lines of the lengths the file holds: the rest of a larger file is never
// read, so a huge one costs no memory, and a line it cuts ends there.
constexpr std::size_t kSettingsReadLimit = 64 * 1024;

// The settings file, or nullopt when there is none that can be read.
std::optional<std::string> ReadSettingsText() {
  const platform::OpenFile file = platform::OpenFileAt(kSettingsFileName, platform::FileMode::Read);
  if (!file) return std::nullopt;
  std::vector<unsigned char> bytes;
  if (!platform::FileReadAll(file.get(), bytes, kSettingsReadLimit)) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

// A line that is missing or holds no number gives the field its first-launch value: a file cut
// short or edited by hand keeps what it does hold.
void LoadCurrentFormat(std::string_view text, std::size_t cursor, DurodivavuSettings& settings, platform::MessageSink& messages,
                       const InstallDirSource& installDirSource) {
  DurodivavuSettings defaults;
  ApplyTemplate(defaults, SettingsTemplate::AotwDefault);
  auto number = [&](std::int32_t fallback) { return ReadIntLine(text, cursor).value_or(fallback); };

  g_nStoredDatSize = number(0);
  settings.m_nSkillPoints = number(defaults.m_nSkillPoints);
  settings.m_nHealthPoints = number(defaults.m_nHealthPoints);
  settings.m_nXpPerKill = number(defaults.m_nXpPerKill);
  settings.m_nQuestXp = number(defaults.m_nQuestXp);
  settings.m_nMinAttributes = number(defaults.m_nMinAttributes);
  settings.m_nWeaponDamage = number(defaults.m_nWeaponDamage);
  settings.m_nScrollMana = number(defaults.m_nScrollMana);
  settings.m_nRuneMana = number(defaults.m_nRuneMana);
  settings.m_nRuneDamage = number(defaults.m_nRuneDamage);

  const std::optional<std::string_view> installDir = ReadTextLine(text, cursor);
  settings.m_strInstallDir = installDir ? std::string(OneLine(*installDir)) : installDirSource(messages);
  const std::optional<std::string_view> tradeMultiplier = ReadTextLine(text, cursor);
  settings.m_strTradeMultiplier =
      tradeMultiplier ? std::string(OneLine(*tradeMultiplier)) : defaults.m_strTradeMultiplier;
}

// A file of another format hands on the data-file size of its second line and nothing else.
std::int32_t StoredDatSizeOfOtherFormat(const std::optional<std::string>& text) {
  if (!text) return 0;
  std::size_t cursor = 0;
  ReadTextLine(*text, cursor);
  return ReadIntLine(*text, cursor).value_or(0);
}

// A settings file the user has made read-only is not replaced, though the folder would allow it.
bool SettingsFileReadOnly() {
  if (platform::OpenFileAt(kSettingsFileName, platform::FileMode::ReadWrite)) return false;
  return platform::FileReadable(kSettingsFileName);
}

// Whether the settings file at the name itself already holds exactly `contents`: a save that would
// change no byte then costs a look, not a replace with its two syncs. A link there is not looked
// through; the replace meets it as it meets any.
bool SettingsFileHolds(std::string_view contents) {
  const platform::OpenFile file = platform::OpenFileAt(kSettingsFileName, platform::FileMode::ReadOwnName);
  std::vector<unsigned char> bytes;
  return file && platform::FileReadAll(file.get(), bytes, contents.size() + 1) && bytes.size() == contents.size() &&
         std::equal(bytes.begin(), bytes.end(), contents.begin(), [](unsigned char a, char b) {
           return a == static_cast<unsigned char>(b);
         });
}

}  // namespace

SettingsSource LoadSettingsFile(DurodivavuSettings& settings, platform::MessageSink& messages) {
  return LoadSettingsFile(settings, messages, platform::SystemRegistry());
}

SettingsSource LoadSettingsFile(DurodivavuSettings& settings, platform::MessageSink& messages,
                                const platform::MachineRegistry& registry) {
  return LoadSettingsFile(settings, messages,
                          [&](platform::MessageSink& sink) { return DetectInstallDir(sink, registry); });
}

SettingsSource LoadSettingsFile(DurodivavuSettings& settings, platform::MessageSink& messages,
                                const InstallDirSource& installDirSource) {
  const std::optional<std::string> text = ReadSettingsText();
  std::size_t cursor = 0;
  if (text && ReadIntLine(*text, cursor) == kFormatMarker) {
    LoadCurrentFormat(*text, cursor, settings, messages, installDirSource);
    return SettingsSource::File;
  }

  g_nStoredDatSize = StoredDatSizeOfOtherFormat(text);
  messages.ShowMessage(kWelcomeText, "Welcome");
  settings.m_strInstallDir = installDirSource(messages);
  ApplyTemplate(settings, SettingsTemplate::AotwDefault);
  return SettingsSource::FirstLaunch;
}

void SaveSettingsFile(const DurodivavuSettings& settings, platform::MessageSink& messages,
                      std::span<const std::string> gameFiles) {
  std::string contents;
  auto line = [&contents](std::string_view text) {
    contents += text;
    contents += platform::kLineBreak;
  };
  line(std::to_string(kFormatMarker));
  line(std::to_string(g_nStoredDatSize));
  for (std::int32_t number : {settings.m_nSkillPoints, settings.m_nHealthPoints, settings.m_nXpPerKill,
                              settings.m_nQuestXp, settings.m_nMinAttributes, settings.m_nWeaponDamage,
                              settings.m_nScrollMana, settings.m_nRuneMana, settings.m_nRuneDamage}) {
    line(std::to_string(number));
  }
  line(OneLine(settings.m_strInstallDir));
  line(OneLine(settings.m_strTradeMultiplier));

  platform::FileResult written{platform::FileError::Denied, 0};
  if (!SettingsFileReadOnly()) {
    if (SettingsFileHolds(contents)) return;
    written = platform::WriteFileAtomically(kSettingsFileName, contents, {.gameFiles = gameFiles});
    if (written) return;
  }
  messages.ShowMessage(WithCause(kNotWrittenText, written), kCaptionError);
}

std::string DetectInstallDir(platform::MessageSink& messages) { return DetectInstallDir(messages, platform::SystemRegistry()); }

std::string DetectInstallDir(platform::MessageSink& messages, const platform::MachineRegistry& registry) {
  const std::optional<std::string> runCmd = registry.ReadString(kGameRegistryKey, kRunCmdValue);
  if (!runCmd) {
    messages.ShowMessage(kRegistryKeyMissingText, kCaptionError);
    return kFallbackInstallDir;
  }
  if (runCmd->size() < kRunCmdProgramLength) return *runCmd;
  return runCmd->substr(0, runCmd->size() - kRunCmdProgramLength);
}

}  // namespace durodivavu
