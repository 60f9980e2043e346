#include "wingui/centre_window.h"

#include <algorithm>

namespace wingui {

namespace {

// Where a span of `size` begins so as to stand in the middle of [begin, end), never before begin.
LONG CentredStart(LONG begin, LONG end, LONG size) { return std::max(begin, begin + (end - begin - size) / 2); }

// A span of `size` that would begin at `start`, moved into [begin, end) as far as it fits; one
// larger than that begins at begin.
LONG StartWithin(LONG begin, LONG end, LONG size, LONG start) { return std::max(begin, std::min(start, end - size)); }

bool WorkAreaOf(HWND window, RECT& work) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!::GetMonitorInfoA(::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) return false;
  work = monitor.rcWork;
  return true;
}

void MoveTo(HWND window, LONG x, LONG y) {
  ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void CentreInWorkArea(HWND window) {
  RECT rect{};
  RECT work{};
  if (!::GetWindowRect(window, &rect) || !WorkAreaOf(window, work)) return;
  MoveTo(window, CentredStart(work.left, work.right, rect.right - rect.left),
         CentredStart(work.top, work.bottom, rect.bottom - rect.top));
}

void CentreOverWindow(HWND window, HWND over) {
  RECT rect{};
  RECT overRect{};
  RECT work{};
  if (!::GetWindowRect(window, &rect) || !::GetWindowRect(over, &overRect) || !WorkAreaOf(over, work)) return;
  const LONG width = rect.right - rect.left;
  const LONG height = rect.bottom - rect.top;
  // Unlike CentredStart, the middle of a smaller window lies before its start.
  const LONG x = overRect.left + (overRect.right - overRect.left - width) / 2;
  const LONG y = overRect.top + (overRect.bottom - overRect.top - height) / 2;
  MoveTo(window, StartWithin(work.left, work.right, width, x), StartWithin(work.top, work.bottom, height, y));
}

}  // namespace wingui
