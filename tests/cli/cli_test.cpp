// The companion program as a process, as a script runs it: its output, its exit status and what
// it leaves on disk. The same expectations hold for the native build and for the .exe under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>

#include "platform/file_ops.h"
#include "patch/datafile/kept_copy.h"
#include "tests/cli/cli_process.h"
#include "tests/support/expected_texts.h"
#include "tests/support/game_data.h"
#include "tests/support/installed_game.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace durodivavu;

namespace {

namespace fs = std::filesystem;

// The fields in the order in which show prints them. The help test compares this list as a
// sequence with the printed record, so a field added, dropped or moved in the record has to be
// changed here as well.
const std::vector<std::string> kRecordNames = {
    "m_nHealthPoints", "m_nSkillPoints",   "m_strInstallDir", "m_nXpPerKill",      "m_strTradeMultiplier",
    "m_nMinAttributes", "m_nQuestXp",      "m_nRuneMana",     "m_nRuneDamage",     "m_nWeaponDamage",
    "m_nScrollMana",   "m_bModifyNpcRunes", "m_bModifyNpcWeapons"};

// Output lines, each of which must end with the line break of a text stream on this platform.
std::vector<std::string> Lines(const std::string& text) {
  const std::string lineBreak = platform::kLineBreak;
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each pass steps over the whole line break, whatever its length. When no further break is found
  // the loop ends with start at the first character after the last one, which the check below
  // relies on.
  for (std::size_t end; (end = text.find(lineBreak, start)) != std::string::npos; start = end + lineBreak.size()) {
    lines.push_back(text.substr(start, end - start));
  }
  // Text after the last break becomes a line that carries a mark, so comparisons with the expected
  // line fail instead of passing over a missing line break. Empty text gives no lines at all,
  // since start and size are then both 0.
  if (start != text.size()) lines.push_back("<unended> " + text.substr(start));
  return lines;
}

// Compares whole lines, tabs included, and looks at standard output alone. A line that merely
// contains the wanted text does not count, so "m_nSkillPoints=4" is not found in
// "m_nSkillPoints=40".
bool HasLine(const CliRun& run, const std::string& line) {
  const std::vector<std::string> lines = Lines(run.out);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A path as the companion prints it inside a box.
std::string Escaped(const std::string& text) {
  std::string escaped;
  // Doubles backslashes and leaves all other characters alone: C:\Games becomes C:\\Games. Without
  // it a Windows path would never match the line printed for a box.
  for (char c : text) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return escaped;
}

// Every file below `folder` with its contents.
using FolderContents = std::map<std::string, std::vector<unsigned char>>;
FolderContents Snapshot(const fs::path& folder) {
  FolderContents files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // A directory is recorded with empty contents, so one that is created or removed shows up as a
    // change too. The keys are full paths, so two snapshots can be compared only when both were
    // taken of the same folder, spelled the same way.
    files[entry.path().string()] = entry.is_regular_file() ? testdata::ReadFile(entry.path().string())
                                                           : std::vector<unsigned char>{};
  }
  return files;
}

// The files created, removed or changed from one snapshot to the next.
std::vector<std::string> Changed(const FolderContents& before, const FolderContents& after) {
  // Two passes are needed because each map may hold names the other lacks: the first finds new and
  // altered files, the second those that are gone. From {a, b} to {b with other bytes, c} the
  // result is b, c, "a (removed)". Callers compare it with an empty list, so a failure names the
  // files.
  std::vector<std::string> changed;
  for (const auto& [name, bytes] : after) {
    const auto was = before.find(name);
    if (was == before.end() || was->second != bytes) changed.push_back(name);
  }
  for (const auto& [name, bytes] : before) {
    if (after.count(name) == 0) changed.push_back(name + " (removed)");
  }
  return changed;
}

// Handed out by reference, not copied: a range built from two calls, one for its begin and one for
// its end, needs both iterators to belong to the same vector.
const std::vector<unsigned char>& GameBytes() { return testdata::SmallGameData().bytes; }

// A fresh current directory holding the game's installation in `game/`.
class Cli : public ::testing::Test {
 protected:
  // The relative name lands in the fresh directory because dir_, a member, is constructed before
  // SetUp runs.
  void SetUp() override { testdata::InstallGame("game", GameBytes()); }
  std::string Game() const { return (dir_.Path() / "game").string(); }

