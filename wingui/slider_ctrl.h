#pragma once
#include <windows.h>
#include <commctrl.h>

#include "wingui/wnd.h"

namespace wingui {

// A trackbar. Positions set from code are held to its range and notify no one.
class CSliderCtrl : public CWnd {
 public:
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE) {
    SendMessage(TBM_SETRANGEMIN, FALSE, nMin);
    SendMessage(TBM_SETRANGEMAX, bRedraw, nMax);
  }
  void SetTicFreq(int nFreq) { SendMessage(TBM_SETTICFREQ, nFreq, 0); }
  void SetPos(int nPos) { SendMessage(TBM_SETPOS, TRUE, nPos); }
  int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS, 0, 0)); }
};

}  // namespace wingui
