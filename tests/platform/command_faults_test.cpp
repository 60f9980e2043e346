// Every file operation of Apply, Import and the settings save made to fail in turn: after each,
// the settings file and every index file are either their previous or their new version, the
// data file differs from before only in value bytes of located constants, and no failed write was
// followed by a report of success.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "patch/commands/apply_command.h"
#include "patch/commands/import_command.h"
#include "patch/commands/restore_command.h"
#include "patch/datafile/data_stream.h"
#include "patch/datafile/changes_record.h"
#include "patch/datafile/kept_copy.h"
#include "platform/atomic_file.h"
#include "settings/settings_file.h"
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
#include "tests/support/searched_names.h"
#include "tests/support/temp_dir.h"
#include "tests/support/value_bytes_check.h"

using namespace durodivavu;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

constexpr const char* kApplied = testdata::kApplyDoneText;
constexpr const char* kNotWritten = "adw.ini could not be written. Read only access?";
constexpr const char* kKeptCopyNotWritten =
    "The game's own Varnok.dat could not be kept beside it as Varnok.dat.original. The settings were applied all "
    "the same, but without a kept copy the game's own values are recorded only in the index files of this folder.";
constexpr const char* kRecordNotBegun =
    "The record of this program's changes, Varnok.dat.changes, could not be written beside the game's data file. "
    "The settings were applied all the same, but without it a later run cannot tell this program's changes from "
    "another program's.";
constexpr const char* kDataNotWritten = "Varnok.dat could not be written completely.";

// What a command leaves behind, by file; nullopt for a file that does not exist.
struct Snapshot {
  Bytes data;
  std::map<std::string, std::optional<std::string>> files;
  std::int32_t storedDatSize = 0;
};

struct Outcome {
  std::vector<testdata::Box> boxes;
  CommandOutcome result = CommandOutcome::Completed;

  bool Shows(const std::string& text) const {
    for (const testdata::Box& box : boxes) {
      if (testdata::TextWithCause(box.text, text)) return true;
    }
    return false;
  }
};

class CommandFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(testdata::DataFileOf(dir_.Path() / "game").parent_path());
    settings_ = testdata::AppliedSettings(dir_.File("game"), true);
  }
  void TearDown() override { fault::StopRecording(); }

  std::string DataPath() const { return testdata::DataFileOf(dir_.Path() / "game").string(); }

  // The working folder's files and the game's kept copy, which must each be old or new.
  std::vector<std::string> WatchedFiles() const {
    std::vector<std::string> files(std::begin(testdata::kIndexFiles), std::end(testdata::kIndexFiles));
    files.push_back(kSettingsFileName);
    files.push_back(KeptCopyPath(DataPath()));
    files.push_back(PreviousKeptCopyPath(DataPath()));
    files.push_back(KeptCopyDigestPath(DataPath()));
    files.push_back(ChangesRecordPath(DataPath()));
    return files;
  }

  // Every byte the record holds as this program left it is what the data file holds there, once
  // the record's pending write is settled by the file, or none is.
  bool RecordTellsTheDataFile(const Snapshot& s) const {
    const ChangesRecordLook look = ReadChangesRecord(DataPath());
    if (look.state == ChangesRecordLook::State::Absent) return true;
    if (look.state != ChangesRecordLook::State::Valid) return false;
    const RecordAgainstFile against = CompareRecord(look.record, s.data);
    // A file put back whole (a restore whose record was not written) holds none of the record's.
    return !against.forThisFile || (against.changed.empty() && (against.undone.empty() || against.NoneLeft()));
  }

  Snapshot Take() const {
    Snapshot s;
    s.data = testdata::ReadFile(DataPath());
    for (const std::string& file : WatchedFiles()) {
      s.files[file] = fs::exists(file) ? std::optional(testdata::ReadIndex(file)) : std::nullopt;
    }
    s.storedDatSize = g_nStoredDatSize;
    return s;
  }

  void Restore(const Snapshot& s) const {
    testdata::WriteFile(DataPath(), s.data);
    for (const auto& [file, contents] : s.files) {
      if (contents) {
        testdata::WriteIndex(file, *contents);
      } else {
        fs::remove(file);
      }
      fs::remove(platform::TemporaryFileName(file));
    }
    g_nStoredDatSize = s.storedDatSize;
  }

  Outcome Run(CommandOutcome (*command)(DurodivavuSettings&, CommandHost&)) {
    DurodivavuSettings settings = settings_;
    testdata::RecordingHost host;
    host.answer = true;  // a restore asks first
    const CommandOutcome result = command(settings, host);
    return {host.boxes, result};
  }
  Outcome Apply() { return Run(ApplySettingsCommand); }
  Outcome Import() { return Run(ImportSettingsCommand); }
  Outcome Restore() { return Run(RestoreOriginalCommand); }
  Outcome Save() {
    testdata::RecordingHost host;
    SaveSettingsFile(settings_, host, GameFiles(DataPath()));
    return {host.boxes, CommandOutcome::Completed};
  }

  // What a command must tell the user after a run with a failed operation, given the state it
  // left and the state a run without failure leaves.
  using ReportCheck = std::function<void(const Outcome&, const fault::OperationRecord& failed, const Snapshot& now,
                                         const Snapshot& after)>;

  // Runs `command` once to count its file operations, then once for each with that one failing,
  // each time from the state before. Returns the number of faults injected.
  std::size_t FailEveryOperation(const char* name, const std::function<Outcome()>& command,
                                 const ReportCheck& checkReport) {
    const Snapshot before = Take();
    fault::RecordOperations();
    const Outcome clean = command();
    fault::StopRecording();
    const std::vector<fault::OperationRecord> operations = fault::RecordedOperations();
    const Snapshot after = Take();
    EXPECT_EQ(clean.result, CommandOutcome::Completed) << name;

    std::vector<testdata::SearchedName> names = testdata::DirectConstantNames();
    for (const Snapshot* s : {&before, &after}) {
      for (const char* index : testdata::kIndexFiles) {
        for (const testdata::SearchedName& n : testdata::IndexedNames(index, s->files.at(index).value_or(""))) {
          names.push_back(n);
        }
      }
    }

    for (std::size_t i = 0; i < operations.size(); ++i) {
      Restore(before);
      fault::FailOperation(i);
      const Outcome outcome = command();
      fault::StopRecording();
      const std::optional<fault::OperationRecord> failed = fault::FailedOperation();
      SCOPED_TRACE(std::string(name) + ", failing operation " + std::to_string(i) + ": " +
                   fault::OperationName(operations[i].operation) + " " + operations[i].path);
      if (!failed) {
        ADD_FAILURE() << "the run took another way before the operation to fail";
        continue;
      }
      const Snapshot now = Take();
      for (const std::string& file : WatchedFiles()) {
        // The record of the data file's changes follows the data file, whatever part of the
        // command ran: it tells the file as it is.
        if (file == ChangesRecordPath(DataPath())) {
          EXPECT_TRUE(RecordTellsTheDataFile(now)) << file << " does not tell the data file as it is";
          continue;
        }
        // A kept copy without its digest is one: it gets its digest when it next proves itself.
        const bool digestGone = file == KeptCopyDigestPath(DataPath()) && !now.files.at(file);
        EXPECT_TRUE(now.files.at(file) == before.files.at(file) || now.files.at(file) == after.files.at(file) || digestGone)
            << file << " is neither its previous nor its new version";
      }
      EXPECT_EQ(now.data.size(), before.data.size()) << "the data file's size changed";
      const std::optional<std::size_t> outside = testdata::ChangeOutsideValues(before.data, now.data, names);
      EXPECT_FALSE(outside) << "data file byte changed outside a located value at " << outside.value_or(0);
      checkReport(outcome, *failed, now, after);
    }
    Restore(before);
    std::cout << "[ faults   ] " << name << ": " << operations.size() << " file operations, each failed once\n";
    return operations.size();
  }

  // A kept copy that cannot be written costs the run nothing but a warning that says so. A temporary
  // file that cannot be removed once its work is done costs nothing: the next replace removes it.
  static void NoSuccessAfterAFailedWrite(const Outcome& outcome, const fault::OperationRecord& failed, const Snapshot&,
                                         const Snapshot&) {
    if (!failed.writes) return;
    if (failed.operation == fault::FileOperation::Remove && failed.path.ends_with(".tmp")) return;
    if (failed.path.find("Varnok.dat.original") != std::string::npos) {
      EXPECT_TRUE(outcome.Shows(kKeptCopyNotWritten)) << "a kept copy not written, and not told";
    } else if (failed.path.find("Varnok.dat.changes") != std::string::npos && outcome.Shows(kApplied)) {
      EXPECT_TRUE(outcome.Shows(kRecordNotBegun)) << "the record not written, and not told";
    } else {
      EXPECT_FALSE(outcome.Shows(kApplied)) << "success reported after a failed write";
    }
  }

  testdata::ScopedProcessValues processValues_;
  testdata::ScopedWorkingDirectory dir_;
  DurodivavuSettings settings_;
};