  // GoogleTest makes a new fixture object for each test, so none sees the settings or index files
  // of another. Relative names in the tests, such as adw.ini, mean files in this directory for as
  // long as the object lives.
  testdata::ScopedWorkingDirectory dir_;
};

TEST_F(Cli, FirstLaunchShowPrintsBoxesThenTheRecordAndWritesNothing) {
  const CliRun run = RunCli({"show"});
  EXPECT_EQ(run.exitCode, 0);  // the boxes of a first launch tell no failure
  const std::vector<std::string> lines = Lines(run.out);
  // Two boxes, thirteen fields and two values beginning with g_ make 17. This has to be an
  // assertion that ends the test, as the lines below index into the list and skip its first two
  // entries.
  ASSERT_EQ(lines.size(), 17u) << run.out;
  // The expected text holds a backslash followed by an n, not a real line break: the companion
  // escapes the breaks inside a box, so that each box stays on one line of output and its parts
  // can be split at the tabs.
  EXPECT_EQ(lines[0],
            "BOX\tWelcome\tFirst launch or new AdW Durodivavu version.\\n\\nIf you modified your AotW settings with a "
            "previous version,\\nplease select \"Import settings from AotW\" in order to\\nrestore your previous "
            "values.");
  EXPECT_EQ(lines[1],
            "BOX\tError\tAotW registry key could not be found - did you install Ashes of the Wyrm?\\nIf so, please "
            "select the installation directory manually.");
  const std::vector<std::string> record(lines.begin() + 2, lines.end());
  EXPECT_EQ(record, (std::vector<std::string>{
                        "m_nHealthPoints=12", "m_nSkillPoints=10", "m_strInstallDir=C:\\Varnok II", "m_nXpPerKill=100",
                        "m_strTradeMultiplier=0.15 (AotW default)", "m_nMinAttributes=100", "m_nQuestXp=100",
                        "m_nRuneMana=100", "m_nRuneDamage=100", "m_nWeaponDamage=100", "m_nScrollMana=5",
                        "m_bModifyNpcRunes=0", "m_bModifyNpcWeapons=0", "g_bCompatMode=0", "g_nStoredDatSize=0"}));
  EXPECT_FALSE(fs::exists("adw.ini"));
}

TEST_F(Cli, ShowLeavesTheFolderAsItWas) {
  ASSERT_EQ(RunCli({"--install-dir", Game(), "apply"}).exitCode, 0);  // settings and index files
  ASSERT_TRUE(fs::exists("adw.ini"));
  // Taken after an Apply, so that there are settings and index files which show could spoil. In an
  // empty folder the comparison at the end would prove much less.
  const auto before = Snapshot(dir_.Path());
  // The options change a field through the template, by its short name and by its long name. The
  // directory "elsewhere" does not exist, and show still succeeds with it.
  const CliRun run = RunCli({"--template", "easy", "--set", "skill-points=40", "--set", "m_strInstallDir=elsewhere",
                             "show"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(HasLine(run, "m_nSkillPoints=40"));
  EXPECT_TRUE(HasLine(run, "m_strInstallDir=elsewhere"));
  EXPECT_EQ(Changed(before, Snapshot(dir_.Path())), std::vector<std::string>{});
}

TEST_F(Cli, SaveWritesExactlyTheThirteenLines) {
  const CliRun run = RunCli({"--install-dir", "D:\\Games\\Varnok II", "--template", "hard", "--set", "skill-points=30",
                             "--set", "m_nHealthPoints=300", "--set", "xp-per-kill=105", "--set", "npc-runes=1",
                             "--set", "trade-multiplier=0.5", "save"});
  // Values outside the limits bring warnings on the error stream but do not turn the save into a
  // failure.
  EXPECT_EQ(run.exitCode, 0);
  const std::string lb = platform::kLineBreak;
  std::string expected;
  // The order of the file is its own and not that of the printed record: here 30, the skill
  // points, comes before 300, the health points, and the directory is the last but one. The values
  // that no option names come from the template.
  for (const char* line : {"8888", "0", "30", "300", "105", "50", "120", "100", "10", "120", "100",
                           "D:\\Games\\Varnok II", "0.5"}) {
    expected += line + lb;
  }
  // The file is read as raw bytes, so the comparison also covers the line breaks, including the
  // one after the last value, and would catch a fourteenth line.
  const std::vector<unsigned char> written = testdata::ReadFile("adw.ini");
  EXPECT_EQ(std::string(written.begin(), written.end()), expected);  // as given: only Apply clamps
  EXPECT_TRUE(HasLine(run, "m_bModifyNpcRunes=1"));                  // printed, never stored
  // What Apply will make of the values beyond its limits, one line each.
  EXPECT_EQ(run.err,
            "durodivavu-cli: m_nHealthPoints=300 is outside the limits of Apply (0 to 255); Apply will write 255 "
            "instead" + lb +
                "durodivavu-cli: m_nXpPerKill=105 is outside the limits of Apply (0 to 2550, in multiples of 10); "
                "Apply will write 100 instead" + lb);
}

TEST_F(Cli, HelpListsEveryFieldByBothNamesWithItsLimitsAndDefault) {
  // The field names are taken from the output of show instead of being listed again, so a field
  // that the record prints but the help forgets makes this test fail.
  const CliRun printed = RunCli({"show"});
  std::vector<std::string> fields;
  for (const std::string& line : Lines(printed.out)) {
    // Drops the boxes and the values beginning with g_, which are not fields the help lists, and
    // keeps the part before the equals sign. Calling rfind with position 0 tests whether the line
    // begins with the text.
    if (line.rfind("BOX\t", 0) != 0 && line.rfind("g_", 0) != 0) fields.push_back(line.substr(0, line.find('=')));
  }
  EXPECT_EQ(fields, kRecordNames);

  const std::map<std::string, std::string> shortNames = {
      {"m_nHealthPoints", "health-points"},      {"m_nSkillPoints", "skill-points"},
      {"m_strInstallDir", "install-dir"},        {"m_nXpPerKill", "xp-per-kill"},
      {"m_strTradeMultiplier", "trade-multiplier"}, {"m_nMinAttributes", "min-attributes"},
      {"m_nQuestXp", "quest-xp"},                {"m_nRuneMana", "rune-mana"},
      {"m_nRuneDamage", "rune-damage"},          {"m_nWeaponDamage", "weapon-damage"},
      {"m_nScrollMana", "scroll-mana"},          {"m_bModifyNpcRunes", "npc-runes"},
      {"m_bModifyNpcWeapons", "npc-weapons"}};
  for (const char* option : {"-h", "--help"}) {
    const CliRun help = RunCli({option});
    EXPECT_EQ(help.exitCode, 0) << option;
    const std::vector<std::string> lines = Lines(help.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("usage: durodivavu-cli", 0), 0u);
    for (const std::string& field : fields) {
      const auto heading = std::find(lines.begin(), lines.end(), "  " + field + ", " + shortNames.at(field));
      ASSERT_NE(heading, lines.end()) << field;
      // Its meaning, then for a number its limits in Apply, then its first-launch value.
      const auto firstLaunch = std::find_if(heading, lines.end(), [](const std::string& line) {
        return line.rfind("      first launch: ", 0) == 0;
      });
      ASSERT_NE(firstLaunch, lines.end()) << field;
      const bool limitsShown = std::any_of(heading, firstLaunch, [](const std::string& line) {
        return line.rfind("      limits in Apply: 0 to ", 0) == 0;
      });
      // Limits must be there for the numbers and must be missing for the others: m_nQuestXp needs
      // the line, while m_strInstallDir and m_bModifyNpcRunes must not have it. Comparing the two
      // truth values checks both directions at once.
      EXPECT_EQ(limitsShown, field.rfind("m_n", 0) == 0) << field;
    }
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "      first launch: 12") != lines.end());
    EXPECT_NE(help.out.find("DIR\\_work\\Data\\scripts\\_compiled\\Varnok.dat"), std::string::npos);
    for (const char* status : {"  0  ", "  1  ", "  2  ", "  3  "}) {
      // With the line break in front, the status number has to stand at the start of a line. A
      // digit with spaces around it elsewhere in the help does not satisfy the check.
      EXPECT_NE(help.out.find(std::string(platform::kLineBreak).append(status)), std::string::npos) << status;
    }
  }
}

// Each command line in a fresh folder with the game installed: its exit status, and what each
// status promises of the output and the folder.
TEST_F(Cli, ExitStatusTellsWhatHappened) {
  struct Case {
    std::vector<std::string> args;  // GAME, SHORT (< 5 MB), BARE (no constants), NOWHERE: installations
    int status;
    // Runs in the case's own folder before the companion starts. An empty function means there is
    // nothing to prepare.
    std::function<void()> prepare;
  };
  const auto adwFolder = [] { fs::create_directory("adw.ini"); };  // cannot be written, by anyone
  const std::vector<Case> cases = {
      {{"-h"}, 0, {}},
      {{"show"}, 0, {}},
      {{"--no-save", "show"}, 0, {}},
      {{"save"}, 0, {}},
      {{"--install-dir", "GAME", "apply"}, 0, {}},
      {{"--install-dir", "GAME", "--set", "m_nSkillPoints=20", "--set", "quest-xp=150", "--no-save", "apply"}, 0, {}},
      {{"--install-dir", "GAME", "import"}, 0, {}},
      {{"--set", "install-dir=GAME", "--no-save", "import"}, 0, {}},
      {{"--install-dir", "SHORT", "apply"}, 1, {}},
      {{"--install-dir", "SHORT", "import"}, 1, {}},
      {{}, 2, {}},
      {{"-x", "show"}, 2, {}},
      {{"--bogus", "show"}, 2, {}},
      {{"--set", "m_nNothing=1", "show"}, 2, {}},
      {{"--set", "skill-points=ten", "apply"}, 2, {}},
      {{"--set", "m_nQuestXp=1e3", "save"}, 2, {}},
      {{"--set", "m_nSkillPoints", "show"}, 2, {}},
      {{"--template", "medium", "show"}, 2, {}},
      {{"show", "apply"}, 2, {}},
      {{"--no-save", "save"}, 2, {}},
      {{"--install-dir"}, 2, {}},
      {{"--install-dir", "NOWHERE", "apply"}, 3, {}},   // the data file not opened ("Fehler")
      {{"--install-dir", "NOWHERE", "import"}, 3, {}},  // the data file not opened ("Error")
      {{"--install-dir", "GAME", "--set", "trade-multiplier=0.3", "apply"}, 3, {}},  // no valid multiplier
      {{"--install-dir", "GAME", "status"}, 0, {}},
      {{"--install-dir", "GAME", "--set", "skill-points=20", "--dry-run", "apply"}, 0, {}},
      {{"--install-dir", "SHORT", "status"}, 1, {}},
      {{"--install-dir", "SHORT", "--dry-run", "apply"}, 1, {}},
      {{"--dry-run", "import"}, 2, {}},
      {{"--dry-run", "save"}, 2, {}},
      {{"--install-dir", "NOWHERE", "status"}, 3, {}},
      {{"--install-dir", "NOWHERE", "--dry-run", "apply"}, 3, {}},
      {{"--install-dir", "GAME", "--set", "trade-multiplier=0.3", "--dry-run", "apply"}, 3, {}},
      {{"--install-dir", "BARE", "import"}, 3, {}},                                  // constants not found
      {{"save"}, 3, adwFolder},
      {{"--install-dir", "GAME", "apply"}, 3, adwFolder},
  };
  // One byte short of 5,000,000, so the file is refused for its size and the run ends with status
  // 1.
  const std::vector<unsigned char> shortGame(GameBytes().begin(), GameBytes().begin() + 4'999'999);
  // Large enough to pass the size check but without the constants an import looks for, so the run
  // gets further than with SHORT and ends with status 3 instead of 1.
  const std::vector<unsigned char> bareGame = testdata::ScriptDataBuilder().Int("NOTHING_HERE", 1).Build(7'000'000);
  // The map points to the contents to avoid copying them for each entry. A null pointer still has
  // its word replaced by a path, but nothing is installed there, which makes it a directory that
  // does not exist.
  const std::map<std::string, const std::vector<unsigned char>*> installations = {
      {"GAME", &GameBytes()}, {"SHORT", &shortGame}, {"BARE", &bareGame}, {"NOWHERE", nullptr}};
  for (const Case& c : cases) {
    // Replaces the fixture's directory for the length of one pass, so no case finds the settings
    // or index files of the one before.
    const testdata::ScopedWorkingDirectory folder;
    if (c.prepare) c.prepare();
    std::vector<std::string> args;
    std::string shown;
    for (std::string arg : c.args) {
      for (const auto& [token, bytes] : installations) {
        const std::size_t at = arg.find(token);
        if (at == std::string::npos) continue;
        // Built from the position of the word in the argument and the number of arguments before
        // it. "--install-dir", "GAME" gives install-0-1, and "--set", "install-dir=GAME" gives
        // install-12-1.
        const std::string name = "install-" + std::to_string(at) + "-" + std::to_string(args.size());
        if (bytes != nullptr) testdata::InstallGame(name, *bytes);
        arg.replace(at, token.size(), (folder.Path() / name).string());
        // One word per argument is replaced. Stopping here also keeps the path just inserted from
        // being searched, since a temporary directory could itself have one of the words in its
        // name.
        break;
      }
      args.push_back(arg);
      shown += " " + arg;
    }
    // Taken after the preparation and the installation, so a difference can come only from the
    // companion's run.
    const auto before = Snapshot(folder.Path());
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.exitCode, c.status) << shown << "\n" << run.out << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    const auto errorBox = [&] {
      // Both titles count as an error because the companion uses both. The tab before the title
      // keeps "Critical Error" out, which belongs to status 1.
      return std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("BOX\tError\t", 0) == 0 || l.rfind("BOX\tFehler\t", 0) == 0;
      });
    };
    // A status prints its facts in place of the record, and only when it could read the data file.
    const bool status = !c.args.empty() && c.args.back() == "status";
    const char* lastLine = status ? "STATUS\tstate\t" : "g_nStoredDatSize=";
    switch (c.status) {
      case 0:
        // Help prints no record, so there is no last line to check. Reading the first argument is
        // fine here: the case without arguments expects status 2 and does not come this way.
        if (c.args[0] == "-h") break;
        ASSERT_FALSE(lines.empty()) << shown;
        EXPECT_EQ(lines.back().rfind(lastLine, 0), 0u) << shown;
        break;
      case 1:
        ASSERT_FALSE(lines.empty()) << shown;
        EXPECT_EQ(lines.back().rfind("BOX\tCritical Error\tCorrupt Varnok.dat found (< 5 MB).", 0), 0u) << shown;
        // A critical error ends the run before any settings are saved, so a first launch leaves no
        // adw.ini behind.
        EXPECT_FALSE(fs::exists("adw.ini")) << shown;
        break;
      case 2:
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_NE(run.err.find("usage: durodivavu-cli"), std::string::npos) << shown;
        EXPECT_EQ(Changed(before, Snapshot(folder.Path())), std::vector<std::string>{}) << shown;
        break;
      case 3:
        ASSERT_FALSE(lines.empty()) << shown;
        // A status that could not read the data file has no state line to end with, so for it the
        // error box below is the whole check. The other commands print the record even after an
        // error.
        if (!status) {
          EXPECT_EQ(lines.back().rfind(lastLine, 0), 0u) << shown;  // ran to its end
        }
        EXPECT_TRUE(errorBox()) << shown;
        break;
    }
  }
}

