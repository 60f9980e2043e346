#pragma once
#include <windows.h>

#include "wingui/wnd.h"

// A single-line edit control.
class CEdit : public CWnd {};