TEST_F(CommandFaults, ApplyOnFirstUse) {
  testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
  testdata::WriteIndex(kSettingsFileName, "8888\n0\n");
  const std::size_t faults =
      FailEveryOperation("Apply on first use", [this] { return Apply(); }, NoSuccessAfterAFailedWrite);
  EXPECT_GT(faults, 30u);  // the data file, six index files and the condition index read back
}

TEST_F(CommandFaults, ApplyWithCurrentIndexes) {
  testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
  ASSERT_TRUE(Apply().Shows(kApplied));
  ASSERT_TRUE(Apply().Shows(kApplied));
  settings_.m_nRuneDamage = 400;
  FailEveryOperation("Apply with current indexes", [this] { return Apply(); }, NoSuccessAfterAFailedWrite);
}

TEST_F(CommandFaults, ApplyWithIndexesOfAnOlderDataFile) {
  testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
  ASSERT_TRUE(Apply().Shows(kApplied));
  testdata::WriteFile(DataPath(), fault::UpdatedGame().bytes);
  g_nStoredDatSize = static_cast<std::int32_t>(fault::OriginalGame().bytes.size());
  FailEveryOperation("Apply with a rebuild due", [this] { return Apply(); }, NoSuccessAfterAFailedWrite);
}

TEST_F(CommandFaults, ApplyOverAnAlreadyChangedGameWritesNoIndexOfAChangedCategory) {
  // The game was scaled from another folder, weapon damage left at 100, and no copy of the game's
  // own file is kept: here only weapond.dat may be built, on first use, and on a rebuild due the
  // refused indexes keep their bytes.
  testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
  const std::int32_t weaponDamage = settings_.m_nWeaponDamage;
  settings_.m_nWeaponDamage = 100;
  ASSERT_TRUE(Apply().Shows(kApplied));
  ASSERT_TRUE(Apply().Shows(kApplied));
  settings_.m_nWeaponDamage = weaponDamage;
  for (const char* index : testdata::kIndexFiles) fs::remove(index);
  fs::remove(KeptCopyPath(DataPath()));

  const std::vector<std::string> refused = {testdata::kSpellDamageIndex, testdata::kSpecialSpellIndex,
                                            testdata::kRuneCostIndex, testdata::kWeaponConditionIndex,
                                            testdata::kQuestXpIndex};
  const auto refusedUntouched = [&](const Snapshot& before) {
    return [&, before](const Outcome&, const fault::OperationRecord&, const Snapshot& now, const Snapshot& after) {
      for (const std::string& index : refused) {
        EXPECT_EQ(now.files.at(index), before.files.at(index)) << index;
        EXPECT_EQ(after.files.at(index), before.files.at(index)) << index;
      }
    };
  };
  FailEveryOperation("Apply over a changed game on first use", [this] { return Apply(); }, refusedUntouched(Take()));

  for (const std::string& index : refused) testdata::WriteIndex(index, testdata::Entry("SPELL1", 7));
  g_nStoredDatSize = 1234;
  FailEveryOperation("Apply over a changed game with a rebuild due", [this] { return Apply(); },
                     refusedUntouched(Take()));
}

