// What a replace leaves beside its file: no temporary file of its own, and none of a run that was
// killed in the middle of one, while a live run's stays; on Windows a file another program holds
// for a moment is waited for.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>

#include <thread>
#else
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>
#endif

#include "platform/atomic_file.h"
#include "platform/lock_file.h"
#include "platform/process_id.h"
#include "tests/platform/file_faults.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// An id no process has: past every system's largest.
constexpr std::uint32_t kGoneProcess = 2'147'483'000;

// A running process other than this one.
std::uint32_t LiveOtherProcess() {
#ifdef _WIN32
  std::uint32_t found = 0;
  HANDLE processes = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32First(processes, &entry); more && found == 0; more = ::Process32Next(processes, &entry)) {
    if (entry.th32ProcessID != ::GetCurrentProcessId() && entry.th32ProcessID != 0) found = entry.th32ProcessID;
  }
  ::CloseHandle(processes);
  return found;
#else
  return static_cast<std::uint32_t>(getppid());
#endif
}

// The temporary file's name a run with process id `id` would use, of this system or of the other:
// a Windows process's id is marked.
#ifdef _WIN32
constexpr const char* kThisSystemsMark = "w";
constexpr const char* kOtherSystemsMark = "";
#else
constexpr const char* kThisSystemsMark = "";
constexpr const char* kOtherSystemsMark = "w";
#endif
std::string TemporaryOf(const std::string& target, std::uint32_t id, bool otherSystem) {
  return target + "." + (otherSystem ? kOtherSystemsMark : kThisSystemsMark) + std::to_string(id) + ".tmp";
}

TEST(TemporaryFiles, AReplaceRemovesThoseKilledRunsLeftAndNoOtherOnes) {
  testdata::ScopedWorkingDirectory dir;
  ASSERT_EQ(TemporaryOf("adw.ini", platform::CurrentProcessId(), false), platform::TemporaryFileName("adw.ini"));
  ASSERT_NE(LiveOtherProcess(), 0u);
  const std::string live = TemporaryOf("adw.ini", LiveOtherProcess(), false);
  const struct {
    std::string name;
    bool left;  // after a replace outside the writer lock
  } files[] = {
      {TemporaryOf("adw.ini", kGoneProcess, false), false},
      {platform::TemporaryFileName("adw.ini"), false},  // this process's own, from an earlier failed write
      {live, true},
      {TemporaryOf("adw.ini", kGoneProcess, true), true},  // the other system's: its process cannot be told
      {TemporaryOf("adw.ini.old", kGoneProcess, false), true},  // another file's
      {"adw.ini.tmp", true},
  };
  for (const auto& f : files) testdata::WriteFile(f.name, {'t'});
  ASSERT_TRUE(platform::WriteFileAtomically("adw.ini", "new\n"));
  for (const auto& f : files) EXPECT_EQ(fs::exists(f.name), f.left) << f.name;
  EXPECT_EQ(testdata::ReadFile("adw.ini"), (std::vector<unsigned char>{'n', 'e', 'w', '\n'}));

  // Under the writer lock every writer of the file holds it: all of them are a killed run's.
  ASSERT_TRUE(platform::WriteFileAtomically("adw.ini", "newer\n", {.kind = platform::ReplaceKind::GameFile}));
  for (const auto& f : files) {
    EXPECT_EQ(fs::exists(f.name), f.left && f.name != live && f.name != TemporaryOf("adw.ini", kGoneProcess, true))
        << f.name;
  }
}