TEST_F(Cli, OptionsApplyInOrderAndApplyThenImportRoundTrips) {
  ASSERT_EQ(RunCli({"--install-dir", Game(), "--no-save", "apply"}).exitCode, 0);  // builds the indexes
  // The template comes first and the single settings after it, so 30 and 150 replace what the
  // template gave while its other values stay. This run saves, and the import below finds the
  // installation directory in adw.ini.
  const CliRun apply = RunCli({"--install-dir", Game(), "--template", "easy", "--set", "skill-points=30", "--set",
                               "m_nRuneDamage=150", "apply"});
  EXPECT_EQ(apply.exitCode, 0) << apply.out;
  // The path as the system writes one.
#ifdef _WIN32
  const std::string dataFile = "\\\\_work\\\\Data\\\\scripts\\\\_compiled\\\\Varnok.dat";
#else
  const std::string dataFile = "/_work/Data/scripts/_compiled/Varnok.dat";
#endif
  EXPECT_TRUE(HasLine(apply, "BOX\tdurodivavu-cli\t" + Escaped(Game()) + dataFile)) << apply.out;
  EXPECT_TRUE(HasLine(apply, "BOX\tDone\tVarnok II - AotW has been successfully modified."));
  EXPECT_TRUE(testdata::ReadFile(testdata::DataFileOf(Game()).string()) != GameBytes());

  // Both fields are set to 1 first, so the 30 and 150 expected below cannot be left over from the
  // settings: the import has to read them from the data file and overwrite what the command line
  // gave.
  const CliRun imported = RunCli({"--set", "m_nSkillPoints=1", "--set", "rune-damage=1", "--no-save", "import"});
  EXPECT_EQ(imported.exitCode, 0) << imported.out;
  for (const char* line : {"m_nSkillPoints=30", "m_nRuneDamage=150", "m_nQuestXp=300",
                           "m_strTradeMultiplier=0.25 (V2 default)", "g_nStoredDatSize=7000000"}) {
    EXPECT_TRUE(HasLine(imported, line)) << line << "\n" << imported.out;
  }
}

