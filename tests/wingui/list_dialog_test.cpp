// The list dialog as a user meets it: modal to its owner and centred over it, its texts in place,
// every cell readable in full, the list scrolled from the keyboard, and each way of closing it;
// sorted by a click on a column's title, its rows copied as tab-separated text, resized.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "wingui/list_dialog.h"
#include "wingui/list_sort_order.h"
#include "wingui/tab_separated_text.h"
#include "wingui/wnd.h"

using namespace wingui;

namespace {

using Scenario = std::function<void(HWND dialog)>;

// Timer procedures take no pointer of the caller's, so RunListDialog leaves its state here for
// OnTimer, which runs on the same thread. t_scenario points to the caller's function and is meant
// for use only while RunListDialog runs.
thread_local const Scenario* t_scenario = nullptr;
thread_local bool t_ran = false;
thread_local UINT_PTR t_timer = 0;

// Every standard dialog has the class "#32770", so the list control's id tells this one apart.
// Requiring it to be visible makes the scenario wait until the dialog shows.
BOOL CALLBACK FindListDialog(HWND window, LPARAM found) {
  char className[16] = {};
  ::GetClassNameA(window, className, sizeof className);
  if (std::string(className) == "#32770" && ::IsWindowVisible(window) &&
      ::GetDlgItem(window, kListDialogListId) != nullptr) {
    *reinterpret_cast<HWND*>(found) = window;
    // FALSE ends the enumeration at the first match.
    return FALSE;
  }
  return TRUE;
}

// Runs once the dialog shows, inside its modal loop.
void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindListDialog, reinterpret_cast<LPARAM>(&dialog));
  // Not open yet: the timer keeps running and looks again at its next tick.
  if (dialog == nullptr) return;
  ::KillTimer(nullptr, t_timer);
  // The timer is stopped before the scenario starts. A scenario that closes the dialog by a posted
  // message returns while it is still open, and another tick would run it a second time. The flag
  // is set first, so a scenario left early by a failed ASSERT still counts as seen.
  t_ran = true;
  (*t_scenario)(dialog);
}

// Ends the dialog directly instead of pressing its Close button, so it also ends when that button
// is what does not work. Unlike FindListDialog it does not ask for visibility.
BOOL CALLBACK EndListDialog(HWND window, LPARAM) {
  if (::GetDlgItem(window, kListDialogListId) != nullptr) ::EndDialog(window, IDABORT);
  return TRUE;
}

// Should the scenario not close the dialog, it would wait for a user forever.
void CALLBACK OnDeadline(HWND, UINT, UINT_PTR, DWORD) {
  ADD_FAILURE() << "the dialog was not closed";
  ::EnumThreadWindows(::GetCurrentThreadId(), EndListDialog, 0);
}

// A visible window for the dialog to be modal to and centred over. The tests read its enabled
// state and its rectangle, so it must outlive every dialog opened over it.
class OwnerWindow {
 public:
  OwnerWindow()
      : window_(::CreateWindowExA(0, "STATIC", "Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 150, 640, 480,
                                  nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr)) {}
  ~OwnerWindow() {
    if (window_ != nullptr) ::DestroyWindow(window_);
  }
  // A copy would destroy the same window a second time.
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;
  HWND Get() const { return window_; }

 private:
  HWND window_;
};

// What ShowListDialog returned; the scenario must have run and closed the dialog.
bool RunListDialog(HWND owner, const ListDialogContent& content, const Scenario& scenario) {
  // ShowListDialog does not return before the dialog closes, so all that the callbacks need is set
  // up ahead of it.
  t_scenario = &scenario;
  t_ran = false;
  // Without a window the timer's messages go to the thread, and the dialog's modal loop dispatches
  // them. That is how the scenario runs while this function is blocked below.
  t_timer = ::SetTimer(nullptr, 0, 50, OnTimer);
  const UINT_PTR deadline = ::SetTimer(nullptr, 0, 15000, OnDeadline);
  const bool shown = ShowListDialog(owner, content);
  ::KillTimer(nullptr, deadline);
  ::KillTimer(nullptr, t_timer);
  // Stays false if the dialog never became visible or if ShowListDialog returned without opening
  // one. In that case t_timer is still running here, which is why it is stopped again above.
  EXPECT_TRUE(t_ran) << "the dialog was not seen";
  return shown;
}

