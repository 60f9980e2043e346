// The list dialog as a user meets it: modal to its owner and centred over it, its texts in place,
// every cell readable in full, the list scrolled from the keyboard, and each way of closing it.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "wingui/list_dialog.h"
#include "wingui/wnd.h"

using namespace wingui;

namespace {

using Scenario = std::function<void(HWND dialog)>;

thread_local const Scenario* t_scenario = nullptr;
thread_local bool t_ran = false;
thread_local UINT_PTR t_timer = 0;

BOOL CALLBACK FindListDialog(HWND window, LPARAM found) {
  char className[16] = {};
  ::GetClassNameA(window, className, sizeof className);
  if (std::string(className) == "#32770" && ::IsWindowVisible(window) &&
      ::GetDlgItem(window, kListDialogListId) != nullptr) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// Runs once the dialog shows, inside its modal loop.
void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindListDialog, reinterpret_cast<LPARAM>(&dialog));
  if (dialog == nullptr) return;
  ::KillTimer(nullptr, t_timer);
  t_ran = true;
  (*t_scenario)(dialog);
}

BOOL CALLBACK EndListDialog(HWND window, LPARAM) {
  if (::GetDlgItem(window, kListDialogListId) != nullptr) ::EndDialog(window, IDABORT);
  return TRUE;
}

// Should the scenario not close the dialog, it would wait for a user forever.
void CALLBACK OnDeadline(HWND, UINT, UINT_PTR, DWORD) {
  ADD_FAILURE() << "the dialog was not closed";
  ::EnumThreadWindows(::GetCurrentThreadId(), EndListDialog, 0);
}

class OwnerWindow {
 public:
  OwnerWindow()
      : window_(::CreateWindowExA(0, "STATIC", "Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 150, 640, 480,
                                  nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr)) {}
  ~OwnerWindow() {
    if (window_ != nullptr) ::DestroyWindow(window_);
  }
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;
  HWND Get() const { return window_; }

 private:
  HWND window_;
};

// What ShowListDialog returned; the scenario must have run and closed the dialog.
bool RunListDialog(HWND owner, const ListDialogContent& content, const Scenario& scenario) {
  t_scenario = &scenario;
  t_ran = false;
  t_timer = ::SetTimer(nullptr, 0, 50, OnTimer);
  const UINT_PTR deadline = ::SetTimer(nullptr, 0, 15000, OnDeadline);
  const bool shown = ShowListDialog(owner, content);
  ::KillTimer(nullptr, deadline);
  ::KillTimer(nullptr, t_timer);
  EXPECT_TRUE(t_ran) << "the dialog was not seen";
  return shown;
}

std::string ItemText(HWND list, int item, int subItem) {
  char text[256] = {};
  LVITEMA cell{};
  cell.iSubItem = subItem;
  cell.pszText = text;
  cell.cchTextMax = sizeof text;
  ::SendMessageA(list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&cell));
  return text;
}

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

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// A row for each of `count` constants, the names of varied lengths.
std::vector<std::vector<std::string>> Rows(int count, const std::string& longName) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < count; ++i) {
    const std::string name = i == count / 2 ? longName : "SPL_DAMAGE_" + std::string(static_cast<std::size_t>(i % 9), 'X');
    rows.push_back({name, std::to_string(i), std::to_string(i * 3 / 2 + 65000 * (i % 2))});
  }
  return rows;
}

