// A settings file's bytes through loading, then a save and a second load: what was loaded must
// come back unchanged, and the second load must find a file in the current format.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "patch/datafile/data_file.h"
#include "patch/datafile/kept_copy.h"
#include "settings/settings_file.h"
#include "settings/stored_dat_size.h"
#include "tests/fuzz/fuzz_require.h"
#include "tests/fuzz/fuzz_workspace.h"
#include "tests/support/script_data_builder.h"

using namespace durodivavu;

namespace {

using fuzz::Require;

class SilentSink final : public platform::MessageSink {
 public:
  void ShowMessage(const std::string& text, const char*) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

// The game's key as an installer writes it.
class InstalledGameRegistry final : public platform::MachineRegistry {
 public:
  std::optional<std::string> ReadString(const std::string&, const std::string&) const override {
    return "D:\\Games\\Varnok II\\System\\Varnok2.exe";
  }
};

struct LoadedSettings {
  DurodivavuSettings record;
  std::int32_t storedDatSize;
  bool operator==(const LoadedSettings&) const = default;
};

// `staleSize` is what g_nStoredDatSize holds before: every load must set it.
LoadedSettings Load(SilentSink& sink, std::int32_t staleSize) {
  LoadedSettings loaded{{}, 0};
  g_nStoredDatSize = staleSize;
  LoadSettingsFile(loaded.record, sink, InstalledGameRegistry());
  loaded.storedDatSize = g_nStoredDatSize;
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Workspace::Get().Clear();
  testdata::WriteFile("adw.ini", std::vector<unsigned char>(data, data + size));

  SilentSink firstLoad;
  const LoadedSettings loaded = Load(firstLoad, 0x5A5A5A5A);

  SilentSink save;
  SaveSettingsFile(loaded.record, save, GameFiles(DataFilePath(loaded.record.m_strInstallDir)));
  Require(save.shown.empty(), "saving into a writable folder failed");

  SilentSink secondLoad;
  const LoadedSettings reloaded = Load(secondLoad, -0x5A5A5A5A);
  Require(secondLoad.shown.empty(), "the saved file was not read as a current settings file: " +
                                        (secondLoad.shown.empty() ? std::string() : secondLoad.shown.front()));
  Require(reloaded == loaded, "the settings did not survive a save and a load");
  return 0;
}
