// Real conditions rather than injected faults: a read-only data file, a read-only working folder
// or game folder, and a full file system under either.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "patch/commands/apply_command.h"
#include "patch/datafile/changes_record.h"
#include "patch/datafile/kept_copy.h"
#include "patch/commands/import_command.h"
#include "patch/commands/preview_command.h"
#include "patch/commands/status_command.h"
#include "platform/atomic_file.h"
#include "settings/settings_file.h"
#include "settings/settings_templates.h"
#include "settings/stored_dat_size.h"
#include "tests/platform/fault_game.h"
#include "tests/platform/scoped_mount.h"
#include "tests/support/applied_settings.h"
#include "tests/support/expected_texts.h"
#include "tests/support/index_files.h"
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
using testdata::Box;

constexpr const char* kApplied = testdata::kApplyDoneText;
const Box kNotWritten = {"Error", "adw.ini could not be written. Read only access?"};
const Box kSpellIndexNotWritten = {"Critical Error", "spelld.dat could not be written. AotW Durodivavu is shutting down."};
const std::string kPreviousSettings = "8888\n7000000\n1\n2\n3\n4\n5\n6\n7\n8\n9\nC:\\Old\n0.5\n";

bool Shows(const std::vector<Box>& boxes, const Box& box) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) {
    return b.caption == box.caption && testdata::TextWithCause(b.text, box.text);
  });
}

bool Writable(const std::string& file) {
  std::FILE* stream = std::fopen(file.c_str(), "r+b");
  if (stream == nullptr) return false;
  std::fclose(stream);
  return true;
}

bool FolderWritable(const std::string& folder) {
  const std::string probe = folder + "/probe";
  if (!std::ofstream(probe).is_open()) return false;
  fs::remove(probe);
  return true;
}

// Read-only for this process: by the permission bits, which bind everyone but root, and for root
// by a read-only mount.
class ReadOnly {
 public:
  explicit ReadOnly(const std::string& path) {
    if (geteuid() == 0) {
      mount_.emplace(fault::ScopedMount::ReadOnly(path));
    } else {
      fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    }
  }
  std::string Why() const { return mount_ ? mount_->Error() : "the permission bits do not bind this user"; }

 private:
  std::optional<fault::ScopedMount> mount_;
};

