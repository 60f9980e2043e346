// The dialog layer's data exchange against real controls.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wingui/test_dialog.h"

using namespace wingui;

namespace {

// Moves values between a TestDialog's members and its real controls: UpdateData(FALSE) loads the
// controls from the members, UpdateData(TRUE) saves them back. A test sets one side, runs the
// exchange and checks the other. The dialog also collects its notifications in `events` and its
// message boxes in `boxes`, and both keep growing until cleared, so tests empty them before the
// step they judge. The common controls are initialised once, before the first dialog opens.
class DataExchange : public testing::Test {
 protected:
  static void SetUpTestSuite() { ::InitCommonControls(); }
};

TEST_F(DataExchange, IntegersLoadInDecimalAndSaveWithBlanksAroundThem) {
  ASSERT_EQ(TestDialog::Run([](TestDialog& d) {
              d.first = 42;
              d.second = -7;
              // The largest 32-bit signed value, to show that the whole positive range is written
              // out.
              d.third = 2147483647;
              d.UpdateData(FALSE);
              EXPECT_EQ(d.TextOf(IDC_FIRST_NUMBER), "42");
              EXPECT_EQ(d.TextOf(IDC_SECOND_NUMBER), "-7");
              EXPECT_EQ(d.TextOf(IDC_THIRD_NUMBER), "2147483647");

              d.SetTextOf(IDC_FIRST_NUMBER, "  17 ");
              d.SetTextOf(IDC_SECOND_NUMBER, "\t-3\t");
              // A leading zero does not mean octal: read that way, the result would be 173 instead
              // of 255.
              d.SetTextOf(IDC_THIRD_NUMBER, "0255");
              EXPECT_TRUE(d.UpdateData(TRUE));
              EXPECT_EQ(d.first, 17);
              EXPECT_EQ(d.second, -3);
              EXPECT_EQ(d.third, 255);
              EXPECT_TRUE(d.boxes.empty());
            }),
            IDOK);
}

TEST_F(DataExchange, SaveStopsAtTheFirstEditThatIsNotAnInteger) {
  ASSERT_EQ(TestDialog::Run([](TestDialog& d) {
              // In turn: nothing, blanks only, a trailing letter, a blank between digits, a sign
              // without digits, a hexadecimal form, and a number too large for 32 bits.
              for (const char* bad : {"", "   ", "12a", "1 2", "-", "0x10", "99999999999"}) {
                SCOPED_TRACE(std::string("text \"") + bad + "\"");
                // The members start with values that differ from what the controls get below, so a
                // saved member can be told from a kept one.
                d.first = 1;
                d.second = 2;
                d.third = 3;
                d.text = "old";
                d.flag = 0;
                d.UpdateData(FALSE);
                d.SetTextOf(IDC_FIRST_NUMBER, "10");
                d.SetTextOf(IDC_SECOND_NUMBER, bad);
                d.SetTextOf(IDC_THIRD_NUMBER, "30");
                d.SetTextOf(IDC_TEXT, "new");
                d.SendTo(IDC_FLAG, BM_SETCHECK, BST_CHECKED);
                // The focus starts away from the failing edit, so finding it there afterwards
                // proves that the save moved it.
                d.FocusOn(IDC_THIRD_NUMBER);
                // Filling the controls above raises notifications of its own; only those of the
                // save are to be counted.
                d.events.clear();
                d.boxes.clear();

                EXPECT_FALSE(d.UpdateData(TRUE));
                // Fields before the failing edit are saved, it and everything after it kept.
                EXPECT_EQ(d.first, 10);
                EXPECT_EQ(d.second, 2);
                EXPECT_EQ(d.third, 3);
                EXPECT_EQ(d.text, "old");
                EXPECT_EQ(d.flag, 0);
                ASSERT_EQ(d.boxes.size(), 1u);
                EXPECT_FALSE(d.boxes[0].text.empty());
                EXPECT_EQ(d.boxes[0].caption, "(none)");
                EXPECT_EQ(d.boxes[0].type, UINT{MB_OK});
                // The focus is in the failing edit with all of its text selected.
                EXPECT_EQ(::GetFocus(), d.Item(IDC_SECOND_NUMBER));
                // No case expects a start of 1, so a query that left these variables untouched
                // would be noticed.
                DWORD start = 1, end = 0;
                d.SendTo(IDC_SECOND_NUMBER, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
                EXPECT_EQ(start, 0u);
                // For "12a" the selection runs from 0 to 3; for the empty text both ends are 0.
                EXPECT_EQ(end, std::string(bad).size());
                // The focus moved inside the exchange: the edit it left raised nothing.
                EXPECT_EQ(d.events, std::vector<std::string>{});
              }
            }),
            IDOK);
}

TEST_F(DataExchange, LoadRaisesNoNotificationAndLeavesAnEqualTextAlone) {
  ASSERT_EQ(TestDialog::Run([](TestDialog& d) {
              d.first = 5;
              d.events.clear();
              d.UpdateData(FALSE);
              EXPECT_EQ(d.TextOf(IDC_FIRST_NUMBER), "5");

              // Setting a text clears the edit's modified flag: a load that leaves the flag set
              // did not touch the control.
              d.SendTo(IDC_FIRST_NUMBER, EM_SETMODIFY, TRUE);
              d.UpdateData(FALSE);
              EXPECT_TRUE(d.SendTo(IDC_FIRST_NUMBER, EM_GETMODIFY));
              // The counterpart: a number that differs from the text is written, which clears the
              // flag, yet still raises no event.
              d.first = 6;
              d.UpdateData(FALSE);
              EXPECT_EQ(d.TextOf(IDC_FIRST_NUMBER), "6");
              EXPECT_FALSE(d.SendTo(IDC_FIRST_NUMBER, EM_GETMODIFY));
              EXPECT_EQ(d.events, std::vector<std::string>{});
            }),
            IDOK);
}

TEST_F(DataExchange, TextSetOutsideAnExchangeRaisesItsChangeAtOnce) {
  ASSERT_EQ(TestDialog::Run([](TestDialog& d) {
              d.events.clear();
              // No exchange is running here, so the edit's change notification reaches the
              // handler.
              d.firstEdit.SetWindowTextA("77");
              // The handler ran before SetWindowTextA returned, and saw the new text.
              EXPECT_EQ(d.events, std::vector<std::string>{"change 77"});
              d.SetTextOf(IDC_FIRST_NUMBER, "78");
              EXPECT_EQ(d.events, (std::vector<std::string>{"change 77", "change 78"}));
            }),
            IDOK);
}

TEST_F(DataExchange, ComboLoadSelectsTheFirstItemThatBeginsWithTheText) {
  ASSERT_EQ(TestDialog::Run([](TestDialog& d) {
              // The dialog-init data filled the list when the dialog initialised.
              std::vector<std::string> items;
              const LRESULT count = d.SendTo(IDC_COMBO, CB_GETCOUNT);
              for (LRESULT i = 0; i < count; ++i) {
                // CB_GETLBTEXT takes no buffer size, so the buffer must be large enough for every
                // item; the longest one here has 24 characters.
                char item[64] = {};
                d.SendTo(IDC_COMBO, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
                items.push_back(item);
              }
              EXPECT_EQ(items, (std::vector<std::string>{"0.15 (AotW default)", "0.25 (V2 default)", "0.5",
                                                         "1.0 (equal P-/ S prices)"}));

              // The comparison ignores case, as "0.25 (v2" finds "0.25 (V2 default)". A text that
              // begins no item, such as "0.3", is shown as it is.
              const std::pair<const char*, const char*> cases[] = {
                  {"0.1", "0.15 (AotW default)"},  {"0.25 (v2", "0.25 (V2 default)"},
                  {"1", "1.0 (equal P-/ S prices)"}, {"0.5", "0.5"},
                  {"0.3", "0.3"},                  {"no such item", "no such item"},
                  // After an item was selected: the empty text selects none of them.
                  {"0.5", "0.5"},                  {"", ""},
              };
              for (const auto& [field, shown] : cases) {
                d.combo = field;
                d.UpdateData(FALSE);
                EXPECT_EQ(d.TextOf(IDC_COMBO), shown) << field;
                // The save brings back the full text of the selected item, not the beginning that
                // was loaded: "0.1" returns as "0.15 (AotW default)".
                d.UpdateData(TRUE);
                EXPECT_EQ(d.combo, shown) << field;
              }
              // The last case loaded the empty text. Every item begins with it, so a plain prefix
              // search would have selected the first.
              EXPECT_EQ(d.SendTo(IDC_COMBO, CB_GETCURSEL), CB_ERR);

              d.SetTextOf(IDC_COMBO, "2.0 typed");
              d.UpdateData(TRUE);
              EXPECT_EQ(d.combo, "2.0 typed");
            }),
            IDOK);
}

TEST_F(DataExchange, CheckBoxGivesOneWhenTickedAndZeroWhenClear) {
  ASSERT_EQ(TestDialog::Run([](TestDialog& d) {
              d.flag = 1;
              d.UpdateData(FALSE);
              EXPECT_EQ(d.SendTo(IDC_FLAG, BM_GETCHECK), BST_CHECKED);
              // The click toggles the box only; `flag` keeps its 1 until the save below reads the
              // control.
              d.SendTo(IDC_FLAG, BM_CLICK);
              d.UpdateData(TRUE);
              EXPECT_EQ(d.flag, 0);
              d.SendTo(IDC_FLAG, BM_CLICK);
              d.UpdateData(TRUE);
              EXPECT_EQ(d.flag, 1);
              d.flag = 0;
              d.UpdateData(FALSE);
              EXPECT_EQ(d.SendTo(IDC_FLAG, BM_GETCHECK), BST_UNCHECKED);
            }),
            IDOK);
}

}  // namespace
