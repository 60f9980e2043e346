#pragma once
#include <windows.h>

#include "platform/wnd.h"

// A single-line edit control.
class CEdit : public CWnd {
 public:
  // nEndChar -1: to the end of the text.
  void SetSel(int nStartChar, int nEndChar) { SendMessage(EM_SETSEL, nStartChar, nEndChar); }
};
