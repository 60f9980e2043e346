// The window's menu bar and the end of its system menu, as a player finds them: the game's
// commands in both, with the same ids and texts (the bar's with mnemonics), the manual and the
// About box under Help; the bar on one line above the controls, each of which keeps its place.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/ui/dialog_test.h"
#include "tests/wingui/control_places.h"
#include "tests/ui/main_dialog_run.h"
#include "tests/ui/system_menu_items.h"

namespace {

using Box = MainDialog::CapturedBox;
using Menus = DialogTest;

std::vector<std::string> ItemTexts(HMENU menu) {
  std::vector<std::string> texts;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) texts.push_back(MenuItemText(menu, static_cast<UINT>(i)));
  return texts;
}

TEST_F(Menus, GameMenuAndSystemMenuHoldTheSameCommandsAndHelpTheManualAndAbout) {
  RunDialog([](MainDialog& d) {
    const HMENU bar = ::GetMenu(d.m_hWnd);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(ItemTexts(bar), (std::vector<std::string>{"&Game", "&Help"}));
    const HMENU game = MenuBarPopup(d.m_hWnd, 0);
    EXPECT_EQ(ItemTexts(game), (std::vector<std::string>{"&Preview Apply...", "Show the game's &state...",
                                                         "&Restore the game's original Varnok.dat..."}));
    EXPECT_EQ(ItemTexts(MenuBarPopup(d.m_hWnd, 1)),
              (std::vector<std::string>{"&Manual (readme.txt)\tF1", "&About AotW Durodivavu..."}));

    // The system menu ends with the same commands, plain, after a separator, and keeps its Close.
    const HMENU system = ::GetSystemMenu(d.m_hWnd, FALSE);
    const int count = ::GetMenuItemCount(system);
    ASSERT_GE(count, 5);
    const UINT first = static_cast<UINT>(count - 3);
    EXPECT_NE(::GetMenuState(system, first - 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
    EXPECT_NE(::GetMenuState(system, SC_CLOSE, MF_BYCOMMAND), UINT(-1));
    const char* const plain[] = {kPreviewItemText, kStatusItemText, kRestoreItemText};
    std::vector<UINT> ids;
    for (UINT i = 0; i < 3; ++i) {
      SCOPED_TRACE(plain[i]);
      EXPECT_EQ(MenuItemText(system, first + i), plain[i]);
      const UINT id = ::GetMenuItemID(system, static_cast<int>(first + i));
      EXPECT_EQ(id, ::GetMenuItemID(game, static_cast<int>(i)));
      // WM_SYSCOMMAND leaves a program the ids below the system's own, with the low four bits clear.
      EXPECT_NE(id, 0u);
      EXPECT_LT(id, UINT{SC_SIZE});
      EXPECT_EQ(id & 0xF, 0u);
      EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0) << "an id of its own";
      ids.push_back(id);
      for (const HMENU menu : {system, game}) {
        const UINT state = ::GetMenuState(menu, id, MF_BYCOMMAND);
        EXPECT_EQ(state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR), 0u);
      }
    }
  });
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(Menus, TheBarTakesOneLineAndEveryControlKeepsItsPlaceInAClientAreaOfTheTemplatesSize) {
  // The same template in a dialog of its own, without the bar.
  const HWND plain = ::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_DURODIVAVU_DIALOG),
                                          nullptr, PlainDialogProc, 0);
  ASSERT_NE(plain, nullptr);
  RECT plainClient{};
  ::GetClientRect(plain, &plainClient);
  const std::map<int, std::vector<LONG>> plainPlaces = ControlPlaces(plain);
  ::DestroyWindow(plain);
  ASSERT_EQ(plainPlaces.size(), 75u);

  WriteSettings(SettingsLines{});
  RunDialog([&](MainDialog& d) {
    RECT client{};
    ::GetClientRect(d.m_hWnd, &client);
    EXPECT_TRUE(::EqualRect(&client, &plainClient)) << client.right << " x " << client.bottom;
    EXPECT_EQ(ControlPlaces(d.m_hWnd), plainPlaces);

    // Both titles on one line, between the caption and the client area.
    RECT game{};
    RECT help{};
    ASSERT_TRUE(::GetMenuItemRect(d.m_hWnd, ::GetMenu(d.m_hWnd), 0, &game));
    ASSERT_TRUE(::GetMenuItemRect(d.m_hWnd, ::GetMenu(d.m_hWnd), 1, &help));
    EXPECT_EQ(game.top, help.top);
    EXPECT_GT(help.left, game.left);
    POINT clientTop{0, 0};
    ::ClientToScreen(d.m_hWnd, &clientTop);
    EXPECT_LE(game.bottom, clientTop.y);
    EXPECT_GT(game.bottom - game.top, 0);
    EXPECT_LE(clientTop.y - game.top, 2 * ::GetSystemMetrics(SM_CYMENU)) << "a second line of the bar";
  });
}

TEST_F(Menus, EachGameItemOfTheBarDoesWhatTheSameItemOfTheSystemMenuDoes) {
  // No game at the window's location: each command tells so in its own boxes.
  SettingsLines file;
  file.installDir = (directory_.Path() / "no game here").string();
  WriteSettings(file);
  const std::string barTexts[] = {"&Preview Apply...", "Show the game's &state...",
                                  "&Restore the game's original Varnok.dat..."};
  const char* const systemTexts[] = {kPreviewItemText, kStatusItemText, kRestoreItemText};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(systemTexts[i]);
    std::vector<Box> fromBar;
    std::vector<Box> fromSystemMenu;
    std::vector<std::string> barList, systemMenuList;  // the preview's: its lines, Apply's boxes among them
    RunDialog([&](MainDialog& d) {
      ChooseMenuBarItem(d, 0, barTexts[i]);
      fromBar = d.boxes;
      if (!d.lists.empty()) barList = d.lists.back().headerLines;
      d.boxes.clear();
      ChooseSystemMenuItem(d, systemTexts[i]);
      fromSystemMenu = d.boxes;
      if (!d.lists.empty()) systemMenuList = d.lists.back().headerLines;
      EXPECT_EQ(d.lists.size(), i == 0 ? 2u : 0u);
    });
    EXPECT_NE(fromBar.empty(), barList.empty());
    EXPECT_EQ(fromBar, fromSystemMenu);
    EXPECT_EQ(barList, systemMenuList);
  }
}

TEST_F(Menus, AboutTellsTheProgramsNameAndTheVersionOfItsVersionBlock) {
  WriteSettings(SettingsLines{});
  RunDialog([](MainDialog& d) {
    ChooseMenuBarItem(d, 1, "&About AotW Durodivavu...");
    ASSERT_EQ(d.boxes.size(), 1u);
    const Box& box = d.boxes[0];
    EXPECT_EQ(box.caption, "About AotW Durodivavu");
    EXPECT_EQ(box.buttons, UINT{MB_OK});
    EXPECT_EQ(box.iconAndDefault, UINT{MB_ICONINFORMATION});
    EXPECT_EQ(box.text.rfind(std::string("Varnok II - AotW Durodivavu\nVersion ") + DURODIVAVU_VERSION + "\n", 0), 0u)
        << box.text;
    EXPECT_NE(box.text.find("readme.txt"), std::string::npos) << box.text;
  });
}

}  // namespace