// Rows count by their present place in the list, so after a sort this reads what is shown there.
// The buffer holds 255 characters; the longest cell used here has 86.
std::string ItemText(HWND list, int item, int subItem) {
  char text[256] = {};
  LVITEMA cell{};
  cell.iSubItem = subItem;
  cell.pszText = text;
  cell.cchTextMax = sizeof text;
  ::SendMessageA(list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&cell));
  return text;
}

// GetClientRect starts at 0,0 of the window itself; mapping both corners to the screen makes the
// result comparable with those of WindowRect.
RECT ClientRectOnScreen(HWND window) {
  RECT rect{};
  ::GetClientRect(window, &rect);
  ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT WindowRect(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return rect;
}

// Edges that touch still count as inside.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// A row for each of `count` constants, the names of varied lengths.
std::vector<std::vector<std::string>> Rows(int count, const std::string& longName) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < count; ++i) {
    // The long name sits in the middle row, away from the first rows: with 60 rows it is row 30.
    // The others end in 0 to 8 letters X, so row 17 gets eight and row 18 none.
    const std::string name = i == count / 2 ? longName : "SPL_DAMAGE_" + std::string(static_cast<std::size_t>(i % 9), 'X');
    // Odd rows get large values, so one column mixes short and long numbers: row 2 holds 3, and
    // row 3 holds 4 + 65000 = 65004. There are three cells in each row, even for content with two
    // columns.
    rows.push_back({name, std::to_string(i), std::to_string(i * 3 / 2 + 65000 * (i % 2))});
  }
  return rows;
}

// InitCommonControls registers the list view's window class, which must exist before a dialog that
// holds such a control can be created.
class ListDialog : public testing::Test {
 protected:
  static void SetUpTestSuite() { ::InitCommonControls(); }
};

