// The companion program as a process: its output format, exit codes and what it leaves on disk.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/support/game_data.h"
#include "tests/support/installed_game.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

namespace {

struct CliRun {
  int exitCode;
  std::string out;
};

CliRun RunCli(const std::string& args) {
  const std::string command = std::string(DURODIVAVU_CLI) + " " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::vector<unsigned char>& GameBytes() { return testdata::SmallGameData().bytes; }

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("game/_work/Data/scripts/_compiled");
    testdata::WriteFile("game/_work/Data/scripts/_compiled/Varnok.dat", GameBytes());
    game_ = (dir_.Path() / "game").string();
  }
  testdata::ScopedWorkingDirectory dir_;
  std::string game_;
};

TEST_F(Cli, FirstLaunchShowPrintsBoxesThenTheRecordAndSaves) {
  const CliRun run = RunCli("show");
  EXPECT_EQ(run.exitCode, 0);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 17u);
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
  EXPECT_TRUE(std::filesystem::exists("adw.ini"));
  EXPECT_EQ(Lines(RunCli("show").out).size(), 15u);  // no first-launch boxes any more
}

TEST_F(Cli, OptionsApplyInOrderAndApplyThenImportRoundTrips) {
  const std::string dir = "--install-dir " + game_ + " ";
  ASSERT_EQ(RunCli(dir + "--no-save apply").exitCode, 0);  // builds the indexes
  const CliRun apply = RunCli(dir + "--template easy --set m_nSkillPoints=30 --set m_nRuneDamage=150 apply");
  EXPECT_EQ(apply.exitCode, 0);
  EXPECT_NE(apply.out.find("BOX\tdurodivavu-cli\t" + game_ + "\\\\_work\\\\Data\\\\scripts\\\\_compiled\\\\Varnok.dat\n"),
            std::string::npos);
  EXPECT_NE(apply.out.find("BOX\tDone\tVarnok II - AotW has been successfully modified.\n"), std::string::npos);

  const CliRun imported = RunCli("--set m_nSkillPoints=1 --set m_nRuneDamage=1 --no-save import");
  EXPECT_EQ(imported.exitCode, 0);
  EXPECT_NE(imported.out.find("\nm_nSkillPoints=30\n"), std::string::npos);
  EXPECT_NE(imported.out.find("\nm_nRuneDamage=150\n"), std::string::npos);
  EXPECT_NE(imported.out.find("\nm_nQuestXp=300\n"), std::string::npos);  // from the template
  EXPECT_NE(imported.out.find("\nm_strTradeMultiplier=0.25 (V2 default)\n"), std::string::npos);
  EXPECT_NE(imported.out.find("\ng_nStoredDatSize=7000000\n"), std::string::npos);
}

