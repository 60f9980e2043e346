// An Apply stopped between its writes in place leaves the data file holding part of them: a mix of
// two settings. Every later command finds it by the record of the data file's changes: Apply puts
// the bytes back as they were before that write, then writes its own; Restore puts the game's file
// back; Import imports none of the mix; the status and the preview tell it. Each says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "patch/commands/command_texts.h"
#include "patch/commands/import_command.h"
#include "patch/commands/preview_command.h"
#include "patch/commands/restore_command.h"
#include "patch/commands/status_command.h"
#include "patch/datafile/changes_record.h"
#include "tests/patch/commands/working_folders.h"
#include "tests/support/expected_texts.h"

using namespace durodivavu;

namespace {

using testdata::Box;
using testdata::Percent;

class CutShortWrite : public testdata::WorkingFolders {
 public:
  // The game after `before`, then `cut` applied with only every other byte of its write in the file,
  // as a stop between its writes in place leaves it. The file holding the other half, and the file
  // `before` alone left, are kept.
  void CutShort(const DurodivavuSettings& before, const DurodivavuSettings& cut) {
    ApplyIn("A", before);
    beforeCut_ = testdata::ReadFile(DataPath());
    ApplyIn("A", cut);
    std::vector<unsigned char> data = testdata::ReadFile(DataPath());
    const ChangesRecordLook record = ReadChangesRecord(DataPath());
    ASSERT_EQ(record.state, ChangesRecordLook::State::Valid);
    ASSERT_GE(record.record.pending.size(), 4u);
    for (std::size_t i = 0; i < record.record.pending.size(); i += 2) {
      data[record.record.pending[i].position] = record.record.pending[i].before;
    }
    held_ = record.record.pending.size() / 2;
    changed_ = record.record.pending.size();
    testdata::WriteFile(DataPath(), data);
  }

  std::vector<Box> Run(const DurodivavuSettings& settings,
                       CommandOutcome (*command)(DurodivavuSettings&, CommandHost&), bool yes = false) {
    testdata::RecordingHost host;
    host.answer = yes;
    In("A", settings, host, [&](DurodivavuSettings& s, testdata::RecordingHost& h) { return command(s, h); });
    return host.boxes;
  }
  bool Shows(const std::vector<Box>& boxes, CutShortRepair repair, const char* caption) const {
    const Box told{caption, CutShortWriteMessage(held_, changed_, repair)};
    return std::find(boxes.begin(), boxes.end(), told) != boxes.end();
  }

  std::vector<unsigned char> beforeCut_;
  std::size_t held_ = 0, changed_ = 0;
};

// Runs before the cut, then these settings: the NPC weapons' box ticked before and cleared after,
// so that the last Apply leaves their values as it finds them, and only a file put back as it was
// before the cut gives the game a clean run gives.
const DurodivavuSettings kBefore = Percent(150, true);
const DurodivavuSettings kCut = Percent(250, true);
DurodivavuSettings After() {
  DurodivavuSettings settings = Percent(120, true);
  settings.m_bModifyNpcWeapons = 0;
  return settings;
}

TEST_F(CutShortWrite, TheNextApplyPutsItBackFirstAndTellsIt) {
  ApplyIn("A", kBefore);
  ApplyIn("A", After());
  const std::vector<unsigned char> clean = testdata::ReadFile(DataPath());
  StartAgain();

  CutShort(kBefore, kCut);
  const std::vector<Box> boxes = Run(After(), ApplySettingsCommand);
  EXPECT_TRUE(Shows(boxes, CutShortRepair::Apply, "Warning"));
  EXPECT_EQ(boxes.back().caption, "Done");
  EXPECT_TRUE(testdata::ReadFile(DataPath()) == clean) << "not the game a run never cut short gives";
  // Told once: the record holds the file as this Apply left it.
  EXPECT_FALSE(Shows(Run(After(), ApplySettingsCommand), CutShortRepair::Apply, "Warning"));
}

TEST_F(CutShortWrite, ReadersTellItAndRestoreGivesTheGameItsFileBack) {
  CutShort(kBefore, kCut);
  const std::vector<unsigned char> cut = testdata::ReadFile(DataPath());

  GameStatus status;
  testdata::RecordingHost statusHost;
  In("A", After(), statusHost, [&](DurodivavuSettings& s, testdata::RecordingHost& h) {
    return GameStatusCommand(s, h, status, kWindowStatusWords);
  });
  ASSERT_TRUE(status.read);
  const auto changes = std::find_if(status.facts.begin(), status.facts.end(), [](const StatusFact& f) { return f.key == "changes"; });
  ASSERT_NE(changes, status.facts.end());
  EXPECT_EQ(changes->token, "cut-short");
  EXPECT_EQ(status.facts.back().token, "off");

  ApplyPreview preview;
  testdata::RecordingHost previewHost;
  In("A", After(), previewHost, [&](DurodivavuSettings& s, testdata::RecordingHost& h) {
    return PreviewApplyCommand(s, h, preview);
  });
  EXPECT_TRUE(Shows(previewHost.boxes, CutShortRepair::Apply, "Warning"));

  DurodivavuSettings imported = testdata::DefaultSettings();
  const std::vector<Box> importBoxes = Run(imported, ImportSettingsCommand);
  EXPECT_EQ(importBoxes, (std::vector<Box>{{"Error", CutShortWriteMessage(held_, changed_, CutShortRepair::Import)}}));
  EXPECT_TRUE(testdata::ReadFile(DataPath()) == cut) << "a reader wrote";

  const std::vector<Box> restored = Run(After(), RestoreOriginalCommand, true);
  EXPECT_TRUE(Shows(restored, CutShortRepair::Restore, "Warning"));
  EXPECT_EQ(restored.back(), (Box{"Done", testdata::kRestoreDoneText}));
  EXPECT_TRUE(testdata::ReadFile(DataPath()) == testdata::SmallGameData().bytes);
}

}  // namespace
