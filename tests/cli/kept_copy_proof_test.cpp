// The record of the game's own values under other programs and mistakes, through the stories of
// players: a kept copy that is the data file under a second name, a scaled file copied over it, a
// damaged one, one never made from a changed file, links in the working folder, indexes of an older
// version in a second folder. Each story ends with the data file compared byte for byte with the
// game's own after a restore (or its refusal) and after the default template with both NPC boxes.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "patch/constants/scale_word.h"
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

const testdata::GameData& Update() { return testdata::UpdatedSmallGameData(); }

bool Has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

// Bytes in which two files of one size differ.
std::size_t Differing(const Bytes& a, const Bytes& b) {
  std::size_t n = a.size() == b.size() ? 0 : std::max(a.size(), b.size());
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i] ? 1 : 0;
  return n;
}

// The data file after every indexed constant of `game` was scaled by `percentage` from the game's
// own values, NPC constants included (but the NPC spells' mana costs, which no Apply changes).
Bytes ScaledEverywhere(const testdata::GameData& game, int percentage) {
  Bytes expected = game.bytes;
  for (const auto* names : {&game.spellDamage, &game.specialSpells, &game.runeCost, &game.weaponCondition,
                            &game.weaponDamage, &game.questXp}) {
    for (const std::string& name : *names) {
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
  }
  return expected;
}

const std::string kUnusable = "BOX\tWarning\tVarnok.dat.original beside the game ";

class KeptCopyProof : public ::testing::Test {
 public:
  void SetUp() override { testdata::InstallGame("game", Original().bytes); }

  std::string Game() const { return (dir_.Path() / "game").string(); }
  std::string DataFile() const { return testdata::DataFileOf(Game()).string(); }
  std::string KeptCopy() const { return KeptCopyPath(DataFile()); }
  Bytes Data() const { return testdata::ReadFile(DataFile()); }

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
  std::vector<std::string> Indexes(const char* folder) const {
    std::vector<std::string> indexes;
    for (const char* index : testdata::kIndexFiles) indexes.push_back(testdata::ReadIndex((dir_.Path() / folder / index).string()));
    return indexes;
  }
  // How every story ends: a restore that gives `afterRestore` (the kept copy refused: the data file
  // as it is), then the default template with both NPC boxes, which gives the game's own values back.
  void ExpectTheGameBack(const char* folder, const Bytes& afterRestore, const Bytes& own, bool restores) {
    const std::string restore = Run(folder, {"restore"}, restores ? 0 : 3);
    EXPECT_EQ(Has(restore, std::string("BOX\tDone\t") + testdata::kRestoreDoneText), restores) << restore;
    EXPECT_EQ(Differing(Data(), afterRestore), 0u) << "after the restore";
    Run(folder, {"--template", "default", "--set", "npc-runes=1", "--set", "npc-weapons=1", "apply"}, 0);
    EXPECT_EQ(Differing(Data(), own), 0u) << "after the default template with both NPC boxes";
  }

  testdata::ScopedWorkingDirectory dir_;
};

// The kept copy replaced by something that holds the game as this program changed it: the scaled
// file copied over it, with or without the digest of the copy it replaced. It is not used: one
// warning, the index files left as they are, no restore of it. (The data file itself under a second
// name: kept_copy_verdict_test.cpp.)
TEST_F(KeptCopyProof, AKeptCopyHoldingScaledValuesIsNotUsed) {
  const struct {
    const char* what;
    std::function<void(const KeptCopyProof&)> replace;
    std::string told;
    bool digestLeft = false;
  } cases[] = {
      {"the scaled file copied over it", [](const KeptCopyProof& t) { testdata::WriteFile(t.KeptCopy(), t.Data()); },
       "holds values this program writes: XP_ADDON_CAVALORN_KILLBRAGO holds 150, not the game's own 100"},
      {"the scaled file copied over it, the digest left",
       [](const KeptCopyProof& t) { testdata::WriteFile(t.KeptCopy(), t.Data()); },
       "holds values this program writes: XP_ADDON_CAVALORN_KILLBRAGO holds 150, not the game's own 100", true},
#ifdef _WIN32
      // Wine finds names whatever their case.
      {"a scaled file at the name in capitals",
       [](const KeptCopyProof& t) {
         testdata::WriteFile((fs::path(t.DataFile()).parent_path() / "VARNOK.DAT.ORIGINAL").string(), t.Data());
       },
       "holds values this program writes: XP_ADDON_CAVALORN_KILLBRAGO holds 150, not the game's own 100"},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testdata::InstallGame("game", Original().bytes);
    fs::remove_all(dir_.Path() / "A");
    for (const std::string& file : GameFiles(DataFile())) {
      if (file != DataFile()) fs::remove(file);
    }
    Run("A", {"apply"}, 0);
    Run("A", At(150, true), 0);
    const Bytes scaled = Data();
    const std::vector<std::string> indexes = Indexes("A");
    fs::remove(KeptCopy());
    if (!c.digestLeft) fs::remove(KeptCopyDigestPath(DataFile()));
    c.replace(*this);

    const std::string out = Run("A", At(100, true), 0);
    EXPECT_TRUE(Has(out, kUnusable + c.told)) << out;
    EXPECT_FALSE(Has(out, "Creating")) << out;  // the good index files are not built again
    EXPECT_EQ(Indexes("A"), indexes);
    EXPECT_EQ(Differing(Data(), Original().bytes), 0u) << "100 % did not give the game back";
    Run("A", At(150, true), 0);
    EXPECT_TRUE(Data() == scaled);
    ExpectTheGameBack("A", scaled, Original().bytes, false);
    fs::remove(KeptCopy());
  }
}

// A kept copy damaged outside the values since it was kept (a byte, or cut short), while NPC
// constants the player left scaled stand in the data file: its digest tells the damage, so neither
// the data file becomes the kept copy nor are the indexes built again from it.
TEST_F(KeptCopyProof, ADamagedKeptCopyIsNotTakenForAGameUpdate) {
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut short" : "a byte of a name changed");
    testdata::InstallGame("game", Original().bytes);
    fs::remove_all(dir_.Path() / "A");
    for (const std::string& file : GameFiles(DataFile())) {
      if (file != DataFile()) fs::remove(file);
    }
    Run("A", {"apply"}, 0);
    Run("A", At(150, true), 0);
    Run("A", At(100, false), 0);  // the NPC constants stay at 150 %
    const Bytes npcScaled = Data();
    ASSERT_NE(Differing(npcScaled, Original().bytes), 0u);
    const std::vector<std::string> indexes = Indexes("A");
    Bytes damaged = Original().bytes;
    if (cut) {
      damaged.resize(damaged.size() - 1000);
    } else {
      damaged[static_cast<std::size_t>(Original().valuePositions.at("XP_QUEST5") - 30)] = 'Q';
    }
    testdata::WriteFile(KeptCopy(), damaged);

    const std::string out = Run("A", At(100, false), 0);
    EXPECT_TRUE(Has(out, kUnusable + "is not the file that was kept")) << out;
    EXPECT_FALSE(Has(out, "New version")) << out;
    EXPECT_TRUE(testdata::ReadFile(KeptCopy()) == damaged) << "the damaged copy was replaced";
    EXPECT_EQ(Indexes("A"), indexes);
    ExpectTheGameBack("A", npcScaled, Original().bytes, false);
  }
}