// A folder whose write bits are off, binding root too: root's overriding of the permission bits
// is set aside for as long as this lives (in this thread, which runs the command).
class FolderWithoutWriteBits {
 public:
  explicit FolderWithoutWriteBits(const std::string& folder) : folder_(folder) {
    fs::permissions(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (geteuid() != 0 || syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct bound[2] = {saved_[0], saved_[1]};
    for (const unsigned capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
      bound[capability / 32].effective &= ~(1u << (capability % 32));
    }
    overrideSetAside_ = syscall(SYS_capset, &header_, bound) == 0;
  }
  ~FolderWithoutWriteBits() {
    if (overrideSetAside_) syscall(SYS_capset, &header_, saved_);
    fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add);
  }
  FolderWithoutWriteBits(const FolderWithoutWriteBits&) = delete;
  FolderWithoutWriteBits& operator=(const FolderWithoutWriteBits&) = delete;

 private:
  std::string folder_;
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool overrideSetAside_ = false;
};

class RealConditions : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories("work/fresh");
    testdata::InstallGame(dir_.Path() / "game", fault::OriginalGame().bytes);
    settings_ = testdata::AppliedSettings(dir_.File("game"), true);
    EnterWork();
  }
  void TearDown() override { fs::current_path(dir_.Path()); }

  // The index and settings files live in the current directory; entering it again after a mount
  // over it enters the mount.
  void EnterWork() const { fs::current_path(WorkPath()); }
  std::string WorkPath() const { return dir_.File("work"); }
  std::string DataPath() const { return testdata::DataFileOf(dir_.Path() / "game").string(); }
  Bytes Data() const { return testdata::ReadFile(DataPath()); }

  std::vector<Box> Apply(CommandOutcome expected) { return ApplyWith(settings_, expected); }
  std::vector<Box> ApplyWith(DurodivavuSettings settings, CommandOutcome expected) {
    testdata::RecordingHost host;
    EXPECT_EQ(ApplySettingsCommand(settings, host), expected);
    return host.boxes;
  }
  std::vector<Box> Save() {
    testdata::RecordingHost host;
    SaveSettingsFile(settings_, host, GameFiles(DataPath()));
    return host.boxes;
  }
  static std::vector<std::string> Indexes() {
    std::vector<std::string> contents;
    for (const char* index : testdata::kIndexFiles) contents.push_back(testdata::ReadIndex(index));
    return contents;
  }
  static bool NoIndexFiles() {
    for (const char* index : testdata::kIndexFiles) {
      if (fs::exists(index)) return false;
    }
    return true;
  }

  // Indexes and a settings file as a previous run left them, with a rebuild of the indexes due:
  // another size on record, and no kept copy of the game's file to tell the version otherwise. That
  // run applied the game's own values, so that the data file is one the indexes can be built from.
  void PreviousRun() {
    testdata::WriteIndex(kSettingsFileName, kPreviousSettings);
    DurodivavuSettings gamesOwn = settings_;
    ApplyTemplate(gamesOwn, SettingsTemplate::AotwDefault);
    ASSERT_EQ(ApplyWith(gamesOwn, CommandOutcome::Completed).back().text, kApplied);
    fs::remove(KeptCopyPath(DataPath()));
    g_nStoredDatSize = static_cast<std::int32_t>(fault::OriginalGame().bytes.size()) + 1;
  }

  // After a failed rebuild of the first index: nothing in the data file, the indexes and the
  // settings file changed.
  void ExpectFailedRebuildLeftEverything(const Bytes& data, const std::vector<std::string>& indexes) {
    EXPECT_TRUE(Shows(Apply(CommandOutcome::CriticalError), kSpellIndexNotWritten));
    EXPECT_EQ(Data(), data);
    EXPECT_EQ(Indexes(), indexes);
    EXPECT_EQ(testdata::ReadIndex(kSettingsFileName), kPreviousSettings);
  }

  void ExpectFirstUseFailsWithoutAnyFile() {
    fs::current_path("fresh");
    const Bytes data = Data();
    EXPECT_TRUE(Shows(Apply(CommandOutcome::CriticalError), kSpellIndexNotWritten));
    EXPECT_EQ(Data(), data);
    EXPECT_TRUE(NoIndexFiles());
    fs::current_path("..");
  }

  // A first use in a game folder where no kept copy can be made: Apply goes on without one, says so
  // once the six blocks are done and leaves nothing behind there but the record of its changes,
  // which is small (or, where nothing can be written, a warning that it is not); it applies the
  // settings, and the same settings applied again change nothing.
  void ExpectAppliedWithoutAKeptCopy(const std::string& folder, bool recordWritten) {
    const Bytes game = Data();
    const std::vector<Box> boxes = Apply(CommandOutcome::Completed);
    // The path, six first uses, the warnings, success.
    ASSERT_EQ(boxes.size(), recordWritten ? 9u : 10u);
    EXPECT_EQ(boxes[7].caption, "Warning");
    EXPECT_NE(boxes[7].text.find("could not be kept beside it as Varnok.dat.original"), std::string::npos);
    if (!recordWritten) {
      EXPECT_EQ(boxes[8].caption, "Warning");
      EXPECT_NE(boxes[8].text.find("Varnok.dat.changes, could not be written"), std::string::npos);
    }
    EXPECT_EQ(boxes.back().text, kApplied);
    EXPECT_FALSE(fs::exists(KeptCopyPath(DataPath())));
    EXPECT_EQ(fs::exists(ChangesRecordPath(DataPath())), recordWritten);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), recordWritten ? 2 : 1)
        << "something left behind";
    const Bytes firstUse = Data();
    EXPECT_NE(firstUse, game) << "the first use did not apply the settings";
    EXPECT_EQ(Apply(CommandOutcome::Completed).back().text, kApplied);
    EXPECT_EQ(Data(), firstUse) << "the same settings applied again changed the game";
  }

  testdata::ScopedProcessValues processValues_;
  testdata::ScopedWorkingDirectory dir_;
  DurodivavuSettings settings_;
};