// A first launch given the installation directory looks nothing up in the registry; the preview
// and the status write nothing, adw.ini included, and print their lines.
TEST_F(Cli, StatusAndDryRunPrintTheirLinesAndLeaveEveryFileAsItWas) {
  const auto before = Snapshot(dir_.Path());
  const CliRun status = RunCli({"--install-dir", Game(), "status"});
  EXPECT_EQ(status.exitCode, 0) << status.out;
  EXPECT_EQ(status.out.find("BOX\tError"), std::string::npos) << status.out;
  const std::vector<std::string> statusLines = Lines(status.out);
  // Compares beginnings only, so that most of the lines below can leave out the closing words and
  // the test does not depend on them.
  const auto begun = [&](const std::string& begin) {
    return std::any_of(statusLines.begin(), statusLines.end(), [&](const std::string& l) { return l.starts_with(begin); });
  };
  // Key, token, value, the fact in words.
  for (const char* line : {"STATUS\tsize\tbytes\t7000000\tIts size: 7000000 bytes.", "STATUS\tversion\tnone\t-\t",
                           "STATUS\tskill-points\tsame\t10\t", "STATUS\ttrade-multiplier\tsame\t0.15 (AotW default)\t",
                           "STATUS\tindex:spelld.dat\tbuild\tabsent\t", "STATUS\tsize-on-record\tnone\t-\t",
                           "ADVICE\tThe next Apply records the game's own values"}) {
    EXPECT_TRUE(begun(line)) << line << "\n" << status.out;
  }
  EXPECT_TRUE(statusLines.back().starts_with("STATUS\tstate\toff\t")) << status.out;
  EXPECT_EQ(Changed(before, Snapshot(dir_.Path())), std::vector<std::string>{});
  // Every key and token the status prints is one the help tells of (a setting's key among the fields).
  const CliRun help = RunCli({"-h"});
  for (const std::string& line : statusLines) {
    if (!line.starts_with("STATUS\t")) continue;
    std::string key = line.substr(7, line.find('\t', 7) - 7);
    // "STATUS" and its tab take 7 characters and the tab after the key one more, hence 8 plus the
    // length of the key. For the key size the token starts at 12. This must be worked out before
    // the key is rewritten below, as that changes its length.
    const std::size_t tokenAt = 8 + key.size();
    const std::string token = line.substr(tokenAt, line.find('\t', tokenAt) - tokenAt);
    // The help describes the index files under one common key, so the file name is replaced by
    // FILE before the search.
    if (key.starts_with("index:")) key = "index:FILE";
    EXPECT_NE(help.out.find(key), std::string::npos) << key;
    EXPECT_NE(help.out.find(token), std::string::npos) << key << " " << token;
  }

  ASSERT_EQ(RunCli({"--install-dir", Game(), "apply"}).exitCode, 0);  // the first use
  // Taken after a real Apply, so the preview runs against existing settings, index files and data
  // file, and a write to any of them would show.
  const auto applied = Snapshot(dir_.Path());
  const CliRun preview = RunCli({"--set", "skill-points=25", "--set", "rune-damage=150", "--dry-run", "apply"});
  EXPECT_EQ(preview.exitCode, 0) << preview.out;
  EXPECT_EQ(Changed(applied, Snapshot(dir_.Path())), std::vector<std::string>{});
  const std::vector<std::string> lines = Lines(preview.out);
  const auto done = std::find(lines.begin(), lines.end(), "BOX\tPreview\tThis was a preview of Apply: nothing was written.");
  ASSERT_NE(done, lines.end()) << preview.out;
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("BOX\tDone", 0) == 0; }), 0);
  // The constant, its value now and after, the setting that writes it.
  EXPECT_EQ(*(done + 1), "CHANGE\tLP_PER_LEVEL\t10\t25\tskill-points");
  const int firestorm = testdata::SmallGameData().originals.at("SPL_DAMAGE_INSTANTFIRESTORM");
  // 150 percent in whole numbers, multiplied before dividing: 75 would give 225 / 2 = 112. Taking
  // 3 / 2 first would give 1 and expect an unchanged value.
  EXPECT_TRUE(HasLine(preview, "CHANGE\tSPL_DAMAGE_INSTANTFIRESTORM\t" + std::to_string(firestorm) + "\t" +
                                   std::to_string(firestorm * 3 / 2) + "\trune-damage"))
      << preview.out;
  EXPECT_TRUE(HasLine(preview, "m_nSkillPoints=25"));  // the record as given, not saved
}