// An exception thrown at any moment of an Apply (memory running out, say), which the window and
// the companion catch and report: the data file is left as it was read, never half an Apply, and
// every other file old or new. (Its writes, at the very end, allocate nothing.)
TEST_F(CommandFaults, AnExceptionAnywhereInApplyLeavesTheDataFileAsItWasRead) {
  testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
  ASSERT_TRUE(Apply().Shows(kApplied));
  ASSERT_TRUE(Apply().Shows(kApplied));
  settings_.m_nRuneDamage = 400;
  settings_.m_nSkillPoints = 99;
  const Snapshot before = Take();
  fault::RecordOperations();
  ASSERT_TRUE(Apply().Shows(kApplied));
  fault::StopRecording();
  const std::vector<fault::OperationRecord> operations = fault::RecordedOperations();
  const Snapshot after = Take();
  DataStream::OpenFailure openFailure = DataStream::OpenFailure::None;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    const fault::OperationRecord& op = operations[i];
    if (op.operation == fault::FileOperation::WriteAt && op.path.ends_with("Varnok.dat")) break;
    // A close releases a handle as a destructor does, where nothing may throw.
    if (op.operation == fault::FileOperation::Close) continue;
    SCOPED_TRACE(std::to_string(i) + ": " + fault::OperationName(operations[i].operation) + " " + operations[i].path);
    Restore(before);
    fault::ActBefore(i, [] { throw std::bad_alloc(); });
    EXPECT_THROW(Apply(), std::bad_alloc);
    fault::StopRecording();
    // Nothing left open that holds the writer lock.
    EXPECT_TRUE(DataStream::Open(DataPath(), DataStream::Access::ReadWrite, openFailure)) << "the lock is still held";
    const Snapshot now = Take();
    EXPECT_TRUE(now.data == before.data) << "the data file was written while the exception unwound";
    for (const std::string& file : WatchedFiles()) {
      EXPECT_TRUE(now.files.at(file) == before.files.at(file) || now.files.at(file) == after.files.at(file)) << file;
    }
  }
  Restore(before);
}

// A builder that fails ends Apply as a critical error, after what the earlier blocks wrote has been
// written; when that write fails as well, a box says so before the process ends.
TEST_F(CommandFaults, ACriticalErrorWhoseWriteFailsSaysSo) {
  testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
  ASSERT_TRUE(Apply().Shows(kApplied));
  ASSERT_TRUE(Apply().Shows(kApplied));
  settings_.m_nRuneDamage = 400;
  fs::remove(testdata::kWeaponDamageIndex);
  fs::create_directory(platform::TemporaryFileName(testdata::kWeaponDamageIndex));  // the build cannot write
  fault::RecordOperations();
  const Outcome clean = Apply();
  fault::StopRecording();
  ASSERT_EQ(clean.result, CommandOutcome::CriticalError);
  const auto& operations = fault::RecordedOperations();
  const auto write = std::find_if(operations.begin(), operations.end(), [](const fault::OperationRecord& op) {
    return op.operation == fault::FileOperation::WriteAt && op.path.ends_with("Varnok.dat");
  });
  ASSERT_NE(write, operations.end()) << "the earlier blocks' values were not written";
  testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
  fault::FailOperation(static_cast<std::size_t>(write - operations.begin()));
  const Outcome failed = Apply();
  fault::StopRecording();
  EXPECT_EQ(failed.result, CommandOutcome::CriticalError);
  EXPECT_TRUE(failed.Shows(kDataNotWritten));
  fs::remove(platform::TemporaryFileName(testdata::kWeaponDamageIndex));
}

