// The copy of the game's own data file that Apply keeps beside it, through the stories of players:
// a second working folder, NPC constants left scaled, game updates of the same size and of another,
// a game already changed, restore. Each story runs the companion as a script would and ends with
// the data file compared byte for byte.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "patch/constants/scale_word.h"
#include "patch/datafile/kept_copy.h"
#include "platform/file_ops.h"
#include "tests/cli/cli_process.h"
#include "tests/support/expected_texts.h"
#include "tests/support/game_data.h"
#include "tests/support/index_files.h"
#include "tests/support/installed_game.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

using namespace durodivavu;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

const testdata::GameData& Original() { return testdata::SmallGameData(); }

// Another version of the game: other constants, other values; `size` bytes.
testdata::GameData Update(std::size_t size, int constants) {
  testdata::GameDataOptions options;
  options.size = size;
  options.spells = constants;
  options.weapons = constants + 3;
  options.quests = constants + 1;
  options.fillerSymbols = 1000;
  return testdata::GenerateGameData(options);
}
const testdata::GameData& SameSizeUpdate() {
  static const testdata::GameData game = Update(7'000'000, 37);
  return game;
}
const testdata::GameData& LargerUpdate() {
  static const testdata::GameData game = Update(7'100'000, 43);
  return game;
}

bool Has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }
std::size_t Count(const std::string& out, const std::string& text) {
  std::size_t n = 0;
  for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
  return n;
}

// The data file after every indexed constant of `game` was scaled by `percentage` from the game's
// own values, NPC constants included (but the NPC spells' mana costs, which no Apply changes).
Bytes ScaledEverywhere(const testdata::GameData& game, const Bytes& now, int percentage) {
  Bytes expected = now;
  const auto scale = [&](const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      if (name.starts_with("SPL_COST_") && (name.ends_with("CONCUSSIONBOLT") || name.ends_with("DEATHBOLT") ||
                                            name.ends_with("DEATHBALL"))) {
        continue;
      }
      const std::uint16_t original = game.originals.at(name);
      const std::uint16_t scaled = ScaleWord(original & 0xFF, original >> 8, PercentFactor(percentage));
      const auto at = static_cast<std::size_t>(game.valuePositions.at(name));
      expected[at] = static_cast<unsigned char>(scaled & 0xFF);
      expected[at + 1] = static_cast<unsigned char>(scaled >> 8);
    }
  };
  for (const auto* names : {&game.spellDamage, &game.specialSpells, &game.runeCost, &game.weaponCondition,
                            &game.weaponDamage, &game.questXp}) {
    scale(*names);
  }
  return expected;
}

const std::string kRefusedBox = "BOX\tError\tVarnok.dat has already been changed";
const std::string kNotKeptBox = "BOX\tWarning\tThe game's own Varnok.dat could not be kept";
const std::string kNewVersion = "New version of Varnok.dat detected.";

class KeptCopyStories : public ::testing::Test {
 protected:
  void SetUp() override { testdata::InstallGame("game", Original().bytes); }

  std::string Game() const { return (dir_.Path() / "game").string(); }
  std::string DataFile() const { return testdata::DataFileOf(Game()).string(); }
  Bytes Data() const { return testdata::ReadFile(DataFile()); }
  Bytes Kept() const { return testdata::ReadFile(KeptCopyPath(DataFile())); }
  Bytes Previous() const { return testdata::ReadFile(PreviousKeptCopyPath(DataFile())); }

  // The companion in working folder `folder`, on the installed game; its output.
  std::string Run(const char* folder, std::vector<std::string> args, int expectedStatus) {
    const CliRun run = RunCliIn(dir_.Path() / folder, Game(), std::move(args));
    EXPECT_EQ(run.exitCode, expectedStatus) << folder << "\n" << run.out;
    return run.out;
  }
  static std::vector<std::string> At(int percentage, bool npc) {
    std::vector<std::string> args;
    for (const char* field : {"rune-damage", "rune-mana", "min-attributes", "weapon-damage", "quest-xp"}) {
      args.insert(args.end(), {"--set", std::string(field) + "=" + std::to_string(percentage)});
    }
    for (const char* field : {"npc-runes", "npc-weapons"}) args.insert(args.end(), {"--set", std::string(field) + (npc ? "=1" : "=0")});
    args.push_back("apply");
    return args;
  }
  static std::vector<std::string> Default() {
    return {"--template", "default", "--set", "npc-runes=1", "--set", "npc-weapons=1", "apply"};
  }