// A game this program changed before a copy could be kept (the game's folder was read-only, or the
// copy deleted): no copy is kept of it later either, and a restore says at once that there is none.
TEST_F(KeptCopyProof, NoKeptCopyIsMadeOfAFileThisProgramChanged) {
  Run("A", {"apply"}, 0);
  Run("A", {"--set", "skill-points=77", "apply"}, 0);
  fs::remove(KeptCopy());
  fs::remove(KeptCopyDigestPath(DataFile()));
  const Bytes changed = Data();
  Run("A", {"--set", "skill-points=77", "apply"}, 0);
  EXPECT_FALSE(fs::exists(KeptCopy())) << "a copy was kept of a file holding skill points 77";
  const std::string restore = Run("A", {"restore"}, 3);
  EXPECT_FALSE(Has(restore, "ASK\t")) << restore;
  EXPECT_TRUE(Has(restore, "choose the \"AotW default\" template and apply")) << restore;
  EXPECT_TRUE(Data() == changed);
  Run("A", {"--template", "default", "--set", "npc-runes=1", "--set", "npc-weapons=1", "apply"}, 0);
  EXPECT_EQ(Differing(Data(), Original().bytes), 0u);
}

// A game update: the first folder's Apply keeps it and builds its indexes; a second folder with
// indexes of the version before (one that lacks the new spell, or one whose entries were
// repeated or reordered by hand) has each built again from the kept copy, not applied as it is.
TEST_F(KeptCopyProof, AnIndexThatIsNotWhatTheKeptCopyBuildsIsBuiltAgain) {
  Run("A", {"apply"}, 0);
  Run("B", {"apply"}, 0);
  Run("A", At(150, true), 0);
  testdata::WriteFile(DataFile(), Update().bytes);
  Run("A", At(150, true), 0);
  ASSERT_TRUE(testdata::ReadFile(KeptCopy()) == Update().bytes);
  const std::vector<std::string> updated = Indexes("A");
  const std::string spelld = (dir_.Path() / "B" / testdata::kSpellDamageIndex).string();
  const std::vector<std::string> entries = testdata::SplitEntries(updated[0]);
  ASSERT_GE(entries.size(), 3u);
  const struct {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"the version before", [] {}},
      {"an entry left out", [&] { testdata::WriteIndex(spelld, testdata::JoinEntries({entries.begin() + 1, entries.end()})); }},
      {"an entry repeated", [&] { testdata::WriteIndex(spelld, updated[0] + entries[0]); }},
      {"two entries swapped", [&] {
         std::vector<std::string> swapped = entries;
         std::swap(swapped[0], swapped[1]);
         testdata::WriteIndex(spelld, testdata::JoinEntries(swapped));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage();
    const std::string out = Run("B", At(150, true), 0);
    EXPECT_TRUE(Has(out, "spelld.dat does not hold the game's own values kept in Varnok.dat.original")) << out;
    EXPECT_EQ(Indexes("B"), updated);
    EXPECT_TRUE(Data() == ScaledEverywhere(Update(), 150)) << "the update's new spell is not scaled";
  }
  ExpectTheGameBack("B", Update().bytes, Update().bytes, true);
}

// Index files that are what the record beside the kept copy says it builds are applied as they are:
// a value changed in the copy since it proved itself (not one this program writes) records no new
// original. The copy no longer matches its digest, so a restore refuses it.
TEST_F(KeptCopyProof, IndexesOnRecordAreNotBuiltAgainFromACopyChangedSince) {
  Run("A", {"apply"}, 0);
  Run("A", At(150, true), 0);
  const std::vector<std::string> indexes = Indexes("A");
  const std::string* changed = nullptr;
  for (const std::string& name : Original().spellDamage) {
    if (Original().originals.at(name) != 100) changed = &name;
  }
  ASSERT_NE(changed, nullptr);
  Bytes copy = testdata::ReadFile(KeptCopy());
  copy[static_cast<std::size_t>(Original().valuePositions.at(*changed))] ^= 1;
  testdata::WriteFile(KeptCopy(), copy);

  const std::string out = Run("A", At(100, true), 0);
  EXPECT_FALSE(Has(out, "does not hold the game's own values")) << out;
  EXPECT_FALSE(Has(out, "BOX\tWarning")) << out;
  EXPECT_EQ(Indexes("A"), indexes);
  EXPECT_EQ(Differing(Data(), Original().bytes), 0u) << "100 % did not give the game back";
  ExpectTheGameBack("A", Original().bytes, Original().bytes, false);
}

#ifndef _WIN32  // where a name of a file held open cannot be replaced: the copy is then not kept
// A second name of the data file where the kept copy's previous one goes (a hard link there): the
// update is kept, and the replace of that name touches nothing of the data file, so the Apply goes
// on and writes.
TEST_F(KeptCopyProof, APreviousCopyThatIsTheDataFileUnderASecondNameIsReplacedAlone) {
  Run("A", {"apply"}, 0);
  testdata::WriteFile(DataFile(), Update().bytes);
  fs::create_hard_link(DataFile(), PreviousKeptCopyPath(DataFile()));
  const std::string out = Run("A", At(150, true), 0);
  EXPECT_FALSE(Has(out, "Another program changed")) << out;
  EXPECT_TRUE(Has(out, std::string("BOX\tDone\t") + testdata::kApplyDoneText)) << out;
  EXPECT_TRUE(testdata::ReadFile(KeptCopy()) == Update().bytes);
  EXPECT_TRUE(testdata::ReadFile(PreviousKeptCopyPath(DataFile())) == Original().bytes);
  EXPECT_TRUE(Data() == ScaledEverywhere(Update(), 150));
  ExpectTheGameBack("A", Update().bytes, Update().bytes, true);
}
#endif

#ifndef _WIN32
// Files of the working folder that are links to the kept copy: never written through. The settings
// get their usual box; an index file stops the Apply with its own, and the kept copy of the update
// stays whole, so that a restore still puts it back.
TEST_F(KeptCopyProof, NoWriteGoesThroughALinkToTheKeptCopy) {
  Run("A", {"apply"}, 0);
  fs::remove("A/adw.ini");
  fs::create_symlink(KeptCopy(), "A/adw.ini");
  const std::string saved = Run("A", {"save"}, 3);
  EXPECT_TRUE(Has(saved, "BOX\tError\tadw.ini could not be written. Read only access?")) << saved;
  EXPECT_TRUE(testdata::ReadFile(KeptCopy()) == Original().bytes);
  fs::remove("A/adw.ini");

  testdata::WriteFile(DataFile(), Update().bytes);
  fs::remove("A/spelld.dat");
  fs::create_symlink(KeptCopy(), "A/spelld.dat");
  const std::string applied = Run("A", At(150, true), 1);
  EXPECT_TRUE(Has(applied, "BOX\tCritical Error\tspelld.dat could not be written. AotW Durodivavu is shutting down."))
      << applied;
  EXPECT_TRUE(testdata::ReadFile(KeptCopy()) == Update().bytes) << "the kept copy was written through the link";
  fs::remove("A/spelld.dat");
  ExpectTheGameBack("A", Update().bytes, Update().bytes, true);
}
#endif

#ifdef _WIN32
// A kept copy another program holds open without sharing it is not called absent.
TEST_F(KeptCopyProof, AKeptCopyHeldOpenIsToldAsSuch) {
  Run("A", {"apply"}, 0);
  HANDLE held = ::CreateFileA(KeptCopy().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const std::string out = Run("A", {"restore"}, 3);
  ::CloseHandle(held);
  EXPECT_TRUE(Has(out, "BOX\tError\tVarnok.dat.original beside the game could not be opened")) << out;
  EXPECT_FALSE(Has(out, "There is no kept copy")) << out;
}
#endif

}  // namespace
