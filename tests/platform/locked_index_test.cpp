// An index file another program holds open without sharing it, as a backup or virus scanner may:
// a real open failure of a file that exists.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "patch/commands/apply_command.h"
#include "settings/stored_dat_size.h"
#include "tests/platform/fault_game.h"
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

// Holds `path` open and shares it with no one until it goes.
class ExclusiveHold {
 public:
  // Share mode 0 refuses every later open of the file, even for reading, until the handle is
  // closed. It also makes this call fail if the file is already open elsewhere for reading or
  // writing. OPEN_EXISTING keeps a missing index from being created here.
  explicit ExclusiveHold(const std::string& path)
      : handle_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~ExclusiveHold() {
    if (Held()) CloseHandle(handle_);
  }
  // A copy would close the same handle a second time.
  ExclusiveHold(const ExclusiveHold&) = delete;
  ExclusiveHold& operator=(const ExclusiveHold&) = delete;
  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

TEST(LockedIndex, IndexHeldByAnotherProgramIsNeitherRebuiltNorAppliedButTold) {
  const testdata::ScopedProcessValues processValues;
  testdata::ScopedWorkingDirectory dir;
  testdata::InstallGame(dir.Path() / "game", fault::OriginalGame().bytes);
  const DurodivavuSettings settings = testdata::AppliedSettings(dir.File("game"), true);
  for (int run = 0; run < 2; ++run) {  // the indexes, then the values scaled once
    // The command gets a fresh copy in each run, so nothing it may change in the settings carries
    // over to the next.
    DurodivavuSettings s = settings;
    testdata::RecordingHost host;
    ASSERT_EQ(ApplySettingsCommand(s, host), CommandOutcome::Completed);
  }
  // Read before the hold begins, because the hold would refuse this read too.
  const std::string spellIndex = testdata::ReadIndex(testdata::kSpellDamageIndex);

  {
    const ExclusiveHold hold(testdata::kSpellDamageIndex);
    // Without the hold the command would read the index normally and the checks below would prove
    // nothing.
    ASSERT_TRUE(hold.Held());
    DurodivavuSettings s = settings;
    testdata::RecordingHost host;
    EXPECT_EQ(ApplySettingsCommand(s, host), CommandOutcome::Completed);
    // The error may stand anywhere among the boxes, but the last one must still report success:
    // one unreadable index does not stop the command.
    EXPECT_NE(std::find(host.boxes.begin(), host.boxes.end(),
                        testdata::Box{"Error",
                                      "spelld.dat could not be read, so its values were not applied. The file was left "
                                      "as it is; please check that no other program holds it open."}),
              host.boxes.end());
    EXPECT_EQ(host.boxes.back().caption, "Done");
  }
  // Outside the inner block, so the hold is gone and the index can be read again.
  EXPECT_EQ(testdata::ReadIndex(testdata::kSpellDamageIndex), spellIndex);
}

}  // namespace
#endif