  testdata::ScopedWorkingDirectory dir_;
};

// The first Apply keeps the game's own file; a second folder builds every index from it, refusing
// nothing, and the default template with both NPC boxes gives the game back from there.
TEST_F(KeptCopyStories, ASecondFolderAfterAChangedGameBuildsFromTheKeptCopy) {
  const std::string first = Run("A", {"apply"}, 0);
  EXPECT_FALSE(Has(first, kNotKeptBox)) << first;
  EXPECT_TRUE(Kept() == Original().bytes);
  Run("A", At(150, true), 0);
  const Bytes scaled = Data();
  EXPECT_TRUE(scaled == ScaledEverywhere(Original(), scaled, 150));

  const std::string second = Run("B", {"apply"}, 0);
  EXPECT_FALSE(Has(second, kRefusedBox)) << second;
  EXPECT_EQ(Count(second, "BOX\tFirst modification\t"), 6u) << second;
  for (const char* index : testdata::kIndexFiles) {
    EXPECT_EQ(testdata::ReadIndex((fs::path("B") / index).string()), testdata::ReadIndex((fs::path("A") / index).string()))
        << index;
  }
  Run("B", Default(), 0);
  EXPECT_TRUE(Data() == Original().bytes) << "the default template did not give the game back";
}

// NPC constants scaled with their boxes ticked stay scaled when a later Apply leaves the boxes
// clear: a first use in another folder records the kept copy's values, not those.
TEST_F(KeptCopyStories, NpcConstantsLeftScaledAreNeverRecordedAsTheOriginals) {
  Run("A", {"apply"}, 0);
  Run("A", At(150, true), 0);
  Run("A", At(100, false), 0);
  const std::string& npcWeapon = "DAMAGE_BAUMACE";
  ASSERT_NE(testdata::WordAt(Data(), Original().valuePositions.at(npcWeapon)), Original().originals.at(npcWeapon));

  Run("C", {"apply"}, 0);
  for (const char* index : testdata::kIndexFiles) {
    EXPECT_EQ(testdata::ReadIndex((fs::path("C") / index).string()), testdata::ReadIndex((fs::path("A") / index).string()))
        << index;
  }
  Run("C", Default(), 0);
  EXPECT_TRUE(Data() == Original().bytes);
}

// A game update, of the same size or of another: the kept copy tells it, keeps the update in its
// place (the one before it kept once more), and every index is rebuilt from the update's own
// values, whatever the size on record says, each with the box that tells the new version, also
// the one that comes out as it was (the special spells, whose names and values the update kept).
TEST_F(KeptCopyStories, AGameUpdateIsFoundAndItsOwnValuesAreKept) {
  for (const testdata::GameData* update : {&SameSizeUpdate(), &LargerUpdate()}) {
    SCOPED_TRACE(update->bytes.size());
    fs::remove_all(dir_.Path() / "A");
    testdata::InstallGame("game", Original().bytes);
    fs::remove(KeptCopyPath(DataFile()));
    Run("A", {"apply"}, 0);
    Run("A", At(150, true), 0);

    std::vector<std::string> before;
    for (const char* index : testdata::kIndexFiles) before.push_back(testdata::ReadIndex((fs::path("A") / index).string()));
    testdata::WriteFile(DataFile(), update->bytes);
    const std::string updated = Run("A", At(150, true), 0);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
      changed += testdata::ReadIndex((fs::path("A") / testdata::kIndexFiles[i]).string()) != before[i] ? 1 : 0;
    }
    EXPECT_EQ(changed, 5u);
    EXPECT_EQ(Count(updated, kNewVersion), 6u) << updated;
    EXPECT_TRUE(Kept() == update->bytes);
    EXPECT_TRUE(Previous() == Original().bytes);
    const Bytes scaled = Data();
    EXPECT_TRUE(scaled == ScaledEverywhere(*update, update->bytes, 150)) << "not scaled from the update's values";

    const std::string again = Run("A", At(150, true), 0);
    EXPECT_EQ(Count(again, kNewVersion), 0u) << again;
    EXPECT_TRUE(Data() == scaled);
    Run("A", Default(), 0);
    EXPECT_TRUE(Data() == update->bytes);
  }
}