TEST_F(RealConditions, ReadOnlyDataFileIsLeftAloneAndTold) {
  const Bytes data = Data();
  const ReadOnly readOnly(DataPath());
  if (Writable(DataPath())) GTEST_SKIP() << "cannot make the data file read-only: " << readOnly.Why();

  const std::vector<Box> boxes = Apply(CommandOutcome::Completed);
  const Box cannotOpen{"Fehler", "Varnok.dat could not be opened for write access. Please check the installation directory."};
  EXPECT_EQ(testdata::WithoutCause(boxes.back()), cannotOpen);
  EXPECT_NE(boxes.back().text.find("What the system said: access was denied"), std::string::npos) << boxes.back().text;
  EXPECT_EQ(Data(), data);
  EXPECT_TRUE(NoIndexFiles());

  // The preview shows the box Apply shows and that it would change nothing; the status tells it.
  testdata::RecordingHost previewHost;
  ApplyPreview preview;
  DurodivavuSettings previewed = settings_;
  EXPECT_EQ(PreviewApplyCommand(previewed, previewHost, preview), CommandOutcome::Completed);
  EXPECT_EQ(previewHost.boxes, boxes);
  EXPECT_TRUE(preview.changes.empty());
  ASSERT_EQ(preview.notes.size(), 1u);
  EXPECT_TRUE(preview.notes[0].starts_with("Apply could not open Varnok.dat for writing (access was denied"))
      << preview.notes[0];
  testdata::RecordingHost statusHost;
  GameStatus status;
  DurodivavuSettings told = settings_;
  EXPECT_EQ(GameStatusCommand(told, statusHost, status, kWindowStatusWords), CommandOutcome::Completed);
  ASSERT_TRUE(status.read);
  EXPECT_EQ(status.facts[0].token, "not-writable");
  EXPECT_EQ(status.facts.back().token, "off");
  EXPECT_NE(StatusSentences(status, kWindowStatusWords).find("Apply cannot open Varnok.dat for writing"),
            std::string::npos);

  DurodivavuSettings imported = settings_;
  testdata::RecordingHost host;
  EXPECT_EQ(ImportSettingsCommand(imported, host), CommandOutcome::Completed);
  EXPECT_EQ(host.boxes.back().caption, "Done");
  EXPECT_EQ(imported.m_nRuneDamage, 100);
}

TEST_F(RealConditions, ReadOnlyWorkingFolderKeepsIndexesAndSettings) {
  PreviousRun();
  const Bytes data = Data();
  const std::vector<std::string> indexes = Indexes();
  const ReadOnly freshReadOnly(WorkPath() + "/fresh");  // permission bits do not pass on to subfolders
  const ReadOnly readOnly(WorkPath());
  EnterWork();
  if (FolderWritable(WorkPath())) GTEST_SKIP() << "cannot make the working folder read-only: " << readOnly.Why();

  ExpectFailedRebuildLeftEverything(data, indexes);
  EXPECT_EQ(testdata::WithoutCauses(Save()), std::vector<Box>{kNotWritten});
  EXPECT_EQ(testdata::ReadIndex(kSettingsFileName), kPreviousSettings);
  ExpectFirstUseFailsWithoutAnyFile();

  // Indexes that need no rebuild are only read: Apply works.
  g_nStoredDatSize = static_cast<std::int32_t>(data.size());
  EXPECT_EQ(Apply(CommandOutcome::Completed).back().text, kApplied);
  EXPECT_EQ(Indexes(), indexes);
  std::vector<testdata::SearchedName> names = testdata::DirectConstantNames();
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    for (const testdata::SearchedName& n : testdata::IndexedNames(testdata::kIndexFiles[i], indexes[i])) {
      names.push_back(n);
    }
  }
  const Bytes applied = Data();
  EXPECT_NE(applied, data);
  EXPECT_FALSE(testdata::ChangeOutsideValues(data, applied, names));
}

