// Apply never builds an index from a category the data file no longer holds at the game's own
// values, from whichever working folder it runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "patch/commands/apply_command.h"
#include "patch/datafile/kept_copy.h"
#include "patch/constants/scale_word.h"
#include "patch/index/index_builders.h"
#include "patch/index/index_entry.h"
#include "settings/settings_templates.h"
#include "settings/stored_dat_size.h"
#include "tests/support/expected_texts.h"
#include "tests/support/game_data.h"
#include "tests/support/index_files.h"
#include "tests/support/installed_game.h"
#include "tests/support/process_values.h"
#include "tests/support/recording_host.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

using namespace durodivavu;

namespace {

using testdata::Box;
namespace fs = std::filesystem;

using testdata::kIndexFiles;

const testdata::GameData& Game() { return testdata::SmallGameData(); }

std::uint16_t Scaled(std::uint16_t original, int percentage) {
  return ScaleWord(original & 0xFF, original >> 8, PercentFactor(percentage));
}

// Index files of one working folder, by name; "" for a file that does not exist.
std::map<std::string, std::string> IndexesIn(const fs::path& folder) {
  std::map<std::string, std::string> indexes;
  for (const char* index : kIndexFiles) indexes[index] = testdata::ReadIndex((folder / index).string());
  return indexes;
}

// Stories without a kept copy of the game's file (one that cannot be kept: here a folder in its
// place): the guard is then what keeps changed values from being recorded as the originals.
class ApplyGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    testdata::InstallGame(dir_.Path() / "game", Game().bytes);
    fs::create_directories("A");
    fs::create_directories("B");
    fs::create_directory(KeptCopyPath(DataPath()));
  }

  std::string DataPath() const { return testdata::DataFileOf(dir_.Path() / "game").string(); }
  std::vector<unsigned char> Data() const { return testdata::ReadFile(DataPath()); }
  void WriteData(const std::vector<unsigned char>& bytes) const { testdata::WriteFile(DataPath(), bytes); }
  fs::path Folder(const char* name) const { return dir_.Path() / name; }

  // Apply from working folder `folder`, the default template with the given percentages.
  std::vector<Box> ApplyIn(const char* folder, int runeDamage = 100, int weaponDamage = 100, int others = 100) {
    fs::current_path(Folder(folder));
    DurodivavuSettings settings;
    ApplyTemplate(settings, SettingsTemplate::AotwDefault);
    settings.m_strInstallDir = (dir_.Path() / "game").string();
    settings.m_nRuneDamage = runeDamage;
    settings.m_nWeaponDamage = weaponDamage;
    settings.m_nRuneMana = settings.m_nMinAttributes = settings.m_nQuestXp = others;
    testdata::RecordingHost host;
    EXPECT_EQ(ApplySettingsCommand(settings, host), CommandOutcome::Completed);
    fs::current_path(dir_.Path());
    return host.boxes;
  }

  // The boxes between the path box, with the warning that no copy is kept, and the success box.
  static std::vector<Box> Inner(const std::vector<Box>& boxes) {
    EXPECT_GE(boxes.size(), 3u);
    if (boxes.size() < 3) return {};
    EXPECT_EQ(boxes[1].caption, "Warning");
    EXPECT_EQ(boxes.back(), (Box{"Done", testdata::kApplyDoneText}));
    return {boxes.begin() + 2, boxes.end() - 1};
  }

  static Box Refused(const std::string& list) {
    return {"Error",
            "Varnok.dat has already been changed, so these index files were not built and their values were left "
            "unchanged:\n" +
                list +
                "\n\nBuilding them now would record changed values as the originals. Start AotW Durodivavu in the "
                "folder that holds the index files of your earlier run (or put those files beside it), or restore "
                "the game's original Varnok.dat."};
  }

  void ExpectCategory(const std::vector<std::string>& names, int percentage, bool npcKept) const {
    const auto data = Data();
    for (const std::string& name : names) {
      const bool npc = npcKept && (name.ends_with("_CONCUSSIONBOLT") || name.ends_with("_DEATHBOLT") ||
                                   name.ends_with("_DEATHBALL") || name.ends_with("_BAUMACE") ||
                                   name.ends_with("_MISCSWORD") || name.ends_with("_MISC2HSWORD") ||
                                   name.starts_with("DAMAGE_ORK") || name == "DAMAGE_BELIARW_RAVEN");
      const std::uint16_t original = Game().originals.at(name);
      EXPECT_EQ(testdata::WordAt(data, Game().valuePositions.at(name)), npc ? original : Scaled(original, percentage))
          << name << " at " << percentage;
    }
  }

  testdata::ScopedProcessValues processValues_;
  testdata::ScopedWorkingDirectory dir_;
};

