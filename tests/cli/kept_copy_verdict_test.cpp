// Kept copies and data files as players and other programs leave them, over the verdict on the kept
// copy and the record of the data file's changes: a copy changed in values, a bit flipped in it,
// no digest or a damaged one, links either way, a base game whose own skill points are 8, a mod
// after NPC constants were left scaled, a game file put back whole with other values, another
// tool's values. Each ends with 100 % giving the game back byte for byte and a restore that gives
// the game's own file or refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "patch/datafile/changes_record.h"
#include "patch/datafile/checked_text.h"
#include "patch/datafile/kept_copy.h"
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

bool Has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

std::size_t Count(const std::string& out, const std::string& text) {
  std::size_t n = 0;
  for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
  return n;
}

// The STATUS line of `key`, from its token on.
std::string Status(const std::string& out, const std::string& key) {
  const std::string line = "STATUS\t" + key + "\t";
  const std::size_t at = out.find(line);
  if (at == std::string::npos) return {};
  const std::size_t begin = at + line.size();
  std::string value = out.substr(begin, out.find('\n', begin) - begin);
  if (!value.empty() && value.back() == '\r') value.pop_back();  // a Windows console's line end
  return value;
}

// The game's file with one value changed, as a patch that changes values only leaves it.
Bytes WithValue(Bytes bytes, const std::string& name, std::uint16_t value) {
  const auto at = static_cast<std::size_t>(Original().valuePositions.at(name));
  bytes[at] = static_cast<unsigned char>(value & 0xFF);
  bytes[at + 1] = static_cast<unsigned char>(value >> 8);
  return bytes;
}

const std::string kNewVersion = "New version of Varnok.dat detected.";
const std::string kUnusable = "BOX\tWarning\tVarnok.dat.original beside the game ";

class KeptCopyVerdictStories : public ::testing::Test {
 public:
  void SetUp() override { Install(Original().bytes); }

  void Install(const Bytes& game) {
    for (const std::string& file : GameFiles(DataFile())) fs::remove_all(file);
    testdata::InstallGame("game", game);
    for (const char* folder : {"A", "B"}) fs::remove_all(dir_.Path() / folder);
  }
  std::string Game() const { return (dir_.Path() / "game").string(); }
  std::string DataFile() const { return testdata::DataFileOf(Game()).string(); }
  std::string KeptCopy() const { return KeptCopyPath(DataFile()); }
  std::string Digest() const { return KeptCopyDigestPath(DataFile()); }
  Bytes Data() const { return testdata::ReadFile(DataFile()); }

  std::string Run(const char* folder, std::vector<std::string> args, int expectedStatus) {
    const CliRun run = RunCliIn(dir_.Path() / folder, Game(), std::move(args));
    EXPECT_EQ(run.exitCode, expectedStatus) << folder << "\n" << run.out;
    return run.out;
  }
  static std::vector<std::string> At(int percentage, bool npc, std::vector<std::string> more = {}) {
    std::vector<std::string> args = std::move(more);
    for (const char* field : {"rune-damage", "rune-mana", "min-attributes", "weapon-damage", "quest-xp"}) {
      args.insert(args.end(), {"--set", std::string(field) + "=" + std::to_string(percentage)});
    }
    for (const char* field : {"npc-runes", "npc-weapons"}) args.insert(args.end(), {"--set", std::string(field) + (npc ? "=1" : "=0")});
    args.push_back("apply");
    return args;
  }
  // The game as the player leaves it in the story the cases start from: applied at 150 % with both
  // NPC boxes ticked, then at 100 % without them, so that the NPC entries stay scaled.
  Bytes NpcEntriesLeftScaled() {
    Run("A", {"apply"}, 0);
    Run("A", At(150, true), 0);
    Run("A", At(100, false), 0);
    EXPECT_NE(Data(), Original().bytes);
    return Data();
  }
  std::string Index(const char* folder, const char* index) const {
    return testdata::ReadIndex((dir_.Path() / folder / index).string());
  }
  // How every case ends: a restore that gives `own` or refuses (the data file then as it was), and
  // 100 % with both NPC boxes, which gives `own` back byte for byte from the index files of `folder`.
  void ExpectTheGameBack(const char* folder, const Bytes& own, bool restores, std::vector<std::string> more = {}) {
    const Bytes before = Data();
    const std::string restore = Run(folder, {"restore"}, restores ? 0 : 3);
    EXPECT_EQ(Has(restore, std::string("BOX\tDone\t") + testdata::kRestoreDoneText), restores) << restore;
    EXPECT_TRUE(Data() == (restores ? own : before)) << "after the restore";
    more.insert(more.end(), {"--template", "default"});
    Run(folder, At(100, true, more), 0);
    EXPECT_TRUE(Data() == own) << "100 % did not give the game back";
  }