// A batch of replacements leaves no temporary file behind: one given up before its commit leaves
// every file as it was; a commit whose second sync or close fails renames none and tells the cause;
// one whose second rename fails has the first file new, the others as they were.
TEST(TemporaryFiles, ABatchLeavesNoneWhereverItStops) {
  testdata::ScopedWorkingDirectory dir;
  const std::vector<std::string> names = {"a.dat", "b.dat", "c.dat"};
  const auto prepare = [&] {
    for (const std::string& name : names) testdata::WriteFile(name, {'o'});
  };
  const auto stage = [&](platform::ReplaceBatch& batch) {
    for (const std::string& name : names) ASSERT_TRUE(batch.Add(name, "new"));
  };
  const auto contents = [&] {
    std::string now;
    for (const std::string& name : names) now += testdata::ReadFile(name).size() == 3 ? 'n' : 'o';
    return now;
  };
  const auto temporaries = [&] {
    std::size_t left = 0;
    for (const auto& entry : fs::directory_iterator(".")) left += entry.path().extension() == ".tmp";
    return left;
  };

  prepare();
  {
    platform::ReplaceBatch givenUp;
    stage(givenUp);
  }
  EXPECT_EQ(contents(), "ooo");
  EXPECT_EQ(temporaries(), 0u);

  fault::RecordOperations();
  {
    platform::ReplaceBatch batch;
    stage(batch);
    ASSERT_TRUE(batch.Commit());
  }
  fault::StopRecording();
  EXPECT_EQ(contents(), "nnn");
  std::map<fault::FileOperation, std::vector<std::size_t>> made;
  for (std::size_t i = 0; i < fault::RecordedOperations().size(); ++i) {
    const fault::OperationRecord& op = fault::RecordedOperations()[i];
    if (op.path.ends_with(".tmp") || op.operation == fault::FileOperation::Replace) made[op.operation].push_back(i);
  }
  ASSERT_EQ(made[fault::FileOperation::Replace].size(), 3u);

  const struct {
    fault::FileOperation fails;
    const char* left;
    std::size_t committed;
  } cases[] = {
      {fault::FileOperation::Sync, "ooo", 0},
      {fault::FileOperation::Close, "ooo", 0},
      {fault::FileOperation::Replace, "noo", 1},
  };
  const platform::FileResult cause{platform::FileError::NoSpace, 28};
  for (const auto& c : cases) {
    SCOPED_TRACE(fault::OperationName(c.fails));
    const std::vector<std::size_t>& ofThatKind = made[c.fails];
    ASSERT_GE(ofThatKind.size(), 2u);
    prepare();
    fault::FailOperation(ofThatKind[1], cause);
    std::size_t committed = 99;
    platform::FileResult result;
    {
      platform::ReplaceBatch batch;
      stage(batch);
      result = batch.Commit(&committed);
    }
    fault::StopRecording();
    EXPECT_EQ(result.error, cause.error);
    EXPECT_EQ(result.code, cause.code);
    EXPECT_EQ(committed, c.committed);
    EXPECT_EQ(contents(), c.left);
    EXPECT_EQ(temporaries(), 0u);
  }
}

#ifndef _WIN32
// A run stopped by a signal while a batch of replacements is staged, or while it holds a lock file,
// leaves neither behind: the handler removes them and the process ends by the signal as it would.
// A lock file and temporary files of other runs stay.
TEST(TemporaryFilesDeathTest, ARunStoppedByASignalLeavesNoneOfItsOwn) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child is this process forked: the same folder
  testdata::ScopedWorkingDirectory dir;
  testdata::WriteFile("other.lock", {'1'});
  const std::string others = TemporaryOf("adw.ini", LiveOtherProcess(), false);
  testdata::WriteFile(others, {'t'});
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    EXPECT_EXIT(
        {
          platform::ReplaceBatch batch;
          if (!batch.Add("adw.ini", "new\n") || !batch.Add("spelld.dat", "index")) std::exit(1);
          std::optional<platform::LockFile> lock;
          if (platform::LockFile::Take("Varnok.dat.lock", lock) != platform::LockFile::Outcome::Taken) std::exit(1);
          std::raise(signal);
        },
        ::testing::KilledBySignal(signal), "");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(".")) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{fs::path(others).filename().string(), "other.lock"}));
  }
}

// A link or folder at such a name is no temporary file of this program: left alone, and the replace
// does not go through it.
TEST(TemporaryFiles, ALinkAtATemporaryNameIsLeftAlone) {
  testdata::ScopedWorkingDirectory dir;
  testdata::WriteFile("victim", {'v'});
  const std::string link = TemporaryOf("adw.ini", kGoneProcess, false);
  fs::create_symlink("victim", link);
  ASSERT_TRUE(platform::WriteFileAtomically("adw.ini", "new\n"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(testdata::ReadFile("victim"), std::vector<unsigned char>{'v'});
}
#endif

#ifdef _WIN32
// Another program (an indexer, a virus scanner) holds the file without sharing it, for a moment:
// the replace waits for it rather than failing at once.
TEST(TemporaryFiles, AFileHeldForAMomentIsReplacedOnceItIsFree) {
  testdata::ScopedWorkingDirectory dir;
  testdata::WriteFile("adw.ini", {'o', 'l', 'd'});
  HANDLE held = ::CreateFileA("adw.ini", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::thread release([held] {
    ::Sleep(300);
    ::CloseHandle(held);
  });
  const bool replaced = static_cast<bool>(platform::WriteFileAtomically("adw.ini", "new\n"));
  release.join();
  EXPECT_TRUE(replaced);
  EXPECT_EQ(testdata::ReadFile("adw.ini"), (std::vector<unsigned char>{'n', 'e', 'w', '\n'}));
}
#endif

}  // namespace
