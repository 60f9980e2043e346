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
#include "patch/commands/restore_command.h"
#include "patch/datafile/data_stream.h"
#include "patch/datafile/kept_copy.h"
#include "settings/stored_dat_size.h"
#include "tests/platform/fault_game.h"
#include "tests/platform/file_faults.h"
#include "tests/support/applied_settings.h"
#include "tests/support/expected_texts.h"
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
  void TearDown() override { fault::StopRecording(); }

  std::string DataPath() const { return testdata::DataFileOf(dir_.Path() / "game").string(); }
  Bytes Data() const { return testdata::ReadFile(DataPath()); }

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
