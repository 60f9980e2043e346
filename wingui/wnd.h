#pragma once
// A window the program talks to by its handle. It owns nothing: the dialog manager creates and
// destroys every window; a control object is only attached to its control.
#include <windows.h>

#include <string>

namespace wingui {

// The whole text of a window, however long.
std::string WindowTextOf(HWND hWnd);

class CWnd {
 public:
  CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  virtual ~CWnd() = default;

  void Attach(HWND hWnd) { m_hWnd = hWnd; }
  bool IsAttached() const { return m_hWnd != nullptr; }

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  HWND GetDlgItem(int nID) const;

  // Copies at most nMaxCount - 1 characters and a terminating NUL; returns the number copied.
  int GetWindowTextA(char* lpszString, int nMaxCount) const;
  // An edit answers with EN_CHANGE to its parent before this returns.
  void SetWindowTextA(const char* lpszString);

  // A modal box owned by this window. A null caption shows the program's name. Virtual, so that
  // a test can capture boxes instead of waiting for a user to close them.
  virtual int MessageBoxA(const char* lpszText, const char* lpszCaption = nullptr, UINT nType = MB_OK);

  HWND m_hWnd = nullptr;
};

}  // namespace wingui