TEST_F(ApplyGuard, ASecondFolderRefusesTheChangedCategoriesUntilTheFirstRestoresTheGame) {
  ApplyIn("A");
  EXPECT_EQ(Inner(ApplyIn("A", 200, 300)), std::vector<Box>{});
  const auto scaled = Data();
  const auto indexesA = IndexesIn(Folder("A"));

  // B: the unmodified categories get their index, the modified ones none, twice over.
  const Box refused = Refused("\nspelld.dat (Varnok.dat holds 200 %)\nspelld2.dat (Varnok.dat holds 200 %)"
                              "\nweapond.dat (Varnok.dat holds 300 %)");
  EXPECT_EQ(Inner(ApplyIn("B")), (std::vector<Box>{{"First modification", "Creating rune index..."},
                                                   {"First modification", "Creating weapon index (conditions)..."},
                                                   {"First modification", "Creating quest index..."},
                                                   refused}));
  EXPECT_EQ(Inner(ApplyIn("B")), std::vector<Box>{refused});
  EXPECT_EQ(Data(), scaled);
  const auto indexesB = IndexesIn(Folder("B"));
  for (const char* index : {testdata::kSpellDamageIndex, testdata::kSpecialSpellIndex, testdata::kWeaponDamageIndex}) {
    EXPECT_FALSE(fs::exists(Folder("B") / index)) << index;
  }
  for (const char* index : {testdata::kRuneCostIndex, testdata::kWeaponConditionIndex, testdata::kQuestXpIndex}) {
    EXPECT_EQ(indexesB.at(index), indexesA.at(index)) << index;
  }

  // A, which holds the originals, gives the game back; then B builds all six from it.
  EXPECT_EQ(Inner(ApplyIn("A")), std::vector<Box>{});
  EXPECT_EQ(Data(), Game().bytes);
  EXPECT_EQ(Inner(ApplyIn("B")), (std::vector<Box>{{"First modification", "Creating spell index..."},
                                                   {"First modification", "Creating spell index (part 2)..."},
                                                   {"First modification", "Creating weapon index (damage)..."}}));
  EXPECT_EQ(IndexesIn(Folder("B")), indexesA);
  EXPECT_EQ(Inner(ApplyIn("B", 150, 250)), std::vector<Box>{});
  ExpectCategory(Game().spellDamage, 150, true);
  ExpectCategory(Game().specialSpells, 150, false);
  ExpectCategory(Game().weaponDamage, 250, true);
}

TEST_F(ApplyGuard, OnlyTheCategoriesAwayFromTheirOwnValuesAreRefused) {
  // Weapon damage at 100, every other category at 150: block 5 still gets its index, though
  // weaponc.dat may not be written.
  ApplyIn("A");
  ApplyIn("A", 150, 100, 150);
  EXPECT_EQ(Inner(ApplyIn("B")),
            (std::vector<Box>{{"First modification", "Creating weapon index (damage)..."},
                              Refused("\nspelld.dat (Varnok.dat holds 150 %)\nspelld2.dat (Varnok.dat holds 150 %)"
                                      "\nrunec.dat (Varnok.dat holds 150 %)\nweaponc.dat (Varnok.dat holds 150 %)"
                                      "\nquestxp.dat (Varnok.dat holds 150 %)")}));
  auto indexesB = IndexesIn(Folder("B"));
  EXPECT_EQ(indexesB.at(testdata::kWeaponDamageIndex), IndexesIn(Folder("A")).at(testdata::kWeaponDamageIndex));
  indexesB.erase(testdata::kWeaponDamageIndex);
  for (const auto& [index, bytes] : indexesB) EXPECT_FALSE(fs::exists(Folder("B") / index)) << index;
  EXPECT_EQ(g_nStoredDatSize, 7'000'000);  // a refused first use does not hold the size back
}

