// A window moved to the middle of the work area: equal margins when it fits, its top-left corner
// at the work area's when it is larger, its size kept either way.
#include <windows.h>

#include <gtest/gtest.h>

#include "wingui/centre_window.h"

using namespace wingui;

namespace {

// Creates captioned popup windows of chosen sizes, has CentreInWorkArea move them and reads their
// rectangles back. The expected corners are worked out from PrimaryWorkArea, so the cases follow
// the screen they run on. A PopupWindow owns its handle and destroys it at the end of its case; it
// cannot be copied, since two owners would destroy the same window.
class PopupWindow {
 public:
  PopupWindow(int width, int height)
      : window_(::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_CAPTION, 0, 0, width, height, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr)) {}
  ~PopupWindow() {
    if (window_ != nullptr) ::DestroyWindow(window_);
  }
  PopupWindow(const PopupWindow&) = delete;
  PopupWindow& operator=(const PopupWindow&) = delete;
  HWND Get() const { return window_; }

 private:
  HWND window_;
};

RECT PrimaryWorkArea() {
  MONITORINFO monitor{};
  // GetMonitorInfoA fails unless the size is filled in beforehand.
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoA(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}

TEST(CentreWindow, MovesTheWindowToTheMiddleOfTheWorkAreaOrItsTopLeftWhenLarger) {
  const RECT work = PrimaryWorkArea();
  const int workWidth = work.right - work.left;
  const int workHeight = work.bottom - work.top;
  // The "smaller" case needs room for its 300 by 200 window.
  ASSERT_GT(workWidth, 300);
  ASSERT_GT(workHeight, 200);
  struct Case {
    const char* name;
    int width, height;
    int left, top;  // expected
  };
  // Each axis is decided by itself. In a work area of 1920 by 1040 at 0,0 the smaller window goes
  // to 810,420; one pixel of spare room halves to 0, so that window starts at the corner.
  const Case cases[] = {
      {"smaller", 300, 200, work.left + (workWidth - 300) / 2, work.top + (workHeight - 200) / 2},
      {"one pixel narrower and lower", workWidth - 1, workHeight - 1, work.left, work.top},
      {"as large", workWidth, workHeight, work.left, work.top},
      {"wider only", workWidth + 100, 200, work.left, work.top + (workHeight - 200) / 2},
      {"larger", workWidth + 100, workHeight + 100, work.left, work.top},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PopupWindow popup(c.width, c.height);
    ASSERT_NE(popup.Get(), nullptr);
    CentreInWorkArea(popup.Get());
    RECT rect{};
    ASSERT_TRUE(::GetWindowRect(popup.Get(), &rect));
    EXPECT_EQ(rect.left, c.left);
    EXPECT_EQ(rect.top, c.top);
    EXPECT_EQ(rect.right - rect.left, c.width);
    EXPECT_EQ(rect.bottom - rect.top, c.height);
  }
}

}  // namespace
