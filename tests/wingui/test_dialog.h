/*
 * Gives the tests a real modal dialog whose whole life is one call to Run. The base class posts
 * the message that starts RunScenario, which calls the test's function with the dialog and then
 * ends it with IDOK. Handlers do no work of their own beyond noting what reached them in events,
 * and message boxes land in boxes, so a scenario drives the controls and then reads these lists.
 * The public value fields are tied to the controls by DoDataExchange and change hands when
 * UpdateData is called.
 */
#pragma once
// A dialog of the layer, from the tests' own template, that runs a scenario inside its modal
// loop and then closes. Message boxes are captured, not shown.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "wingui/dialog.h"
#include "wingui/edit.h"
#include "wingui/message_map.h"
#include "tests/wingui/scenario_dialog.h"
#include "tests/wingui/test_dialog_ids.h"

class TestDialog : public ScenarioDialog<wingui::CDialog> {
 public:
  using Scenario = std::function<void(TestDialog&)>;

  struct CapturedBox {
    std::string text;
    std::string caption;  // "(none)" for a null caption
    UINT type;
  };

  // The dialog's result: IDOK when the scenario ran.
  static INT_PTR Run(Scenario scenario) {
    // DoModal returns only once the dialog has ended, so a scenario may capture the caller's
    // locals by reference.
    TestDialog dialog(std::move(scenario));
    return dialog.DoModal();
  }

  HWND Item(int id) const { return GetDlgItem(id); }
  std::string TextOf(int id) const { return wingui::WindowTextOf(Item(id)); }
  void SetTextOf(int id, const char* text) const { ::SetWindowTextA(Item(id), text); }
  LRESULT SendTo(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageA(Item(id), message, wParam, lParam);
  }
  // With TRUE as the last argument, WM_NEXTDLGCTL takes a window handle instead of a direction.
  // The dialog manager then also keeps the default button in step, which a bare SetFocus would not
  // do.
  void FocusOn(int id) { SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE); }
  using wingui::CDialog::UpdateData;

  // The one item the tests' map knows among the system commands.
  static constexpr WPARAM kSystemItem = 0x0020;

  // The text must not be null, as it becomes a std::string. The answer is IDOK whatever the type,
  // so code that asks a yes/no question and compares with IDYES takes it as a no.
  int MessageBoxA(const char* text, const char* caption, UINT type) override {
    boxes.push_back({text, caption != nullptr ? caption : "(none)", type});
    return IDOK;
  }

  std::int32_t first = 0;
  std::int32_t second = 0;
  std::int32_t third = 0;
  std::string text;
  std::string combo;
  std::int32_t flag = 0;
  wingui::CEdit firstEdit;
  // A shared system icon, which must not be destroyed.
  HICON dragIcon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(32512));  // IDI_APPLICATION

  std::vector<std::string> events;  // what the handlers saw, in order
  std::vector<CapturedBox> boxes;

 protected:
  void DoDataExchange(wingui::CDataExchange* pDX) override {
    wingui::DDX_Control(pDX, IDC_FIRST_NUMBER, firstEdit);
    wingui::DDX_Text(pDX, IDC_FIRST_NUMBER, first);
    wingui::DDX_Text(pDX, IDC_SECOND_NUMBER, second);
    wingui::DDX_Text(pDX, IDC_THIRD_NUMBER, third);
    wingui::DDX_Text(pDX, IDC_TEXT, text);
    wingui::DDX_CBString(pDX, IDC_COMBO, combo);
    wingui::DDX_Check(pDX, IDC_FLAG, flag);
  }

  // The base is not called, so an OK command is only noted and the dialog stays open for the rest
  // of the scenario.
  void OnOK() override { events.push_back("OnOK"); }

  void RunScenario() override {
    scenario_(*this);
    EndDialog(IDOK);
  }

  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override {
    // The base goes first, so the message that starts the scenario and the deadline timer are used
    // up there and never reach the map.
    if (ScenarioDialog::OnMessage(message, wParam, lParam, result)) return true;
    static constexpr wingui::MessageMapEntry<TestDialog> kMessageMap[] = {
        wingui::MapEnChange(IDC_FIRST_NUMBER, &TestDialog::OnChangeFirst),
        wingui::MapEnKillFocus(IDC_THIRD_NUMBER, &TestDialog::OnKillFocusThird),
        wingui::MapBnClicked(IDC_PRESS, &TestDialog::OnPress),
        wingui::MapBnClicked(IDCANCEL, &TestDialog::OnCancelInMap),
        wingui::MapWmHScroll(&TestDialog::OnHScroll),
        wingui::MapWmQueryDragIcon(&TestDialog::OnQueryDragIcon),
        wingui::MapWmSysCommand(kSystemItem, &TestDialog::OnSystemItem),
    };
    return wingui::DispatchMessageMap(*this, kMessageMap, {message, wParam, lParam}, result);
  }

 private:
  explicit TestDialog(Scenario scenario) : ScenarioDialog(IDD_TEST_DIALOG), scenario_(std::move(scenario)) {}

  void OnChangeFirst() { events.push_back("change " + TextOf(IDC_FIRST_NUMBER)); }
  void OnKillFocusThird() { events.push_back("kill focus third"); }
  void OnPress() { events.push_back("press"); }
  void OnCancelInMap() { events.push_back("cancel"); }
  // Notes the control's id, so scrolling the slider 307 adds "hscroll 307".
  void OnHScroll(UINT, UINT, HWND source) { events.push_back("hscroll " + std::to_string(::GetDlgCtrlID(source))); }
  HCURSOR OnQueryDragIcon() { return dragIcon; }
  void OnSystemItem() { events.push_back("system item"); }

  Scenario scenario_;
};
