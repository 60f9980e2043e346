// F1: the player's manual that comes in the release beside the program.
#include <windows.h>

#include <string>

#include "ui/main_dialog.h"
#include "wingui/program_name.h"
#include "wingui/shell_open.h"

using namespace wingui;

// The program's own folder, not the working directory, which holds the settings and index files
// and may be any folder a shortcut names.
void CDurodivavuDlg::OnHelp() {
  const std::string readme = ProgramFolder() + "\\readme.txt";
  const DWORD attributes = ::GetFileAttributesA(readme.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return;  // none: nothing to show
  // A Wine prefix as Wine sets it up has no program for .txt files; Notepad comes with every
  // Windows and every Wine.
  if (OpenWithAssociatedProgram(m_hWnd, readme) == ShellOpenResult::NoAssociatedProgram) {
    OpenWithProgram(m_hWnd, "notepad.exe", readme);
  }
}