// Runs the companion in `folder` of the test's directory, on the installed game.
class CliInFolders : public Cli {
 protected:
  // Settings and index files belong to the working folder, while all folders share one
  // installation: that lets a test play two users of the same game. The status is checked without
  // ending the test, because GoogleTest's assertions that return early cannot be used in a
  // function with a result.
  std::string RunIn(const char* folder, std::vector<std::string> args, int expectedStatus) {
    const CliRun run = RunCliIn(dir_.Path() / folder, Game(), std::move(args));
    EXPECT_EQ(run.exitCode, expectedStatus) << folder << "\n" << run.out;
    return run.out;
  }
  std::string DataFile() const { return testdata::DataFileOf(Game()).string(); }
};

// Without the kept copy of the game's own file (deleted, or never made by an earlier version).
TEST_F(CliInFolders, ASecondFolderBuildsNoIndexFromChangedValuesAndTheFirstGivesTheGameBack) {
  const std::vector<std::string> changed = {"--set", "rune-damage=200", "--set", "weapon-damage=300", "apply"};
  RunIn("A", {"apply"}, 0);
  RunIn("A", changed, 0);
  // The removal has to succeed: it shows that the first Apply did make a kept copy, and it takes
  // away the source from which folder B could otherwise build its indexes.
  ASSERT_TRUE(fs::remove(KeptCopyPath(DataFile())));
  const std::vector<unsigned char> scaled = testdata::ReadFile(DataFile());

  const std::string refused =
      "BOX\tError\tVarnok.dat has already been changed, so these index files were not built and their values were "
      "left unchanged:\\n\\nspelld.dat (Varnok.dat holds 200 %)\\nspelld2.dat (Varnok.dat holds 200 %)\\nweapond.dat "
      "(Varnok.dat holds 300 %)\\n\\nBuilding them now would record changed values as the originals. Start AotW "
      "Durodivavu in the folder that holds the index files of your earlier run (or put those files beside it), or "
      "restore the game's original Varnok.dat.";
  // Run twice to show that the refusal does not wear off. The rune costs were never changed, so
  // their index is built in the first run and found in place in the second, while the spell and
  // weapon damage indexes are refused both times.
  for (int run = 0; run < 2; ++run) {
    const std::string out = RunIn("B", {"--template", "default", "apply"}, 3);  // the box tells a failure
    const std::vector<std::string> lines = Lines(out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), refused), lines.end()) << out;
    EXPECT_EQ(out.find("Creating spell index"), std::string::npos) << out;
    EXPECT_EQ(out.find("Creating weapon index (damage)"), std::string::npos) << out;
    EXPECT_EQ(out.find("Creating rune index...") != std::string::npos, run == 0) << out;
  }
  for (const char* index : {testdata::kSpellDamageIndex, testdata::kSpecialSpellIndex, testdata::kWeaponDamageIndex}) EXPECT_FALSE(fs::exists(fs::path("B") / index));
  EXPECT_EQ(testdata::ReadFile(DataFile()), scaled);

  // Folder A still has the indexes built before the first change, so the default template can put
  // the original values back. Only then does the data file hold what folder B needs to build its
  // own.
  EXPECT_EQ(RunIn("A", {"--template", "default", "apply"}, 0).find("BOX\tError"), std::string::npos);
  EXPECT_EQ(testdata::ReadFile(DataFile()), GameBytes());
  const std::string out = RunIn("B", {"--template", "default", "apply"}, 0);
  EXPECT_NE(out.find("BOX\tFirst modification\tCreating spell index..."), std::string::npos) << out;
  EXPECT_EQ(out.find("BOX\tError"), std::string::npos) << out;
  for (const char* index : testdata::kIndexFiles) {
    EXPECT_EQ(testdata::ReadFile((fs::path("B") / index).string()), testdata::ReadFile((fs::path("A") / index).string()))
        << index;
  }
  RunIn("B", changed, 0);
  EXPECT_EQ(testdata::ReadFile(DataFile()), scaled);  // the same percentages on the same originals
}

