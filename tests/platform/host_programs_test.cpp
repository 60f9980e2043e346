// Under Wine, programs of the host system acting on the game while the Windows build's commands
// run: Windows share modes do not hold them off, so the Windows build must tell what they do as the
// native build does, and take its turn with the native companion through the writer lock.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "patch/commands/apply_command.h"
#include "patch/commands/restore_command.h"
#include "patch/datafile/kept_copy.h"
#include "platform/atomic_file.h"
#include "settings/settings_file.h"
#include "settings/stored_dat_size.h"
#include "tests/platform/fault_game.h"
#include "tests/platform/file_faults.h"
#include "tests/support/applied_settings.h"
#include "tests/support/expected_texts.h"
#include "tests/support/host_program.h"
#include "tests/support/installed_game.h"
#include "tests/support/process_values.h"
#include "tests/support/recording_host.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/win_path.h"

using namespace durodivavu;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using testdata::Box;

constexpr const char* kApplied = testdata::kApplyDoneText;
constexpr const char* kChangedMeanwhile =
    "Another program changed Varnok.dat while the settings were being applied, so nothing was written to it. Please "
    "close that program and apply again.";
constexpr const char* kHeld =
    "Another run of AotW Durodivavu is changing Varnok.dat, so nothing was changed. Please wait until it has finished "
    "and try again.";

bool Shows(const std::vector<Box>& boxes, const std::string& text) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return b.text == text; });
}

class HostPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testdata::HostPath(".")) GTEST_SKIP() << "not under Wine: no host system to act from";
    fs::create_directories(testdata::DataFileOf(dir_.Path() / "game").parent_path());
    testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
    settings_ = testdata::AppliedSettings(dir_.File("game"), true);
    for (int run = 0; run < 2; ++run) ASSERT_TRUE(Shows(Apply(), kApplied));
    scaled_ = Data();
    hostData_ = *testdata::HostPath(DataPath());
  }
  void TearDown() override { fault::StopRecording(); }

  std::string DataPath() const { return testdata::DataFileOf(dir_.Path() / "game").string(); }
  Bytes Data() const { return testdata::ReadFile(DataPath()); }
  std::vector<Box> Apply() {
    DurodivavuSettings settings = settings_;
    testdata::RecordingHost host;
    ApplySettingsCommand(settings, host);
    return host.boxes;
  }
  // The index of the first operation `what` (on the data file, unless `anyFile`) in one Apply, after
  // the first `after`.
  std::size_t MomentOfApply(fault::FileOperation what, fault::FileOperation after, bool anyFile = false) {
    fault::RecordOperations();
    EXPECT_TRUE(Shows(Apply(), kApplied));
    fault::StopRecording();
    const auto& operations = fault::RecordedOperations();
    bool past = false;
    for (std::size_t i = 0; i < operations.size(); ++i) {
      past = past || operations[i].operation == after;
      if (past && operations[i].operation == what && (anyFile || operations[i].path.ends_with("Varnok.dat"))) return i;
    }
    ADD_FAILURE() << "no " << fault::OperationName(what) << " of the data file";
    return 0;
  }
  void Act(std::size_t at, const std::string& command) {
    fault::ActBefore(at, [command] { EXPECT_EQ(testdata::RunOnHost(command), 0) << command; });
  }

  testdata::ScopedProcessValues processValues_;
  testdata::ScopedWorkingDirectory dir_;
  DurodivavuSettings settings_;
  Bytes scaled_;
  std::string hostData_;
};

