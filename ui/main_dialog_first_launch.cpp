// A first launch over a game that already holds other settings: the window starts from the
// first-launch values, which the next Apply would write over the game's, so it offers to show the
// game's own first.
#include <optional>

#include "patch/commands/import_command.h"
#include "ui/main_dialog.h"

using namespace durodivavu;

namespace {

constexpr const char* kFirstLaunchCaption = "First launch";
constexpr const char* kImportOnFirstLaunchQuestion =
    "Varnok.dat already holds other settings than the ones in this window. Show them in this window? Yes "
    "imports them, as \"Import settings from AotW\" does; No keeps the window's first-launch values for your next "
    "Apply, which writes them over the game's.";

}  // namespace

void CDurodivavuDlg::OnOfferImport() {
  // Read quietly: a game that cannot be read, or holds these values, gets no question and no box.
  const std::optional<DurodivavuSettings> inForce = SettingsInForce(m_settings.m_strInstallDir, m_settings);
  if (!inForce || *inForce == m_settings) return;
  if (MessageBoxA(kImportOnFirstLaunchQuestion, kFirstLaunchCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
      IDYES) {
    OnImportSettings();
  }
}
