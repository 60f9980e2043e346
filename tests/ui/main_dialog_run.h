#pragma once
// The program's main dialog, run modally with a scenario inside its modal loop. Message boxes
// are captured, a question answered from a script; ending the process is recorded and closes the
// dialog instead; the folder browser answers from a script; a list dialog is recorded, not shown;
// a first launch finds the game the test registers, or none.
#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry.h"
#include "settings/settings_file.h"
#include "wingui/wnd.h"
#include "tests/wingui/scenario_dialog.h"
#include "ui/main_dialog.h"

// The registry as a first launch reads it: the game's RunCmd where the test put one.
class TestRegistry final : public platform::MachineRegistry {
 public:
  std::optional<std::string> ReadString(const std::string& keyPath, const std::string& valueName) const override {
    if (keyPath != durodivavu::kGameRegistryKey || valueName != durodivavu::kRunCmdValue) return std::nullopt;
    return runCmd;
  }
  std::optional<std::string> runCmd;
};

class MainDialog : public ScenarioDialog<CDurodivavuDlg> {
 public:
  using Scenario = std::function<void(MainDialog&)>;

  struct CapturedBox {
    std::string text;
    std::string caption;  // "(none)" for a null caption
    UINT buttons = MB_OK;
    UINT iconAndDefault = 0;  // the icon and the default button, MB_ICONMASK | MB_DEFMASK
    bool operator==(const CapturedBox&) const = default;
  };
  struct BrowseCall {
    std::string title;
    UINT flags;
    std::string startFolder;
  };

  explicit MainDialog(Scenario scenario) : scenario_(std::move(scenario)) {}

  HWND Item(int id) const { return GetDlgItem(id); }
  std::string TextOf(int id) const { return wingui::WindowTextOf(Item(id)); }
  LRESULT SendTo(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageA(Item(id), message, wParam, lParam);
  }
  LRESULT PositionOf(int sliderId) const { return SendTo(sliderId, TBM_GETPOS); }

  // Through the dialog manager, as the Tab key moves it: the control it leaves is told.
  void FocusOn(int id) { SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE); }

  // Key strokes into the focused edit, replacing its whole text.
  void Type(int id, std::string_view keys) {
    FocusOn(id);
    SendTo(id, EM_SETSEL, 0, -1);
    for (char key : keys) SendTo(id, WM_CHAR, static_cast<unsigned char>(key), 1);
  }
  // The whole text at once, as pasting it would.
  void Paste(int id, const char* text) {
    FocusOn(id);
    SendTo(id, EM_SETSEL, 0, -1);
    SendTo(id, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
  }

  // A key pressed while the focus is where it is, through the modal loop's own dialog manager.
  void PressKey(WORD virtualKey) { PostKey(WM_KEYDOWN, WM_KEYUP, virtualKey, 0); }
  void PressAltKey(WORD virtualKey) { PostKey(WM_SYSKEYDOWN, WM_SYSKEYUP, virtualKey, KF_ALTDOWN << 16); }

  // Runs what is queued for this thread as the dialog's modal loop would.
  void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!::IsDialogMessageA(m_hWnd, &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
      }
    }
  }

  int MessageBoxA(const char* text, const char* caption, UINT type) override {
    const UINT buttons = type & MB_TYPEMASK;
    boxes.push_back({text, caption != nullptr ? caption : "(none)", buttons, type & (MB_ICONMASK | MB_DEFMASK)});
    if (buttons == MB_OK) return IDOK;
    if (answers.empty()) {
      ADD_FAILURE() << "a question no answer was given for: " << text;
      return IDNO;
    }
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<CapturedBox> boxes;
  std::deque<int> answers;  // IDYES or IDNO, one for each question, in order
  std::optional<UINT> exitCode;
  std::deque<std::optional<std::string>> browseAnswers;  // nullopt: the user cancels
  std::vector<BrowseCall> browseCalls;
  std::vector<wingui::ListDialogContent> lists;  // each list dialog the window showed
  TestRegistry registry;                         // no game registered unless the test says so

  // The registry's RunCmd for a game installed at `installDir`.
  void RegisterGame(const std::string& installDir) { registry.runCmd = installDir + "\\System\\Varnok2.exe"; }

 protected:
  void RunScenario() override {
    scenario_(*this);
    if (!exitCode) EndDialog(IDOK);
  }

  void EndProcess(UINT code) override {
    exitCode = code;
    EndDialog(IDOK);
  }

  void ShowList(const wingui::ListDialogContent& content) override { lists.push_back(content); }

  const platform::MachineRegistry& Registry() const override { return registry; }

  std::optional<std::string> BrowseForInstallDir(const char* title, UINT flags,
                                                 const std::string& startFolder) override {
    browseCalls.push_back({title, flags, startFolder});
    if (browseAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = browseAnswers.front();
    browseAnswers.pop_front();
    return answer;
  }

 private:
  void PostKey(UINT down, UINT up, WORD virtualKey, LPARAM flags) {
    const HWND target = ::GetFocus() != nullptr ? ::GetFocus() : m_hWnd;
    ::PostMessageA(target, down, virtualKey, flags | 1);
    ::PostMessageA(target, up, virtualKey, flags | 1 | (KF_REPEAT << 16) | (KF_UP << 16));
    Pump();
  }

  Scenario scenario_;
};
