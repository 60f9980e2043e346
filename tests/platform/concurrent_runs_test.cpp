// Another run of this program, or another program, acting at a chosen moment of a command that
// changes the data file: one writer at a time, never a mix of two runs, and the box that says what
// happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "patch/commands/apply_command.h"
#include "patch/commands/import_command.h"
#include "patch/commands/preview_command.h"
#include "patch/commands/restore_command.h"
#include "patch/commands/status_command.h"
#include "patch/datafile/data_file.h"
#include "patch/datafile/data_file_lock.h"
#include "patch/datafile/data_stream.h"
#include "patch/datafile/kept_copy.h"
#include "platform/atomic_file.h"
#include "platform/process_id.h"
#include "settings/stored_dat_size.h"
#include "tests/platform/fault_game.h"
#include "tests/platform/file_faults.h"
#include "tests/support/applied_settings.h"
#include "tests/support/expected_texts.h"
#include "tests/support/index_files.h"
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

constexpr const char* kApplied = testdata::kApplyDoneText;
const Box kHeld{"Error",
                "Another run of AotW Durodivavu is changing Varnok.dat, so nothing was changed. Please wait until it has "
                "finished and try again."};
const Box kRead{"Error",
                "Another run of AotW Durodivavu is reading Varnok.dat, so nothing was changed. Please wait until it has "
                "finished and try again."};
const Box kHeldWhileReading{"Error",
                            "Another run of AotW Durodivavu is changing Varnok.dat, so nothing was read from it or "
                            "imported. Please wait until it has finished and try again."};
const Box kLockFileHeld{"Error",
                        "Another run of AotW Durodivavu holds Varnok.dat.lock beside Varnok.dat, so nothing was "
                        "changed. Please wait until it has finished and try again. If no other run is going on, remove "
                        "Varnok.dat.lock: it keeps runs apart where Varnok.dat cannot be locked."};
const Box kLockFileHeldWhileReading{
    "Error",
    "Another run of AotW Durodivavu holds Varnok.dat.lock beside Varnok.dat, so nothing was read from it or imported. "
    "Please wait until it has finished and try again. If no other run is going on, remove Varnok.dat.lock: it keeps "
    "runs apart where Varnok.dat cannot be locked."};
const Box kLockFileUsed{"Warning",
                        "Varnok.dat cannot be locked on its file system, so AotW Durodivavu kept its other runs off it "
                        "with a lock file beside it, Varnok.dat.lock, which it removes when it is done."};
const Box kNoLockAtAll{"Warning",
                       "Varnok.dat cannot be locked on its file system, and no lock file could be made beside it, so "
                       "another run of AotW Durodivavu working on it at the same time is not kept off it."};

#ifdef _WIN32
constexpr const char* kSystem = "windows";
#else
constexpr const char* kSystem = "posix";
#endif

bool Shows(const std::vector<Box>& boxes, const Box& box) { return std::find(boxes.begin(), boxes.end(), box) != boxes.end(); }

bool Shows(const std::vector<Box>& boxes, const std::string& text) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return b.text == text; });
}

// The index of the first recorded operation `what` on the data file at or after `from`.
std::size_t OnData(const std::vector<fault::OperationRecord>& operations, fault::FileOperation what, std::size_t from = 0) {
  for (std::size_t i = from; i < operations.size(); ++i) {
    if (operations[i].operation == what && operations[i].path.ends_with("Varnok.dat")) return i;
  }
  ADD_FAILURE() << "no " << fault::OperationName(what) << " of the data file";
  return operations.size();
}

class ConcurrentRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(testdata::DataFileOf(dir_.Path() / "game").parent_path());
    testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
    fs::create_directories("A");
    fs::create_directories("B");
    a_ = testdata::AppliedSettings(dir_.File("game"), true);
    b_ = a_;
    b_.m_nRuneDamage = 40;
    b_.m_nWeaponDamage = 300;
    b_.m_nSkillPoints = 77;
    // Each folder's indexes, and each run's own result alone.
    for (int run = 0; run < 2; ++run) ASSERT_TRUE(Shows(In("A", a_), kApplied));
    resultA_ = Data();
    for (int run = 0; run < 2; ++run) ASSERT_TRUE(Shows(In("B", b_), kApplied));
    resultB_ = Data();
    ASSERT_NE(resultA_, resultB_);
  }
  void TearDown() override {
    fault::StopRecording();
    fault::SetByteLocks(fault::ByteLocks::Work);
  }

  std::string DataPath() const { return testdata::DataFileOf(dir_.Path() / "game").string(); }
  Bytes Data() const { return testdata::ReadFile(DataPath()); }
  std::string LockPath() const { return LockFilePath(DataPath()); }

  // An Apply with `settings` in working folder `folder`; its boxes.
  std::vector<Box> In(const char* folder, DurodivavuSettings settings,
                      CommandOutcome (*command)(DurodivavuSettings&, CommandHost&) = ApplySettingsCommand) {
    const fs::path here = fs::current_path();
    fs::current_path(dir_.Path() / folder);
    testdata::RecordingHost host;
    host.answer = true;
    const std::int32_t storedSize = g_nStoredDatSize;
    command(settings, host);
    g_nStoredDatSize = storedSize;
    fs::current_path(here);
    return host.boxes;
  }
  // The operations of one Apply in folder A.
  std::vector<fault::OperationRecord> OperationsOfA() {
    fault::RecordOperations();
    EXPECT_TRUE(Shows(In("A", a_), kApplied));
    fault::StopRecording();
    return fault::RecordedOperations();
  }
  // The moment an Apply in folder A, from the game's own file, is about to write the data file: its
  // index files written, its checks made, its changes about to reach the file.
  std::size_t WhenAWrites() {
    testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
    const std::vector<fault::OperationRecord> operations = OperationsOfA();
    testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
    return OnData(operations, fault::FileOperation::WriteAt);
  }

  testdata::ScopedProcessValues processValues_;
  testdata::ScopedWorkingDirectory dir_;
  DurodivavuSettings a_, b_;
  Bytes resultA_, resultB_;
};

// A second Apply that starts while the first is about to write (its checks made, its snapshot
// taken) waits for it, then says that another run is changing the game: the first one's result,
// whole. Without the lock both passed their checks and both said "Done" over a mix.
TEST_F(ConcurrentRuns, ASecondApplyWhileTheFirstWritesWaitsAndChangesNothing) {
  const Bytes& game = fault::OriginalGame().bytes;
  for (const fault::FileOperation moment : {fault::FileOperation::Snapshot, fault::FileOperation::WriteAt}) {
    SCOPED_TRACE(fault::OperationName(moment));
    testdata::WriteFile(DataPath(), game);
    const std::vector<fault::OperationRecord> operations = OperationsOfA();
    testdata::WriteFile(DataPath(), game);
    std::vector<Box> second;
    fault::ActBefore(OnData(operations, moment), [&] { second = In("B", b_); });
    const std::vector<Box> first = In("A", a_);
    fault::StopRecording();
    EXPECT_TRUE(Shows(first, kApplied));
    EXPECT_EQ(second.back(), kHeld);
    EXPECT_FALSE(Shows(second, kApplied));
    EXPECT_TRUE(Data() == resultA_) << "the data file is not the first run's result";
  }
}

// Import, the status and the preview started while an Apply writes wait for it, then say that
// another run is changing the game and show nothing: no settings imported, no facts, no changes of
// a file half written. The Apply's result stands whole.
TEST_F(ConcurrentRuns, AReaderWhileAWriterWritesWaitsAndShowsNothing) {
  const std::size_t moment = WhenAWrites();
  DurodivavuSettings imported;
  GameStatus status;
  ApplyPreview preview;
  std::vector<Box> importBoxes, statusBoxes, previewBoxes;
  std::size_t pushes = 0;
  fault::ActBefore(moment, [&] {
    const fs::path here = fs::current_path();
    fs::current_path(dir_.Path() / "B");
    testdata::RecordingHost importHost, statusHost, previewHost;
    imported = b_;
    ImportSettingsCommand(imported, importHost);
    DurodivavuSettings settings = b_;
    GameStatusCommand(settings, statusHost, status, kCompanionStatusWords);
    PreviewApplyCommand(settings, previewHost, preview);
    fs::current_path(here);
    importBoxes = importHost.boxes, statusBoxes = statusHost.boxes, previewBoxes = previewHost.boxes;
    pushes = static_cast<std::size_t>(std::count(importHost.events.begin(), importHost.events.end(), "push"));
  });
  EXPECT_TRUE(Shows(In("A", a_), kApplied));
  fault::StopRecording();
  for (const std::vector<Box>* boxes : {&importBoxes, &statusBoxes, &previewBoxes}) {
    ASSERT_FALSE(boxes->empty());
    EXPECT_EQ(boxes->back(), kHeldWhileReading);
  }
  EXPECT_EQ(pushes, 0u) << "values were imported";
  EXPECT_EQ(imported.m_nRuneDamage, b_.m_nRuneDamage);
  EXPECT_FALSE(status.read);
  EXPECT_FALSE(preview.read);
  EXPECT_TRUE(Data() == resultA_) << "the data file is not the Apply's result";
}

