// Menus built from tables: the plain texts of the system menu, the bar's pop-ups, and a bar put on
// a dialog that grows by the bar's height, one line or more, so that every control keeps its place.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/wingui/control_places.h"
#include "tests/wingui/test_dialog.h"
#include "wingui/menu.h"

using namespace wingui;

namespace {

// Checks the menu helpers against real Windows menus and one real dialog: the plain-text test
// compares strings alone, while the other two run a scenario in a TestDialog and read the outcome
// back through the Windows API. Those scenarios measure first, call the helper and then compare.
// Expecting IDOK shows that the scenario came to its end and was not cut off by the deadline. A
// failed ASSERT inside a scenario leaves only the lambda, so the dialog still closes with IDOK and
// the test fails through the recorded failure.
class Menu : public testing::Test {
 protected:
  static void SetUpTestSuite() { ::InitCommonControls(); }
};

// The buffer starts zeroed, so a position without text gives an empty string; more than 255
// characters are cut.
std::string TextAt(HMENU menu, int position) {
  char text[256] = {};
  ::GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

TEST_F(Menu, PlainTextLosesTheMnemonicMarksAndTheKeyAfterTheTab) {
  // In menu text a single & marks a mnemonic and && stands for a real ampersand, so "Salt &&
  // &Pepper" must give "Salt & Pepper". A mark with nothing after it is dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"&Preview Apply...", "Preview Apply..."},
      {"Show the game's &state...", "Show the game's state..."},
      {"&Manual (readme.txt)\tF1", "Manual (readme.txt)"},
      {"Salt && &Pepper", "Salt & Pepper"},
      {"No mark", "No mark"},
      {"Ends in a mark&", "Ends in a mark"},
      {"", ""},
  };
  for (const auto& [text, plain] : cases) EXPECT_EQ(PlainMenuText(text), plain) << text;
}

TEST_F(Menu, ABarGrowsTheDialogSoThatItsClientAreaAndEveryControlKeepTheirPlacesAlsoWhenItWraps) {
  const MenuItem items[] = {{0x0010, "&First"}, {0x0020, "&Second\tF2"}};
  // Twelve long titles cannot share one line of a dialog 220 units wide.
  std::vector<std::string> longTitles;
  for (int i = 0; i < 12; ++i) longTitles.push_back("&Menu with a long title " + std::to_string(i));
  std::vector<MenuBarEntry> many;
  // The c_str() pointers would dangle if longTitles grew and moved its strings, so it is filled
  // completely first.
  for (const std::string& title : longTitles) many.push_back({title.c_str(), items});
  struct Case {
    const char* name;
    std::vector<MenuBarEntry> entries;
    bool wraps;
  };
  const Case cases[] = {{"one line", {{"&File", items}, {"&Help", items}}, false}, {"wrapped", many, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(TestDialog::Run([&](TestDialog& d) {
                RECT before{};
                ::GetClientRect(d.m_hWnd, &before);
                const auto placesBefore = ControlPlaces(d.m_hWnd);
                const HMENU bar = CreateMenuBar(c.entries);
                ASSERT_NE(bar, nullptr);
                ASSERT_TRUE(AttachMenuBar(d.m_hWnd, bar));
                EXPECT_EQ(::GetMenu(d.m_hWnd), bar);

                RECT after{};
                ::GetClientRect(d.m_hWnd, &after);
                // A bar takes its height out of the client area unless the window grows, so equal
                // rectangles prove the growth.
                EXPECT_TRUE(::EqualRect(&before, &after)) << after.right << " x " << after.bottom;
                EXPECT_EQ(ControlPlaces(d.m_hWnd), placesBefore);
                RECT first{};
                RECT last{};
                ::GetMenuItemRect(d.m_hWnd, bar, 0, &first);
                ::GetMenuItemRect(d.m_hWnd, bar, static_cast<UINT>(c.entries.size() - 1), &last);
                EXPECT_EQ(last.top > first.top, c.wraps);
                // GetMenuItemRect answers in screen coordinates, so the client origin is converted
                // before the two are compared.
                POINT clientTop{0, 0};
                ::ClientToScreen(d.m_hWnd, &clientTop);
                EXPECT_LE(last.bottom, clientTop.y) << "the bar above the client area";

                ASSERT_EQ(::GetMenuItemCount(bar), static_cast<int>(c.entries.size()));
                EXPECT_EQ(TextAt(bar, 0), c.entries[0].title);
                const HMENU popup = ::GetSubMenu(bar, 0);
                ASSERT_EQ(::GetMenuItemCount(popup), 2);
                // The pop-up keeps the mark and the key after the tab, unlike the system menu.
                EXPECT_EQ(TextAt(popup, 1), "&Second\tF2");
                EXPECT_EQ(::GetMenuItemID(popup, 1), 0x0020u);
              }),
              IDOK);
  }
}

TEST_F(Menu, SystemMenuGetsASeparatorAndThePlainTextsAfterItsOwnItems) {
  const MenuItem items[] = {{0x0010, "&First"}, {0x0020, "Se&cond\tF2"}};
  ASSERT_EQ(TestDialog::Run([&](TestDialog& d) {
              const HMENU menu = ::GetSystemMenu(d.m_hWnd, FALSE);
              const int before = ::GetMenuItemCount(menu);
              AppendToSystemMenu(d.m_hWnd, items);
              // With 7 items before, the separator is at 7, the texts at 8 and 9, and the count is
              // 10. This must hold before the next check: GetMenuState gives -1 for a missing
              // item, which would pass as a separator.
              ASSERT_EQ(::GetMenuItemCount(menu), before + 3);
              EXPECT_NE(::GetMenuState(menu, static_cast<UINT>(before), MF_BYPOSITION) & MF_SEPARATOR, 0u);
              EXPECT_EQ(TextAt(menu, before + 1), "First");
              EXPECT_EQ(TextAt(menu, before + 2), "Second");
              EXPECT_EQ(::GetMenuItemID(menu, before + 2), 0x0020u);
              EXPECT_NE(::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), UINT(-1));
            }),
            IDOK);
}

}  // namespace
