// How the main dialog initialises and how it is left.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/ui/dialog_test.h"
#include "tests/ui/main_dialog_run.h"

using namespace wingui;

namespace {

using MainDialogTest = DialogTest;

// What one row must show after loading. The tick count follows from the maximum: 255 with a step
// of 10 has 25 ticks from 10 to 250 plus both ends, 27 in all; a step of 12 gives 21 + 2 = 23;
// 1000 with a step of 50 gives 19 + 2 = 21.
struct Row {
  int edit, spin, slider;
  int maximum;
  int ticks;  // both ends and every step of the tick frequency between them
  int position;
  const char* shown;
};

TEST_F(MainDialogTest, InitialisationShowsTheSettingsFileWithRangesTicksAndSliders) {
  // Skill points beyond the slider's range: the edit shows them, the slider stops at its end.
  WriteSettings({"8888", "0", "300", "12", "100", "150", "90", "110", "5", "120", "80", "C:\\Games\\Varnok II", "0.5"});
  // The nine values in the file all differ, so a line loaded into the wrong row shows up as a
  // wrong text.
  const Row rows[] = {
      {IDC_EDIT_SKILL_POINTS, IDC_SPIN_SKILL_POINTS, IDC_SLIDER_SKILL_POINTS, 255, 27, 255, "300"},
      {IDC_EDIT_HEALTH_POINTS, IDC_SPIN_HEALTH_POINTS, IDC_SLIDER_HEALTH_POINTS, 255, 23, 12, "12"},
      {IDC_EDIT_XP_PER_KILL, IDC_SPIN_XP_PER_KILL, IDC_SLIDER_XP_PER_KILL, 1000, 21, 100, "100"},
      {IDC_EDIT_QUEST_XP, IDC_SPIN_QUEST_XP, IDC_SLIDER_QUEST_XP, 1000, 21, 150, "150"},
      {IDC_EDIT_MIN_ATTRIBUTES, IDC_SPIN_MIN_ATTRIBUTES, IDC_SLIDER_MIN_ATTRIBUTES, 1000, 21, 90, "90"},
      {IDC_EDIT_WEAPON_DAMAGE, IDC_SPIN_WEAPON_DAMAGE, IDC_SLIDER_WEAPON_DAMAGE, 1000, 21, 110, "110"},
      {IDC_EDIT_SCROLL_MANA, IDC_SPIN_SCROLL_MANA, IDC_SLIDER_SCROLL_MANA, 255, 27, 5, "5"},
      {IDC_EDIT_RUNE_MANA, IDC_SPIN_RUNE_MANA, IDC_SLIDER_RUNE_MANA, 1000, 21, 120, "120"},
      {IDC_EDIT_RUNE_DAMAGE, IDC_SPIN_RUNE_DAMAGE, IDC_SLIDER_RUNE_DAMAGE, 1000, 21, 80, "80"},
  };
  // Constructing the dialog only stores the scenario; it runs inside DoModal below, once the
  // controls exist.
  MainDialog dialog([&](MainDialog& d) {
    // With a settings file present there is no welcome box, unlike on a first launch.
    EXPECT_TRUE(d.boxes.empty());
    for (const Row& row : rows) {
      SCOPED_TRACE("edit " + std::to_string(row.edit));
      EXPECT_EQ(d.TextOf(row.edit), row.shown);
      // Starting from -1 keeps an unanswered message from passing as a lower limit of 0.
      int lower = -1, upper = -1;
      d.SendTo(row.spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
      EXPECT_EQ(lower, 0);
      EXPECT_EQ(upper, row.maximum);
      EXPECT_EQ(d.SendTo(row.slider, TBM_GETRANGEMIN), 0);
      EXPECT_EQ(d.SendTo(row.slider, TBM_GETRANGEMAX), row.maximum);
      EXPECT_EQ(d.SendTo(row.slider, TBM_GETNUMTICS), row.ticks);
      EXPECT_EQ(d.SendTo(row.slider, TBM_GETPOS), row.position);
    }
    EXPECT_EQ(d.TextOf(IDC_INSTALL_DIR), "C:\\Games\\Varnok II");
    EXPECT_EQ(d.TextOf(IDC_TRADE_MULTIPLIER), "0.5");
    EXPECT_EQ(d.SendTo(IDC_TRADE_MULTIPLIER, CB_GETCOUNT), 4);
    EXPECT_EQ(d.SendTo(IDC_MODIFY_NPC_WEAPONS, BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(d.SendTo(IDC_MODIFY_NPC_RUNES, BM_GETCHECK), BST_UNCHECKED);

    // One image for both icons; the first tab stop has the focus.
    const LRESULT big = d.SendMessage(WM_GETICON, ICON_BIG);
    // Without this check, the comparisons below would also hold if there were no icon at all and
    // each message returned 0.
    EXPECT_NE(big, 0);
    EXPECT_EQ(d.SendMessage(WM_GETICON, ICON_SMALL), big);
    EXPECT_EQ(d.SendMessage(WM_QUERYDRAGICON), big);
    EXPECT_EQ(::GetFocus(), d.Item(IDC_EDIT_SKILL_POINTS));
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

// No settings file is written here, and the fixture's folder is new and empty, which is what makes
// this a first launch.
TEST_F(MainDialogTest, FirstLaunchWelcomesAndStartsFromTheDefaults) {
  MainDialog dialog([](MainDialog& d) {
    // Guards the access to the first box; further boxes would not fail the test.
    ASSERT_FALSE(d.boxes.empty());
    EXPECT_EQ(d.boxes[0].caption, "Welcome");
    EXPECT_EQ(d.TextOf(IDC_EDIT_SKILL_POINTS), "10");
    EXPECT_EQ(d.TextOf(IDC_EDIT_SCROLL_MANA), "5");
    EXPECT_EQ(d.SendTo(IDC_SLIDER_HEALTH_POINTS, TBM_GETPOS), 12);
    EXPECT_EQ(d.TextOf(IDC_TRADE_MULTIPLIER), "0.15 (AotW default)");
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(MainDialogTest, ExitButtonSavesTheControlsAsTheyStandAndEndsWithCode0) {
  // The stored size of 4242 has no control in the dialog. It must come back unchanged when Exit
  // rewrites the whole file.
  WriteSettings({"8888", "4242", "10", "12", "100", "100", "100", "100", "5", "100", "100", "C:\\Varnok II",
                 "0.15 (AotW default)"});
  MainDialog dialog([](MainDialog& d) {
    ::SetWindowTextA(d.Item(IDC_EDIT_XP_PER_KILL), "105");  // Apply would make it 100; Exit saves it as it stands
    ::SetWindowTextA(d.Item(IDC_INSTALL_DIR), "D:\\Other Place");
    // The Exit button carries the id IDCANCEL.
    d.SendTo(IDCANCEL, BM_CLICK);
  });
  dialog.DoModal();
  // The dialog closes with IDOK both after Exit and when a scenario simply finishes. Only the
  // recorded exit code tells them apart, being empty in the second case.
  EXPECT_EQ(dialog.exitCode, std::optional<UINT>(0));
  EXPECT_EQ(ReadSettings(), (std::vector<std::string>{"8888", "4242", "10", "12", "105", "100", "100", "100", "5",
                                                       "100", "100", "D:\\Other Place", "0.15 (AotW default)"}));
}

}  // namespace