TEST_F(CliInFolders, AGameUpdateAppliedWithoutSavingKeepsTheIndexesThatScaledIt) {
  RunIn("A", {"apply"}, 0);  // adw.ini now holds the old size
  std::vector<unsigned char> update = GameBytes();
  // Adds 100 zero bytes at the end: the size differs from the one on record, while the constants
  // keep their places and values.
  update.resize(update.size() + 100);
  testdata::WriteFile(DataFile(), update);
  const std::vector<std::string> fifty = {"--set", "rune-damage=50", "--set", "rune-mana=50", "--set",
                                          "min-attributes=50", "--set", "weapon-damage=50", "--set", "quest-xp=50"};
  const auto rebuilds = [](const std::string& out) {
    std::size_t n = 0;
    for (std::size_t at = out.find("New version"); at != std::string::npos; at = out.find("New version", at + 1)) ++n;
    return n;
  };
  // Takes the list by value and returns the longer copy, so the shared list of percentages stays
  // as it is for the next entry.
  const auto with = [](std::vector<std::string> args, std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    return args;
  };
  // Each run reads the old size, but the kept copy of the game's file tells the version: the first
  // run finds another one, keeps the update in its place and tells it, with its six indexes built
  // again (they come out as those in place: it only grew at its end); the later ones find the kept
  // copy of this version and the indexes holding its values.
  const std::pair<std::vector<std::string>, std::size_t> runs[] = {
      {{"--no-save", "apply"}, 6},
      {with(fifty, {"--no-save", "apply"}), 0},
      {with(fifty, {"--no-save", "apply"}), 0},
      {{"--template", "default", "--no-save", "apply"}, 0}};
  // The order matters, as each run starts from the data file the last one left. Were the indexes
  // built again from the halved file, 50 percent would pass for the original, a second 50 would
  // give a quarter, and the default template could not bring the update back at the end.
  for (const auto& [args, expected] : runs) {
    const std::string out = RunIn("A", args, 0);
    EXPECT_EQ(rebuilds(out), expected) << out;
    EXPECT_EQ(out.find("BOX\tError"), std::string::npos) << out;
  }
  EXPECT_EQ(testdata::ReadFile(DataFile()), update);
}