TEST_F(Cli, ASecondFolderBuildsNoIndexFromChangedValuesAndTheFirstGivesTheGameBack) {
  namespace fs = std::filesystem;
  const std::string data = testdata::DataFileOf(game_).string();
  const std::string dir = "--install-dir " + game_ + " ";
  auto runIn = [&](const char* folder, const std::string& args) {
    fs::create_directories(dir_.Path() / folder);
    fs::current_path(dir_.Path() / folder);
    const CliRun run = RunCli(dir + args);
    EXPECT_EQ(run.exitCode, 0) << folder << " " << args;
    return run.out;
  };
  runIn("A", "apply");
  runIn("A", "--set m_nRuneDamage=200 --set m_nWeaponDamage=300 apply");
  const std::vector<unsigned char> scaled = testdata::ReadFile(data);

  const std::string refused =
      "BOX\tError\tVarnok.dat has already been changed, so these index files were not built and their values were "
      "left unchanged:\\n\\nspelld.dat (Varnok.dat holds 200 %)\\nspelld2.dat (Varnok.dat holds 200 %)\\nweapond.dat "
      "(Varnok.dat holds 300 %)\\n\\nBuilding them now would record changed values as the originals. Start AotW "
      "Durodivavu in the folder that holds the index files of your earlier run (or put those files beside it), or "
      "restore the game's original Varnok.dat.\n";
  for (int run = 0; run < 2; ++run) {
    const std::string out = runIn("B", "--template default apply");
    EXPECT_NE(out.find(refused), std::string::npos) << out;
    EXPECT_EQ(out.find("Creating spell index"), std::string::npos) << out;
    EXPECT_EQ(out.find("Creating weapon index (damage)"), std::string::npos) << out;
    EXPECT_EQ(out.find("Creating rune index...") != std::string::npos, run == 0) << out;
  }
  for (const char* index : {"spelld.dat", "spelld2.dat", "weapond.dat"}) EXPECT_FALSE(fs::exists(index)) << index;
  EXPECT_EQ(testdata::ReadFile(data), scaled);

  EXPECT_EQ(runIn("A", "--template default apply").find("BOX\tError"), std::string::npos);
  EXPECT_EQ(testdata::ReadFile(data), GameBytes());
  const std::string out = runIn("B", "--template default apply");
  EXPECT_NE(out.find("BOX\tFirst modification\tCreating spell index...\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("BOX\tError"), std::string::npos) << out;
  for (const char* index : {"spelld.dat", "spelld2.dat", "runec.dat", "weaponc.dat", "weapond.dat", "questxp.dat"}) {
    EXPECT_EQ(testdata::ReadFile(index), testdata::ReadFile("../A/" + std::string(index))) << index;
  }
  runIn("B", "--set m_nRuneDamage=200 --set m_nWeaponDamage=300 apply");
  EXPECT_EQ(testdata::ReadFile(data), scaled);  // the same percentages on the same originals
  fs::current_path(dir_.Path());
}

TEST_F(Cli, AGameUpdateAppliedWithoutSavingKeepsTheIndexesThatScaledIt) {
  const std::string data = testdata::DataFileOf(game_).string();
  const std::string dir = "--install-dir " + game_ + " ";
  ASSERT_EQ(RunCli(dir + "apply").exitCode, 0);  // adw.ini now holds the old size
  std::vector<unsigned char> update = GameBytes();
  update.resize(update.size() + 100);
  testdata::WriteFile(data, update);
  const std::string fifty =
      "--set m_nRuneDamage=50 --set m_nRuneMana=50 --set m_nMinAttributes=50 --set m_nWeaponDamage=50 "
      "--set m_nQuestXp=50 ";
  const auto rebuilds = [](const std::string& out) {
    std::size_t n = 0;
    for (std::size_t at = out.find("New version"); at != std::string::npos; at = out.find("New version", at + 1)) ++n;
    return n;
  };
  // Each run reads the old size: the first two find the file at its own values and rebuild, the
  // later ones find it scaled from these very indexes.
  const std::pair<std::string, std::size_t> runs[] = {
      {"--no-save apply", 6}, {fifty + "--no-save apply", 6}, {fifty + "--no-save apply", 0},
      {"--template default --no-save apply", 0}};
  for (const auto& [args, expected] : runs) {
    const CliRun run = RunCli(dir + args);
    EXPECT_EQ(run.exitCode, 0) << args;
    EXPECT_EQ(rebuilds(run.out), expected) << args << "\n" << run.out;
    EXPECT_EQ(run.out.find("BOX\tError"), std::string::npos) << run.out;
  }
  EXPECT_EQ(testdata::ReadFile(data), update);
}

TEST_F(Cli, UsageErrorsExitWith2AndTouchNoFile) {
  for (const char* args : {"", "--bogus show", "--set m_nNothing=1 show", "--set m_nSkillPoints=ten show",
                           "--template medium show", "--set m_nSkillPoints show", "show apply"}) {
    EXPECT_EQ(RunCli(args).exitCode, 2) << args;
  }
  EXPECT_FALSE(std::filesystem::exists("adw.ini"));
  const CliRun help = RunCli("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: durodivavu-cli"), std::string::npos);
}

TEST_F(Cli, ACriticalErrorExitsWith1AndLeavesTheSettingsFile) {
  ASSERT_EQ(RunCli("--install-dir " + game_ + " show").exitCode, 0);
  const std::vector<unsigned char> settings = testdata::ReadFile("adw.ini");
  std::vector<unsigned char> small = GameBytes();
  small.resize(4'999'999);
  testdata::WriteFile("game/_work/Data/scripts/_compiled/Varnok.dat", small);
  const CliRun run = RunCli("--set m_nSkillPoints=99 apply");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(Lines(run.out).back(),
            "BOX\tCritical Error\tCorrupt Varnok.dat found (< 5 MB). AotW Durodivavu is shutting down.");
  EXPECT_EQ(testdata::ReadFile("adw.ini"), settings);
}

// Companions building the indexes in one folder at the same moment each write their own
// temporary files: none of them fails because another put its file in place first.
TEST_F(Cli, CompanionsBuildingAtOnceInOneFolderAllSucceed) {
  constexpr int kProcesses = 4;
  for (int round = 0; round < 5; ++round) {
    for (const char* index : {"spelld.dat", "spelld2.dat", "runec.dat", "questxp.dat", "weaponc.dat", "weapond.dat"}) {
      std::filesystem::remove(index);
    }
    std::string script = "for i in $(seq " + std::to_string(kProcesses) + "); do (" + std::string(DURODIVAVU_CLI) +
                         " --install-dir " + game_ + " --no-save apply > out$i; echo $? > rc$i) & done; wait";
    ASSERT_EQ(std::system(script.c_str()), 0);
    for (int i = 1; i <= kProcesses; ++i) {
      const std::vector<unsigned char> rc = testdata::ReadFile("rc" + std::to_string(i));
      const std::vector<unsigned char> out = testdata::ReadFile("out" + std::to_string(i));
      EXPECT_EQ(std::string(rc.begin(), rc.end()), "0\n") << "round " << round << ", process " << i;
      EXPECT_EQ(std::string(out.begin(), out.end()).find("Critical Error"), std::string::npos);
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path() << " left behind";
  }
}

// Files of the wrong kind end no companion without a word: each gets its file's usual message.
TEST_F(Cli, WrongKindsOfFileGiveTheirMessageAndNoAbort) {
  const std::string dir = "--install-dir " + game_ + " ";
  ASSERT_EQ(RunCli(dir + "--no-save apply").exitCode, 0);  // the indexes
  struct Case {
    const char* directory;
    const char* command;
    const char* box;
  } cases[] = {
      {"adw.ini", "show", "BOX\tWelcome\t"},
      {"spelld.dat", "--no-save apply", "BOX\tError\tspelld.dat could not be read, so its values were not applied."},
      {"game/_work/Data/scripts/_compiled/Varnok.dat", "--no-save import",
       "BOX\tError\tVarnok.dat could not be opened (read access)."},
  };
  for (const Case& c : cases) {
    const bool existed = std::filesystem::exists(c.directory);
    const std::vector<unsigned char> kept = existed ? testdata::ReadFile(c.directory) : std::vector<unsigned char>{};
    std::filesystem::remove(c.directory);
    std::filesystem::create_directory(c.directory);
    const CliRun run = RunCli(dir + c.command);
    EXPECT_EQ(run.exitCode, 0) << c.directory;
    EXPECT_NE(run.out.find(c.box), std::string::npos) << c.directory << ":\n" << run.out;
    std::filesystem::remove(c.directory);
    if (existed) testdata::WriteFile(c.directory, kept);
  }
}

}  // namespace
