/*
 * Passes CWnd's calls to the ANSI Win32 functions on the attached handle; a null handle gives a
 * message box no owner.
 */
#include "wingui/wnd.h"

#include <vector>

#include "wingui/program_name.h"

namespace wingui {

std::string WindowTextOf(HWND hWnd) {
  const int length = ::GetWindowTextLengthA(hWnd);
  if (length <= 0) return {};
  // One more for the NUL: length 5 needs 6 bytes.
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  const int copied = ::GetWindowTextA(hWnd, buffer.data(), static_cast<int>(buffer.size()));
  // The reported length can exceed the real text, so the count actually copied sets the size.
  return std::string(buffer.data(), copied > 0 ? static_cast<std::size_t>(copied) : 0);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

HWND CWnd::GetDlgItem(int nID) const { return ::GetDlgItem(m_hWnd, nID); }

int CWnd::GetWindowTextA(char* lpszString, int nMaxCount) const {
  return ::GetWindowTextA(m_hWnd, lpszString, nMaxCount);
}

void CWnd::SetWindowTextA(const char* lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }

int CWnd::MessageBoxA(const char* lpszText, const char* lpszCaption, UINT nType) {
  // Held in a local so that c_str() stays valid while the box is open.
  const std::string programName = lpszCaption == nullptr ? ProgramBaseName() : std::string();
  return ::MessageBoxA(m_hWnd, lpszText, lpszCaption == nullptr ? programName.c_str() : lpszCaption, nType);
}

}  // namespace wingui