class ListDialog : public testing::Test {
 protected:
  static void SetUpTestSuite() { ::InitCommonControls(); }
};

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
      for (const std::string& line : content.headerLines) joined += (joined.empty() ? "" : "\r\n") + line;
      EXPECT_EQ(WindowTextOf(header), joined);
      EXPECT_EQ(::IsWindowVisible(header) != FALSE, !content.headerLines.empty());
      EXPECT_EQ(WindowTextOf(::GetDlgItem(dialog, kListDialogCountId)), content.countText);
      const HWND close = ::GetDlgItem(dialog, IDCANCEL);
      EXPECT_EQ(WindowTextOf(close), "Close");
      EXPECT_EQ(::GetWindowLongA(close, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);

      // Read only: report view, no label editing; the keys go to the list.
      const HWND list = ::GetDlgItem(dialog, kListDialogListId);
      const LONG style = ::GetWindowLongA(list, GWL_STYLE);
      EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
      EXPECT_EQ(style & LVS_EDITLABELS, 0);
      EXPECT_EQ(::GetFocus(), list);
      const HWND columnHeader = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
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
        for (std::size_t row = 0; row < content.rows.size(); ++row) {
          EXPECT_EQ(ItemText(list, static_cast<int>(row), static_cast<int>(col)), content.rows[row][col]);
          EXPECT_TRUE(fits(content.rows[row][col])) << content.rows[row][col];
        }
      }
      RECT listClient{};
      ::GetClientRect(list, &listClient);
      EXPECT_EQ(listClient.right, columnsWidth) << "every column in sight, the first filling what they leave";
      const LRESULT perPage = ::SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0);
      EXPECT_GE(perPage, 5);
      EXPECT_LE(perPage, 19);
      if (content.rows.size() > static_cast<std::size_t>(perPage)) {
        EXPECT_NE(style & WS_VSCROLL, 0) << "scrollable";
      }

      // Every control whole inside the dialog, none over another.
      const RECT client = ClientRectOnScreen(dialog);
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
      EXPECT_FALSE(::IntersectRect(&overlap, &listRect, &closeRect));
      EXPECT_FALSE(::IntersectRect(&overlap, &listRect, &countRect));
      EXPECT_FALSE(::IntersectRect(&overlap, &countRect, &closeRect));
      if (!content.headerLines.empty()) {
        EXPECT_FALSE(::IntersectRect(&overlap, &listRect, &headerRect));
        // Every line of the header shows, wrapped at the static's width as it draws itself.
        const HDC dc = ::GetDC(header);
        const HGDIOBJ font = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(header, WM_GETFONT, 0, 0)));
        RECT text{0, 0, headerRect.right - headerRect.left, 0};
        ::DrawTextA(dc, joined.c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        TEXTMETRICA metrics{};
        ::GetTextMetricsA(dc, &metrics);
        ::SelectObject(dc, font);
        ::ReleaseDC(header, dc);
        EXPECT_GE(headerRect.bottom - headerRect.top, text.bottom);
        EXPECT_GE(text.bottom, static_cast<LONG>(content.headerLines.size() + c.wrappedLines) * metrics.tmHeight);
      }

      const RECT d = WindowRect(dialog);
      const RECT o = WindowRect(owner.Get());
      EXPECT_LE(std::abs((d.left + d.right) - (o.left + o.right)), 1);
      EXPECT_LE(std::abs((d.top + d.bottom) - (o.top + o.bottom)), 1);

      ::SendMessageA(close, BM_CLICK, 0, 0);
    }));
    EXPECT_TRUE(::IsWindowEnabled(owner.Get()));
  }
}

// A key pressed into the focused window, as the dialog's own modal loop takes it.
void PostKey(WORD key) {
  const HWND target = ::GetFocus();
  ::PostMessageA(target, WM_KEYDOWN, key, 1);
  ::PostMessageA(target, WM_KEYUP, key, 1 | (KF_REPEAT << 16) | (KF_UP << 16));
}

TEST_F(ListDialog, TheKeysScrollTheListAndCloseButtonEnterEscAndTheCloseBoxEachCloseIt) {
  const OwnerWindow owner;
  ASSERT_NE(owner.Get(), nullptr);
  const ListDialogContent content{"Keys", {"Header."}, {{"Name"}, {"Now", true}}, Rows(80, "LONG_NAME"), "80."};
  struct Case {
    const char* name;
    std::function<void(HWND dialog)> close;
  };
  const Case cases[] = {
      {"Close", [](HWND dialog) { ::PostMessageA(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0); }},
      {"Enter", [](HWND) { PostKey(VK_RETURN); }},
      {"Esc", [](HWND) { PostKey(VK_ESCAPE); }},
      {"the close box", [](HWND dialog) { ::PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND seen = nullptr;
    EXPECT_TRUE(RunListDialog(owner.Get(), content, [&](HWND dialog) {
      seen = dialog;
      const HWND list = ::GetDlgItem(dialog, kListDialogListId);
      ASSERT_EQ(::GetFocus(), list);
      ::SendMessageA(list, WM_KEYDOWN, VK_END, 0);
      EXPECT_GT(::SendMessageA(list, LVM_GETTOPINDEX, 0, 0), 0) << "End shows the last rows";
      EXPECT_EQ(::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 79);
      c.close(dialog);
    }));
    EXPECT_FALSE(::IsWindow(seen));
    EXPECT_TRUE(::IsWindowEnabled(owner.Get()));
  }
}

}  // namespace