// The working folder is writable, but the settings file and an index are links into a read-only
// one: their replacements go beside the targets, so they fail there, and are told.
TEST_F(RealConditions, LinkTargetsInAReadOnlyFolderAreKeptAndTold) {
  PreviousRun();
  const Bytes data = Data();
  fs::create_directory("kept");
  fs::rename(kSettingsFileName, "kept/adw.ini");
  fs::rename(testdata::kSpellDamageIndex, "kept/spelld.dat");
  fs::create_symlink("kept/adw.ini", kSettingsFileName);
  fs::create_symlink("kept/spelld.dat", testdata::kSpellDamageIndex);
  const std::string index = testdata::ReadIndex("kept/spelld.dat");
  const ReadOnly readOnly(WorkPath() + "/kept");
  EnterWork();
  if (FolderWritable(WorkPath() + "/kept")) GTEST_SKIP() << "cannot make the folder read-only: " << readOnly.Why();

  EXPECT_EQ(testdata::WithoutCause(Apply(CommandOutcome::CriticalError).back()), kSpellIndexNotWritten);
  EXPECT_EQ(testdata::WithoutCauses(Save()), std::vector<Box>{kNotWritten});
  EXPECT_TRUE(fs::is_symlink(kSettingsFileName));
  EXPECT_TRUE(fs::is_symlink(testdata::kSpellDamageIndex));
  EXPECT_EQ(testdata::ReadIndex("kept/adw.ini"), kPreviousSettings);
  EXPECT_EQ(testdata::ReadIndex("kept/spelld.dat"), index);
  EXPECT_EQ(Data(), data);
  for (const auto& entry : fs::directory_iterator(".")) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path() << " left behind";
  }
}

TEST_F(RealConditions, FullFileSystemKeepsIndexesAndSettings) {
  const fault::ScopedMount small = fault::ScopedMount::SmallFileSystem(WorkPath(), 256 * 1024);
  if (!small.Mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << small.Error();
  EnterWork();
  fs::create_directory("fresh");
  PreviousRun();
  const Bytes data = Data();
  const std::vector<std::string> indexes = Indexes();

  {
    std::ofstream filler("filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())).flush()) {
    }
  }
  std::ofstream probe("probe", std::ios::binary);
  ASSERT_FALSE(probe.write("x", 1).flush()) << "the file system did not fill up";

  ExpectFailedRebuildLeftEverything(data, indexes);
  EXPECT_EQ(testdata::WithoutCauses(Save()), std::vector<Box>{kNotWritten});
  EXPECT_EQ(testdata::ReadIndex(kSettingsFileName), kPreviousSettings);
  EXPECT_FALSE(fs::exists(platform::TemporaryFileName(kSettingsFileName)));
  ExpectFirstUseFailsWithoutAnyFile();
}

// No room for the kept copy: the data file, written in place, takes its changes all the same.
TEST_F(RealConditions, AGameFolderWithoutRoomForTheKeptCopyAppliesAndWarns) {
  const Bytes game = Data();
  const std::string folder = fs::path(DataPath()).parent_path().string();
  const fault::ScopedMount small = fault::ScopedMount::SmallFileSystem(folder, game.size() + (1 << 20));
  if (!small.Mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << small.Error();
  testdata::WriteFile(DataPath(), game);
  ASSERT_TRUE(fs::exists(DataPath()));
  ExpectAppliedWithoutAKeptCopy(folder, true);
}

// A game folder the player may not write in, the data file writable all the same (as an installer
// may leave it).
TEST_F(RealConditions, AReadOnlyGameFolderAppliesAndWarns) {
  const std::string folder = fs::path(DataPath()).parent_path().string();
  const FolderWithoutWriteBits readOnly(folder);
  if (FolderWritable(folder)) GTEST_SKIP() << "the permission bits do not bind this process";
  ASSERT_TRUE(Writable(DataPath()));
  ExpectAppliedWithoutAKeptCopy(folder, false);
}

}  // namespace
#endif