TEST_F(ApplyGuard, ARebuildDueOnAFileScaledFromAForeignIndexLeavesThatIndex) {
  ApplyIn("A");
  ApplyIn("A", 200, 300);
  const auto scaled = Data();
  // B holds index files of another game version: every recorded value is off by one.
  for (const auto& [index, bytes] : IndexesIn(Folder("A"))) {
    std::string foreign;
    for (const IndexEntry& e : ParseIndexEntries({bytes.begin(), bytes.end()})) {
      AppendIndexEntry(foreign, e.Name(), static_cast<unsigned char>(e.lo + 1), e.hi);
    }
    testdata::WriteIndex((Folder("B") / index).string(), foreign);
  }
  const auto foreignIndexes = IndexesIn(Folder("B"));
  g_nStoredDatSize = 1234;
  EXPECT_EQ(Inner(ApplyIn("B")),
            (std::vector<Box>{{"", "New version of Varnok.dat detected. Creating rune index..."},
                              {"", "New version of Varnok.dat detected. Creating weapon index (conditions)..."},
                              {"", "New version of Varnok.dat detected. Creating quest index..."},
                              Refused("\nspelld.dat (Varnok.dat holds 200 %)\nspelld2.dat (Varnok.dat holds 200 %)"
                                      "\nweapond.dat (Varnok.dat holds 300 %)")}));
  EXPECT_EQ(g_nStoredDatSize, 1234);  // tried again next time
  const auto indexesB = IndexesIn(Folder("B"));
  for (const char* index : {testdata::kSpellDamageIndex, testdata::kSpecialSpellIndex, testdata::kWeaponDamageIndex}) {
    EXPECT_EQ(indexesB.at(index), foreignIndexes.at(index)) << index;
  }
  EXPECT_EQ(indexesB.at(testdata::kRuneCostIndex), IndexesIn(Folder("A")).at(testdata::kRuneCostIndex));
  EXPECT_EQ(Data(), scaled);
}

TEST_F(ApplyGuard, AStaleSizeOverAFileScaledFromItsOwnIndexKeepsThatIndex) {
  // A game update (a file of another size) applied without saving the new size: every later
  // Apply sees a rebuild due on a file its own indexes scaled.
  ApplyIn("A");
  std::vector<unsigned char> update = Game().bytes;
  update.resize(update.size() + 100);
  WriteData(update);
  const std::int32_t oldSize = 7'000'000;
  g_nStoredDatSize = oldSize;
  EXPECT_EQ(Inner(ApplyIn("A")).size(), 6u);  // the six rebuild boxes: the file is at its own values
  const auto indexes = IndexesIn(Folder("A"));
  for (int run = 0; run < 2; ++run) {
    g_nStoredDatSize = oldSize;
    // The first still finds the file at its own values and rebuilds; the second finds it scaled.
    EXPECT_EQ(Inner(ApplyIn("A", 50, 50, 50)).size(), run == 0 ? 6u : 0u) << run;
    ExpectCategory(Game().spellDamage, 50, true);
    ExpectCategory(Game().questXp, 50, false);
    EXPECT_EQ(g_nStoredDatSize, static_cast<std::int32_t>(update.size()));
  }
  g_nStoredDatSize = oldSize;
  EXPECT_EQ(Inner(ApplyIn("A")), std::vector<Box>{});
  EXPECT_EQ(Data(), update);
  EXPECT_EQ(IndexesIn(Folder("A")), indexes);
}

TEST_F(ApplyGuard, EachModeReadsItsOwnReferenceAndAMissingReferenceDoesNotStopTheBuild) {
  struct Row {
    std::size_t size;
    const char* changedReference;  // set to 200 in an otherwise unmodified file
    bool refused;
  };
  for (const Row& row : {Row{7'000'000, "SPL_DAMAGE_INSTANTFIRESTORM", true},
                         Row{7'000'000, "SPL_DAMAGE_CHARGEFIREBALL", false},
                         Row{6'999'999, "SPL_DAMAGE_CHARGEFIREBALL", true},
                         Row{6'999'999, "SPL_DAMAGE_INSTANTFIRESTORM", false}}) {
    std::vector<unsigned char> bytes = Game().bytes;
    bytes.resize(row.size);
    bytes[Game().valuePositions.at(row.changedReference)] = 200;
    WriteData(bytes);
    const std::vector<Box> boxes = ApplyIn("B");
    EXPECT_EQ(fs::exists(Folder("B") / testdata::kSpellDamageIndex), !row.refused) << row.size << row.changedReference;
    EXPECT_EQ(boxes[boxes.size() - 2].caption == "Error", row.refused) << row.size << row.changedReference;
    for (const char* index : kIndexFiles) fs::remove(Folder("B") / index);
  }

  // Without the reference constant the guard cannot tell: the index is built as before.
  std::vector<unsigned char> bytes = Game().bytes;
  bytes[Game().valuePositions.at("SPL_DAMAGE_INSTANTFIRESTORM") - 30] = 'Q';  // renames it
  const std::int32_t changed = Game().valuePositions.at("SPL_DAMAGE_SPELL1");
  bytes[changed] = 77;
  WriteData(bytes);
  EXPECT_EQ(Inner(ApplyIn("B")).size(), 6u);
  EXPECT_NE(testdata::ReadIndex((Folder("B") / testdata::kSpellDamageIndex).string())
                .find(testdata::Entry("SPELL1", static_cast<std::uint16_t>(77 + 256 * bytes[changed + 1]))),
            std::string::npos);
}

}  // namespace