TEST_F(Cli, ACriticalErrorExitsWith1AndLeavesTheSettingsFile) {
  // Saves the installation directory, so the failing run below can do without the option and there
  // is a settings file to protect.
  ASSERT_EQ(RunCli({"--install-dir", Game(), "save"}).exitCode, 0);
  const std::vector<unsigned char> settings = testdata::ReadFile("adw.ini");
  std::vector<unsigned char> small = GameBytes();
  small.resize(4'999'999);
  testdata::WriteFile(testdata::DataFileOf(Game()).string(), small);
  const CliRun run = RunCli({"--set", "m_nSkillPoints=99", "apply"});
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_FALSE(Lines(run.out).empty());
  EXPECT_EQ(Lines(run.out).back(),
            "BOX\tCritical Error\tCorrupt Varnok.dat found (< 5 MB). AotW Durodivavu is shutting down.");
  // The 99 given on the command line must not reach the file: the run stops at the size check
  // without saving.
  EXPECT_EQ(testdata::ReadFile("adw.ini"), settings);
}

#ifdef _WIN32
// The game's key as its installer leaves it, in the registry view this 32-bit program and the
// companion both read; removed again at the end.
class ScopedGameKey {
 public:
  explicit ScopedGameKey(const std::string& runCmd) {
    HKEY key = nullptr;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
      return;
    }
    // The length includes the terminating null, which the registry expects to be counted for a
    // string value. A failure here or above leaves created_ false, and the test has to check
    // Created() before it goes on.
    created_ = ::RegSetValueExA(key, "RunCmd", 0, REG_SZ, reinterpret_cast<const BYTE*>(runCmd.c_str()),
                                static_cast<DWORD>(runCmd.size() + 1)) == ERROR_SUCCESS;
    ::RegCloseKey(key);
  }
  ~ScopedGameKey() { ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey); }
  // A copy would delete the key in its own destructor while the first object still counts on it.
  ScopedGameKey(const ScopedGameKey&) = delete;
  ScopedGameKey& operator=(const ScopedGameKey&) = delete;
  bool Created() const { return created_; }

 private:
  static constexpr const char* kKey = "Software\\Halvex\\Varnok II";
  bool created_ = false;
};

