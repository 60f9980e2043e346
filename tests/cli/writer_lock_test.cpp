// Two runs of the companion changing one game at once, from two working folders with other
// settings, as two shortcuts or two scripts start them: they take their turns, or the second says
// that the first is changing the game, and the data file is always one run's result, never a mix.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "patch/datafile/data_stream.h"
#include "tests/cli/cli_process.h"
#include "tests/support/expected_texts.h"
#include "tests/support/game_data.h"
#include "tests/support/installed_game.h"
#ifdef DURODIVAVU_LOCKLESS_FS
#include "tests/support/lockless_file_system.h"
#endif
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

using namespace durodivavu;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

const std::string kDone = std::string("BOX\tDone\t") + testdata::kApplyDoneText;
const std::string kHeld =
    "BOX\tError\tAnother run of AotW Durodivavu is changing Varnok.dat, so nothing was changed. Please wait until it "
    "has finished and try again.";

bool Has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

std::string Assignment(std::string field, int value) {
  field += '=';
  field += std::to_string(value);
  return field;
}

class WriterLock : public ::testing::Test {
 protected:
  void SetUp() override { testdata::InstallGame("game", testdata::SmallGameData().bytes); }

  std::string Game() const { return (dir_.Path() / "game").string(); }
  std::string DataFile() const { return testdata::DataFileOf(Game()).string(); }
  Bytes Data() const { return testdata::ReadFile(DataFile()); }

  // The companion's arguments for folder `folder` at `percentage`, NPC constants included, so
  // that the game after it depends on its settings alone.
  std::vector<std::string> Args(int percentage, int skillPoints) const {
    std::vector<std::string> args{"--install-dir", Game(), "--set", Assignment("skill-points", skillPoints),
                                  "--set", "npc-runes=1", "--set", "npc-weapons=1", "--no-save"};
    for (const char* field : {"rune-damage", "rune-mana", "min-attributes", "weapon-damage", "quest-xp"}) {
      args.insert(args.end(), {"--set", Assignment(field, percentage)});
    }
    args.push_back("apply");
    return args;
  }
  CliStarted Start(const char* folder, std::vector<std::string> args) {
    fs::create_directories(dir_.Path() / folder);
    const fs::path here = fs::current_path();
    fs::current_path(dir_.Path() / folder);
    CliStarted started = StartCli(args);
    fs::current_path(here);
    return started;
  }
  CliRun Run(const char* folder, std::vector<std::string> args) { return FinishCli(Start(folder, std::move(args))); }

  // Two runs started at once, A's and B's: each is done or kept out with `held`, and the data file
  // is one run's result, the one that was done last. True when both were done, in turn.
  bool APair(const std::vector<std::string>& a, const std::vector<std::string>& b, const std::string& held,
             const Bytes& resultA, const Bytes& resultB) {
    CliStarted first = Start("A", a);
    CliStarted second = Start("B", b);
    const CliRun runA = FinishCli(std::move(first));
    const CliRun runB = FinishCli(std::move(second));
    const bool doneA = Has(runA.out, kDone), doneB = Has(runB.out, kDone);
    EXPECT_EQ(runA.exitCode, doneA ? 0 : 3) << runA.out;
    EXPECT_EQ(runB.exitCode, doneB ? 0 : 3) << runB.out;
    EXPECT_TRUE(doneA || Has(runA.out, held)) << runA.out;
    EXPECT_TRUE(doneB || Has(runB.out, held)) << runB.out;
    EXPECT_TRUE(doneA || doneB);
    const Bytes now = Data();
    EXPECT_TRUE(now == resultA || now == resultB) << "the data file mixes the two runs' settings";
    EXPECT_TRUE(doneA || now == resultB);
    EXPECT_TRUE(doneB || now == resultA);
    return doneA && doneB;
  }

  testdata::ScopedWorkingDirectory dir_;
};

