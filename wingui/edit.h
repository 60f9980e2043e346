#pragma once
#include <windows.h>

#include "wingui/wnd.h"

namespace wingui {

// A single-line edit control.
class CEdit : public CWnd {};

}  // namespace wingui