// Two versions of the game in turn (a backup put back, say): each time the one now in place
// becomes the kept copy and the one before it the previous.
TEST_F(KeptCopyStories, TwoVersionsInTurnSwapTheKeptCopyAndThePreviousOne) {
  Run("A", {"apply"}, 0);
  const testdata::GameData* versions[] = {&LargerUpdate(), &Original(), &LargerUpdate()};
  const testdata::GameData* before = &Original();
  for (const testdata::GameData* version : versions) {
    testdata::WriteFile(DataFile(), version->bytes);
    const std::string out = Run("A", At(120, true), 0);
    EXPECT_EQ(Count(out, kNewVersion), 6u) << out;  // the special spells' too, the same in both
    EXPECT_TRUE(Kept() == version->bytes);
    EXPECT_TRUE(Previous() == before->bytes);
    EXPECT_TRUE(Data() == ScaledEverywhere(*version, version->bytes, 120));
    before = version;
  }
}

// Index files that hold other values than the kept copy's (copied from an installation of another
// version): each is built again from the kept copy before it is applied, with a box that claims no
// new version, since the game's is the same.
TEST_F(KeptCopyStories, IndexFilesOfAnotherVersionAreRebuiltFromTheKeptCopy) {
  testdata::WriteFile(DataFile(), LargerUpdate().bytes);
  Run("Other", {"apply"}, 0);  // index files of the other version
  testdata::WriteFile(DataFile(), Original().bytes);
  fs::remove(KeptCopyPath(DataFile()));
  Run("A", {"apply"}, 0);  // the kept copy of this version, and this version's indexes
  for (const char* index : {testdata::kWeaponConditionIndex, testdata::kQuestXpIndex}) {
    testdata::WriteIndex((fs::path("A") / index).string(), testdata::ReadIndex((fs::path("Other") / index).string()));
  }
  const std::string out = Run("A", At(150, true), 0);
  EXPECT_EQ(Count(out, kNewVersion), 0u) << out;
  for (const char* index : {"weaponc.dat", "questxp.dat"}) {
    EXPECT_TRUE(Has(out, std::string("BOX\tdurodivavu-cli\t") + index +
                             " does not hold the game's own values kept in Varnok.dat.original. Creating it again "
                             "from the kept copy..."))
        << out;
  }
  EXPECT_EQ(Count(out, "does not hold the game's own values"), 2u) << out;
  EXPECT_TRUE(Data() == ScaledEverywhere(Original(), Original().bytes, 150));
}

// A game this program finds already changed, with no kept copy and no index files of its own: no
// kept copy is made from it, and the guard refuses as it did before.
TEST_F(KeptCopyStories, NoKeptCopyIsMadeFromAChangedGame) {
  Run("A", {"apply"}, 0);
  Run("A", At(150, true), 0);
  ASSERT_TRUE(fs::remove(KeptCopyPath(DataFile())));
  const Bytes scaled = Data();

  const std::string out = Run("B", {"apply"}, 3);
  EXPECT_TRUE(Has(out, kRefusedBox)) << out;
  EXPECT_FALSE(Has(out, kNotKeptBox)) << out;
  EXPECT_FALSE(fs::exists(KeptCopyPath(DataFile())));
  EXPECT_TRUE(Data() == scaled);
}

