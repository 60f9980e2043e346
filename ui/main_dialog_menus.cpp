// The window's menu bar and the end of its system menu, both built from the tables of its
// commands, and the dispatch of what is chosen in either.
#include <vector>

#include "ui/main_dialog.h"
#include "wingui/menu.h"

using namespace wingui;

std::span<const CDurodivavuDlg::WindowCommand> CDurodivavuDlg::GameCommands() {
  using D = CDurodivavuDlg;
  static constexpr WindowCommand kCommands[] = {
      {0x0010, "&Preview Apply...", &D::OnPreviewApply},
      {0x0020, "Show the game's &state...", &D::OnShowGameState},
      {0x0030, "&Restore the game's original Varnok.dat...", &D::OnRestoreOriginal},
  };
  return kCommands;
}

std::span<const CDurodivavuDlg::WindowCommand> CDurodivavuDlg::HelpCommands() {
  using D = CDurodivavuDlg;
  static constexpr WindowCommand kCommands[] = {
      {0x0040, "&Manual (readme.txt)\tF1", &D::OnHelp},
      {0x0050, "&About AotW Durodivavu...", &D::OnAbout},
  };
  return kCommands;
}

void CDurodivavuDlg::AddMenus() {
  const auto MenuItems = [](std::span<const WindowCommand> commands) {
    std::vector<MenuItem> items;
    for (const WindowCommand& command : commands) items.push_back({command.id, command.text});
    return items;
  };
  const std::vector<MenuItem> game = MenuItems(GameCommands());
  const std::vector<MenuItem> help = MenuItems(HelpCommands());
  const MenuBarEntry entries[] = {{"&Game", game}, {"&Help", help}};
  // Without a bar the system menu still carries the game's commands.
  if (const HMENU bar = CreateMenuBar(entries); bar != nullptr && !AttachMenuBar(m_hWnd, bar)) ::DestroyMenu(bar);
  AppendToSystemMenu(m_hWnd, game);
}

bool CDurodivavuDlg::DispatchWindowCommand(UINT message, WPARAM wParam, LPARAM lParam) {
  // A menu bar item: no control, notification code 0. A system menu item: its id with the
  // system's own low four bits, which are no part of it.
  const bool fromMenuBar = message == WM_COMMAND && lParam == 0 && HIWORD(wParam) == 0;
  const bool fromSystemMenu = message == WM_SYSCOMMAND;
  if (!fromMenuBar && !fromSystemMenu) return false;
  const UINT id = fromMenuBar ? LOWORD(wParam) : static_cast<UINT>(wParam & 0xFFF0);
  for (const std::span<const WindowCommand> commands : {GameCommands(), HelpCommands()}) {
    // The system menu holds the game's commands alone.
    if (fromSystemMenu && commands.data() != GameCommands().data()) continue;
    for (const WindowCommand& command : commands) {
      if (command.id != id) continue;
      (this->*command.handler)();
      return true;
    }
  }
  return false;
}
