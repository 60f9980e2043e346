#include "wingui/centre_window.h"

#include <algorithm>

namespace wingui {

namespace {

// Where a span of `size` begins so as to stand in the middle of [begin, end), never before begin.
LONG CentredStart(LONG begin, LONG end, LONG size) { return std::max(begin, begin + (end - begin - size) / 2); }

}  // namespace

void CentreInWorkArea(HWND window) {
  RECT rect{};
  if (!::GetWindowRect(window, &rect)) return;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!::GetMonitorInfoA(::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
  const RECT& work = monitor.rcWork;
  const LONG x = CentredStart(work.left, work.right, rect.right - rect.left);
  const LONG y = CentredStart(work.top, work.bottom, rect.bottom - rect.top);
  ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace wingui
