// A crash or power cut at every moment of a command, in the manner of a database's crash tests:
// the file operations of a run are replayed on a model of the disk that is sure to keep only what
// was put on it (a file's bytes by its sync, the names in a folder by that folder's sync), and
// what would be found after a cut at each step must be sound, whether the names not yet put on the
// disk were lost or had reached it anyway: the kept copy the game's own file or absent, each index
// file and the settings file old or new, the data file whole, and no file left empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "patch/commands/apply_command.h"
#include "patch/commands/restore_command.h"
#include "patch/datafile/kept_copy.h"
#include "platform/atomic_file.h"
#include "settings/settings_file.h"
#include "tests/platform/fault_game.h"
#include "tests/platform/file_faults.h"
#include "tests/support/applied_settings.h"
#include "tests/support/expected_texts.h"
#include "tests/support/installed_game.h"
#include "tests/support/process_values.h"
#include "tests/support/recording_host.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/searched_names.h"
#include "tests/support/temp_dir.h"
#include "tests/support/value_bytes_check.h"

using namespace durodivavu;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
// What a disk holds: each file's bytes by its name.
using Files = std::map<std::string, Bytes>;

// One name as the seam saw it (relative, or with backslashes), as a full name on this system.
std::string Normal(std::string path) {
#ifndef _WIN32
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
#endif
  return fs::absolute(path).lexically_normal().string();
}
std::string FolderOf(const std::string& normal) { return fs::path(normal).parent_path().string(); }

// The disk as a run's operations leave it, and as a cut after any number of them leaves it.
class DiskModel {
 public:
  explicit DiskModel(const Files& before) {
    for (const auto& [name, bytes] : before) {
      const int file = NewFile(bytes);
      durable_[file] = bytes;
      names_[name] = durableNames_[name] = file;
    }
  }

  void Replay(const fault::OperationRecord& op) {
    const std::string name = op.path.empty() || op.path.front() == '<' ? op.path : Normal(op.path);
    switch (op.operation) {
      case fault::FileOperation::Open:
        if (op.handle == nullptr) break;  // it did not open
        if (op.writes && !names_.contains(name)) names_[name] = NewFile({});  // created
        if (names_.contains(name)) handles_[op.handle] = names_.at(name);
        break;
      case fault::FileOperation::WriteAt:
        if (const auto file = handles_.find(op.handle); file != handles_.end()) {
          Bytes& bytes = written_[file->second];
          if (bytes.size() < op.offset + op.bytes.size()) bytes.resize(op.offset + op.bytes.size());
          std::copy(op.bytes.begin(), op.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(op.offset));
        }
        break;
      case fault::FileOperation::Sync:
        if (const auto file = handles_.find(op.handle); file != handles_.end()) durable_[file->second] = written_[file->second];
        break;
      case fault::FileOperation::Replace:
        if (const auto from = names_.find(Normal(op.from)); from != names_.end()) {
          names_[name] = from->second;
          names_.erase(from);
        }
        break;
      case fault::FileOperation::Remove: names_.erase(name); break;
      case fault::FileOperation::FolderSync: {
        const std::string folder = FolderOf(name);
        std::erase_if(durableNames_, [&](const auto& entry) { return FolderOf(entry.first) == folder; });
        for (const auto& [each, file] : names_) {
          if (FolderOf(each) == folder) durableNames_[each] = file;
        }
        break;
      }
      default: break;
    }
  }

  // What a cut now leaves: the names put on the disk (or, when `namesReachedIt`, every name as it
  // is now, which the system may have written on its own), each with the bytes put on it.
  Files AfterACut(bool namesReachedIt) const {
    Files files;
    for (const auto& [name, file] : namesReachedIt ? names_ : durableNames_) files[name] = durable_.at(file);
    return files;
  }

 private:
  int NewFile(const Bytes& bytes) {
    const int file = next_++;
    written_[file] = bytes;
    durable_[file] = {};
    return file;
  }