// Cut or rewritten in place by a host program after the snapshot was taken, with its times put
// back: no crash, nothing written, the box that says so, and the file as the host program left it.
TEST_F(HostPrograms, ADataFileCutOrRewrittenByAHostProgramIsLeftAsItLeftIt) {
  const std::size_t close = MomentOfApply(fault::FileOperation::PathStatus, fault::FileOperation::Snapshot);
  const std::size_t blocks = MomentOfApply(fault::FileOperation::Open, fault::FileOperation::Snapshot, true);
  const Bytes& update = fault::SameSizeUpdate().bytes;
  const std::string hostUpdate = *testdata::HostPath(dir_.File("update.dat"));
  testdata::WriteFile(dir_.File("update.dat"), update);
  const struct {
    const char* what;
    std::size_t at;
    std::string command;
    Bytes left;
  } cases[] = {
      {"cut while the blocks run", blocks, "truncate -s 6000000 '" + hostData_ + "'",
       Bytes(scaled_.begin(), scaled_.begin() + 6'000'000)},
      {"cut at the close", close, "truncate -s 6000000 '" + hostData_ + "'",
       Bytes(scaled_.begin(), scaled_.begin() + 6'000'000)},
      {"rewritten in place, its times put back", close,
       "touch -r '" + hostData_ + "' '" + hostUpdate + "' && dd if='" + hostUpdate + "' of='" + hostData_ +
           "' conv=notrunc status=none && touch -r '" + hostUpdate + "' '" + hostData_ + "'",
       update},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testdata::WriteFile(DataPath(), scaled_);
    Act(c.at, c.command);
    const std::vector<Box> boxes = Apply();
    fault::StopRecording();
    EXPECT_TRUE(Shows(boxes, kChangedMeanwhile));
    EXPECT_FALSE(Shows(boxes, kApplied));
    EXPECT_TRUE(Data() == c.left) << "the data file is not as the host program left it";
  }
}

// A file a host program renames into place between this Apply's open and its lock: the Apply starts
// again on the file now at the name, and changes it, not the one the name left.
TEST_F(HostPrograms, AFileRenamedIntoPlaceBeforeTheLockIsTheOneChanged) {
  testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
  const std::size_t lock = MomentOfApply(fault::FileOperation::Lock, fault::FileOperation::Open);
  testdata::WriteFile(DataPath(), scaled_);
  testdata::WriteFile(dir_.File("original.dat"), fault::OriginalGame().bytes);
  Act(lock, "mv '" + *testdata::HostPath(dir_.File("original.dat")) + "' '" + hostData_ + "'");
  EXPECT_TRUE(Shows(Apply(), kApplied));
  fault::StopRecording();
  EXPECT_TRUE(Data() == scaled_) << "the Apply did not change the file at the name";
}

// The native companion started by a host script while this Apply is about to write waits for the
// writer lock, then says that another run is changing the game; this Apply's result stands whole.
TEST_F(HostPrograms, TheNativeCompanionWaitsForTheWindowsBuildsLock) {
  const std::string cli = DURODIVAVU_HOST_CLI;
  ASSERT_TRUE(fs::exists(WinPath(cli))) << "the native companion is built first: " << cli;
  testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
  const std::size_t write = MomentOfApply(fault::FileOperation::WriteAt, fault::FileOperation::Snapshot);
  const std::string folder = *testdata::HostPath(dir_.File("other"));
  fs::create_directories(dir_.File("other"));
  testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
  Act(write, "cd '" + folder + "' && '" + cli + "' --install-dir '" + *testdata::HostPath(dir_.File("game")) +
                 "' --set rune-damage=40 --set skill-points=77 --no-save apply > out.txt; echo $? > status.txt");
  const std::vector<Box> boxes = Apply();
  fault::StopRecording();
  EXPECT_TRUE(Shows(boxes, kApplied));
  std::ifstream out(dir_.File("other/out.txt")), status(dir_.File("other/status.txt"));
  std::stringstream printed;
  printed << out.rdbuf();
  int exitStatus = -1;
  status >> exitStatus;
  EXPECT_EQ(exitStatus, 3) << printed.str();
  EXPECT_NE(printed.str().find(kHeld), std::string::npos) << printed.str();
  EXPECT_TRUE(Data() == scaled_) << "the data file is not this Apply's result";
}

// A host program holding the writer lock, as the native companion does while it changes the
// game: this Apply waits, then says so, and writes nothing.
TEST_F(HostPrograms, TheWindowsBuildWaitsForALockTheHostHolds) {
  const std::string hold = "import fcntl, os, struct, sys, time\n"
                           "fd = os.open(sys.argv[1], os.O_RDWR)\n"
                           "fcntl.fcntl(fd, fcntl.F_OFD_SETLK, struct.pack('hhqqi4x', fcntl.F_WRLCK, 0, 1 << 31, 1, 0))\n"
                           "open(sys.argv[2], 'w').close()\n"
                           "time.sleep(4)\n";
  std::ofstream(dir_.File("hold.py")) << hold;
  const std::string held = *testdata::HostPath(dir_.File("held"));
  ASSERT_EQ(testdata::RunOnHost("(/usr/bin/python3 '" + *testdata::HostPath(dir_.File("hold.py")) + "' '" + hostData_ + "' '" +
                                held + "' &) ; while [ ! -e '" + held + "' ]; do sleep 0.01; done"),
            0);
  const Bytes before = Data();
  settings_.m_nRuneDamage = 40;
  const std::vector<Box> boxes = Apply();
  EXPECT_EQ(boxes.back().text, kHeld);
  EXPECT_TRUE(Data() == before);
}