// Each case opens the dialog once and makes its checks from inside the modal loop, with the click
// on Close last. A failed ASSERT in there leaves only the scenario, before that click, and
// OnDeadline then ends the dialog.
TEST_F(ListDialog, ShowsItsTextsAndEveryCellInFullModalToItsOwnerAndCentredOverIt) {
  const OwnerWindow owner;
  ASSERT_NE(owner.Get(), nullptr);
  struct Case {
    const char* name;
    ListDialogContent content;
    std::size_t wrappedLines = 0;  // lines the header wraps onto, besides its own
  };
  const std::string longName = "SPL_DAMAGE_A_NAME_FAR_LONGER_THAN_ANY_THE_GAME_HAS_IN_ITS_SCRIPTS_" + std::string(20, 'Z');
  const Case cases[] = {
      {"many rows, a long name, two header lines",
       {"Preview", {"Nothing was written.", "A second line & more, with an ampersand."},
        {{"Name"}, {"Now", true}, {"After", true}}, Rows(60, longName), "Would change 60 constants."}},
      {"no rows, no header",
       {"Empty", {}, {{"Name"}, {"Now", true}, {"After", true}}, {}, "Would change no constant."}},
      {"a header line longer than the dialog is wide",
       {"Wrapped", {"This line goes on and on, about a great many things, until it has to be wrapped onto a "
                    "second line and a third, as a note may be; and then it goes on a little more, for good measure."},
        {{"Name"}, {"Value"}}, Rows(3, "SHORT"), "Three."},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ListDialogContent& content = c.content;
    EXPECT_TRUE(RunListDialog(owner.Get(), content, [&](HWND dialog) {
      EXPECT_EQ(WindowTextOf(dialog), content.title);
      EXPECT_EQ(::GetWindow(dialog, GW_OWNER), owner.Get());
      EXPECT_FALSE(::IsWindowEnabled(owner.Get())) << "modal to its owner";

      const HWND header = ::GetDlgItem(dialog, kListDialogHeaderId);
      std::string joined;
      // The lines are joined by CR LF, with none before the first and none after the last.
      for (const std::string& line : content.headerLines) joined += (joined.empty() ? "" : "\r\n") + line;
      EXPECT_EQ(WindowTextOf(header), joined);
      // Without header lines the control has to be hidden, not just empty.
      EXPECT_EQ(::IsWindowVisible(header) != FALSE, !content.headerLines.empty());
      EXPECT_EQ(WindowTextOf(::GetDlgItem(dialog, kListDialogCountId)), content.countText);
      const HWND close = ::GetDlgItem(dialog, IDCANCEL);
      EXPECT_EQ(WindowTextOf(close), "Close");
      // As the default button it is the one the dialog manager presses on Enter.
      EXPECT_EQ(::GetWindowLongA(close, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);

      // Read only: report view, no label editing; the keys go to the list.
      const HWND list = ::GetDlgItem(dialog, kListDialogListId);
      const LONG style = ::GetWindowLongA(list, GWL_STYLE);
      EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
      EXPECT_EQ(style & LVS_EDITLABELS, 0);
      EXPECT_EQ(::GetFocus(), list);
      const HWND columnHeader = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
      // The counts are asserted because the loops below use the content's sizes as indexes into
      // the list.
      ASSERT_EQ(::SendMessageA(columnHeader, HDM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(content.columns.size()));
      ASSERT_EQ(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(content.rows.size()));
      int columnsWidth = 0;
      for (std::size_t col = 0; col < content.columns.size(); ++col) {
        char title[64] = {};
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_FMT;
        column.pszText = title;
        column.cchTextMax = sizeof title;
        ASSERT_TRUE(::SendMessageA(list, LVM_GETCOLUMNA, col, reinterpret_cast<LPARAM>(&column)));
        EXPECT_EQ(std::string(title), content.columns[col].title);
        EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, content.columns[col].alignRight ? LVCFMT_RIGHT : LVCFMT_LEFT);
        const int width = static_cast<int>(::SendMessageA(list, LVM_GETCOLUMNWIDTH, col, 0));
        columnsWidth += width;
        // A cell is cut off with an ellipsis unless its column is wider than its text.
        const auto fits = [&](const std::string& text) {
          return static_cast<int>(::SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str()))) <
                 width;
        };
        EXPECT_TRUE(fits(content.columns[col].title)) << content.columns[col].title;
        // Only as many cells as there are columns are compared, so the unused third cell of the
        // two-column case plays no part.
        for (std::size_t row = 0; row < content.rows.size(); ++row) {
          EXPECT_EQ(ItemText(list, static_cast<int>(row), static_cast<int>(col)), content.rows[row][col]);
          EXPECT_TRUE(fits(content.rows[row][col])) << content.rows[row][col];
        }
      }
      RECT listClient{};
      ::GetClientRect(list, &listClient);
      // The client width leaves out a vertical scroll bar. Equality therefore rules out both a
      // strip left empty beside the last column and a need to scroll sideways.
      EXPECT_EQ(listClient.right, columnsWidth) << "every column in sight, the first filling what they leave";
      const LRESULT perPage = ::SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0);
      // The bounds hold for every case: a list with no rows still has room for five, and one with
      // 60 stops growing at 19 and scrolls.
      EXPECT_GE(perPage, 5);
      EXPECT_LE(perPage, 19);
      if (content.rows.size() > static_cast<std::size_t>(perPage)) {
        EXPECT_NE(style & WS_VSCROLL, 0) << "scrollable";
      }

      // Every control whole inside the dialog, none over another.
      const RECT client = ClientRectOnScreen(dialog);
      // A hidden header is passed over, as its place does not matter. The Copy button is not in
      // this list; the resizing test checks it.
      for (const int id : {kListDialogHeaderId, kListDialogListId, kListDialogCountId, IDCANCEL}) {
        if (::IsWindowVisible(::GetDlgItem(dialog, id))) {
          EXPECT_TRUE(Inside(WindowRect(::GetDlgItem(dialog, id)), client)) << "control " << id;
        }
      }
      const RECT listRect = WindowRect(list);
      const RECT closeRect = WindowRect(close);
      const RECT headerRect = WindowRect(header);
      const RECT countRect = WindowRect(::GetDlgItem(dialog, kListDialogCountId));
      RECT overlap{};
      // IntersectRect returns zero when two rectangles share no area, so controls that merely
      // touch pass. Its output is not used.
      EXPECT_FALSE(::IntersectRect(&overlap, &listRect, &closeRect));
      EXPECT_FALSE(::IntersectRect(&overlap, &listRect, &countRect));
      EXPECT_FALSE(::IntersectRect(&overlap, &countRect, &closeRect));
      if (!content.headerLines.empty()) {
        EXPECT_FALSE(::IntersectRect(&overlap, &listRect, &headerRect));
        // Every line of the header shows, wrapped at the static's width as it draws itself.
        const HDC dc = ::GetDC(header);
        // A new device context starts with the system's default font, so the header's own must be
        // selected before measuring. The previous one is put back before the context is released.
        const HGDIOBJ font = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(header, WM_GETFONT, 0, 0)));
        // With DT_CALCRECT nothing is drawn: the width given here is kept for wrapping, and bottom
        // grows to the height the wrapped text needs.
        RECT text{0, 0, headerRect.right - headerRect.left, 0};
        ::DrawTextA(dc, joined.c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        TEXTMETRICA metrics{};
        ::GetTextMetricsA(dc, &metrics);
        ::SelectObject(dc, font);
        ::ReleaseDC(header, dc);
        EXPECT_GE(headerRect.bottom - headerRect.top, text.bottom);
        // Makes sure that the text did wrap, as otherwise the height check above would prove
        // little. The long line must take at least 1 + 2 = 3 line heights, the two short ones 2.
        EXPECT_GE(text.bottom, static_cast<LONG>(content.headerLines.size() + c.wrappedLines) * metrics.tmHeight);
      }

      const RECT d = WindowRect(dialog);
      const RECT o = WindowRect(owner.Get());
      // Sums of opposite edges are twice the middle, so 1 allows for halving an odd size. The
      // owner spans 200 to 840, sum 1040; a dialog 401 wide at 319 to 720 gives 1039.
      EXPECT_LE(std::abs((d.left + d.right) - (o.left + o.right)), 1);
      EXPECT_LE(std::abs((d.top + d.bottom) - (o.top + o.bottom)), 1);

      ::SendMessageA(close, BM_CLICK, 0, 0);
    }));
    // Checked after the dialog is gone: an owner left disabled could no longer be used.
    EXPECT_TRUE(::IsWindowEnabled(owner.Get()));
  }
}