// A write that fails says why, in the player's words, for each cause the system may give: an index
// file's (its write, or its sync before the renames), the record's of the data file's changes, the
// data file's own.
TEST_F(CommandFaults, AFailedWriteSaysWhy) {
  testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
  ASSERT_TRUE(Apply().Shows(kApplied));
  ASSERT_TRUE(Apply().Shows(kApplied));
  settings_.m_nRuneDamage = 400;
  fs::remove(testdata::kWeaponDamageIndex);  // written again from the kept copy
  const Snapshot before = Take();
  fault::RecordOperations();
  ASSERT_TRUE(Apply().Shows(kApplied));
  fault::StopRecording();
  const std::vector<fault::OperationRecord> operations = fault::RecordedOperations();
  const struct {
    const char* what;
    fault::FileOperation operation;
    std::string file;  // how the name of the file of the first such operation to fail ends
    std::string box;
  } writes[] = {
      {"the index file", fault::FileOperation::WriteAt, platform::TemporaryFileName(testdata::kWeaponDamageIndex),
       "weapond.dat / weaponc.dat could not be written / opened. AotW Durodivavu is shutting down."},
      {"the index file's sync", fault::FileOperation::Sync, platform::TemporaryFileName(testdata::kWeaponDamageIndex),
       "weapond.dat / weaponc.dat could not be written / opened. AotW Durodivavu is shutting down."},
      {"the record", fault::FileOperation::WriteAt, platform::TemporaryFileName("Varnok.dat.changes"),
       "The record of this program's changes, Varnok.dat.changes beside the game's data file, could not be written, "
       "so nothing was written to Varnok.dat: the record there would no longer tell this program's changes from "
       "another program's."},
      {"the data file", fault::FileOperation::WriteAt, "Varnok.dat", kDataNotWritten},
  };
  const struct {
    platform::FileError error;
    const char* words;
  } causes[] = {
      {platform::FileError::NoSpace, "the disk is full"},
      {platform::FileError::Denied, "access was denied: the file or its folder is read-only, or this user may not change it"},
      {platform::FileError::Busy, "another program holds the file open"},
      {platform::FileError::Refused,
       "something other than a plain file stands at its name, or its name is a link to one of the game's files"},
  };
  for (const auto& w : writes) {
    const auto write = std::find_if(operations.begin(), operations.end(), [&](const fault::OperationRecord& op) {
      return op.operation == w.operation && op.path.ends_with(w.file);
    });
    ASSERT_NE(write, operations.end()) << w.what;
    for (const auto& c : causes) {
      SCOPED_TRACE(std::string(w.what) + ", " + c.words);
      Restore(before);
      fault::FailOperation(static_cast<std::size_t>(write - operations.begin()), {c.error, 0});
      const Outcome outcome = Apply();
      fault::StopRecording();
      const std::string told = w.box + "\n\nWhat the system said: " + c.words + ".";
      EXPECT_TRUE(std::any_of(outcome.boxes.begin(), outcome.boxes.end(),
                              [&](const testdata::Box& b) { return b.text == told; }))
          << told;
    }
  }
  Restore(before);
}

TEST_F(CommandFaults, Import) {
  testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
  ASSERT_TRUE(Apply().Shows(kApplied));
  ASSERT_TRUE(Apply().Shows(kApplied));
  // Import writes nothing, so every file must stay as it was, which the comparison with the clean
  // run's files already requires.
  FailEveryOperation("Import", [this] { return Import(); },
                     [](const Outcome&, const fault::OperationRecord&, const Snapshot&, const Snapshot&) {});
}

