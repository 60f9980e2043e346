// Hostile and damaged files where the commands expect theirs: links, directories, FIFOs, absurd
// sizes, damaged indexes, a data file changed under a command. After each case the data file has
// kept its size and changed only in values of located constants, and with the indexes as they were
// the default template gives the game's own data file back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#endif

#include "patch/commands/apply_command.h"
#include "patch/commands/command_texts.h"
#include "patch/commands/import_command.h"
#include "patch/datafile/data_stream.h"
#include "patch/datafile/kept_copy.h"
#include "platform/atomic_file.h"
#include "settings/settings_file.h"
#include "settings/settings_templates.h"
#include "settings/stored_dat_size.h"
#include "tests/platform/fault_game.h"
#include "tests/platform/file_faults.h"
#include "tests/support/applied_settings.h"
#include "tests/support/expected_texts.h"
#include "tests/support/index_files.h"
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
const Box kTooLarge = {"Error",
                       "Varnok.dat is too large to be the game's data file (2 GB or more). Nothing was changed; please "
                       "check the installation directory."};
const Box kImportCannotOpen = {"Error", "Varnok.dat could not be opened (read access). Please check installation directory."};
const Box kApplyCannotOpen = {"Fehler",
                              "Varnok.dat could not be opened for write access. Please check the installation directory."};
const Box kChangedMeanwhile = {"Error",
                               "Another program changed Varnok.dat while the settings were being applied, so nothing was "
                               "written to it. Please close that program and apply again."};
const Box kSettingsNotWritten = {"Error", "adw.ini could not be written. Read only access?"};

Box Unreadable(const std::string& index) {
  return {"Error", index + " could not be read, so its values were not applied. The file was left as it is; please "
                           "check that no other program holds it open."};
}
Box Damaged(const std::string& index) {
  return {"Error", index + " could not be read whole or is far larger than an index file can be, so its values were "
                           "not applied. The file was left as it is."};
}

bool Shows(const std::vector<Box>& boxes, const Box& box) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) {
    return b.caption == box.caption && testdata::TextWithCause(b.text, box.text);
  });
}
bool ShowsText(const std::vector<Box>& boxes, const std::string& text) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return b.text.find(text) != std::string::npos; });
}

// A file of `size` bytes that takes no room: the file system holds only its length. False where the
// system refuses a file of that length (Wine does, beyond the disk's free space).
bool Sparse(const std::string& path, std::uintmax_t size) {
  std::ofstream(path, std::ios::binary).close();
  std::error_code error;
  fs::resize_file(path, size, error);
  return !error;
}

// Beyond what 32 bits can count. Under Wine a file may not be longer than the disk's free space.
#ifdef _WIN32
constexpr std::uintmax_t kHugeSize = std::uintmax_t{5} << 30;
#else
constexpr std::uintmax_t kHugeSize = std::uintmax_t{64} << 30;
#endif

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

class HostileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    g_nStoredDatSize = 0;
    fs::create_directories("game/_work/Data/scripts/_compiled");
    testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
    settings_ = testdata::AppliedSettings(dir_.File("game"), true);
    for (int run = 0; run < 2; ++run) ASSERT_EQ(Apply().back().text, kApplied);  // indexes, then scaled
    // Without the copy of the game's own file the first Apply kept: the index files are then the
    // only record of the originals, which these files put to the test.
    fs::remove(KeptCopyPath(DataPath()));
    for (const char* index : testdata::kIndexFiles) indexes_.push_back(testdata::ReadIndex(index));
    scaled_ = Data();
    storedSize_ = g_nStoredDatSize;
    for (const char* index : testdata::kIndexFiles) {
      for (const auto& n : testdata::IndexedNames(index, testdata::ReadIndex(index))) names_.push_back(n);
    }
    for (const auto& n : testdata::DirectConstantNames()) names_.push_back(n);
  }
  void TearDown() override { g_nStoredDatSize = 0; }

  std::string DataPath() const { return dir_.File("game/_work/Data/scripts/_compiled/Varnok.dat"); }
  Bytes Data() const { return testdata::ReadFile(DataPath()); }

  std::vector<Box> Run(CommandOutcome (*command)(DurodivavuSettings&, CommandHost&), testdata::RecordingHost& host) {
    DurodivavuSettings settings = settings_;
    command(settings, host);
    return host.boxes;
  }
  std::vector<Box> Apply() {
    testdata::RecordingHost host;
    return Run(ApplySettingsCommand, host);
  }
  std::vector<Box> Import() {
    testdata::RecordingHost host;
    return Run(ImportSettingsCommand, host);
  }
  std::vector<Box> Load() {
    testdata::RecordingHost host;
    DurodivavuSettings settings;
    LoadSettingsFile(settings, host);
    return host.boxes;
  }
  std::vector<Box> Save() {
    testdata::RecordingHost host;
    SaveSettingsFile(settings_, host, GameFiles(DataPath()));
    return host.boxes;
  }

  // The data file kept its size and changed only in located values, then with everything put back
  // as the indexes were built, the default template gives the game's own bytes back.
  void ExpectSafeAndRestorable(const std::string& what) { ExpectSafeAndRestorable(what, scaled_); }
  void ExpectSafeAndRestorable(const std::string& what, const Bytes& before) {
    SCOPED_TRACE(what);
    const Bytes now = Data();
    EXPECT_EQ(now.size(), before.size()) << "the data file's size changed";
    const std::optional<std::size_t> outside = testdata::ChangeOutsideValues(before, now, names_);
    EXPECT_FALSE(outside) << "data file byte changed outside a located value at " << outside.value_or(0);

    for (std::size_t i = 0; i < std::size(testdata::kIndexFiles); ++i) {
      fs::remove_all(testdata::kIndexFiles[i]);
      testdata::WriteIndex(testdata::kIndexFiles[i], indexes_[i]);
    }
    fs::remove_all(kSettingsFileName);
    g_nStoredDatSize = storedSize_;
    DurodivavuSettings defaults;
    ApplyTemplate(defaults, SettingsTemplate::AotwDefault);
    defaults.m_strInstallDir = dir_.File("game");
    defaults.m_bModifyNpcRunes = defaults.m_bModifyNpcWeapons = 1;
    testdata::RecordingHost host;
    ApplySettingsCommand(defaults, host);
    EXPECT_EQ(host.boxes.back().text, kApplied);
    EXPECT_TRUE(Data() == fault::OriginalGame().bytes) << "the default template did not give the game's file back";
    testdata::WriteFile(DataPath(), scaled_);
  }

  testdata::ScopedWorkingDirectory dir_;
  DurodivavuSettings settings_;
  std::vector<std::string> indexes_;  // in the order of kIndexFiles
  Bytes scaled_;
  std::int32_t storedSize_ = 0;
  std::vector<testdata::SearchedName> names_;
};

