#include "wingui/data_exchange.h"

#include <optional>

#include "common/dialog_integer.h"

namespace wingui {

namespace {

constexpr const char* kNotAnInteger = "Please enter a whole number in this field.";

// Rewriting an unchanged text would still move the caret and raise a change notification.
void SetTextIfDifferent(HWND hCtrl, const std::string& text) {
  if (WindowTextOf(hCtrl) != text) ::SetWindowTextA(hCtrl, text.c_str());
}

}  // namespace

void CDataExchange::FailInEdit(HWND hEdit, const char* message) {
  m_pDlgWnd->MessageBoxA(message, nullptr, MB_OK);
  // Through the dialog manager, so that the default push button follows the focus.
  m_pDlgWnd->SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hEdit), TRUE);
  ::SendMessageA(hEdit, EM_SETSEL, 0, -1);
  m_bFailed = true;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  if (pDX->Failed() || rControl.IsAttached()) return;
  rControl.Attach(pDX->PrepareCtrl(nIDC));
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::int32_t& value) {
  if (pDX->Failed()) return;
  const HWND hCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    const std::optional<std::int32_t> parsed = durodivavu::ParseDialogInteger(WindowTextOf(hCtrl));
    if (!parsed) {
      pDX->FailInEdit(hCtrl, kNotAnInteger);
      return;
    }
    value = *parsed;
  } else {
    SetTextIfDifferent(hCtrl, std::to_string(value));
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value) {
  if (pDX->Failed()) return;
  const HWND hCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = WindowTextOf(hCtrl);
  } else {
    ::SetWindowTextA(hCtrl, value.c_str());
  }
}

void DDX_CBString(CDataExchange* pDX, int nIDC, std::string& value) {
  if (pDX->Failed()) return;
  const HWND hCombo = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = WindowTextOf(hCombo);
  } else if (value.empty()) {
    // Every item begins with the empty text: selecting one would show, and the next save would
    // take, a choice nobody made.
    ::SendMessageA(hCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ::SetWindowTextA(hCombo, "");
  } else if (::SendMessageA(hCombo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(value.c_str())) == CB_ERR) {
    ::SetWindowTextA(hCombo, value.c_str());
  }
}

void DDX_Check(CDataExchange* pDX, int nIDC, std::int32_t& value) {
  if (pDX->Failed()) return;
  const HWND hButton = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = ::SendMessageA(hButton, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  } else {
    ::SendMessageA(hButton, BM_SETCHECK, value != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

}  // namespace wingui