// Restore over a scaled game: the data file is the game's own again or as it was, never a mix, and
// "Done" is told exactly when it is the game's own again, else an error. Between any two steps of
// the replace the name holds the one or the other, never nothing.
TEST_F(CommandFaults, RestoreLeavesTheDataFileOldOrTheKeptCopy) {
  testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
  ASSERT_TRUE(Apply().Shows(kApplied));
  ASSERT_TRUE(Apply().Shows(kApplied));
  const Bytes scaled = testdata::ReadFile(DataPath());
  ASSERT_NE(scaled, fault::OriginalGame().bytes);
  const auto oldOrNew = [&] {
    const Bytes now = fs::exists(DataPath()) ? testdata::ReadFile(DataPath()) : Bytes{};
    return now == scaled || now == fault::OriginalGame().bytes;
  };
  fault::RecordOperations();
  ASSERT_TRUE(Restore().Shows(testdata::kRestoreDoneText));
  const std::size_t steps = fault::RecordedOperations().size();
  testdata::WriteFile(DataPath(), scaled);
  std::size_t empty = 0;
  for (std::size_t i = 0; i < steps; ++i) fault::ActBefore(i, [&] { empty += oldOrNew() ? 0 : 1; });
  EXPECT_TRUE(Restore().Shows(testdata::kRestoreDoneText));
  fault::StopRecording();
  EXPECT_EQ(empty, 0u) << "moments of the restore at which the data file's name held neither file";
  testdata::WriteFile(DataPath(), scaled);

  FailEveryOperation("Restore", [this] { return Restore(); },
                     [&](const Outcome& outcome, const fault::OperationRecord&, const Snapshot& now, const Snapshot&) {
                       const bool restored = now.data == fault::OriginalGame().bytes;
                       EXPECT_TRUE(restored || now.data == scaled) << "the data file is neither old nor the kept copy";
                       EXPECT_EQ(outcome.Shows(testdata::kRestoreDoneText), restored);
                       const std::string& caption = outcome.boxes.back().caption;
                       EXPECT_TRUE(restored || caption == "Error" || caption == "Fehler") << outcome.boxes.back().text;
                     });
}

TEST_F(CommandFaults, SaveSettingsOverAPreviousFileAndWithoutOne) {
  testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
  // Told exactly when the new settings did not reach the file.
  const auto reported = [](const Outcome& o, const fault::OperationRecord&, const Snapshot& now, const Snapshot& after) {
    EXPECT_EQ(o.Shows(kNotWritten), now.files.at(kSettingsFileName) != after.files.at(kSettingsFileName));
  };
  testdata::WriteIndex(kSettingsFileName, "8888\n7000000\n1\n2\n3\n4\n5\n6\n7\n8\n9\nC:\\Old\n0.5\n");
  FailEveryOperation("SaveSettingsFile over a previous file", [this] { return Save(); }, reported);
  fs::remove(kSettingsFileName);
  FailEveryOperation("SaveSettingsFile without a previous file", [this] { return Save(); }, reported);
}