  int next_ = 0;
  std::map<int, Bytes> written_, durable_;            // each file's bytes as written, and as on the disk
  std::map<std::string, int> names_, durableNames_;   // which file each name is, now and on the disk
  std::map<const void*, int> handles_;
};

class PowerCut : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(testdata::DataFileOf(dir_.Path() / "game").parent_path());
    testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
    settings_ = testdata::AppliedSettings(dir_.File("game"), true);
  }
  void TearDown() override { fault::StopRecording(); }

  std::string DataPath() const { return Normal(testdata::DataFileOf(dir_.Path() / "game").string()); }

  // Every file of the working folder and the game's folder.
  Files Disk() const {
    Files files;
    for (const fs::path& folder : {dir_.Path(), fs::path(DataPath()).parent_path()}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files[Normal(entry.path().string())] = testdata::ReadFile(entry.path().string());
      }
    }
    return files;
  }

  // Runs `command` once, recording its operations, and checks the disk a cut would leave after
  // each of them. Returns the number of moments checked.
  std::size_t CutAtEveryMoment(const std::function<void()>& command) {
    const Files before = Disk();
    fault::RecordOperations();
    command();
    fault::StopRecording();
    const std::vector<fault::OperationRecord> operations = fault::RecordedOperations();
    const Files after = Disk();

    std::vector<testdata::SearchedName> names = testdata::DirectConstantNames();
    for (const Files* files : {&before, &after}) {
      for (const char* index : testdata::kIndexFiles) {
        if (const auto found = files->find(Normal(index)); found != files->end()) {
          for (const auto& n : testdata::IndexedNames(index, std::string(found->second.begin(), found->second.end()))) {
            names.push_back(n);
          }
        }
      }
    }
    const auto version = [](const Files& files, const std::string& name) -> std::optional<Bytes> {
      const auto found = files.find(name);
      return found != files.end() ? std::optional(found->second) : std::nullopt;
    };

    DiskModel disk(before);
    for (std::size_t moment = 0; moment < 2 * (operations.size() + 1); ++moment) {
      const std::size_t step = moment / 2;
      const bool namesReachedTheDisk = moment % 2 == 1;
      if (step > 0 && !namesReachedTheDisk) disk.Replay(operations[step - 1]);
      const Files cut = disk.AfterACut(namesReachedTheDisk);
      SCOPED_TRACE("a cut after " + std::to_string(step) + " operations" +
                   (step > 0 ? std::string(", the last ") + fault::OperationName(operations[step - 1].operation) + " " +
                                   operations[step - 1].path
                             : "") +
                   (namesReachedTheDisk ? ", every name on the disk" : ", only the names synced"));
      const std::optional<Bytes> kept = version(cut, Normal(KeptCopyPath(DataPath())));
      EXPECT_TRUE(!kept || *kept == fault::OriginalGame().bytes) << "the kept copy is not the game's own file";
      std::vector<std::string> watched(std::begin(testdata::kIndexFiles), std::end(testdata::kIndexFiles));
      watched.push_back(kSettingsFileName);
      for (const std::string& file : watched) {
        const std::optional<Bytes> now = version(cut, Normal(file));
        EXPECT_TRUE(now == version(before, Normal(file)) || now == version(after, Normal(file)))
            << file << " is neither its previous nor its new version";
      }
      const std::optional<Bytes> data = version(cut, DataPath());
      EXPECT_TRUE(data) << "no data file";
      if (!data) continue;
      EXPECT_EQ(data->size(), before.at(DataPath()).size());
      EXPECT_FALSE(testdata::ChangeOutsideValues(before.at(DataPath()), *data, names)) << "the data file is not whole";
      for (const auto& [name, bytes] : cut) {
        // A temporary file is the one thing a cut may leave half written: the next replace of its
        // file removes it, its process gone.
        if (name.ends_with(platform::TemporaryFileName(""))) continue;
        EXPECT_TRUE(!bytes.empty() || version(after, name) == Bytes{}) << name << " is left empty";
      }
    }
    return 2 * (operations.size() + 1);
  }

  testdata::ScopedProcessValues processValues_;
  testdata::ScopedWorkingDirectory dir_;
  DurodivavuSettings settings_;
};

