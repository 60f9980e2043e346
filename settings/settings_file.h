#pragma once
// adw.ini in the current directory: thirteen text lines carrying the settings and the data-file
// size on record from one run to the next.
#include <functional>
#include <span>
#include <string>

#include "platform/message_sink.h"
#include "platform/registry.h"
#include "settings/settings_record.h"

namespace durodivavu {

inline constexpr const char* kSettingsFileName = "adw.ini";

// Where a first launch finds the installation directory: under HKEY_LOCAL_MACHINE, the string
// value RunCmd of this key, or the fallback when there is none.
inline constexpr const char* kGameRegistryKey = "Software\\Halvex\\Varnok II";
inline constexpr const char* kRunCmdValue = "RunCmd";
inline constexpr const char* kFallbackInstallDir = "C:\\Varnok II";

// Where the loaded settings came from.
enum class SettingsSource {
  File,         // a settings file in the current format
  FirstLaunch,  // none, or one of another format: the first-launch defaults
};

// Fills the nine numbers, the two texts and g_nStoredDatSize. Without a settings file in the
// current format: the welcome message, the installation directory from the registry and the
// first-launch defaults.
SettingsSource LoadSettingsFile(DurodivavuSettings& settings, platform::MessageSink& messages);
SettingsSource LoadSettingsFile(DurodivavuSettings& settings, platform::MessageSink& messages,
                                const platform::MachineRegistry& registry);
// The same with the installation directory, where the settings file has none, from `source`: for
// a caller that is given one and must not look it up (nor show the registry's box).
using InstallDirSource = std::function<std::string(platform::MessageSink& messages)>;
SettingsSource LoadSettingsFile(DurodivavuSettings& settings, platform::MessageSink& messages,
                                const InstallDirSource& source);

// Writes the settings file; a failure is reported and leaves the previous file as it was. Each text
// is stored up to its first line break, which one line cannot hold (and is read so as well). A
// settings file that is a link to one of `gameFiles` (the data file of the installation directory
// and the files kept beside it: GameFiles in patch/datafile/kept_copy.h) is a failure too: the
// game's files are never replaced by settings.
void SaveSettingsFile(const DurodivavuSettings& settings, platform::MessageSink& messages,
                      std::span<const std::string> gameFiles);

// The game's installation directory from the registry, or the fallback with a message.
std::string DetectInstallDir(platform::MessageSink& messages);
std::string DetectInstallDir(platform::MessageSink& messages, const platform::MachineRegistry& registry);

}  // namespace durodivavu
