// One Apply with indexes in a fresh process, timed from inside it: for the Windows build, where a
// process start under Wine costs far more than the Apply itself. Run in an empty folder, the first
// run generates the 8 MiB data file, keeps its copy and builds the indexes (untimed). Every timed
// Apply writes: the runs take turns between two sets of settings (the turn is kept in
// apply-timing.turn), so each finds the data file holding the other set and rewrites some 1,700
// constants, with the read-back, the writes and the sync that go with them.
//
//   apply-timing            the Apply, timed whole
//   apply-timing phases     the same steps as that Apply, each timed apart
//   apply-timing second     an Apply with the game's own settings first, then the timed one: the
//                           window's second command in one process
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench/quiet_host.h"
#include "patch/commands/apply_command.h"
#include "patch/commands/games_own_file.h"
#include "patch/constants/direct_constants.h"
#include "patch/datafile/data_file.h"
#include "patch/datafile/data_stream.h"
#include "patch/datafile/kept_copy.h"
#include "patch/index/categories.h"
#include "patch/index/index_builders.h"
#include "patch/index/index_entry.h"
#include "platform/file_ops.h"
#include "settings/settings_templates.h"
#include "settings/stored_dat_size.h"
#include "tests/support/expected_texts.h"
#include "tests/support/game_data.h"
#include "tests/support/installed_game.h"

using namespace durodivavu;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kTurnFile = "apply-timing.turn";

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

DurodivavuSettings SettingsOfTurn(int turn, const std::filesystem::path& game) {
  DurodivavuSettings settings;
  ApplyTemplate(settings, turn % 2 == 0 ? SettingsTemplate::Easy : SettingsTemplate::Hard);
  settings.m_strInstallDir = game.string();
  settings.m_nWeaponDamage = turn % 2 == 0 ? 150 : 80;
  settings.m_nRuneDamage = turn % 2 == 0 ? 120 : 90;
  return settings;
}

int TakeTurn() {
  int turn = 0;
  std::ifstream(kTurnFile) >> turn;
  std::ofstream(kTurnFile, std::ios::trunc) << turn + 1 << '\n';
  return turn;
}

std::vector<unsigned char> ReadIndex(const char* name) {
  std::vector<unsigned char> bytes;
  const platform::OpenFile file = platform::OpenFileAt(name, platform::FileMode::Read);
  if (!file || !platform::FileReadAll(file.get(), bytes, kIndexFileSizeLimit + 1)) bytes.clear();
  return bytes;
}

// The steps of an Apply with indexes and the kept copy, each as Apply takes it, timed apart; the
// data file gets the same bytes as from the Apply.
int TimePhases(const DurodivavuSettings& settings) {
  const std::string path = DataFilePath(settings.m_strInstallDir);
  std::vector<std::pair<const char*, double>> phases;
  auto start = Clock::now();
  const auto lap = [&](const char* name) {
    phases.emplace_back(name, MillisecondsSince(start));
    start = Clock::now();
  };
  const auto whole = start;
  std::unique_ptr<DataStream> stream = DataStream::Open(path, DataStream::Access::ReadWrite);
  if (!stream) return 1;
  lap("open, writer lock, snapshot read");
  const DataFileClass sizeClass = ClassifyDataFileSize(stream->Size());
  std::array<std::vector<unsigned char>, kIndexedCategories.size()> indexes;
  for (std::size_t i = 0; i < indexes.size(); ++i) indexes[i] = ReadIndex(kIndexedCategories[i]->indexFile);
  lap("the six index files read");
  const KeptCopyLook look = LookAtKeptCopy(path, *stream, kIndexBuildGeneration);
  if (look.kind != KeptCopyLook::Kind::ThisVersion || !look.indexDigests) return 1;
  lap("the kept copy compared");
  bool own = false;
  {
    const KeptCopyValues kept(*stream, look.differences);
    own = !WhyNotTheGamesOwn(*stream, sizeClass, nullptr);
  }
  if (!own) return 1;
  lap("its test of the values this program writes");
  MissingNames missing;
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    stream->Rewind();
    kIndexedCategories[i]->scale(*stream, settings, ParseIndexEntries(indexes[i]), missing);
  }
  lap("the six blocks");
  WriteDirectConstants(*stream, settings, sizeClass, missing);
  WriteTradeMultiplier(*stream, settings.m_strTradeMultiplier, missing);
  lap("the direct constants");
  const std::size_t changed = stream->ChangedPositions().size();
  if (!stream->Close()) return 1;
  lap("read-back, writes, sync, close, snapshot freed");
  for (const auto& [name, ms] : phases) std::cout << "  " << name << ": " << ms << " ms\n";
  std::cout << "phases in all: " << MillisecondsSince(whole) << " ms, " << changed << " bytes written\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!mode.empty() && mode != "phases" && mode != "second") {
    std::cerr << "usage: apply-timing [phases|second]\n";
    return 2;
  }
  const std::filesystem::path game = std::filesystem::current_path() / "game";
  QuietHost host;
  if (!std::filesystem::exists(testdata::kQuestXpIndex)) {
    testdata::InstallGame(game, testdata::GenerateGameData().bytes);
    DurodivavuSettings first = SettingsOfTurn(1, game);
    ApplySettingsCommand(first, host);  // keeps the copy, builds the indexes
    ApplySettingsCommand(first, host);  // the data file holds the set of the odd turns
    std::ofstream(kTurnFile, std::ios::trunc) << 0 << '\n';
  }
  const int turn = TakeTurn();
  DurodivavuSettings settings = SettingsOfTurn(turn, game);
  g_nStoredDatSize = 0;
  if (mode == "phases") return TimePhases(settings);
  if (mode == "second") {
    // A third set, so that this Apply writes too.
    DurodivavuSettings other = settings;
    ApplyTemplate(other, SettingsTemplate::AotwDefault);
    ApplySettingsCommand(other, host);
  }
  const auto start = Clock::now();
  ApplySettingsCommand(settings, host);
  const double took = MillisecondsSince(start);
  std::cout << (mode == "second" ? "Apply with indexes, writing, the process's second: "
                                 : "Apply with indexes, writing: ")
            << took << " ms\n";
  return 0;
}