// A first use: the kept copy written beside the game, six index files built from it, the values
// applied and the settings saved.
TEST_F(PowerCut, FirstUseLeavesEveryFileOldOrNewAndTheKeptCopyWholeOrAbsent) {
  const std::size_t moments = CutAtEveryMoment([this] {
    testdata::RecordingHost host;
    DurodivavuSettings settings = settings_;
    EXPECT_EQ(host.boxes.size(), 0u);
    ApplySettingsCommand(settings, host);
    EXPECT_EQ(host.boxes.back().text, testdata::kApplyDoneText);
    SaveSettingsFile(settings, host, GameFiles(DataPath()));
  });
  std::cout << "[ cuts     ] first use: " << moments << " moments\n";
}

// A restore over a scaled game: the data file is the scaled one or the game's own, whole.
TEST_F(PowerCut, RestoreLeavesTheDataFileOldOrTheGamesOwn) {
  for (int run = 0; run < 2; ++run) {
    testdata::RecordingHost host;
    DurodivavuSettings settings = settings_;
    ApplySettingsCommand(settings, host);
  }
  const std::size_t moments = CutAtEveryMoment([this] {
    testdata::RecordingHost host;
    host.answer = true;
    DurodivavuSettings settings = settings_;
    RestoreOriginalCommand(settings, host);
    EXPECT_EQ(host.boxes.back().text, testdata::kRestoreDoneText);
  });
  std::cout << "[ cuts     ] restore: " << moments << " moments\n";
}

}  // namespace

// A first use puts its six index files on the disk together: each new file synced before any is
// renamed into place, then one sync of the working folder, all before the data file is written.
TEST_F(PowerCut, AFirstUsesIndexFilesArePutOnTheDiskAsOne) {
  fault::RecordOperations();
  testdata::RecordingHost host;
  DurodivavuSettings settings = settings_;
  ApplySettingsCommand(settings, host);
  fault::StopRecording();
  ASSERT_EQ(host.boxes.back().text, testdata::kApplyDoneText);

  const std::vector<fault::OperationRecord>& operations = fault::RecordedOperations();
  const std::string workingFolder = Normal(dir_.Path().string());
  const auto isIndex = [](const std::string& path) {
    for (const char* index : testdata::kIndexFiles) {
      if (fs::path(path).filename().string().starts_with(index)) return true;
    }
    return false;
  };
  std::map<const void*, std::string> opened;
  std::vector<std::size_t> syncs, renames, folderSyncs;
  std::optional<std::size_t> firstDataWrite;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    const fault::OperationRecord& op = operations[i];
    if (op.operation == fault::FileOperation::Open && op.handle != nullptr) opened[op.handle] = Normal(op.path);
    if (op.operation == fault::FileOperation::Sync && isIndex(opened[op.handle])) syncs.push_back(i);
    if (op.operation == fault::FileOperation::Replace && isIndex(op.path)) renames.push_back(i);
    if (op.operation == fault::FileOperation::FolderSync && FolderOf(Normal(op.path)) == workingFolder) folderSyncs.push_back(i);
    if (op.operation == fault::FileOperation::WriteAt && opened[op.handle] == DataPath() && !firstDataWrite) firstDataWrite = i;
  }
  ASSERT_EQ(syncs.size(), 6u);
  ASSERT_EQ(renames.size(), 6u);
  ASSERT_EQ(folderSyncs.size(), 1u);
  ASSERT_TRUE(firstDataWrite);
  EXPECT_LT(syncs.back(), renames.front());
  EXPECT_LT(renames.back(), folderSyncs.front());
  EXPECT_LT(folderSyncs.front(), *firstDataWrite);
}
