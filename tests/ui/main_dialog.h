#pragma once
// The program's main dialog, run modally with a scenario inside its modal loop. Message boxes
// are captured; ending the process is recorded and closes the dialog instead. A deadline closes
// it if the scenario never gets to run.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/wnd.h"
#include "ui/durodivavu_dlg.h"

class MainDialog : public CDurodivavuDlg {
 public:
  using Scenario = std::function<void(MainDialog&)>;

  struct CapturedBox {
    std::string text;
    std::string caption;  // "(none)" for a null caption
  };

  explicit MainDialog(Scenario scenario) : scenario_(std::move(scenario)) {}

  HWND Item(int id) const { return GetDlgItem(id); }
  std::string TextOf(int id) const { return WindowTextOf(Item(id)); }
  LRESULT SendTo(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageA(Item(id), message, wParam, lParam);
  }

  int MessageBoxA(const char* text, const char* caption, UINT) override {
    boxes.push_back({text, caption != nullptr ? caption : "(none)"});
    return IDOK;
  }

  std::vector<CapturedBox> boxes;
  std::optional<UINT> exitCode;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = CDurodivavuDlg::OnInitDialog();
    ::PostMessageA(m_hWnd, kRunScenario, 0, 0);
    ::SetTimer(m_hWnd, kDeadlineTimer, 20000, nullptr);
    return result;
  }

  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override {
    if (message == kRunScenario) {
      scenario_(*this);
      if (!exitCode) EndDialog(IDOK);
      return true;
    }
    if (message == WM_TIMER && wParam == kDeadlineTimer) {
      ADD_FAILURE() << "the scenario did not finish in time";
      EndDialog(IDABORT);
      return true;
    }
    return CDurodivavuDlg::OnMessage(message, wParam, lParam, result);
  }

  void EndProcess(UINT code) override {
    exitCode = code;
    EndDialog(IDOK);
  }

 private:
  static constexpr UINT kRunScenario = WM_APP + 1;
  static constexpr UINT_PTR kDeadlineTimer = 1;

  Scenario scenario_;
};
