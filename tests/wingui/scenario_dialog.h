#pragma once
// A dialog that runs a test's scenario inside its own modal loop, as the program's handlers run:
// posted once the loop is running, with a deadline that closes the dialog, and any box the
// scenario left open, if the scenario never gets to its end.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

template <class TDialog>
class ScenarioDialog : public TDialog {
 public:
  using TDialog::TDialog;

 protected:
  // Runs the scenario; ends the dialog when the scenario has not.
  virtual void RunScenario() = 0;

  BOOL OnInitDialog() override {
    const BOOL result = TDialog::OnInitDialog();
    ::PostMessageA(this->m_hWnd, kRunScenario, 0, 0);
    ::SetTimer(this->m_hWnd, kDeadlineTimer, 20000, nullptr);
    return result;
  }

  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override {
    if (message == kRunScenario) {
      RunScenario();
      return true;
    }
    if (message == WM_TIMER && wParam == kDeadlineTimer) {
      ADD_FAILURE() << "the scenario did not finish in time";
      ::EnumThreadWindows(::GetCurrentThreadId(), CloseOtherDialog, reinterpret_cast<LPARAM>(this->m_hWnd));
      this->EndDialog(IDABORT);
      return true;
    }
    return TDialog::OnMessage(message, wParam, lParam, result);
  }

 private:
  static constexpr UINT kRunScenario = WM_APP + 1;
  static constexpr UINT_PTR kDeadlineTimer = 1;

  // A box the scenario left open would keep the modal loop waiting for a user.
  static BOOL CALLBACK CloseOtherDialog(HWND window, LPARAM self) {
    char className[16] = {};
    ::GetClassNameA(window, className, sizeof className);
    if (window != reinterpret_cast<HWND>(self) && std::string(className) == "#32770") ::EndDialog(window, IDABORT);
    return TRUE;
  }
};