  testdata::ScopedWorkingDirectory dir_;
};

// The kept copy holds the game as this program left it (the data file copied over it), or a value
// of it was changed since (a bit flipped): neither is used, nor built from in a second folder, where
// the categories that hold this program's writes get no index.
TEST_F(KeptCopyVerdictStories, ACopyChangedInValuesIsNeverUsedNorBuiltFrom) {
  const std::string flipped = Original().questXp[5];
  const struct {
    const char* what;
    std::function<Bytes(const Bytes& npcScaled)> copy;
    std::string told;
  } cases[] = {
      {"the data file copied over it", [](const Bytes& npcScaled) { return npcScaled; },
       "holds values this program writes: "},
      {"a bit of a value flipped",
       [&](const Bytes&) {
         return WithValue(Original().bytes, flipped, static_cast<std::uint16_t>(Original().originals.at(flipped) ^ 1));
       },
       "is not the file that was kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Install(Original().bytes);
    const Bytes npcScaled = NpcEntriesLeftScaled();
    const std::string spelldA = Index("A", testdata::kSpellDamageIndex);
    const Bytes copy = c.copy(npcScaled);
    testdata::WriteFile(KeptCopy(), copy);

    const std::string second = Run("B", At(100, true), 3);
    EXPECT_TRUE(Has(second, kUnusable + c.told)) << second;
    EXPECT_TRUE(Has(second, "spelld.dat (Varnok.dat holds values this program wrote)")) << second;
    EXPECT_FALSE(fs::exists(dir_.Path() / "B" / testdata::kSpellDamageIndex));
    // What a second folder records is the game's own: the quest index is built, from the data file.
    EXPECT_EQ(Index("B", testdata::kQuestXpIndex), Index("A", testdata::kQuestXpIndex));
    const std::string status = Run("A", {"status"}, 0);
    EXPECT_TRUE(Has(Status(status, "version"), "unknown: the kept copy Varnok.dat.original " + c.told)) << status;

    EXPECT_TRUE(testdata::ReadFile(KeptCopy()) == copy) << "the copy was changed";
    ExpectTheGameBack("A", Original().bytes, false);
    EXPECT_EQ(Index("A", testdata::kSpellDamageIndex), spelldA);
  }
}

// A kept copy without its digest, or with a digest file damaged in any way: the copy is not taken
// for damaged. The record of the data file's changes vouches for it, and its digest file is written
// anew whole; a copy the record does not vouch for is not taken.
TEST_F(KeptCopyVerdictStories, ADamagedDigestFileIsNoDamagedCopy) {
  std::string whole;
  const struct {
    const char* what;
    std::function<void()> damage;
    bool replaced = true;  // the digest file written anew whole
  } cases[] = {
      {"none", [&] { fs::remove(Digest()); }},
      {"garbage", [&] { testdata::WriteIndex(Digest(), "\x01\x02garbage\xff"); }},
      {"empty", [&] { testdata::WriteIndex(Digest(), ""); }},
      {"cut short", [&] { testdata::WriteIndex(Digest(), whole.substr(0, whole.size() / 2)); }},
      {"grown", [&] { testdata::WriteIndex(Digest(), whole + "x\n"); }},
      {"with another size", [&] {
         std::string other = whole;
         other.replace(other.find("size ") + 5, 1, "9");
         testdata::WriteIndex(Digest(), other);
       }},
      {"a digit of its digest flipped", [&] {
         std::string other = whole;
         const std::size_t at = other.find("digest ") + 7;
         other[at] = other[at] == '0' ? '1' : '0';
         testdata::WriteIndex(Digest(), other);
       }},
      {"without its indexes line", [&] {
         const std::size_t at = whole.find("indexes ");
         testdata::WriteIndex(Digest(), whole.substr(0, at) + whole.substr(whole.find('\n', at) + 1));
       }},
      {"with CR LF line ends", [&] {
         std::string crlf;
         for (char ch : whole) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
         testdata::WriteIndex(Digest(), crlf);
       }},
      {"2 MB", [&] { testdata::WriteIndex(Digest(), whole + std::string(2 << 20, '0')); }},
      {"a folder", [&] {
         fs::remove(Digest());
         fs::create_directory(Digest());
       }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Install(Original().bytes);
    Run("A", {"apply"}, 0);
    Run("A", At(150, true), 0);
    whole = testdata::ReadIndex(Digest());
    const Bytes scaled = Data();
    c.damage();
    fs::remove(dir_.Path() / "A" / testdata::kWeaponDamageIndex);  // built from the copy again

    const std::string out = Run("A", At(150, true), 0);
    EXPECT_FALSE(Has(out, "BOX\tWarning")) << out;
    EXPECT_EQ(Data(), scaled);
    if (c.replaced) {
      EXPECT_EQ(testdata::ReadIndex(Digest()), whole) << "the digest file was not written anew whole";
    }
    ExpectTheGameBack("A", Original().bytes, true);
    fs::remove_all(Digest());
  }
  // Without a digest, the copy the player copied the scaled file over is not taken: the record tells.
  Install(Original().bytes);
  const Bytes npcScaled = NpcEntriesLeftScaled();
  testdata::WriteFile(KeptCopy(), npcScaled);
  fs::remove(Digest());
  const std::string out = Run("A", At(100, true), 0);
  EXPECT_TRUE(Has(out, kUnusable + "holds values this program writes: ")) << out;
  EXPECT_FALSE(fs::exists(Digest()));
  ExpectTheGameBack("A", Original().bytes, false);
}

// The data file a second name of its kept copy (a restore by hand with a link), or the kept copy a
// second name of the data file: nothing is written through the name of the game's own file, and a
// restore puts a file of its own in the data file's place.
TEST_F(KeptCopyVerdictStories, NothingIsWrittenThroughALinkBetweenTheDataFileAndItsCopy) {
  const struct {
    const char* what;
    std::function<void(const KeptCopyVerdictStories&)> link;
    std::string told;  // empty: the copy is the one that is no file of its own
  } cases[] = {
      {"the data file a hard link to the copy",
       [](const KeptCopyVerdictStories& t) {
         fs::remove(t.DataFile());
         fs::create_hard_link(t.KeptCopy(), t.DataFile());
       },
       "BOX\tError\tVarnok.dat is a hard link to Varnok.dat.original, the kept copy of the game's own file, so "
       "nothing was written"},
#ifndef _WIN32  // a link a Windows program can make needs a right players lack
      {"the data file a symbolic link to the copy",
       [](const KeptCopyVerdictStories& t) {
         fs::remove(t.DataFile());
         fs::create_symlink(fs::path(t.KeptCopy()).filename(), t.DataFile());
       },
       "BOX\tError\tVarnok.dat is a symbolic link to Varnok.dat.original, the kept copy of the game's own file, so "
       "nothing was written"},
      {"the copy a symbolic link to the data file",
       [](const KeptCopyVerdictStories& t) {
         fs::remove(t.KeptCopy());
         fs::create_symlink(fs::path(t.DataFile()).filename(), t.KeptCopy());
       },
       kUnusable + "is no regular file of its own"},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Install(Original().bytes);
    Run("A", {"apply"}, 0);
    Run("A", {"restore"}, 0);
    c.link(*this);
    const bool copyIsLinked = !Has(c.told, "BOX\tError");
    const std::string status = Run("A", {"status"}, 0);

    const std::string out = Run("A", At(150, true), copyIsLinked ? 0 : 3);
    EXPECT_TRUE(Has(out, c.told)) << out;
    if (copyIsLinked) {
      // The copy is then the data file's second name: what a restore would give is gone.
      ExpectTheGameBack("A", Original().bytes, false);
      continue;
    }
    EXPECT_TRUE(Has(Status(status, "version"), "Apply writes nothing through it")) << status;
    EXPECT_TRUE(testdata::ReadFile(KeptCopy()) == Original().bytes);
    const std::string restore = Run("A", {"restore"}, 0);
    EXPECT_TRUE(Has(restore, testdata::kRestoreDoneText)) << restore;
    platform::FileStatus status1, status2;
    ASSERT_TRUE(platform::RegularFileAt(DataFile(), status1) && platform::PathStatus(DataFile(), status1));
    ASSERT_TRUE(platform::PathStatus(KeptCopy(), status2));
    EXPECT_FALSE(status1.SameFile(status2)) << "the data file is still the copy under a second name";
    Run("A", At(150, true), 0);
    EXPECT_TRUE(testdata::ReadFile(KeptCopy()) == Original().bytes) << "written through the link";
    ExpectTheGameBack("A", Original().bytes, true);
  }
}

// The base game without the add-on holds its own skill points, 8 here: a copy of it is kept as it
// is, and what this program writes there is its record's to tell, not a guess from the add-on's.
TEST_F(KeptCopyVerdictStories, ABaseGameWithItsOwnSkillPointsIsKeptAndGivenBack) {
  testdata::GameDataOptions options;
  options.size = 6'000'000;
  options.fillerSymbols = 1000;
  const testdata::GameData base = testdata::GenerateGameData(options);
  Bytes own = base.bytes;
  own[static_cast<std::size_t>(base.valuePositions.at("LP_PER_LEVEL"))] = 8;
  // Its own trade multiplier, "0.25 (V2 default)".
  const auto trade = static_cast<std::size_t>(base.valuePositions.at("TRADE_VALUE_MULTIPLIER"));
  own[trade + 2] = 0x99;
  Install(own);
  Run("A", {"--set", "skill-points=8", "apply"}, 0);
  EXPECT_TRUE(testdata::ReadFile(KeptCopy()) == own) << "no copy kept of the base game's own file";
  Run("A", {"--template", "default", "apply"}, 0);  // writes the add-on's 10
  fs::remove(KeptCopy());
  fs::remove(Digest());
  const std::string status = Run("A", {"status"}, 0);
  EXPECT_TRUE(Has(Status(status, "version"), "the next Apply keeps no copy: ")) << status;
  EXPECT_TRUE(Has(Status(status, "version"), " as this program wrote it, not the game's own ")) << status;
  Run("A", {"apply"}, 0);
  EXPECT_FALSE(fs::exists(KeptCopy())) << "a copy kept of a file holding this program's skill points";
  Install(own);
  Run("A", {"--set", "skill-points=8", "apply"}, 0);
  Run("A", {"--template", "default", "apply"}, 0);
  ExpectTheGameBack("A", own, true, {"--set", "skill-points=8", "--set", "trade-multiplier=0.25 (V2 default)"});
}

// A mod changes a byte outside any value while the NPC entries stand as this program left them: no
// game update, the kept copy stays the game's own, and a restore puts it back only when asked twice.
// Once none of this program's writes is left in it, the modded file is the game's as the player has
// it, kept as another version would be.
TEST_F(KeptCopyVerdictStories, AModAfterThisProgramsWritesIsNoGameUpdate) {
  const Bytes npcScaled = NpcEntriesLeftScaled();
  // Among the bytes between a constant's name and its value, which no value holds.
  const auto modAt = static_cast<std::size_t>(Original().valuePositions.at(Original().questXp[3]) - 10);
  Bytes modded = npcScaled;
  modded[modAt] = 'Q';
  testdata::WriteFile(DataFile(), modded);
  Bytes moddedOwn = Original().bytes;
  moddedOwn[modAt] = 'Q';

  const std::string status = Run("A", {"status"}, 0);
  EXPECT_TRUE(Status(status, "changes").starts_with("modded\t")) << status;
  EXPECT_TRUE(Status(status, "version").starts_with("modded\t")) << "a mod told as a game update:\n" << status;
  const std::string out = Run("A", At(100, true), 0);
  EXPECT_TRUE(Has(out, "BOX\tWarning\tVarnok.dat was changed outside its constants' values")) << out;
  EXPECT_EQ(Count(out, kNewVersion), 0u) << out;
  EXPECT_TRUE(Data() == moddedOwn) << "100 % did not give the modded game its own values back";
  EXPECT_TRUE(testdata::ReadFile(KeptCopy()) == Original().bytes);
  // A restore puts the game before the mod back only when asked twice.
  const std::string restore = Run("A", {"restore"}, 3);
  EXPECT_TRUE(Has(restore, "ASK\tRestore\tThe kept copy of the game's original Varnok.dat")) << restore;
  EXPECT_TRUE(Data() == moddedOwn);
  // With none of this program's writes left in it, the modded file is the game's file as the player
  // has it: the next Apply keeps it in the copy's place, the game before the mod as the previous one.
  const std::string adopted = Run("A", At(100, true), 0);
  EXPECT_EQ(Count(adopted, kNewVersion), 6u) << adopted;
  EXPECT_TRUE(testdata::ReadFile(KeptCopy()) == moddedOwn);
  EXPECT_TRUE(testdata::ReadFile(PreviousKeptCopyPath(DataFile())) == Original().bytes);
  ExpectTheGameBack("A", moddedOwn, true);
}

// The game's files repaired, or updated by a patch that changes values only: none of this
// program's writes is left, and values differ from the copy's. That is another version, kept in
// the copy's place with its six indexes built again and told.
TEST_F(KeptCopyVerdictStories, AGameFilePutBackWholeWithOtherValuesIsANewVersion) {
  NpcEntriesLeftScaled();
  const std::string& changed = Original().weaponDamage[7];
  const Bytes patched = WithValue(Original().bytes, changed, static_cast<std::uint16_t>(Original().originals.at(changed) + 15));
  testdata::WriteFile(DataFile(), patched);

  const std::string status = Run("A", {"status"}, 0);
  EXPECT_TRUE(Has(Status(status, "version"), "none of this program's changes is left in it")) << status;
  const std::string out = Run("A", At(100, true), 0);
  EXPECT_EQ(Count(out, kNewVersion), 6u) << out;
  EXPECT_TRUE(testdata::ReadFile(KeptCopy()) == patched);
  EXPECT_TRUE(testdata::ReadFile(PreviousKeptCopyPath(DataFile())) == Original().bytes);
  EXPECT_TRUE(Data() == patched) << "the patch's value written back";
  ExpectTheGameBack("A", patched, true);
}

// Another tool changes values while this program's writes stand: the next Apply names them, sets
// what the settings set (writes them over, and says so), and 100 % gives the game back.
TEST_F(KeptCopyVerdictStories, AnotherToolsValuesAreNamedAndWrittenOverOnlyWhereTheSettingsSetThem) {
  Run("A", {"apply"}, 0);
  Run("A", At(150, true), 0);
  const std::string& quest = Original().questXp[4];
  testdata::WriteFile(DataFile(), WithValue(Data(), quest, 999));

  const std::string status = Run("A", {"status"}, 0);
  EXPECT_TRUE(Has(Status(status, "changes"), quest + " (this program left ")) << status;
  const std::string out = Run("A", At(150, true), 0);
  EXPECT_TRUE(Has(out, "BOX\tWarning\tAnother program changed values of Varnok.dat since AotW Durodivavu last wrote "
                       "it:\\n" + quest + " (this program left "))
      << out;
  EXPECT_TRUE(Has(out, ", it holds 999)")) << out;
  const std::string again = Run("A", At(150, true), 0);
  EXPECT_FALSE(Has(again, "BOX\tWarning")) << "told twice:\n" << again;
  ExpectTheGameBack("A", Original().bytes, true);
}

}  // namespace