#ifdef DURODIVAVU_LOCKLESS_FS
// The same on a file system whose byte locks fail (ENOLCK) or are granted to every holder, as some
// network and user-space ones are: each run says that it kept the other off with a lock file, and
// the other waits for that file or says that it is held; the data file is never a mix, and no lock
// file is left.
TEST_F(WriterLock, OnAFileSystemWithoutByteLocksALockFileKeepsRunsApart) {
  const std::string kLockFileUsed = "BOX\tWarning\tVarnok.dat cannot be locked on its file system, so AotW Durodivavu";
  const std::string kLockFileHeld = "BOX\tError\tAnother run of AotW Durodivavu holds Varnok.dat.lock";
  using Locks = testdata::LocklessFileSystem::Locks;
  for (const Locks locks : {Locks::Refused, Locks::GrantedToAll}) {
    SCOPED_TRACE(locks == Locks::Refused ? "refused" : "granted to all");
    const fs::path backing = dir_.Path() / "backing", game = dir_.Path() / "game";
    fs::remove_all(game);
    fs::remove_all(backing);
    fs::remove_all(dir_.Path() / "A");
    fs::remove_all(dir_.Path() / "B");
    fs::create_directories(backing);
    fs::create_directories(game);
    const testdata::LocklessFileSystem lockless(backing.string(), game.string(), locks);
    if (!lockless.Mounted()) GTEST_SKIP() << "no file system without locks here: " << lockless.Error();
    testdata::InstallGame(game, testdata::SmallGameData().bytes);
    const auto a = Args(150, 20), b = Args(70, 30);
    ASSERT_EQ(Run("A", a).exitCode, 0);
    ASSERT_EQ(Run("B", b).exitCode, 0);
    ASSERT_EQ(Run("A", a).exitCode, 0);
    const Bytes resultA = Data();
    const CliRun alone = Run("B", b);
    ASSERT_EQ(alone.exitCode, 0) << alone.out;
    EXPECT_TRUE(Has(alone.out, kLockFileUsed)) << alone.out;
    const Bytes resultB = Data();
    int turns = 0, held = 0;
    for (int pair = 0; pair < 12; ++pair) {
      SCOPED_TRACE(pair);
      (APair(a, b, kLockFileHeld, resultA, resultB) ? turns : held) += 1;
    }
    EXPECT_FALSE(fs::exists(testdata::DataFileOf(game).string() + ".lock")) << "a lock file was left";
    std::cout << "[ pairs    ] without byte locks: " << turns << " in turn, " << held << " with the lock file's box\n";
    {
      // This process holds the data file, as another run in the middle of its Apply would.
      const auto holder = DataStream::Open(DataFile(), DataStream::Access::ReadWrite);
      ASSERT_TRUE(holder);
      ASSERT_EQ(holder->HeldBy(), LockKind::LockFile);
      const Bytes before = Data();
      const CliRun kept = Run("A", Args(70, 30));
      EXPECT_EQ(kept.exitCode, 3) << kept.out;
      EXPECT_TRUE(Has(kept.out, kLockFileHeld)) << kept.out;
      EXPECT_TRUE(Data() == before);
    }
  }
}
#endif

TEST_F(WriterLock, TwoRunsAtOnceTakeTurnsAndLeaveOneRunsResult) {
  // Each folder's indexes first, and each run's own result alone.
  const auto a = Args(150, 20), b = Args(70, 30);
  for (const auto& [folder, args] : {std::pair{"A", a}, std::pair{"B", b}}) {
    ASSERT_EQ(Run(folder, args).exitCode, 0);
  }
  ASSERT_EQ(Run("A", a).exitCode, 0);
  const Bytes resultA = Data();
  ASSERT_EQ(Run("B", b).exitCode, 0);
  const Bytes resultB = Data();
  ASSERT_NE(resultA, resultB);

#ifdef _WIN32
  constexpr int kPairs = 4;  // a process start costs a second under Wine; the share mode orders them too
#else
  constexpr int kPairs = 24;
#endif
  int turns = 0, held = 0;
  for (int pair = 0; pair < kPairs; ++pair) {
    SCOPED_TRACE(pair);
    (APair(a, b, kHeld, resultA, resultB) ? turns : held) += 1;
  }
  std::cout << "[ pairs    ] " << turns << " in turn, " << held << " with the lock's box\n";
}

// Two restores of a missing data file at once, as two scripts start them: the kept copy is put
// back, each says that it did or that another run holds the lock file, and none says that it left
// the file as it was.
TEST_F(WriterLock, TwoRestoresOfAMissingDataFileTakeTurns) {
  ASSERT_EQ(Run("A", Args(150, 20)).exitCode, 0);
  const std::string restored = std::string("BOX\tDone\t") + testdata::kRestoreDoneText;
  const std::string held = "BOX\tError\tAnother run of AotW Durodivavu holds Varnok.dat.lock";
  const std::vector<std::string> restore{"--install-dir", Game(), "restore"};
#ifdef _WIN32
  constexpr int kPairs = 2;  // a process start costs a second under Wine
#else
  constexpr int kPairs = 10;
#endif
  for (int pair = 0; pair < kPairs; ++pair) {
    SCOPED_TRACE(pair);
    fs::remove(DataFile());
    CliStarted first = Start("A", restore);
    CliStarted second = Start("B", restore);
    for (const CliRun& run : {FinishCli(std::move(first)), FinishCli(std::move(second))}) {
      EXPECT_TRUE(Has(run.out, restored) || Has(run.out, held)) << run.out;
      EXPECT_FALSE(Has(run.out, "left as it was")) << run.out;
    }
    EXPECT_TRUE(Data() == testdata::SmallGameData().bytes) << "the game's own file is not back";
    EXPECT_FALSE(fs::exists(DataFile() + ".lock"));
  }
}

// A run that finds the game held by another for longer than it waits says so and changes nothing.
TEST_F(WriterLock, ARunThatFindsTheGameHeldWaitsThenSaysSoAndChangesNothing) {
  ASSERT_EQ(Run("A", Args(150, 20)).exitCode, 0);
  const Bytes before = Data();
  {
    // This process holds the lock, as another run in the middle of its Apply would.
    const auto holder = DataStream::Open(DataFile(), DataStream::Access::ReadWrite);
    ASSERT_TRUE(holder);
    const auto start = std::chrono::steady_clock::now();
    const CliRun run = Run("A", Args(70, 30));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.exitCode, 3) << run.out;
    EXPECT_TRUE(Has(run.out, kHeld)) << run.out;
    EXPECT_FALSE(Has(run.out, kDone)) << run.out;
    EXPECT_GE(waited, 2.0) << "it did not wait for the other run";
  }
  EXPECT_TRUE(Data() == before);
  const CliRun after = Run("A", Args(70, 30));
  EXPECT_TRUE(Has(after.out, kDone)) << after.out;
}

}  // namespace
