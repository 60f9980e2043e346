// Help, "About AotW Durodivavu...": the program's name and version, as its version block holds
// them (the version from res/version.txt, as the window shows it down its right edge).
#include <optional>
#include <string>

#include "ui/main_dialog.h"
#include "wingui/version_info.h"

using namespace wingui;

void CDurodivavuDlg::OnAbout() {
  const std::optional<std::string> name = ProgramVersionValue("ProductName");
  const std::optional<std::string> version = ProgramVersionValue("FileVersion");
  std::string text = name.value_or("AotW Durodivavu");
  if (version) text += "\nVersion " + *version;
  text += "\n\nChanges the balance of Varnok II and its add-on Ashes of the Wyrm. The manual, readme.txt, lies "
          "beside the program: F1 opens it.";
  MessageBoxA(text.c_str(), "About AotW Durodivavu", MB_OK | MB_ICONINFORMATION);
}