// A key pressed into the focused window, as the dialog's own modal loop takes it.
void PostKey(WORD key) {
  // Posted keys pass through the modal loop, where the dialog manager turns Enter into the default
  // button and Esc into IDCANCEL. Sent straight to the list they would miss that step. The key-up
  // message also carries the bits for "was down before" and "is being released".
  const HWND target = ::GetFocus();
  ::PostMessageA(target, WM_KEYDOWN, key, 1);
  ::PostMessageA(target, WM_KEYUP, key, 1 | (KF_REPEAT << 16) | (KF_UP << 16));
}

// The dialog is opened anew for each way of closing it, and each time the list must have the focus
// and scroll before it is closed.
TEST_F(ListDialog, TheKeysScrollTheListAndCloseButtonEnterEscAndTheCloseBoxEachCloseIt) {
  const OwnerWindow owner;
  ASSERT_NE(owner.Get(), nullptr);
  const ListDialogContent content{"Keys", {"Header."}, {{"Name"}, {"Now", true}}, Rows(80, "LONG_NAME"), "80."};
  struct Case {
    const char* name;
    std::function<void(HWND dialog)> close;
  };
  // All four only post their message, so the scenario returns first and the dialog's own loop then
  // does the closing.
  const Case cases[] = {
      {"Close", [](HWND dialog) { ::PostMessageA(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0); }},
      {"Enter", [](HWND) { PostKey(VK_RETURN); }},
      {"Esc", [](HWND) { PostKey(VK_ESCAPE); }},
      {"the close box", [](HWND dialog) { ::PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Kept outside the scenario so that the handle can be tested after the dialog has closed.
    HWND seen = nullptr;
    EXPECT_TRUE(RunListDialog(owner.Get(), content, [&](HWND dialog) {
      seen = dialog;
      const HWND list = ::GetDlgItem(dialog, kListDialogListId);
      ASSERT_EQ(::GetFocus(), list);
      ::SendMessageA(list, WM_KEYDOWN, VK_END, 0);
      EXPECT_GT(::SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 0) << "End shows the last rows";
      // The last of 80 rows, counted from 0. Starting at -1 makes the search include the first
      // row.
      EXPECT_EQ(::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 79);
      c.close(dialog);
    }));
    EXPECT_FALSE(::IsWindow(seen));
    EXPECT_TRUE(::IsWindowEnabled(owner.Get()));
  }
}


// Each pair is compared both ways round. The expected values are exactly -1, 0 or 1, so a result
// of another size with the right sign would fail.
TEST(ListSortOrder, TextNumbersAndTheRowsOwnOrderWithTiesInTheRowsOrder) {
  struct Case {
    // The row numbers stand for the places in the content and decide between cells that are
    // otherwise equal.
    ColumnOrder order;
    const char* a;
    std::size_t rowA;
    const char* b;
    std::size_t rowB;
    int expected;
  };
  const Case cases[] = {
      {ColumnOrder::Text, "apple", 5, "Banana", 1, -1},  // letters without regard to case
      {ColumnOrder::Text, "SPL_A", 1, "spl_a", 0, 1},    // equal texts: the rows' own order
      {ColumnOrder::Text, "SPL", 0, "SPL_A", 1, -1},     // a text before the longer one it begins
      {ColumnOrder::Number, "9", 0, "10", 1, -1},        // as numbers, not as texts
      {ColumnOrder::Number, "-3", 1, "0.15", 0, -1},
      {ColumnOrder::Number, "65535", 0, "1000", 1, 1},
      {ColumnOrder::Number, " 12 %", 0, "12", 1, -1},    // the number a cell begins with; ties by row
      {ColumnOrder::Number, "", 0, "7", 1, 1},           // no number after every number
      {ColumnOrder::Number, "n/a", 0, "none", 1, -1},    // two without a number by their texts
      {ColumnOrder::RowOrder, "Z", 0, "A", 1, -1},       // the rows' own order, whatever they hold
      {ColumnOrder::RowOrder, "A", 3, "A", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(CompareCells(c.order, {c.a, c.rowA}, {c.b, c.rowB}), c.expected);
    // Swapping the cells must flip the sign, or a sort could depend on which cell it happens to
    // pass first. A cell compared with itself stays 0.
    EXPECT_EQ(CompareCells(c.order, {c.b, c.rowB}, {c.a, c.rowA}), -c.expected) << "the other way round";
  }
}

TEST(TabSeparatedText, TitlesFirstOneLinePerRowCrLfAndNoCellSpillingIntoTheNext) {
  // A tab, CR or LF inside a cell becomes one space each: "3\r\n" turns into 3 and two spaces. An
  // empty last cell leaves its tab directly before the line end, so each line keeps the same
  // number of columns.
  EXPECT_EQ(TabSeparatedText({"Name", "Now", "After"}, {{"A", "1", "2"}, {"B\tC", "3\r\n", ""}}),
            "Name\tNow\tAfter\r\nA\t1\t2\r\nB C\t3  \t\r\n");
  // Without rows the line of titles remains, with its line end.
  EXPECT_EQ(TabSeparatedText({"Name"}, {}), "Name\r\n");
}

// The first column's cells from the top of the list down.
std::vector<std::string> FirstColumn(HWND list) {
  std::vector<std::string> cells;
  const int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int item = 0; item < count; ++item) cells.push_back(ItemText(list, item, 0));
  return cells;
}

// A click on the column's title, as the mouse gives it to the header.
void ClickColumnTitle(HWND list, int column) {
  const HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
  RECT rect{};
  ::SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&rect));
  // The middle of the title, in the header's own coordinates. Near a divider the press would start
  // resizing a column instead of counting as a click.
  const LPARAM where = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  ::SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, where);
  ::SendMessageA(header, WM_LBUTTONUP, 0, where);
}