// A restore beside a case twin of the data file (varnok.dat, which a host program can put there):
// the one rename puts the kept copy at Varnok.dat and leaves the twin as it is. A replace that moves
// the old file aside first left no Varnok.dat here: its second step found the twin at the name.
TEST_F(HostPrograms, ARestoreBesideACaseTwinReplacesTheDataFileAlone) {
  // Named by the host: Wine finds the data file for either case.
  const std::string twin = *testdata::HostPath(fs::path(DataPath()).parent_path()) + "/varnok.dat";
  ASSERT_EQ(testdata::RunOnHost("printf twin > '" + twin + "'"), 0);
  DurodivavuSettings settings = settings_;
  testdata::RecordingHost host;
  host.answer = true;
  RestoreOriginalCommand(settings, host);
  EXPECT_EQ(host.boxes.back().text, testdata::kRestoreDoneText);
  EXPECT_TRUE(Data() == fault::OriginalGame().bytes) << "Varnok.dat is not the kept copy";
  EXPECT_EQ(testdata::RunOnHost("test -f '" + hostData_ + "' && grep -qx twin '" + twin + "'"), 0)
      << "the data file or its twin is not as it should be";
}

// Host links at the names this program removes or replaces beside the game and in the working
// folder (the kept copy's digest, the one before it, a killed run's temporary file, this run's own),
// each to Varnok.dat: under Wine the link shows as the data file, and a removal by its name would
// remove the data file. Each is left as it is, and so is Varnok.dat.
TEST_F(HostPrograms, HostLinksAtTheNamesOfOurFilesNeverLeadAWriteOrRemovalToTheDataFile) {
  const fs::path game = fs::path(DataPath()).parent_path();
  const std::string gone = "w2147483000";
  const struct {
    const char* what;
    fs::path name;
    bool update;  // an update of the game, whose kept copy goes to .previous
  } cases[] = {
      {"the digest", KeptCopyDigestPath(DataPath()), false},
      {"the copy before", PreviousKeptCopyPath(DataPath()), true},
      {"a killed run's temporary file beside the game", KeptCopyPath(DataPath()) + "." + gone + ".tmp", false},
      {"this run's temporary file beside the game", platform::TemporaryFileName(KeptCopyPath(DataPath())), false},
      {"a killed run's temporary settings file", fs::current_path() / ("adw.ini." + gone + ".tmp"), false},
      {"this run's temporary index file", fs::current_path() / platform::TemporaryFileName("spelld.dat"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& file : GameFiles(DataPath())) fs::remove(file);
    for (const char* index : testdata::kIndexFiles) fs::remove(index);
    const Bytes& game0 = fault::OriginalGame().bytes;
    if (c.update) {
      testdata::WriteFile(DataPath(), game0);
      ASSERT_TRUE(Shows(Apply(), kApplied));
      ASSERT_TRUE(fs::exists(KeptCopyPath(DataPath())));
    }
    const Bytes start = c.update ? fault::UpdatedGame().bytes : game0;
    testdata::WriteFile(DataPath(), start);
    const std::string link = *testdata::HostPath(c.name);
    ASSERT_EQ(testdata::RunOnHost("ln -s '" + hostData_ + "' '" + link + "'"), 0);
    Apply();
    testdata::RecordingHost host;
    SaveSettingsFile(settings_, host, GameFiles(DataPath()));
    EXPECT_EQ(testdata::RunOnHost("test -L '" + link + "' && test -f '" + hostData_ + "'"), 0)
        << "the link or the data file is gone";
    EXPECT_EQ(Data().size(), start.size());
    ASSERT_EQ(testdata::RunOnHost("rm -f '" + link + "'"), 0);
  }
}

}  // namespace
#endif
