// A preview of Apply writes nothing, shows the boxes Apply shows before its writes, and tells the
// very changes Apply then makes, over the stories a player goes through.
#include "patch/commands/preview_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "patch/commands/apply_command.h"
#include "patch/commands/command_texts.h"
#include "patch/datafile/kept_copy.h"
#include "settings/settings_templates.h"
#include "settings/stored_dat_size.h"
#include "tests/support/game_data.h"
#include "tests/support/installed_game.h"
#include "tests/support/process_values.h"
#include "tests/support/recording_host.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/patch/commands/working_folders.h"

using namespace durodivavu;

namespace durodivavu {
// The test framework finds this by argument-dependent lookup, so it must stand in the namespace of
// ConstantChange. The setting is left out of the text.
inline void PrintTo(const ConstantChange& change, std::ostream* out) {
  *out << change.name << " " << change.now << " -> " << change.after;
}
}  // namespace durodivavu

namespace {

using testdata::Box;
using testdata::DefaultSettings;
using testdata::Percent;
using testdata::Tree;
using Preview = testdata::WorkingFolders;
namespace fs = std::filesystem;

// One course of play: what happened earlier, then the folder and settings with which both the
// preview and the Apply are run.
struct Story {
  const char* name;
  std::function<void(Preview&)> before;  // what the player did before
  const char* folder;                    // where the preview and the Apply then run
  DurodivavuSettings settings;
  const char* note;  // a note the preview must show; nullptr for none in particular
};

class PreviewStories : public Preview {
 public:
  // Previews first, checks that the tree of files and the stored size are as they were, then runs
  // the real Apply with the same folder and settings. The data file before and after that Apply
  // gives the true changes, which the preview must have told in the same order. The order of the
  // two runs matters: Apply changes the very state the preview has to see.
  void Run(const Story& story) {
    SCOPED_TRACE(story.name);
    story.before(*this);
    const auto treeBefore = Tree(dir_.Path());
    // The size on record is kept outside the directory tree, so comparing the files alone would
    // miss a preview that altered it.
    const std::int32_t storedBefore = storedSizes_[story.folder];

    testdata::RecordingHost previewHost;
    ApplyPreview preview;
    // The lambda fits the preview, which has a third argument for its result, to the two-argument
    // form in which the working folders run a command.
    const CommandOutcome previewed = In(story.folder, story.settings, previewHost,
                                        [&](DurodivavuSettings& s, testdata::RecordingHost& h) {
                                          return PreviewApplyCommand(s, h, preview);
                                        });
    EXPECT_EQ(Tree(dir_.Path()), treeBefore) << "the preview wrote";
    EXPECT_EQ(storedSizes_[story.folder], storedBefore);
    ASSERT_TRUE(preview.read);
    if (story.note != nullptr) {
      EXPECT_NE(std::find(preview.notes.begin(), preview.notes.end(), story.note), preview.notes.end()) << story.note;
    }

    // The preview has been checked to write nothing, so these bytes are also what it judged by.
    const std::vector<unsigned char> before = testdata::ReadFile(DataPath());
    testdata::RecordingHost applyHost;
    EXPECT_EQ(In(story.folder, story.settings, applyHost, ApplySettingsCommand), previewed);
    const std::vector<unsigned char> after = testdata::ReadFile(DataPath());
    // Both commands work on values in place. A file of another length could not be compared
    // position by position, so the run stops here.
    ASSERT_EQ(after.size(), before.size());
    const std::vector<ConstantChange> applied = ConstantChanges(before, after);
    // Two empty lists would be equal as well and prove nothing, so every story has to make Apply
    // change something.
    EXPECT_FALSE(applied.empty());
    // Every change told under the setting that writes it.
    std::vector<ConstantChange> told = preview.changes;
    for (ConstantChange& change : told) {
      // The comparison of bytes cannot know which setting wrote a constant and leaves
      // Setting::None. The setting the preview names is therefore checked first, then blanked so
      // that the lists can be compared.
      EXPECT_NE(change.setting, Setting::None) << change.name;
      change.setting = Setting::None;
    }
    EXPECT_EQ(told, applied);

    // Apply's boxes, but for its last, "Done", in whose place the preview says it wrote nothing.
    std::vector<Box> applyBoxes = applyHost.boxes;
    // Needed before back() and pop_back(), which have no meaning on an empty list.
    ASSERT_FALSE(applyBoxes.empty());
    EXPECT_EQ(applyBoxes.back().caption, "Done");
    applyBoxes.pop_back();
    EXPECT_EQ(previewHost.boxes, applyBoxes);
  }
};

TEST_F(PreviewStories, WritesNothingAndTellsWhatApplyThenChanges) {
  // An Apply at the default settings keeps the copy of the game's own file and builds the indexes
  // in folder A, the state from which most of the stories go on.
  const auto firstUse = [](Preview& p) { p.ApplyIn("A", DefaultSettings()); };
  DurodivavuSettings skill25 = Percent(150);
  skill25.m_nSkillPoints = 25;
  DurodivavuSettings trade = Percent(150, true);
  trade.m_strTradeMultiplier = "0.5";
  trade.m_nXpPerKill = 150;
  DurodivavuSettings hard = DefaultSettings();
  ApplyTemplate(hard, SettingsTemplate::Hard);
  DurodivavuSettings npcOff = Percent(200, false);
  // The percentage stays at the 200 already applied, so the health points give this story a change
  // that does not hang on the NPC boxes.
  npcOff.m_nHealthPoints = 20;
  const Story stories[] = {
      {"first use: the copy kept, the indexes recorded, only the direct constants written", [](Preview&) {}, "A",
       skill25, kPreviewKeepsCopyNote},
      {"the second Apply, NPC boxes on, another multiplier", firstUse, "A", trade, nullptr},
      {"a second folder over a game the first scaled",
       [&](Preview& p) {
         // Folder B has no index files yet while the game is already at 150 %. The kept copy made
         // by the first use still holds the game's own values to build them from.
         firstUse(p);
         p.ApplyIn("A", Percent(150));
       },
       "B", skill25, nullptr},
      {"the NPC boxes cleared after they were ticked",
       [&](Preview& p) {
         firstUse(p);
         p.ApplyIn("A", Percent(200, true));
       },
       "A", npcOff, nullptr},
      {"a template", firstUse, "A", hard, nullptr},
      {"a damaged index, at 100 %",
       [&](Preview& p) {
         firstUse(p);
         p.ApplyIn("A", Percent(150, true));
         // Five bytes in place of the whole index: it no longer matches what the kept copy builds.
         // At 100 % the NPC entries scaled before have to be brought back by way of a rebuilt
         // index.
         testdata::WriteFile((p.dir_.Path() / "A" / "spelld.dat").string(), {'S', 'P', 'L', '\n', 1});
       },
       "A", Percent(100), nullptr},
      {"a new version of the game",
       [&](Preview& p) {
         firstUse(p);
         p.ApplyIn("A", Percent(150));
         // Replaces the scaled file by the updated one, as an update of the game does. The kept
         // copy and the indexes now describe the earlier version.
         testdata::WriteFile(p.DataPath(), testdata::UpdatedSmallGameData().bytes);
       },
       "A", skill25, kPreviewKeepsNewVersionNote},
  };
  for (const Story& story : stories) {
    Run(story);
    // Clears away the copy, indexes and sizes of this story; the next one counts on an untouched
    // game.
    StartAgain();
  }
}

// Where Apply's own writes would fail, the preview's plan is Apply's all the same: the boxes the
// failure brings, and the outcome, the same in both.
TEST_F(PreviewStories, AWriteApplyCannotMakeIsPlannedAsApplyMakesIt) {
  const struct {
    const char* what;
    std::function<void(Preview&)> before;
    CommandOutcome outcome;
    std::string box;  // shown by both
  } cases[] = {
      {"a folder where the copy of the other version would go",
       [](Preview& p) {
         p.ApplyIn("A", DefaultSettings());
         testdata::WriteFile(p.DataPath(), testdata::UpdatedSmallGameData().bytes);
         // The copy of the earlier version has to move to this name before the new file can be
         // kept. A folder there prevents that, which costs a box but not the Apply: the outcome
         // stays Completed.
         fs::create_directory(PreviousKeptCopyPath(p.DataPath()));
       },
       CommandOutcome::Completed, "could not be kept beside it as Varnok.dat.original"},
#ifndef _WIN32  // a link a Windows program can make needs a right players lack
      {"an index file that is a link to the kept copy",
       [](Preview& p) {
         p.ApplyIn("A", DefaultSettings());
         fs::remove(p.dir_.Path() / "A" / "spelld.dat");
         // The new version makes a rebuild of this index due, and writing through the link would
         // end up in the kept copy. Both commands must stop with the critical error instead.
         fs::create_symlink(KeptCopyPath(p.DataPath()), p.dir_.Path() / "A" / "spelld.dat");
         testdata::WriteFile(p.DataPath(), testdata::UpdatedSmallGameData().bytes);
       },
       CommandOutcome::CriticalError, "spelld.dat could not be written. AotW Durodivavu is shutting down."},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.before(*this);
    const auto treeBefore = Tree(dir_.Path());
    testdata::RecordingHost previewHost, applyHost;
    ApplyPreview preview;
    EXPECT_EQ(In("A", Percent(150), previewHost,
                 [&](DurodivavuSettings& s, testdata::RecordingHost& h) { return PreviewApplyCommand(s, h, preview); }),
              c.outcome);
    EXPECT_EQ(Tree(dir_.Path()), treeBefore) << "the preview wrote";
    EXPECT_EQ(In("A", Percent(150), applyHost, ApplySettingsCommand), c.outcome);
    std::vector<Box> applyBoxes = applyHost.boxes;
    // A critical error ends without a "Done" box, so it is taken off only where it was shown.
    if (!applyBoxes.empty() && applyBoxes.back().caption == "Done") applyBoxes.pop_back();
    EXPECT_EQ(previewHost.boxes, applyBoxes);
    // Equal lists alone would also pass if neither command met the failure, so the box it brings
    // has to be among them.
    EXPECT_TRUE(std::any_of(applyBoxes.begin(), applyBoxes.end(),
                            [&](const Box& b) { return b.text.find(c.box) != std::string::npos; }))
        << c.box;
    StartAgain();
  }
}

}  // namespace