// An Apply started while Import reads waits for it, then says that another run is reading the game,
// and changes nothing; Import reads the file as it was and says so.
TEST_F(ConcurrentRuns, AWriterWhileAReaderReadsWaitsAndChangesNothing) {
  testdata::WriteFile(DataPath(), resultA_);
  std::vector<Box> apply;
  fault::RecordOperations();
  DurodivavuSettings imported = a_;
  testdata::RecordingHost host;
  ImportSettingsCommand(imported, host);
  fault::StopRecording();
  const std::size_t read = OnData(fault::RecordedOperations(), fault::FileOperation::Snapshot);
  fault::ActBefore(read, [&] { apply = In("B", b_); });
  testdata::RecordingHost reader;
  ImportSettingsCommand(imported, reader);
  fault::StopRecording();
  EXPECT_EQ(reader.boxes.back().text, testdata::kImportDoneText);
  EXPECT_EQ(imported.m_nRuneDamage, a_.m_nRuneDamage);
  ASSERT_FALSE(apply.empty());
  EXPECT_EQ(apply.back(), kRead);
  EXPECT_TRUE(Data() == resultA_);
}

// Where byte locks are refused (ENOLCK) or granted to every holder, a lock file beside the data file
// holds its owner's process id and system while the Apply runs: a second Apply and an Import then
// wait for it and say so; the Apply warns that it used a lock file, and removes it at the end.
TEST_F(ConcurrentRuns, WithoutByteLocksALockFileKeepsRunsApart) {
  for (const fault::ByteLocks locks : {fault::ByteLocks::Refused, fault::ByteLocks::GrantedToAll}) {
    SCOPED_TRACE(locks == fault::ByteLocks::Refused ? "refused" : "granted to all");
    fault::SetByteLocks(locks);
    const std::size_t moment = WhenAWrites();
    std::string lockFile;
    std::vector<Box> other;
    fault::ActBefore(moment, [&] {
      lockFile = fs::exists(LockPath()) ? testdata::ReadIndex(LockPath()) : "";
      if (locks == fault::ByteLocks::Refused) {
        other = In("B", b_);
      } else {
        other = In("B", b_, ImportSettingsCommand);
      }
    });
    const std::vector<Box> first = In("A", a_);
    fault::StopRecording();
    EXPECT_TRUE(Shows(first, kApplied));
    EXPECT_TRUE(Shows(first, kLockFileUsed));
    EXPECT_EQ(lockFile, std::to_string(platform::CurrentProcessId()) + " " + kSystem + "\n");
    ASSERT_FALSE(other.empty());
    EXPECT_EQ(other.back(), locks == fault::ByteLocks::Refused ? kLockFileHeld : kLockFileHeldWhileReading);
    EXPECT_FALSE(fs::exists(LockPath())) << "the lock file was left";
    EXPECT_TRUE(Data() == resultA_);
  }
}

