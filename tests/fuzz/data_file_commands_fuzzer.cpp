// A data file's bytes through the commands: embedded in a file of a valid size (the bytes, then
// zeros), through Apply on first use (which builds the indexes and applies them), Apply with the
// indexes it built, and Import.
//
// No index is built whose category's reference constant shows it already changed; the second Apply
// rewrites no index the first left, and builds only indexes its own guard allows. A preview of the
// second Apply writes nothing and tells exactly the constants it then changes.
//
// Input: one byte choosing the size (bit 0: 5,000,000 bytes, the base game without the add-on;
// else 7,000,000) and the NPC check boxes (bit 1), then the data file's first bytes.
#include <algorithm>
#include <filesystem>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "patch/commands/apply_command.h"
#include "patch/commands/import_command.h"
#include "patch/commands/preview_command.h"
#include "settings/stored_dat_size.h"
#include "tests/fuzz/current_indexes.h"
#include "tests/fuzz/fuzz_require.h"
#include "tests/fuzz/fuzz_workspace.h"
#include "tests/fuzz/guarded_indexes.h"
#include "tests/fuzz/watched_writes.h"
#include "tests/support/applied_settings.h"
#include "tests/support/recording_host.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/searched_names.h"

using namespace durodivavu;

namespace {

constexpr std::size_t kBaseGameFileSize = 5'000'000;
constexpr std::size_t kAddOnFileSize = 7'000'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzz::Require;
  if (size == 0) return 0;
  const fuzz::Workspace& space = fuzz::Workspace::Get();
  space.Clear();
  DurodivavuSettings settings = testdata::AppliedSettings(fuzz::Workspace::Get().InstallDir(), (data[0] & 2) != 0);
  std::vector<unsigned char> file((data[0] & 1) != 0 ? kBaseGameFileSize : kAddOnFileSize, 0);
  std::copy(data + 1, data + std::min(size, file.size()), file.begin());
  testdata::WriteFile(space.DataFilePath(), file);
  g_nStoredDatSize = 0;

  // The direct constants and the entries of the indexes a first use builds and applies at once.
  const DataFileClass sizeClass = (data[0] & 1) != 0 ? DataFileClass::BaseGame : DataFileClass::WithAddOn;
  fuzz::WatchDataFileWrites(space.DataFilePath(), fuzz::NamesOfIndexesBuiltFrom(file, sizeClass));
  testdata::RecordingHost firstUse;
  Require(ApplySettingsCommand(settings, firstUse) == CommandOutcome::Completed, "Apply on first use failed");
  Require(firstUse.boxes.back().caption == "Done", "Apply on first use did not succeed: " + firstUse.boxes.back().text);
  const std::vector<unsigned char> afterFirstUse = testdata::ReadFile(space.DataFilePath());
  Require(afterFirstUse.size() == file.size(), "Apply on first use changed the data file's size");

  const bool compat = (data[0] & 1) != 0;
  auto requireNoGuardedIndex = [](const std::vector<std::string>& guarded, const char* run) {
    for (const std::string& index : guarded) {
      Require(!std::filesystem::exists(index), std::string(run) + " built " + index + " from changed values");
    }
  };
  requireNoGuardedIndex(fuzz::GuardedIndexes(file, compat), "Apply on first use");

  const std::vector<std::string> indexes = fuzz::CurrentIndexes();
  // Of those the first use left out, none built from the values it wrote; the ones it built stay.
  std::vector<std::string> guarded;
  for (const std::string& index : fuzz::GuardedIndexes(afterFirstUse, compat)) {
    if (!std::filesystem::exists(index)) guarded.push_back(index);
  }
  const std::int32_t storedSize = g_nStoredDatSize;
  fuzz::WatchDataFileWrites(space.DataFilePath(), {});
  testdata::RecordingHost previewing;
  ApplyPreview preview;
  Require(PreviewApplyCommand(settings, previewing, preview) == CommandOutcome::Completed && preview.read,
          "the preview failed");
  fuzz::StopWatching();
  Require(testdata::ReadFile(space.DataFilePath()) == afterFirstUse, "the preview changed the data file");
  Require(fuzz::CurrentIndexes() == indexes && g_nStoredDatSize == storedSize, "the preview wrote");

  fuzz::WatchDataFileWrites(space.DataFilePath(), fuzz::NamesOfCurrentIndexes());
  testdata::RecordingHost scaling;
  Require(ApplySettingsCommand(settings, scaling) == CommandOutcome::Completed, "Apply with indexes failed");
  Require(scaling.boxes.back().caption == "Done", "Apply with indexes did not succeed: " + scaling.boxes.back().text);
  const std::vector<unsigned char> afterScaling = testdata::ReadFile(space.DataFilePath());
  Require(afterScaling.size() == file.size(), "Apply with indexes changed the data file's size");
  requireNoGuardedIndex(guarded, "Apply with indexes");
  const std::vector<std::string> scaledIndexes = fuzz::CurrentIndexes();
  std::vector<ConstantChange> told = preview.changes;
  for (ConstantChange& change : told) change.setting = Setting::None;  // what writes it is the preview's to tell
  Require(told == ConstantChanges(afterFirstUse, afterScaling), "the preview told other changes than Apply made");
  scaling.boxes.pop_back();
  Require(previewing.boxes == scaling.boxes, "the preview showed other boxes than Apply");
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    Require(indexes[i].empty() || scaledIndexes[i] == indexes[i], "Apply with current indexes rewrote one");
  }

  fuzz::WatchDataFileWrites(space.DataFilePath(), {});  // Import must not write at all
  testdata::RecordingHost import;
  Require(ImportSettingsCommand(settings, import) == CommandOutcome::Completed, "Import failed");
  fuzz::StopWatching();
  Require(testdata::ReadFile(space.DataFilePath()) == afterScaling, "Import changed the data file");
  Require(fuzz::CurrentIndexes() == scaledIndexes, "Import changed an index file");
  return 0;
}
