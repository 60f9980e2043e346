// A window moved to the middle of the work area: equal margins when it fits, its top-left corner
// at the work area's when it is larger, its size kept either way. A window moved over another:
// their middles together, unless that would put it past the work area's edge.
#include <windows.h>

#include <gtest/gtest.h>

#include "wingui/centre_window.h"

using namespace wingui;

namespace {

// Owns one top-level window for the length of a scope. It is created without WS_VISIBLE, so
// nothing appears on screen, and a failed creation leaves a null handle that the tests must check
// through Get().
class PopupWindow {
 public:
  PopupWindow(int width, int height, int left = 0, int top = 0)
      : window_(::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_CAPTION, left, top, width, height, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr)) {}
  // Runs also when a failed ASSERT returns from the test early, so no window outlives its case.
  ~PopupWindow() {
    if (window_ != nullptr) ::DestroyWindow(window_);
  }
  // A copy would hold the same handle and destroy the window a second time.
  PopupWindow(const PopupWindow&) = delete;
  PopupWindow& operator=(const PopupWindow&) = delete;
  HWND Get() const { return window_; }

 private:
  HWND window_;
};

// The work area leaves out the taskbar, so its left and top need not be 0; the expected places
// below are therefore counted from its edges.
RECT PrimaryWorkArea() {
  MONITORINFO monitor{};
  // GetMonitorInfoA fails unless the size is set before the call.
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoA(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}

TEST(CentreWindow, MovesTheWindowToTheMiddleOfTheWorkAreaOrItsTopLeftWhenLarger) {
  const RECT work = PrimaryWorkArea();
  const int workWidth = work.right - work.left;
  const int workHeight = work.bottom - work.top;
  // The fixed 300 x 200 of the first case must leave a margin on both axes.
  ASSERT_GT(workWidth, 300);
  ASSERT_GT(workHeight, 200);
  struct Case {
    const char* name;
    int width, height;
    int left, top;  // expected
  };
  // Each axis is settled by itself: "wider only" starts at the left edge yet is centred
  // vertically. A spare single pixel halves to 0, so the second case lands on the corner.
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

TEST(CentreWindow, MovesTheWindowOverTheMiddleOfAnotherWithinTheWorkArea) {
  const RECT work = PrimaryWorkArea();
  const int workWidth = work.right - work.left;
  const int workHeight = work.bottom - work.top;
  ASSERT_GT(workWidth, 800);
  ASSERT_GT(workHeight, 600);
  const int middleX = work.left + workWidth / 2;
  const int middleY = work.top + workHeight / 2;
  struct Case {
    const char* name;
    RECT over;            // left, top, right, bottom
    int width, height;    // of the window moved
    int left, top;        // expected
  };
  // The odd case: 301 x 201 around 100 x 50 leaves 201 and 151, halved to 100 and 75. Past the
  // bottom right, the middle lies at work.right + 100, so a width of 300 would start at work.right
  // - 50; it is pulled back to work.right - 300 to end at the edge.
  const Case cases[] = {
      {"smaller, in the middle", {middleX - 200, middleY - 150, middleX + 200, middleY + 150}, 100, 60,
       middleX - 50, middleY - 30},
      {"larger than the other", {middleX - 50, middleY - 40, middleX + 50, middleY + 40}, 300, 200, middleX - 150,
       middleY - 100},
      {"odd sizes round towards the top left", {work.left + 100, work.top + 100, work.left + 401, work.top + 301},
       100, 50, work.left + 100 + 100, work.top + 100 + 75},
      {"the other partly past the bottom right", {work.right - 100, work.bottom - 80, work.right + 300, work.bottom + 320},
       300, 200, work.right - 300, work.bottom - 200},
      {"the other partly past the top left", {work.left - 350, work.top - 250, work.left + 50, work.top + 50}, 300,
       200, work.left, work.top},
      {"larger than the work area", {middleX - 50, middleY - 40, middleX + 50, middleY + 40}, workWidth + 100,
       workHeight + 100, work.left, work.top},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PopupWindow over(c.over.right - c.over.left, c.over.bottom - c.over.top, c.over.left, c.over.top);
    const PopupWindow popup(c.width, c.height);
    ASSERT_NE(over.Get(), nullptr);
    ASSERT_NE(popup.Get(), nullptr);
    // The expected places are worked out from c.over, so they hold only if the system really put
    // the other window there.
    RECT overRect{};
    ASSERT_TRUE(::GetWindowRect(over.Get(), &overRect));
    ASSERT_EQ(overRect.left, c.over.left);
    ASSERT_EQ(overRect.top, c.over.top);
    CentreOverWindow(popup.Get(), over.Get());
    RECT rect{};
    ASSERT_TRUE(::GetWindowRect(popup.Get(), &rect));
    EXPECT_EQ(rect.left, c.left);
    EXPECT_EQ(rect.top, c.top);
    EXPECT_EQ(rect.right - rect.left, c.width);
    EXPECT_EQ(rect.bottom - rect.top, c.height);
  }
}

}  // namespace