// Restore puts the kept copy back; without one it says so; one of another version goes back only
// when asked twice.
TEST_F(KeptCopyStories, RestorePutsTheKeptCopyBackAndAnotherVersionOnlyWhenAskedTwice) {
  const std::string none = Run("A", {"restore"}, 3);
  EXPECT_TRUE(Has(none, "BOX\tError\tThere is no kept copy of the game's original Varnok.dat")) << none;
  EXPECT_TRUE(Data() == Original().bytes);

  Run("A", {"apply"}, 0);
  Run("A", At(300, true), 0);
  const std::string restored = Run("A", {"--set", "skill-points=77", "restore"}, 0);
  EXPECT_TRUE(Has(restored, std::string("BOX\tDone\t") + testdata::kRestoreDoneText)) << restored;
  EXPECT_TRUE(Has(restored, "m_nSkillPoints=77")) << restored;  // printed, as show prints
  EXPECT_TRUE(Data() == Original().bytes);
  EXPECT_EQ(testdata::ReadIndex("A/adw.ini").find("\n77"), std::string::npos) << "restore saved the settings";

  testdata::WriteFile(DataFile(), LargerUpdate().bytes);
  const std::string refused = Run("A", {"restore"}, 3);
  EXPECT_TRUE(Has(refused, "ASK\tRestore\tThe kept copy of the game's original Varnok.dat (7000000 bytes) belongs to "
                           "another version of the game than Varnok.dat as it is now (7100000 bytes)"))
      << refused;
  EXPECT_TRUE(Has(refused, "\tNo\n") || Has(refused, "\tNo\r\n")) << refused;
  EXPECT_TRUE(Has(refused, "BOX\tError\tThe kept copy belongs to another version")) << refused;
  EXPECT_TRUE(Data() == LargerUpdate().bytes);
  EXPECT_EQ(Run("A", {"--any-version", "restore"}, 0).find("BOX\tError"), std::string::npos);
  EXPECT_TRUE(Data() == Original().bytes);
}

#ifndef _WIN32
// Restore keeps the data file's permission bits, its owner and group (where the run may give them:
// the superuser may), and through a link replaces the link's target.
TEST_F(KeptCopyStories, RestoreKeepsPermissionsAndOwnershipAndReplacesALinksTarget) {
  Run("A", {"apply"}, 0);
  Run("A", At(200, true), 0);
  const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(DataFile(), mode);
  const bool superuser = geteuid() == 0;
  if (superuser) {
    ASSERT_EQ(chown(DataFile().c_str(), 1234, 5678), 0);
  }
  struct stat before;
  ASSERT_EQ(stat(DataFile().c_str(), &before), 0);
  Run("A", {"restore"}, 0);
  EXPECT_TRUE(Data() == Original().bytes);
  EXPECT_EQ(fs::status(DataFile()).permissions() & fs::perms::all, mode);
  struct stat after;
  ASSERT_EQ(stat(DataFile().c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // a new file in its place
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);

  Run("A", At(200, true), 0);
  fs::create_directory("elsewhere");
  fs::rename(DataFile(), "elsewhere/Varnok.dat");
  fs::create_symlink(dir_.Path() / "elsewhere/Varnok.dat", DataFile());
  Run("A", {"restore"}, 0);
  EXPECT_TRUE(fs::is_symlink(DataFile()));
  EXPECT_TRUE(testdata::ReadFile("elsewhere/Varnok.dat") == Original().bytes);
}
#else
// Restore keeps the attributes a player gave the data file.
TEST_F(KeptCopyStories, RestoreKeepsTheDataFilesAttributes) {
  Run("A", {"apply"}, 0);
  Run("A", At(200, true), 0);
  ASSERT_TRUE(::SetFileAttributesA(DataFile().c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  Run("A", {"restore"}, 0);
  EXPECT_TRUE(Data() == Original().bytes);
  EXPECT_EQ(::GetFileAttributesA(DataFile().c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
}
#endif

}  // namespace
