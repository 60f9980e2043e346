// F1 as a player presses it: readme.txt from the program's own folder opens in the system's
// viewer for text files, or in Notepad where the system has none (as in a Wine prefix as Wine
// sets it up); without one beside the program nothing opens, and the working directory's
// readme.txt is never the one. The build puts the player's manual beside the program, so that F1
// opens it in a run of the build too.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "res/resource.h"
#include "tests/e2e/remote_window.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/text_file_association.h"
#include "tests/support/win_path.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kViewerTitle = "readme.txt";

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The text a viewer shows: its one edit or rich edit control's.
std::string ShownText(HWND viewer) {
  for (const char* editClass : {"Edit", "RICHEDIT50W", "RichEdit20W", "RichEdit20A"}) {
    if (const HWND edit = ::FindWindowExA(viewer, nullptr, editClass, nullptr)) return e2e::RemoteText(edit);
  }
  return "(no edit control)";
}

// Whatever a failed step leaves open is closed, so that no viewer outlives the test.
struct ViewersClosed {
  ~ViewersClosed() {
    for (const HWND viewer : e2e::WindowsTitled(kViewerTitle)) e2e::CloseProgramOf(viewer, 10s);
  }
};

TEST(Help, F1OpensTheReadmeBesideTheProgramNotTheWorkingDirectorys) {
  struct Case {
    const char* name;
    std::string viewerProgram;  // associated with .txt; none when empty
    const char* viewerTitle;    // ends the title of the viewer's window
    // F1 first with no readme.txt beside the program. Where Notepad would open it, which shows
    // in about half a second here (Wordpad's first start takes about three), a wait of five
    // tells that nothing opens.
    bool firstWithoutReadme;
  };
  const std::string wordpad = e2e::WordpadPath();
  ASSERT_TRUE(fs::exists(wordpad)) << wordpad;
  const Case cases[] = {
      {"the associated viewer", wordpad, " - Wine Wordpad", false},
      {"no associated viewer", "", " - Notepad", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ViewersClosed closed;
    const e2e::ScopedTextFileAssociation association(c.viewerProgram);
    ASSERT_TRUE(association.Ready());
    e2e::Scenario scenario(c.name);
    // The program in a folder of its own, apart from the working directory.
    const fs::path programFolder = scenario.Folder() / "program";
    fs::create_directories(programFolder);
    const fs::path program = programFolder / "durodivavu.exe";
    fs::copy_file(WinPath(DURODIVAVU_EXE), program);
    WriteText(scenario.Folder() / "readme.txt", "The working directory's file.");

    e2e::Driver& driver = scenario.NewRun(program.string());
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.WaitForMainWindow(30s));
    driver.TakeNewBoxes();  // a first launch's
    ASSERT_TRUE(e2e::WindowsTitled(kViewerTitle).empty()) << "a viewer was open before the test";

    if (c.firstWithoutReadme) {
      ASSERT_TRUE(driver.TypeKey(VK_F1, "F1"));
      EXPECT_EQ(driver.WaitForWindowTitled(kViewerTitle, 5s), nullptr) << "no readme.txt beside the program";
    }

    const std::string manual = "The manual beside the program.";
    WriteText(programFolder / "readme.txt", manual);
    ASSERT_TRUE(driver.TypeKey(VK_F1, "F1"));
    const HWND viewer = driver.WaitForWindowTitled(kViewerTitle, 30s);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(e2e::RemoteText(viewer), std::string(kViewerTitle) + c.viewerTitle);
    EXPECT_EQ(ShownText(viewer), manual);
    EXPECT_TRUE(e2e::CloseProgramOf(viewer, 10s));

    // The program goes on as before.
    EXPECT_TRUE(driver.TakeNewBoxes().empty());
    driver.ClickButton(IDCANCEL);
    EXPECT_EQ(driver.WaitForExit(20s), std::optional<DWORD>(0));
  }
}

TEST(Help, F1InTheBuiltProgramOpensThePlayersManualCopiedBesideIt) {
  const ViewersClosed closed;
  const e2e::ScopedTextFileAssociation association("");  // Notepad, whose edit holds the whole text
  ASSERT_TRUE(association.Ready());
  std::ifstream file(WinPath(DURODIVAVU_README), std::ios::binary);
  const std::string manual((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GT(manual.size(), 10000u);
  const fs::path besideProgram = fs::path(WinPath(DURODIVAVU_EXE)).parent_path() / "readme.txt";
  ASSERT_TRUE(fs::exists(besideProgram));

  e2e::Scenario scenario;
  e2e::Driver& driver = scenario.NewRun();
  ASSERT_TRUE(driver.Start());
  ASSERT_TRUE(driver.WaitForMainWindow(30s));
  driver.TakeNewBoxes();  // a first launch's
  ASSERT_TRUE(driver.TypeKey(VK_F1, "F1"));
  const HWND viewer = driver.WaitForWindowTitled(kViewerTitle, 30s);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(e2e::RemoteText(viewer), std::string(kViewerTitle) + " - Notepad");
  // A window's text is read up to a few thousand characters: the manual's beginning.
  const std::string shown = ShownText(viewer);
  EXPECT_GE(shown.size(), 4000u);
  EXPECT_EQ(shown, manual.substr(0, shown.size()));
  EXPECT_TRUE(e2e::CloseProgramOf(viewer, 10s));

  driver.ClickButton(IDCANCEL);
  EXPECT_EQ(driver.WaitForExit(20s), std::optional<DWORD>(0));
}

}  // namespace
