// Where the window first shows: in the middle of the work area of the primary monitor, although
// its template places it at 0, 0.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include "res/resource.h"
#include "tests/e2e/game_registry.h"
#include "tests/e2e/scenario.h"

namespace {

using namespace std::chrono_literals;

TEST(WindowPosition, FirstShowsInTheMiddleOfThePrimaryMonitorsWorkArea) {
  ASSERT_TRUE(e2e::UnregisterGame());
  e2e::Scenario scenario;
  e2e::Driver& driver = scenario.NewRun();
  ASSERT_TRUE(driver.Start());
  ASSERT_TRUE(driver.WaitForMainWindow(30s));

  RECT window{};
  ASSERT_TRUE(::GetWindowRect(driver.MainWindow(), &window));
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
  const RECT& work = monitor.rcWork;
  SCOPED_TRACE(testing::Message() << "window " << window.left << ", " << window.top << " to " << window.right << ", "
                                  << window.bottom << "; work area " << work.left << ", " << work.top << " to "
                                  << work.right << ", " << work.bottom);
  // The same margin on either side, give or take the odd pixel of a halving.
  EXPECT_LE(std::abs((window.left - work.left) - (work.right - window.right)), 1);
  EXPECT_LE(std::abs((window.top - work.top) - (work.bottom - window.bottom)), 1);
  EXPECT_GT(window.left, work.left);
  EXPECT_GT(window.top, work.top);

  driver.ClickButton(IDCANCEL);
  EXPECT_EQ(driver.WaitForExit(20s), std::optional<DWORD>(0));
}

}  // namespace
