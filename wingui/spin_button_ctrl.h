#pragma once
#include <windows.h>
#include <commctrl.h>

#include "wingui/wnd.h"

namespace wingui {

// An up-down control. With UDS_SETBUDDYINT it reads and writes the number in its buddy edit, so
// it is never given a position of its own.
class CSpinButtonCtrl : public CWnd {
 public:
  void SetRange(short nLower, short nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
};

}  // namespace wingui