// A directory, a FIFO or an absurd size where a file is expected: the file's usual message, at once.
TEST_F(HostileFiles, WrongKindsOfFileGetTheFilesUsualMessage) {
  const std::string data = DataPath();
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::function<std::vector<Box>()> run;
    Box expected;
    std::function<void()> cleanUp;
  };
  const auto apply = [this] { return Apply(); };
  const auto import = [this] { return Import(); };
  const auto load = [this] { return Load(); };
  const auto putDataBack = [this, data] {
    fs::remove_all(data);
    testdata::WriteFile(data, scaled_);
  };
  const Box welcome = {"Welcome",
                       "First launch or new AdW Durodivavu version.\n\nIf you modified your AotW settings with a "
                       "previous version,\nplease select \"Import settings from AotW\" in order to\nrestore your "
                       "previous values."};
  bool made = true;  // whether the system let the case make its file
  std::vector<Case> cases = {
      {"adw.ini a directory", [] { fs::create_directory(kSettingsFileName); }, load, welcome, [] {}},
      {"spelld.dat a directory",
       [] {
         fs::remove(testdata::kSpellDamageIndex);
         fs::create_directory(testdata::kSpellDamageIndex);
       },
       apply, Unreadable(testdata::kSpellDamageIndex), [] {}},
      {"the data file a directory for Import",
       [data] {
         fs::remove(data);
         fs::create_directory(data);
       },
       import, kImportCannotOpen, putDataBack},
      {"the data file a directory for Apply",
       [data] {
         fs::remove(data);
         fs::create_directory(data);
       },
       apply, kApplyCannotOpen, putDataBack},
      {"adw.ini sparse, beyond 32 bits", [&] { made = Sparse(kSettingsFileName, kHugeSize); }, load, welcome, [] {}},
      {"the data file sparse, beyond 32 bits", [&] { made = Sparse(data, kHugeSize); }, import, kTooLarge,
       putDataBack},
      {"the data file exactly 2 GiB", [&] { made = Sparse(data, std::uintmax_t{1} << 31); }, apply, kTooLarge,
       putDataBack},
      {"spelld.dat far larger than an index",
       [] { testdata::WriteIndex(testdata::kSpellDamageIndex, Repeated(testdata::Entry("FIREBOLT", 5), 100'000)); }, apply,
       Damaged(testdata::kSpellDamageIndex), [] {}},
#ifndef _WIN32
      {"adw.ini a FIFO", [] { ASSERT_EQ(mkfifo(kSettingsFileName, 0600), 0); }, load, welcome, [] {}},
      {"spelld.dat a FIFO",
       [] {
         fs::remove(testdata::kSpellDamageIndex);
         ASSERT_EQ(mkfifo(testdata::kSpellDamageIndex, 0600), 0);
       },
       apply, Unreadable(testdata::kSpellDamageIndex), [] {}},
      {"the data file a FIFO",
       [data] {
         fs::remove(data);
         ASSERT_EQ(mkfifo(data.c_str(), 0600), 0);
       },
       import, kImportCannotOpen, putDataBack},
      {"spelld2.dat linked to the data file", [data] { fs::remove(testdata::kSpecialSpellIndex); fs::create_symlink(data, testdata::kSpecialSpellIndex); },
       apply, Damaged(testdata::kSpecialSpellIndex), [] {}},
      {"spelld.dat linked to the data file", [data] { fs::remove(testdata::kSpellDamageIndex); fs::create_symlink(data, testdata::kSpellDamageIndex); },
       apply, Damaged(testdata::kSpellDamageIndex), [] {}},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    made = true;
    c.prepare();
    if (!made) {
      std::cout << "not run here: " << c.what << " (the system refuses a file of that length)\n";
      c.cleanUp();
      continue;
    }
    const std::vector<Box> boxes = c.run();
    EXPECT_TRUE(Shows(boxes, c.expected)) << "no box: " << c.expected.text;
    c.cleanUp();
    ExpectSafeAndRestorable(c.what);
  }
}

// Entries that name no constant are never searched, and are reported with the names not found.
TEST_F(HostileFiles, DamagedIndexEntriesAreSkippedAndReported) {
  const std::string weapons = indexes_[3];  // weaponc.dat
  ASSERT_EQ(testdata::kIndexFiles[3], testdata::kWeaponConditionIndex);
  const std::size_t weaponEntries = testdata::IndexedNames(testdata::kWeaponConditionIndex, weapons).size();

  struct Case {
    const char* what;
    const char* index;
    std::string bytes;
    std::string reported;  // in the box of names not found
  };
  const Bytes& game = fault::OriginalGame().bytes;
  const Case cases[] = {
      {"spelld2.dat with an empty name", testdata::kSpecialSpellIndex, std::string("\n\x34\x12", 3), "(an empty name)"},
      {"spelld2.dat naming no special spell", testdata::kSpecialSpellIndex, testdata::Entry("SPL_DAMAGE_FIREBOLT", 7),
       "SPL_DAMAGE_FIREBOLT"},
      {"spelld.dat of the data file's first half MiB", testdata::kSpellDamageIndex, std::string(game.begin(), game.begin() + (1 << 19)),
       "constants recorded in the index files"},
      {"questxp.dat with bytes no name holds", testdata::kQuestXpIndex, testdata::Entry("lower_case", 9), "XP_lower_case"},
      {"weaponc.dat made of 100 copies of itself", testdata::kWeaponConditionIndex, Repeated(weapons, 100),
       std::to_string(99 * weaponEntries) + " constants recorded in the index files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testdata::WriteIndex(c.index, c.bytes);
    const std::vector<Box> boxes = Apply();
    EXPECT_TRUE(ShowsText(boxes, c.reported)) << "not reported: " << c.reported;
    EXPECT_EQ(boxes.back().text, kApplied);
    ExpectSafeAndRestorable(c.what);
  }
}

// Another program makes the data file longer, or cuts it short, while Apply runs: nothing is
// written back over what it left, and a read behind the cut ends nothing. On Windows the file is
// not shared for writing, so it cannot be changed.
TEST_F(HostileFiles, DataFileChangedDuringApplyIsNotWrittenBack) {
  class OtherProgram : public testdata::RecordingHost {
   public:
    OtherProgram(std::string path, std::uintmax_t size) : path_(std::move(path)), size_(size) {}
    void ShowMessage(const std::string& text, const char* caption) override {
      RecordingHost::ShowMessage(text, caption);
      if (text != "Creating spell index...") return;
      std::error_code error;
      fs::resize_file(path_, size_, error);
      resized = !error;
    }
    bool resized = false;

   private:
    std::string path_;
    std::uintmax_t size_;
  };

  const Bytes& game = fault::OriginalGame().bytes;
  const struct {
    const char* what;
    std::size_t size;
  } cases[] = {
      {"made longer", game.size() + 4096},
      // Before the special spells, the runes, the weapons and the quests, which the builders read.
      {"cut short", game.size() / 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // First use of an index on the game's own file: its box comes while the data file is open.
    testdata::WriteFile(DataPath(), game);
    fs::remove(testdata::kSpellDamageIndex);
    OtherProgram other(DataPath(), c.size);
    const std::vector<Box> boxes = Run(ApplySettingsCommand, other);
#ifdef _WIN32
    EXPECT_FALSE(other.resized) << "another program could change the data file during Apply";
    EXPECT_EQ(boxes.back().text, kApplied);
#else
    ASSERT_TRUE(other.resized);
    EXPECT_EQ(boxes.back(), kChangedMeanwhile);
    Bytes left = game;
    left.resize(c.size);
    EXPECT_TRUE(Data() == left) << "the data file is not as the other program left it";
    testdata::WriteFile(DataPath(), game);
#endif
    ExpectSafeAndRestorable(c.what, game);
  }
}

#ifndef _WIN32
// Cut short while a stream holds changes for it: the file is not grown back with stale bytes.
TEST_F(HostileFiles, DataFileCutShortIsNotGrownBackAtClose) {
  const Bytes& game = fault::OriginalGame().bytes;
  testdata::WriteFile(DataPath(), game);
  auto stream = DataStream::Open(DataPath(), DataStream::Access::ReadWrite);
  ASSERT_NE(stream, nullptr);
  stream->Seek(100);
  stream->WriteByte(static_cast<unsigned char>(game[100] ^ 0xFF));
  fs::resize_file(DataPath(), game.size() - 4096);
  EXPECT_FALSE(stream->Close());
  EXPECT_TRUE(stream->ChangedByOtherProgram());
  const Bytes left(game.begin(), game.end() - 4096);
  EXPECT_TRUE(Data() == left) << "the data file is not as the other program left it";
  testdata::WriteFile(DataPath(), scaled_);
}
#endif

#ifndef _WIN32
// A link left at a temporary file's name is never followed, and a link at a file's own name stays
// a link, its target replaced.
TEST_F(HostileFiles, LinksAtTemporaryNamesAreNeverFollowedAndLinkedFilesStayLinks) {
  const std::string data = DataPath();
  fs::create_symlink(data, "adw.ini.tmp");  // the fixed name of earlier versions
  EXPECT_EQ(Save(), std::vector<Box>{});
  EXPECT_EQ(testdata::ReadIndex(kSettingsFileName).substr(0, 5), "8888\n");
  EXPECT_FALSE(fs::is_symlink(kSettingsFileName));
  fs::remove("adw.ini.tmp");
  ExpectSafeAndRestorable("adw.ini.tmp linked to the data file");

  fs::create_symlink(data, platform::TemporaryFileName(kSettingsFileName));
  EXPECT_EQ(testdata::WithoutCauses(Save()), std::vector<Box>{kSettingsNotWritten});
  EXPECT_TRUE(fs::is_symlink(platform::TemporaryFileName(kSettingsFileName)));
  fs::remove(platform::TemporaryFileName(kSettingsFileName));
  ExpectSafeAndRestorable("this process's temporary adw.ini linked to the data file");

  // First use, on the game's own file.
  testdata::WriteFile(data, fault::OriginalGame().bytes);
  fs::remove(testdata::kSpellDamageIndex);
  fs::create_symlink(data, platform::TemporaryFileName(testdata::kSpellDamageIndex));
  EXPECT_TRUE(Shows({Apply().back()}, Box{"Critical Error", "spelld.dat could not be written. AotW Durodivavu is shutting down."}));
  fs::remove(platform::TemporaryFileName(testdata::kSpellDamageIndex));
  ExpectSafeAndRestorable("this process's temporary spelld.dat linked to the data file", fault::OriginalGame().bytes);

  // Settings and an index kept elsewhere, linked into the working folder.
  fs::create_directory("kept");
  testdata::WriteIndex("kept/adw.ini", "8888\n0\n");
  fs::create_symlink("kept/adw.ini", kSettingsFileName);
  fs::rename(testdata::kSpellDamageIndex, "kept/spelld.dat");
  fs::create_symlink("kept/spelld.dat", testdata::kSpellDamageIndex);
  g_nStoredDatSize = storedSize_ + 1;  // a rebuild of every index is due
  EXPECT_EQ(Apply().back().text, kApplied);
  EXPECT_EQ(Save(), std::vector<Box>{});
  EXPECT_TRUE(fs::is_symlink(kSettingsFileName));
  EXPECT_TRUE(fs::is_symlink(testdata::kSpellDamageIndex));
  EXPECT_EQ(testdata::ReadIndex("kept/adw.ini").substr(0, 5), "8888\n");
  EXPECT_NE(testdata::ReadIndex("kept/adw.ini"), "8888\n0\n");
  EXPECT_EQ(testdata::ReadIndex("kept/spelld.dat"), testdata::ReadIndex(testdata::kSpellDamageIndex));
  EXPECT_FALSE(testdata::ReadIndex(testdata::kSpellDamageIndex).empty());
  for (const auto& entry : fs::directory_iterator(".")) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path() << " left behind";
  }
  ExpectSafeAndRestorable("adw.ini and spelld.dat linked");
}

// Another program changes the data file while Apply runs, at a chosen moment of it: a same-size
// rewrite in place, a copy over it, another file renamed into its place. Apply writes nothing:
// the data file is byte for byte what the other program left, the box says why, no success, and
// the size on record stays. On Windows the file is not shared for writing while it is open.
TEST_F(HostileFiles, DataFileRewrittenDuringApplyIsLeftAsTheOtherProgramLeftIt) {
  const Bytes& update = fault::SameSizeUpdate().bytes;
  ASSERT_EQ(update.size(), scaled_.size());
  const std::string path = DataPath();
  const auto inPlace = [&] {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.write(reinterpret_cast<const char*>(update.data()), static_cast<std::streamsize>(update.size()));
  };
  const auto copyOver = [&] { testdata::WriteFile(path, update); };
  const auto renameInto = [&] {
    testdata::WriteFile(path + ".update", update);
    fs::rename(path + ".update", path);
  };
  // The close's first look: the first at the name after the snapshot was taken.
  bool snapshotTaken = false;
  const auto closeLooks = [&](const fault::OperationRecord& op) {
    snapshotTaken = snapshotTaken || op.operation == fault::FileOperation::Snapshot;
    return snapshotTaken && op.operation == fault::FileOperation::PathStatus && op.path.ends_with("Varnok.dat");
  };
  const auto runeIndexOpens = [](const fault::OperationRecord& op) {
    return op.operation == fault::FileOperation::Open && op.path == testdata::kRuneCostIndex;
  };
  const struct {
    const char* what;
    std::function<bool(const fault::OperationRecord&)> at;
    std::function<void()> act;
  } cases[] = {
      {"rewritten in place at the close", closeLooks, inPlace},
      {"rewritten in place during the blocks", runeIndexOpens, inPlace},
      {"copied over after the blocks", closeLooks, copyOver},
      {"another file renamed into its place", closeLooks, renameInto},
  };
  settings_.m_nRuneDamage = 400;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fault::RecordOperations();
    ASSERT_EQ(Apply().back().text, kApplied);
    fault::StopRecording();
    const std::vector<fault::OperationRecord> operations = fault::RecordedOperations();
    snapshotTaken = false;
    const auto at = std::find_if(operations.begin(), operations.end(), c.at);
    ASSERT_NE(at, operations.end());
    testdata::WriteFile(path, scaled_);
    g_nStoredDatSize = 0;

    fault::ActBefore(static_cast<std::size_t>(at - operations.begin()), c.act);
    const std::vector<Box> boxes = Apply();
    fault::StopRecording();
#ifdef _WIN32
    // The other program's writes were refused; Apply went on as usual.
    EXPECT_EQ(boxes.back().text, kApplied);
#else
    EXPECT_EQ(boxes.back(), kChangedMeanwhile);
    EXPECT_FALSE(ShowsText(boxes, kApplied));
    EXPECT_TRUE(Data() == update) << "the data file is not as the other program left it";
    EXPECT_EQ(g_nStoredDatSize, 0);
#endif
    testdata::WriteFile(path, scaled_);
    ExpectSafeAndRestorable(c.what);
  }
}

#ifndef _WIN32
// Cut short while a command runs: Import shows what the file held when it was read, a first Apply
// writes nothing and keeps index files of the game's own values, so that once the game's file is
// back, the next Apply scales from those.
TEST_F(HostileFiles, DataFileCutShortDuringACommandLeavesNothingDerivedFromTheCut) {
  const Bytes& game = fault::OriginalGame().bytes;
  const std::string path = DataPath();
  const auto cut = [&] { fs::resize_file(path, game.size() / 4); };

  testdata::WriteFile(path, scaled_);
  fault::RecordOperations();
  Import();
  fault::StopRecording();
  const std::vector<fault::OperationRecord> importing = fault::RecordedOperations();
  const auto closing = std::find_if(importing.begin(), importing.end(), [](const fault::OperationRecord& op) {
    return op.operation == fault::FileOperation::Close && op.path.ends_with("Varnok.dat");
  });
  ASSERT_NE(closing, importing.end());
  fault::ActBefore(static_cast<std::size_t>(closing - importing.begin()), cut);
  testdata::RecordingHost host;
  DurodivavuSettings read;
  read.m_strInstallDir = settings_.m_strInstallDir;
  ImportSettingsCommand(read, host);
  fault::StopRecording();
  EXPECT_EQ(host.boxes.back().text, testdata::kImportDoneText);
  EXPECT_EQ(read.m_nRuneDamage, settings_.m_nRuneDamage);
  EXPECT_EQ(read.m_nQuestXp, settings_.m_nQuestXp);
  EXPECT_EQ(read.m_nMinAttributes, settings_.m_nMinAttributes);
  EXPECT_EQ(read.m_nWeaponDamage, settings_.m_nWeaponDamage);

  // A first use on the game's own file, cut while the builders run.
  testdata::WriteFile(path, game);
  for (const char* index : testdata::kIndexFiles) fs::remove(index);
  fault::RecordOperations();
  ASSERT_EQ(Apply().back().text, kApplied);
  fault::StopRecording();
  const std::vector<fault::OperationRecord> building = fault::RecordedOperations();
  const auto runeIndex = std::find_if(building.begin(), building.end(), [](const fault::OperationRecord& op) {
    return op.operation == fault::FileOperation::Replace && op.path == testdata::kRuneCostIndex;
  });
  ASSERT_NE(runeIndex, building.end());
  testdata::WriteFile(path, game);
  for (const char* index : testdata::kIndexFiles) fs::remove(index);
  fault::ActBefore(static_cast<std::size_t>(runeIndex - building.begin()), cut);
  EXPECT_EQ(Apply().back(), kChangedMeanwhile);
  fault::StopRecording();
  for (std::size_t i = 0; i < std::size(testdata::kIndexFiles); ++i) {
    EXPECT_EQ(testdata::ReadIndex(testdata::kIndexFiles[i]), indexes_[i]) << testdata::kIndexFiles[i];
  }
  testdata::WriteFile(path, game);
  EXPECT_EQ(Apply().back().text, kApplied);
  EXPECT_TRUE(Data() == scaled_) << "the next Apply did not scale from the game's own values";
  ExpectSafeAndRestorable("cut short during a first Apply");
}

// The data file is read, not mapped: no page of it can vanish under a command, and a bus error
// sent from outside ends the process as by default.
TEST(HostileFilesDeathTest, ABusErrorFromOutsideEndsTheProcess) {
  testdata::ScopedWorkingDirectory dir;
  testdata::WriteFile("data.bin", fault::OriginalGame().bytes);
  EXPECT_EXIT(
      {
        auto stream = DataStream::Open("data.bin", DataStream::Access::ReadWrite);
        if (stream == nullptr) std::exit(2);
        std::raise(SIGBUS);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGBUS), "");
}

// Rewritten while Import reads it: read once more, and the values shown are the new file's; rewritten
// again during that second read, the file is being written: a box, and no values at all.
TEST_F(HostileFiles, DataFileRewrittenWhileReadIsReadOnceMoreThenRefused) {
  const std::string path = DataPath();
  const Bytes& update = fault::SameSizeUpdate().bytes;
  const auto rewrite = [&](const Bytes& bytes) {
    return [&path, &bytes] {
      std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
  };
  const auto import = [&](DurodivavuSettings& read) {
    read = {};
    read.m_strInstallDir = settings_.m_strInstallDir;
    testdata::RecordingHost host;
    ImportSettingsCommand(read, host);
    fault::StopRecording();
    return host;
  };
  // Each read (a snapshot) is followed by a look at the status; a second read is a status, a
  // snapshot and a status again.
  DurodivavuSettings read;
  fault::RecordOperations();
  import(read);
  const auto& operations = fault::RecordedOperations();
  const auto snapshot = std::find_if(operations.begin(), operations.end(), [](const fault::OperationRecord& op) {
    return op.operation == fault::FileOperation::Snapshot;
  });
  ASSERT_NE(snapshot, operations.end());
  const std::size_t kFirstLookAfter = static_cast<std::size_t>(snapshot - operations.begin()) + 1;
  const std::size_t kSecondLookAfter = kFirstLookAfter + 3;

  fault::ActBefore(kFirstLookAfter, rewrite(update));
  const testdata::RecordingHost once = import(read);
  EXPECT_EQ(once.boxes.back().text, testdata::kImportDoneText);
  EXPECT_EQ(read.m_nRuneDamage, 100) << "not the values of the file as the other program left it";
  ASSERT_TRUE(Data() == update);

  testdata::WriteFile(path, scaled_);
  fault::ActBefore(kFirstLookAfter, rewrite(update));
  fault::ActBefore(kSecondLookAfter, rewrite(scaled_));
  const testdata::RecordingHost twice = import(read);
  EXPECT_EQ(twice.boxes.back(), (Box{"Error", "Another program was changing Varnok.dat while the settings were being "
                                              "read, so none were imported. Please close that program and import again."}));
  EXPECT_EQ(std::count(twice.events.begin(), twice.events.end(), "push"), 0) << "values were shown";
  EXPECT_EQ(read.m_nRuneDamage, 0);
  ExpectSafeAndRestorable("rewritten while read");
}

// A link in the working folder that leads to the data file: the settings are not saved there and
// no index is built there; the data file is never replaced through it.
TEST_F(HostileFiles, LinksToTheDataFileAreNeverWrittenThrough) {
  const std::string data = DataPath();
  fs::remove(kSettingsFileName);
  fs::create_symlink(data, kSettingsFileName);
  EXPECT_EQ(testdata::WithoutCauses(Save()), std::vector<Box>{kSettingsNotWritten});
  EXPECT_TRUE(Data() == scaled_);
  fs::remove(kSettingsFileName);

  // The game's own values, so that a due rebuild is allowed to build; an index of a later block
  // linked: the earlier blocks' writes stay, as for any failed index write.
  testdata::WriteFile(data, fault::OriginalGame().bytes);
  fs::remove(testdata::kQuestXpIndex);
  fs::create_symlink(data, testdata::kQuestXpIndex);
  g_nStoredDatSize = storedSize_ + 1;
  const std::vector<Box> boxes = Apply();
  EXPECT_TRUE(Shows({boxes.back()}, Box{"Critical Error", "questxp.dat could not be written. AotW Durodivavu is shutting down."}));
  EXPECT_EQ(Data().size(), fault::OriginalGame().bytes.size());
  EXPECT_TRUE(fs::is_symlink(testdata::kQuestXpIndex));
  const auto& positions = fault::OriginalGame().valuePositions;
  const std::string& spell = fault::OriginalGame().spellDamage.front();
  EXPECT_NE(testdata::WordAt(Data(), positions.at(spell)), fault::OriginalGame().originals.at(spell))
      << "the earlier blocks' writes did not stay";
  fs::remove(testdata::kQuestXpIndex);
  ExpectSafeAndRestorable("questxp.dat linked to the data file", Data());
}
#endif

// An index file that disappears while Apply runs is built at its block from the kept copy, not from
// the data file, which the earlier blocks have already partly scaled back.
TEST_F(HostileFiles, AnIndexRemovedDuringApplyIsBuiltFromTheKeptCopy) {
  testdata::WriteFile(KeptCopyPath(DataPath()), fault::OriginalGame().bytes);
  DurodivavuSettings defaults;
  ApplyTemplate(defaults, SettingsTemplate::AotwDefault);
  defaults.m_strInstallDir = settings_.m_strInstallDir;
  const auto apply = [&] {
    DurodivavuSettings settings = defaults;
    testdata::RecordingHost host;
    ApplySettingsCommand(settings, host);
    return host.boxes;
  };
  fault::RecordOperations();
  apply();
  fault::StopRecording();
  const std::vector<fault::OperationRecord> operations = fault::RecordedOperations();
  // The spell damage applier reading its index: block 1 is scaling the shared reference back.
  const auto blockOne = std::find_if(operations.begin(), operations.end(), [](const fault::OperationRecord& op) {
    return op.operation == fault::FileOperation::ReadAll && op.path == testdata::kSpellDamageIndex;
  });
  ASSERT_NE(blockOne, operations.end());
  testdata::WriteFile(DataPath(), scaled_);

  fault::ActBefore(static_cast<std::size_t>(blockOne - operations.begin()),
                   [] { fs::remove(testdata::kSpecialSpellIndex); });
  const std::vector<Box> boxes = apply();
  fault::StopRecording();
  EXPECT_TRUE(Shows(boxes, Box{"First modification", "Creating spell index (part 2)..."}));
  EXPECT_EQ(testdata::ReadIndex(testdata::kSpecialSpellIndex), indexes_[1]) << "not the game's own values";
  fs::remove(KeptCopyPath(DataPath()));
  testdata::WriteFile(DataPath(), scaled_);
  ExpectSafeAndRestorable("spelld2.dat removed during Apply");
}

#ifndef _WIN32
// Something at the kept copy's name that is no kept copy: never read, written or replaced through;
// Apply goes on without one and says what is wrong with it.
TEST_F(HostileFiles, WhatIsNoKeptCopyIsLeftAsItIs) {
  const std::string kept = KeptCopyPath(DataPath());
  const Bytes& game = fault::OriginalGame().bytes;
  testdata::WriteFile("elsewhere.dat", game);
  const std::string notRegular = "is no regular file of its own (a link, a folder or something else)";
  const std::string badSize = "has a size no game's data file has";
  const struct {
    const char* what;
    std::function<void()> make;
    std::function<bool()> unchanged;
    const std::string& told;
  } cases[] = {
      {"a link to another copy of the game", [&] { fs::create_symlink(dir_.Path() / "elsewhere.dat", kept); },
       [&] { return fs::is_symlink(kept) && testdata::ReadFile("elsewhere.dat") == game; }, notRegular},
      {"a link to the data file", [&] { fs::create_symlink(DataPath(), kept); }, [&] { return fs::is_symlink(kept); },
       notRegular},
      {"a directory", [&] { fs::create_directory(kept); }, [&] { return fs::is_directory(kept) && fs::is_empty(kept); },
       notRegular},
      {"a sparse file beyond 2 GiB", [&] { Sparse(kept, kHugeSize); },
       [&] { return fs::is_regular_file(kept) && fs::file_size(kept) == kHugeSize; }, badSize},
      {"a file too small for a data file", [&] { testdata::WriteFile(kept, Bytes(game.begin(), game.begin() + 4'999'999)); },
       [&] { return fs::file_size(kept) == 4'999'999; }, badSize},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A first use on the game's own values: a kept copy would be made.
    testdata::WriteFile(DataPath(), game);
    for (const char* index : testdata::kIndexFiles) fs::remove(index);
    c.make();
    const std::vector<Box> boxes = Apply();
    EXPECT_TRUE(Shows(boxes, Box{"Warning", KeptCopyUnusableMessage(c.told)})) << "not told";
    EXPECT_EQ(boxes.back().text, kApplied);
    EXPECT_TRUE(c.unchanged()) << "changed through";
    fs::remove_all(kept);
    for (const auto& entry : fs::directory_iterator(fs::path(DataPath()).parent_path())) {
      EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path() << " left behind";
    }
    testdata::WriteFile(DataPath(), scaled_);
    ExpectSafeAndRestorable(c.what);
  }
}
#endif

// An installation directory with a NUL byte, as a damaged adw.ini can give it: no path at all, so
// the system is never asked to open the file named by what comes before the NUL.
TEST_F(HostileFiles, AnInstallationDirectoryWithANulByteOpensNothing) {
  settings_.m_strInstallDir = DataPath() + std::string(1, '\0') + "anything";
  fault::RecordOperations();
  const std::vector<Box> applied = Apply();
  const std::vector<Box> imported = Import();
  fault::StopRecording();
  EXPECT_EQ(testdata::WithoutCause(applied.back()), kApplyCannotOpen);
  EXPECT_EQ(testdata::WithoutCause(imported.back()), kImportCannotOpen);
  EXPECT_TRUE(Data() == scaled_);
  ExpectSafeAndRestorable("a NUL byte in the installation directory");
}

// A name that ends a few bytes before the end of a data file just short of 2 GiB: its value would
// lie beyond the end, and beyond what a position can hold. Not found; nothing is written.
TEST_F(HostileFiles, ValueBeyondTheEndOfAFileNear2GiBIsNotFound) {
  const std::string tail = std::string("LP_PER_LEVEL\n") + "\x01\x02\x03\x04\x05\x06\x07";
  const std::uintmax_t size = (std::uintmax_t{1} << 31) - 1;
  {
    std::ofstream out(DataPath(), std::ios::binary | std::ios::trunc);
    out.seekp(static_cast<std::streamoff>(size - tail.size()));
    out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
  }
  ASSERT_EQ(fs::file_size(DataPath()), size);
  const std::vector<Box> boxes = Apply();
  EXPECT_TRUE(ShowsText(boxes, "These constants could not be found in Varnok.dat: LP_PER_LEVEL"));
  EXPECT_EQ(boxes.back().text, kApplied);
  EXPECT_EQ(fs::file_size(DataPath()), size);
  std::ifstream in(DataPath(), std::ios::binary);
  in.seekg(static_cast<std::streamoff>(size - tail.size()));
  std::string read(tail.size(), '\0');
  in.read(read.data(), static_cast<std::streamsize>(read.size()));
  EXPECT_EQ(read, tail);
  in.close();
  testdata::WriteFile(DataPath(), scaled_);
  ExpectSafeAndRestorable("a file of 2 GiB less one byte");
}
#endif

}  // namespace
