// Apply and Import on a generated data file of realistic shape, beside the physical floor
// (reading the file once and writing it back once) and the byte-at-a-time reference design.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench/naive_apply.h"
#include "bench/quiet_host.h"
#include "patch/commands/apply_command.h"
#include "patch/commands/import_command.h"
#include "patch/constants/constant_changes.h"
#include "settings/settings_templates.h"
#include "settings/stored_dat_size.h"
#include "tests/support/expected_texts.h"
#include "tests/support/game_data.h"
#include "tests/support/installed_game.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

using namespace durodivavu;

namespace {

using testdata::kIndexFiles;

// One installation for the whole run: the data file and, once built, its six index files.
struct Installation {
  Installation() {
    original = testdata::GenerateGameData().bytes;
    testdata::InstallGame(dir.Path() / "game", original);
    ApplyTemplate(settings, SettingsTemplate::Easy);
    settings.m_strInstallDir = (dir.Path() / "game").string();
    settings.m_nWeaponDamage = 150;
    settings.m_nRuneDamage = 120;
  }
  std::string DataPath() const { return testdata::DataFileOf(dir.Path() / "game").string(); }
  void EnsureIndexes() {
    QuietHost host;
    if (!std::filesystem::exists(testdata::kQuestXpIndex)) ApplySettingsCommand(settings, host);
  }

  testdata::ScopedWorkingDirectory dir;
  std::vector<unsigned char> original;
  DurodivavuSettings settings;
};

Installation& Game() {
  static Installation installation;
  return installation;
}

// Every Apply writes: the iterations take turns between two sets of settings, so that each finds
// the data file holding the other set.
void BM_ApplyWithIndexes(benchmark::State& state) {
  Installation& game = Game();
  game.EnsureIndexes();
  QuietHost host;
  DurodivavuSettings other = game.settings;
  ApplyTemplate(other, SettingsTemplate::Hard);
  other.m_nWeaponDamage = 80;
  other.m_nRuneDamage = 90;
  bool turn = false;
  for (auto _ : state) {
    DurodivavuSettings settings = turn ? other : game.settings;
    turn = !turn;
    g_nStoredDatSize = 0;
    ApplySettingsCommand(settings, host);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * game.original.size()));
}

void BM_ApplyFirstUse(benchmark::State& state) {
  Installation& game = Game();
  QuietHost host;
  for (auto _ : state) {
    state.PauseTiming();
    // The game's own values again: indexes are never built from a file that was already scaled.
    testdata::WriteFile(game.DataPath(), game.original);
    for (const char* index : kIndexFiles) std::filesystem::remove(index);
    state.ResumeTiming();
    DurodivavuSettings settings = game.settings;
    g_nStoredDatSize = 0;
    ApplySettingsCommand(settings, host);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * game.original.size()));
}

void BM_Import(benchmark::State& state) {
  Installation& game = Game();
  QuietHost host;
  for (auto _ : state) {
    DurodivavuSettings settings = game.settings;
    ImportSettingsCommand(settings, host);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * game.original.size()));
}

// What a preview tells from the bytes it changed: every constant of the data file changed in its
// low byte, its old values beside the new file.
void BM_ConstantChanges(benchmark::State& state) {
  const testdata::GameData data = testdata::GenerateGameData();
  std::vector<unsigned char> after = data.bytes;
  std::vector<ChangedByte> changed;
  for (const auto& [name, position] : data.valuePositions) {
    const auto at = static_cast<std::size_t>(position);
    changed.push_back({at, after[at]});
    after[at] ^= 0x01;
  }
  std::sort(changed.begin(), changed.end(), [](const ChangedByte& a, const ChangedByte& b) { return a.position < b.position; });
  for (auto _ : state) benchmark::DoNotOptimize(ConstantChanges(after, changed));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * changed.size()));
}

// The physical floor of an Apply: the file read into memory once and written back once.
void BM_Floor(benchmark::State& state) {
  Installation& game = Game();
  std::vector<unsigned char> buffer(game.original.size());
  for (auto _ : state) {
    std::FILE* f = std::fopen(game.DataPath().c_str(), "r+b");
    std::size_t got = std::fread(buffer.data(), 1, buffer.size(), f);
    std::rewind(f);
    std::fwrite(buffer.data(), 1, got, f);
    std::fclose(f);
    benchmark::DoNotOptimize(got);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * game.original.size()));
}

// The same searches as an Apply with indexes present, byte at a time through stdio.
void BM_ReferenceByteAtATime(benchmark::State& state) {
  Installation& game = Game();
  game.EnsureIndexes();
  for (auto _ : state) NaiveApply(game.DataPath(), game.settings);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * game.original.size()));
}

BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyWithIndexes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyFirstUse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConstantChanges)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceByteAtATime)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