// A lock file found beside the data file: one of this system whose process is gone is a killed
// run's, removed and taken; another system's (whose process cannot be looked up from here), or one
// no run of this program wrote, is waited for and left, and the box says how to be rid of it. With
// no lock file to be had either, the Apply goes on and says that nothing kept other runs off.
TEST_F(ConcurrentRuns, ALockFileFoundIsTakenOnlyWhenItsRunIsGone) {
  fault::SetByteLocks(fault::ByteLocks::Refused);
  const struct {
    const char* what;
    std::string contents;
    bool taken;
  } cases[] = {
      {"a killed run's", "2147483000 " + std::string(kSystem) + "\n", true},
      {"another system's", std::string("2147483000 ") + (std::string(kSystem) == "posix" ? "windows" : "posix") + "\n",
       false},
      {"no run's", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
    testdata::WriteIndex(LockPath(), c.contents);
    const std::vector<Box> boxes = In("A", a_);
    EXPECT_EQ(Shows(boxes, kApplied), c.taken);
    EXPECT_EQ(Data() == resultA_, c.taken);
    if (!c.taken) EXPECT_EQ(boxes.back(), kLockFileHeld);
    EXPECT_EQ(fs::exists(LockPath()), !c.taken);
    if (!c.taken) EXPECT_EQ(testdata::ReadIndex(LockPath()), c.contents);
    fs::remove(LockPath());
  }
  testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
  fault::HoldFile(LockFilePath(DataFilePath(a_.m_strInstallDir)));  // as a folder in which no file can be made
  const std::vector<Box> boxes = In("A", a_);
  fault::StopRecording();
  EXPECT_TRUE(Shows(boxes, kNoLockAtAll));
  EXPECT_TRUE(Shows(boxes, kApplied));
  EXPECT_TRUE(Data() == resultA_);
}

// Two restores of a missing data file at once: the second waits for the first's lock file and says
// so; the first puts the kept copy in place and says it did. A restore that comes once the first
// has finished finds the file back and restores it as any.
TEST_F(ConcurrentRuns, TwoRestoresOfAMissingDataFileTakeTurns) {
  fs::remove(DataPath());
  fault::RecordOperations();
  ASSERT_TRUE(Shows(In("A", a_, RestoreOriginalCommand), testdata::kRestoreDoneText));
  fault::StopRecording();
  const std::vector<fault::OperationRecord> operations = fault::RecordedOperations();
  const auto replace = std::find_if(operations.begin(), operations.end(), [](const fault::OperationRecord& op) {
    return op.operation == fault::FileOperation::Replace;
  });
  ASSERT_NE(replace, operations.end());
  fs::remove(DataPath());
  std::vector<Box> second;
  fault::ActBefore(static_cast<std::size_t>(replace - operations.begin()),
                   [&] { second = In("B", b_, RestoreOriginalCommand); });
  const std::vector<Box> first = In("A", a_, RestoreOriginalCommand);
  fault::StopRecording();
  EXPECT_EQ(first.back().text, testdata::kRestoreDoneText);
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.back(), kLockFileHeld);
  EXPECT_TRUE(Data() == fault::OriginalGame().bytes);
  EXPECT_FALSE(fs::exists(LockPath()));
  EXPECT_EQ(In("B", b_, RestoreOriginalCommand).back().text, testdata::kRestoreDoneText);
}

// An Apply that comes while a restore puts the game's own file on the disk (on Windows, where the
// lock goes just before the rename, the last moment it is held) waits, then says that another run
// is changing the game: the restored file stands, never renamed over what that Apply wrote and
// said "Done" to.
TEST_F(ConcurrentRuns, AnApplyWhileARestorePutsItsFileOnTheDiskChangesNothing) {
  fault::RecordOperations();
  ASSERT_TRUE(Shows(In("A", a_, RestoreOriginalCommand), testdata::kRestoreDoneText));
  fault::StopRecording();
  const std::vector<fault::OperationRecord> operations = fault::RecordedOperations();
  const std::string newFile = platform::TemporaryFileName("Varnok.dat");
  const auto sync = std::find_if(operations.begin(), operations.end(), [&](const fault::OperationRecord& op) {
    return op.operation == fault::FileOperation::Sync && op.path.ends_with(newFile);
  });
  ASSERT_NE(sync, operations.end());
  ASSERT_TRUE(Shows(In("B", b_), kApplied));  // the state the restore was recorded in
  std::vector<Box> second;
  fault::ActBefore(static_cast<std::size_t>(sync - operations.begin()), [&] { second = In("B", a_); });
  const std::vector<Box> first = In("A", a_, RestoreOriginalCommand);
  fault::StopRecording();
  EXPECT_EQ(first.back().text, testdata::kRestoreDoneText);
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.back(), kHeld);
  EXPECT_FALSE(Shows(second, kApplied));
  EXPECT_TRUE(Data() == fault::OriginalGame().bytes);
}

#ifndef _WIN32  // where a run's share mode keeps a restore out until it holds the lock (under Wine: host_programs_test)
// A restore that puts the kept copy in place between another run's open and its lock: that run
// starts again on the file now at the name, and changes it, not the one the name left.
TEST_F(ConcurrentRuns, AFileRenamedIntoPlaceBeforeTheLockIsTheOneChanged) {
  testdata::WriteFile(DataPath(), resultB_);
  const std::vector<fault::OperationRecord> operations = OperationsOfA();
  const std::size_t lock = OnData(operations, fault::FileOperation::Lock);
  testdata::WriteFile(DataPath(), resultB_);
  fault::ActBefore(lock, [&] { ASSERT_TRUE(Shows(In("B", b_, RestoreOriginalCommand), testdata::kRestoreDoneText)); });
  const std::vector<Box> boxes = In("A", a_);
  fault::StopRecording();
  EXPECT_TRUE(Shows(boxes, kApplied));
  EXPECT_TRUE(Data() == resultA_) << "the run did not change the file at the name";
}
#endif

}  // namespace