TEST_F(Cli, FirstLaunchReadsTheInstallationDirectoryFromTheRegistry) {
  // The registry holds the path of the program, but the directory expected below is the one above
  // System, so the companion has to cut off the last two parts.
  const ScopedGameKey key(Game() + "\\System\\Varnok2.exe");
  ASSERT_TRUE(key.Created());
  const CliRun run = RunCli({"--no-save", "import"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].rfind("BOX\tWelcome\t", 0), 0u);
  EXPECT_TRUE(HasLine(run, "m_strInstallDir=" + Game()));
  EXPECT_TRUE(HasLine(run, "BOX\tDone\tSettings currently active in Varnok II - AotW have been successfully imported."));
}
#endif

#ifndef _WIN32
// Companions building the indexes in one folder at the same moment each write their own
// temporary files: none of them fails because another put its file in place first.
TEST_F(Cli, CompanionsBuildingAtOnceInOneFolderAllSucceed) {
  constexpr int kProcesses = 4;
  for (int round = 0; round < 5; ++round) {
    // Removing the indexes makes all the processes of each round build them again. That stays
    // possible because the default values leave the data file unchanged. In the first round there
    // is nothing to remove, which is no error.
    for (const char* index : testdata::kIndexFiles) {
      fs::remove(index);
    }
    // Each companion runs in a background subshell and writes its output and exit status to files
    // of its own number. A plain wait returns 0 whatever its children returned, so the check of
    // the script's status alone would miss a failed companion.
    const std::string script = "for i in $(seq " + std::to_string(kProcesses) + "); do (" +
                               std::string(DURODIVAVU_CLI) + " --install-dir " + Game() +
                               " --no-save apply > out$i; echo $? > rc$i) & done; wait";
    ASSERT_EQ(std::system(script.c_str()), 0);
    for (int i = 1; i <= kProcesses; ++i) {
      const std::vector<unsigned char> rc = testdata::ReadFile("rc" + std::to_string(i));
      const std::vector<unsigned char> out = testdata::ReadFile("out" + std::to_string(i));
      EXPECT_EQ(std::string(rc.begin(), rc.end()), "0\n") << "round " << round << ", process " << i;
      EXPECT_EQ(std::string(out.begin(), out.end()).find("Critical Error"), std::string::npos);
    }
  }
  // Runs after the last round, when all processes have ended, so a temporary file still here was
  // neither renamed nor removed.
  for (const auto& entry : fs::directory_iterator(".")) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path() << " left behind";
  }
}
#endif

// Files of the wrong kind end no companion without a word: each gets its file's usual message,
// and the exit status tells whether that message was an error.
TEST_F(Cli, WrongKindsOfFileGiveTheirMessageAndNoAbort) {
  ASSERT_EQ(RunCli({"--install-dir", Game(), "--no-save", "apply"}).exitCode, 0);  // the indexes
  const std::string dataFile = testdata::DataFileOf(Game()).string();
  struct Case {
    std::string directory;
    std::vector<std::string> command;
    const char* box;
    int exitCode;
  } cases[] = {
      {"adw.ini", {"show"}, "BOX\tWelcome\t", 0},
      {testdata::kSpellDamageIndex, {"--no-save", "apply"}, "BOX\tError\tspelld.dat could not be read, so its values were not applied.",
       3},
      {dataFile, {"--no-save", "import"}, "BOX\tError\tVarnok.dat could not be opened (read access).", 3},
  };
  // Not const, because the installation directory is put in front of each command before it runs.
  for (Case& c : cases) {
    const bool existed = fs::exists(c.directory);
    // Kept so that the file can be put back after the case. adw.ini does not exist at this point,
    // since the first Apply did not save, and so it is not read.
    const std::vector<unsigned char> kept = existed ? testdata::ReadFile(c.directory) : std::vector<unsigned char>{};
    fs::remove(c.directory);
    // A directory under the file's name exists but cannot be read as a file. For the settings this
    // counts as a first launch with status 0; for the index and the data file it is an error with
    // status 3.
    fs::create_directory(c.directory);
    c.command.insert(c.command.begin(), {"--install-dir", Game()});
    const CliRun run = RunCli(c.command);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.directory << ":\n" << run.out;
    EXPECT_NE(run.out.find(c.box), std::string::npos) << c.directory << ":\n" << run.out;
    fs::remove(c.directory);
    // The next case needs the file whole again: without it, the import would run in a folder whose
    // spell index is missing.
    if (existed) testdata::WriteFile(c.directory, kept);
  }
}

}  // namespace