// At close, before it writes, the stream checks that the name still leads to the file it read, of
// the size and change time it had, holding what it read wherever a write goes; and after the
// writes once more. A check that fails, or finds the file changed by another program acting just
// before it: nothing is written, a box says which, no success, and the size on record stays.
TEST_F(CommandFaults, DataFileChecksAtCloseWriteNothingWhenTheyFail) {
  testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
  ASSERT_TRUE(Apply().Shows(kApplied));
  settings_.m_nRuneDamage = 400;
  g_nStoredDatSize = 0;  // an Apply that succeeds puts the size on record
  const Snapshot before = Take();
  fault::RecordOperations();
  ASSERT_TRUE(Apply().Shows(kApplied));
  fault::StopRecording();
  const std::vector<fault::OperationRecord> operations = fault::RecordedOperations();
  ASSERT_EQ(g_nStoredDatSize, static_cast<std::int32_t>(before.data.size()));

  const auto onData = [&](fault::FileOperation operation, std::size_t from) {
    for (std::size_t i = from; i < operations.size(); ++i) {
      if (operations[i].operation == operation && operations[i].path.ends_with("Varnok.dat")) return i;
    }
    ADD_FAILURE() << "no " << fault::OperationName(operation) << " of the data file";
    return operations.size();
  };
  const std::size_t nameLooked = onData(fault::FileOperation::PathStatus, onData(fault::FileOperation::Snapshot, 0));
  const std::size_t readBack = onData(fault::FileOperation::ReadAt, nameLooked);
  const std::size_t firstWrite = onData(fault::FileOperation::WriteAt, nameLooked);
  ASSERT_LT(firstWrite, operations.size());
  const std::size_t written = operations[firstWrite].offset;
  [[maybe_unused]] constexpr const char* kChanged =
      "Another program changed Varnok.dat while the settings were being applied, so nothing was written to it. "
      "Please close that program and apply again.";

  Bytes renamed = before.data;
  renamed[written] ^= 0x55;
  Bytes grown = before.data;
  grown.push_back('+');
  const std::string path = DataPath();
  const struct {
    const char* what;
    std::size_t at;
    bool fails;  // else another program acts just before it
    std::function<void()> act;
    const char* shown;
    Bytes left;  // the data file afterwards
  } cases[] = {
      {"the read-back fails", readBack, true, nullptr, kDataNotWritten, before.data},
      {"the name's status cannot be told", nameLooked, true, nullptr, kDataNotWritten, before.data},
#ifndef _WIN32  // where the data file is not shared for writing while it is open
      {"another file renamed into place", nameLooked, false,
       [&] {
         testdata::WriteFile(path + ".new", renamed);
         fs::rename(path + ".new", path);
       },
       kChanged, renamed},
      {"the file grown by a byte", nameLooked, false, [&] { testdata::WriteFile(path, grown); }, kChanged, grown},
      {"a byte about to be written changed", readBack, false, [&] { testdata::WriteFile(path, renamed); }, kChanged,
       renamed},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restore(before);
    if (c.fails) {
      fault::FailOperation(c.at);
    } else {
      fault::ActBefore(c.at, c.act);
    }
    const Outcome outcome = Apply();
    fault::StopRecording();
    EXPECT_TRUE(outcome.Shows(c.shown));
    EXPECT_FALSE(outcome.Shows(kApplied));
    EXPECT_EQ(testdata::ReadFile(path), c.left);
    EXPECT_EQ(g_nStoredDatSize, 0);
  }
  Restore(before);
}

TEST_F(CommandFaults, IndexThatExistsButCannotBeOpenedIsLeftAloneAndTold) {
  testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
  ASSERT_TRUE(Apply().Shows(kApplied));
  ASSERT_TRUE(Apply().Shows(kApplied));
  settings_.m_nRuneDamage = 400;
  settings_.m_nQuestXp = 300;
  const Snapshot before = Take();

  fault::HoldFile(testdata::kSpellDamageIndex);
  const Outcome outcome = Apply();
  fault::StopRecording();

  EXPECT_TRUE(outcome.Shows(
      "spelld.dat could not be read, so its values were not applied. The file was left as it is; please check that "
      "no other program holds it open."));
  EXPECT_FALSE(outcome.Shows("Creating spell index..."));
  EXPECT_TRUE(outcome.Shows(kApplied));
  const Snapshot now = Take();
  EXPECT_EQ(now.files.at(testdata::kSpellDamageIndex), before.files.at(testdata::kSpellDamageIndex));
  const auto& positions = fault::OriginalGame().valuePositions;
  for (const std::string& name : fault::OriginalGame().spellDamage) {
    EXPECT_EQ(testdata::WordAt(now.data, positions.at(name)), testdata::WordAt(before.data, positions.at(name)))
        << name;
  }
  EXPECT_EQ(testdata::WordAt(now.data, positions.at("XP_ADDON_CAVALORN_KILLBRAGO")), 300);
}

}  // namespace