// HDF_SORTUP, HDF_SORTDOWN, or 0 for a column without a mark. The other format bits, such as the
// alignment, are masked out.
int SortMark(HWND list, int column) {
  HDITEMA item{};
  item.mask = HDI_FORMAT;
  ::SendMessageA(reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0)), HDM_GETITEMA,
                 static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
  return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
}

// Rows grouped by their first column's order, with numbers that sort otherwise as texts.
const ListDialogContent kSortable{"Sort", {"Header."},
                                  {{"Group", false, true}, {"Name"}, {"Value", true}},
                                  {{"1", "delta", "10"}, {"1", "Alpha", "9"}, {"2", "charlie", "-3"},
                                   {"2", "bravo", "n/a"}, {"3", "Echo", "0.15"}},
                                  "Five."};

// The steps run in one dialog and build on each other: whether a click sorts upwards or reverses
// depends on the column clicked before it.
TEST_F(ListDialog, AClickOnAColumnsTitleSortsByItAndASecondReversesTheOrder) {
  const OwnerWindow owner;
  ASSERT_NE(owner.Get(), nullptr);
  // The rows' first cells, by the order they stand in after each click.
  struct Step {
    int column;
    std::vector<std::string> groups;  // the first column, top down
    int mark;
  };
  // Going from column 2, last sorted downwards, to column 1 starts upwards again, so the direction
  // is not carried over to another column.
  const Step steps[] = {
      {2, {"2", "3", "1", "1", "2"}, HDF_SORTUP},     // -3, 0.15, 9, 10, n/a: numbers as numbers
      {2, {"2", "1", "1", "3", "2"}, HDF_SORTDOWN},   // reversed
      {1, {"1", "2", "2", "1", "3"}, HDF_SORTUP},     // Alpha, bravo, charlie, delta, Echo
      {0, {"1", "1", "2", "2", "3"}, HDF_SORTUP},     // the rows' own order
      {0, {"3", "2", "2", "1", "1"}, HDF_SORTDOWN},
  };
  EXPECT_TRUE(RunListDialog(owner.Get(), kSortable, [&](HWND dialog) {
    const HWND list = ::GetDlgItem(dialog, kListDialogListId);
    EXPECT_EQ(FirstColumn(list), (std::vector<std::string>{"1", "1", "2", "2", "3"})) << "as the content gives them";
    for (const Step& step : steps) {
      SCOPED_TRACE("column " + std::to_string(step.column));
      ClickColumnTitle(list, step.column);
      EXPECT_EQ(FirstColumn(list), step.groups);
      for (int column = 0; column < 3; ++column) {
        // The other columns must show 0, so the mark has to move and not pile up.
        EXPECT_EQ(SortMark(list, column), column == step.column ? step.mark : 0) << "mark of column " << column;
      }
    }
    // Each row keeps its cells together.
    ClickColumnTitle(list, 1);
    // Groups 1 and 2 each have two rows, so the first column alone cannot show a mix-up between
    // them. Alpha with its own 9 on top can.
    EXPECT_EQ(ItemText(list, 0, 1), "Alpha");
    EXPECT_EQ(ItemText(list, 0, 2), "9");
    ::SendMessageA(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
  }));
}

// Failing to open gives a text that no test expects, so the comparison fails and says why. Without
// text on the clipboard the result is empty. The data still belongs to the clipboard: it is copied
// before closing, and unlocked but not freed.
std::string ClipboardText() {
  std::string text;
  if (!::OpenClipboard(nullptr)) return "(the clipboard could not be opened)";
  if (const HANDLE data = ::GetClipboardData(CF_TEXT)) {
    if (const char* bytes = static_cast<const char*>(::GlobalLock(data))) {
      text = bytes;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

void PutOnClipboard(const char* text) {
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  // The clipboard needs movable memory, and CF_TEXT ends at a NUL, hence the extra byte. The block
  // is not freed here because the clipboard owns it once it has accepted it.
  const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
  std::memcpy(::GlobalLock(memory), text, std::strlen(text) + 1);
  ::GlobalUnlock(memory);
  ::SetClipboardData(CF_TEXT, memory);
  ::CloseClipboard();
}

// Ctrl and a letter pressed in the list, with the Ctrl key down as the list sees it.
void PressCtrlKey(HWND list, WORD key) {
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  // A key message does not say whether Ctrl is held; that is read from the thread's keyboard
  // state, where the high bit 0x80 means down. The messages are sent, not posted, so they are
  // handled before the state changes back.
  keys[VK_CONTROL] = 0x80;
  ::SetKeyboardState(keys);
  ::SendMessageA(list, WM_KEYDOWN, key, 1);
  ::SendMessageA(list, WM_KEYUP, key, 1 | (KF_REPEAT << 16) | (KF_UP << 16));
  // Ctrl is released again, or later keys on this thread would be taken as pressed with it.
  keys[VK_CONTROL] = 0;
  ::SetKeyboardState(keys);
}

// Only the selected bit is in the mask, so the focus stays where it is. Rows selected earlier stay
// selected, which lets two calls select two rows.
void Select(HWND list, int item) {
  LVITEMA state{};
  state.stateMask = LVIS_SELECTED;
  state.state = LVIS_SELECTED;
  ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&state));
}

TEST_F(ListDialog, CopyAndCtrlCPutTheSelectedRowsOrAllAsTheListShowsThemOnTheClipboard) {
  const OwnerWindow owner;
  ASSERT_NE(owner.Get(), nullptr);
  EXPECT_TRUE(RunListDialog(owner.Get(), kSortable, [&](HWND dialog) {
    const HWND list = ::GetDlgItem(dialog, kListDialogListId);
    const HWND copy = ::GetDlgItem(dialog, kListDialogCopyId);
    EXPECT_EQ(WindowTextOf(copy), "&Copy");
    // Sorted by value first, so that the order shown differs from the content's and copying
    // straight from the content would be noticed.
    ClickColumnTitle(list, 2);

    // A known text goes in first, so a copy that does nothing is not hidden by what was on the
    // clipboard before.
    PutOnClipboard("before");
    ::SendMessageA(copy, BM_CLICK, 0, 0);
    EXPECT_EQ(ClipboardText(),
              "Group\tName\tValue\r\n2\tcharlie\t-3\r\n3\tEcho\t0.15\r\n1\tAlpha\t9\r\n1\tdelta\t10\r\n"
              "2\tbravo\tn/a\r\n")
        << "none selected: every row, in the order shown";

    // Selected from the bottom up on purpose for the check below: sorted by value, row 1 is Echo
    // and row 3 delta, and they must come out in that order, not in the order of selection.
    Select(list, 3);
    Select(list, 1);
    PutOnClipboard("before");
    PressCtrlKey(list, 'C');
    EXPECT_EQ(ClipboardText(), "Group\tName\tValue\r\n3\tEcho\t0.15\r\n1\tdelta\t10\r\n");

    PressCtrlKey(list, 'A');
    EXPECT_EQ(::SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 5) << "Ctrl+A selects every row";
    ::SendMessageA(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
  }));
}

// Where the controls stand in the dialog's client area: the list between the header lines and
// the line of the count and the buttons, all at the same margins from the edges.
void ExpectFilledLayout(HWND dialog) {
  // Expects a dialog with a visible header and three columns, as the resizing test opens.
  const RECT client = ClientRectOnScreen(dialog);
  const HWND list = ::GetDlgItem(dialog, kListDialogListId);
  const RECT listRect = WindowRect(list);
  const RECT header = WindowRect(::GetDlgItem(dialog, kListDialogHeaderId));
  const RECT count = WindowRect(::GetDlgItem(dialog, kListDialogCountId));
  const RECT copy = WindowRect(::GetDlgItem(dialog, kListDialogCopyId));
  const RECT close = WindowRect(::GetDlgItem(dialog, IDCANCEL));
  // The list's left edge sets the margin, and the other outer edges are measured against it, so no
  // pixel size is fixed here.
  const LONG margin = listRect.left - client.left;
  EXPECT_GT(margin, 0);
  EXPECT_EQ(client.right - listRect.right, margin);
  EXPECT_EQ(header.top - client.top, margin);
  EXPECT_EQ(close.right, listRect.right);
  EXPECT_EQ(client.bottom - close.bottom, margin);
  EXPECT_EQ(copy.top, close.top);
  EXPECT_LT(copy.right, close.left);
  EXPECT_LT(count.right, copy.left);
  EXPECT_EQ(count.left, listRect.left);
  EXPECT_LT(header.bottom, listRect.top);
  EXPECT_LT(listRect.bottom, close.top);
  EXPECT_LT(close.top - listRect.bottom, margin) << "no room left between the list and the buttons";
  // The columns fill the list, the first taking what the others leave.
  RECT listClient{};
  ::GetClientRect(list, &listClient);
  int columnsWidth = 0;
  for (int column = 0; column < 3; ++column) {
    columnsWidth += static_cast<int>(::SendMessageA(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
  }
  EXPECT_EQ(listClient.right, columnsWidth);
}

// The same layout check runs at three sizes of one dialog: as opened, larger, and at its minimum.
TEST_F(ListDialog, ResizedTheListAndTheButtonsFollowAndItKeepsAMinimumSize) {
  const OwnerWindow owner;
  ASSERT_NE(owner.Get(), nullptr);
  const ListDialogContent content{"Resize", {"A header line."}, {{"Name"}, {"Now", true}, {"After", true}},
                                  Rows(40, "LONG_NAME"), "40."};
  EXPECT_TRUE(RunListDialog(owner.Get(), content, [&](HWND dialog) {
    EXPECT_NE(::GetWindowLongA(dialog, GWL_STYLE) & WS_THICKFRAME, 0) << "a sizing border";
    const HWND list = ::GetDlgItem(dialog, kListDialogListId);
    // The size at opening is the reference for both the enlarged and the least size.
    const RECT first = WindowRect(dialog);
    {
      // Names the size in any failure, since ExpectFilledLayout reports the same lines at each of
      // the three.
      SCOPED_TRACE("as it first shows");
      ExpectFilledLayout(dialog);
    }
    // Taken before enlarging. SetWindowPos has the dialog handle its new size before it returns,
    // so the layout can be checked straight after it.
    const LRESULT rowsFirst = ::SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0);
    ::SetWindowPos(dialog, nullptr, 0, 0, first.right - first.left + 240, first.bottom - first.top + 160,
                   SWP_NOMOVE | SWP_NOZORDER);
    {
      SCOPED_TRACE("larger");
      ExpectFilledLayout(dialog);
      EXPECT_GT(::SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0), rowsFirst);
    }
    // The sizing border stops at the least size, which still shows a few rows and every control.
    ::SetWindowPos(dialog, nullptr, 0, 0, 60, 60, SWP_NOMOVE | SWP_NOZORDER);
    {
      SCOPED_TRACE("as small as it goes");
      const RECT least = WindowRect(dialog);
      // Wider than the 60 asked for shows that the dialog refused that size. The least size may
      // equal the one it opened with but not exceed it.
      EXPECT_GT(least.right - least.left, 60);
      EXPECT_GT(least.bottom - least.top, 60);
      EXPECT_LE(least.right - least.left, first.right - first.left);
      EXPECT_LE(least.bottom - least.top, first.bottom - first.top);
      ExpectFilledLayout(dialog);
      EXPECT_GE(::SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0), 3);
      const RECT client = ClientRectOnScreen(dialog);
      // At the least size a control is most likely to be pushed over the edge, so all five are
      // checked here, Copy included.
      for (const int id : {kListDialogHeaderId, kListDialogListId, kListDialogCountId, kListDialogCopyId, IDCANCEL}) {
        EXPECT_TRUE(Inside(WindowRect(::GetDlgItem(dialog, id)), client)) << "control " << id;
      }
    }
    ::SendMessageA(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
  }));
}

}  // namespace
