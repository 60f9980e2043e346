// Restore looks before it asks: a kept copy that proves itself is put back after one question (two
// for one of another version), one that does not is refused at once with what is wrong with it.
#include "patch/commands/restore_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "patch/commands/command_texts.h"
#include "patch/datafile/kept_copy.h"
#include "tests/support/expected_texts.h"
#include "tests/support/game_data.h"
#include "tests/support/installed_game.h"
#include "tests/support/process_values.h"
#include "tests/support/recording_host.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

using namespace durodivavu;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using testdata::Box;

const testdata::GameData& Game() { return testdata::SmallGameData(); }

class RestoreCommand : public ::testing::Test {
 protected:
  // Names the folder without installing anything in it, since each case sets up its own game
  // there.
  void SetUp() override { settings_.m_strInstallDir = dir_.File("game"); }

  std::string DataPath() const { return testdata::DataFileOf(dir_.Path() / "game").string(); }
  // Answers yes to each question and returns the questions together with the other boxes, in the
  // order shown. A refusal also has to end as Completed: it is no critical error.
  std::vector<Box> Restore() {
    testdata::RecordingHost host;
    host.answer = true;
    EXPECT_EQ(RestoreOriginalCommand(settings_, host), CommandOutcome::Completed);
    return host.boxes;
  }

  testdata::ScopedProcessValues processValues_;
  testdata::ScopedWorkingDirectory dir_;
  DurodivavuSettings settings_;
};

// Takes the bytes by value, so the shared game data stays as it is and calls can be nested. One
// byte is enough for the values used here, which are below 256.
Bytes With(Bytes bytes, std::size_t at, unsigned char value) {
  bytes[at] = value;
  return bytes;
}

TEST_F(RestoreCommand, LooksFirstAndAsksOnlyAboutAKeptCopyThatProvesItself) {
  const auto& positions = Game().valuePositions;
  const auto at = [&](const char* name) { return static_cast<std::size_t>(positions.at(name)); };
  const Bytes& game = Game().bytes;
  const Bytes scaled = With(With(game, at("SPL_DAMAGE_INSTANTFIRESTORM"), 150), at("LP_PER_LEVEL"), 20);
  // Changes a byte 30 before the value of XP_QUEST5, so no constant's value is touched and the
  // length stays the same. That is enough for another version, and the reason why the question
  // about it shows 7,000,000 twice.
  const Bytes otherVersion = With(game, at("XP_QUEST5") - 30, 'Q');
  const Bytes cutShort(scaled.begin(), scaled.begin() + 6'000'000);
  const Box question{"Restore", kRestoreQuestion};
  const Box done{"Done", testdata::kRestoreDoneText};
  const auto refused = [](const std::string& fault) { return Box{"Error", KeptCopyNotRestoredMessage(fault)}; };

  const std::string data = DataPath();
  const std::string kept = KeptCopyPath(data);
  // The pointers refer to the byte vectors above, which outlive the table. Where a restore is
  // refused, the file afterwards is the one it started from.
  const struct {
    const char* what;
    const Bytes* dataFile;  // nullptr: none
    std::function<void()> keep;
    std::vector<Box> boxes;
    const Bytes* after;  // the data file afterwards, nullptr: none
  } cases[] = {
      {"the game's own kept", &scaled, [&] { WriteKeptCopy(data, game, nullptr); }, {question, done}, &game},
      {"no kept copy", &scaled, [] {}, {{"Error", kRestoreNoKeptCopy}}, &scaled},
      {"the data file missing", nullptr, [&] { WriteKeptCopy(data, game, nullptr); },
       {{"Restore", kRestoreMissingQuestion}, done}, &game},
      {"the data file cut short", &cutShort, [&] { WriteKeptCopy(data, game, nullptr); },
       {{"Restore", RestoreCutShortQuestion(7'000'000, 6'000'000)}, done}, &game},
      {"a kept copy of another version", &scaled, [&] { WriteKeptCopy(data, otherVersion, nullptr); },
       {question, {"Restore", RestoreOtherVersionQuestion(7'000'000, 7'000'000)}, done}, &otherVersion},
      {"a kept copy that holds scaled values", &scaled, [&] { WriteKeptCopy(data, scaled, nullptr); },
       {refused("holds values this program writes: SPL_DAMAGE_INSTANTFIRESTORM holds 150, not the game's own 100")},
       &scaled},
      {"a kept copy damaged since it was kept", &scaled,
       [&] {
         WriteKeptCopy(data, game, nullptr);
         // Overwrites the kept file alone, without keeping it anew, so it no longer agrees with
         // what was noted when it was kept. The bytes would pass as another version of the game
         // otherwise.
         testdata::WriteFile(kept, otherVersion);
       },
       {refused("is not the file that was kept: it was changed, cut short or grown since")}, &scaled},
      {"the data file itself under a second name", &scaled, [&] { fs::create_hard_link(data, kept); },
       {refused("is Varnok.dat itself under a second name (a hard link)")}, &scaled},
      {"a folder at its name", &scaled, [&] { fs::create_directory(kept); },
       {refused("is no regular file of its own (a link, a folder or something else)")}, &scaled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Installs afresh for each case because the one before may have replaced or removed the data
    // file.
    testdata::InstallGame(dir_.Path() / "game", scaled);
    if (c.dataFile == nullptr) {
      fs::remove(data);
    } else {
      testdata::WriteFile(data, *c.dataFile);
    }
    // Runs once the data file is in its final state: the hard link case needs it to exist, and
    // must link to this very file.
    c.keep();
    EXPECT_EQ(Restore(), c.boxes);
    // Settles whether the file exists before the next line reads it.
    ASSERT_EQ(fs::exists(data), c.after != nullptr);
    EXPECT_TRUE(c.after == nullptr || testdata::ReadFile(data) == *c.after);
    // Whatever a case left at these names would decide the next one. remove_all copes with a file,
    // a folder or nothing at the name, and all three occur.
    for (const std::string& file : {kept, PreviousKeptCopyPath(data), KeptCopyDigestPath(data), ChangesRecordPath(data)}) {
      fs::remove_all(file);
    }
  }
}

}  // namespace
