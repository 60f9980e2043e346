/*
 * Runs a modal dialog by tying a C++ object to its window. DoModal passes the object through the
 * creation parameter; DialogProc stores it with the window on WM_INITDIALOG and finds it there for
 * later messages. HandleMessage then offers each message to the derived class's OnMessage before
 * the base's own handling, and turns the outcome into what the dialog manager expects. UpdateData
 * raises a flag that makes HandleMessage swallow control notifications while an exchange runs.
 */
#include "wingui/dialog.h"

#include <exception>
#include <string>

#include "common/captions.h"
#include "wingui/dialog_init_data.h"

namespace wingui {

namespace {

bool IsControlNotification(UINT message, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
      return lParam != 0;  // else a menu, accelerator or window scroll bar
    case WM_NOTIFY:
      return true;
    default:
      return false;
  }
}

// The few messages whose result a dialog procedure returns itself instead of through
// DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
  switch (message) {
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      return true;
    default:
      // The colour messages are numbered consecutively, so one range test covers them; their
      // result is a brush handle.
      return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
  }
}

// Puts a flag back as it was when the scope ends, also when a handler throws.
class FlagScope {
 public:
  // Restoring the previous value rather than false lets scopes nest: an inner UpdateData leaves
  // the flag set for the outer one.
  FlagScope(bool& flag, bool value) : flag_(flag), previous_(flag) { flag_ = value; }
  ~FlagScope() { flag_ = previous_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool previous_;
};

}  // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_hInstance(::GetModuleHandleA(nullptr)), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR CDialog::DoModal() {
  const HWND hParent = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
  return ::DialogBoxParamA(m_hInstance, MAKEINTRESOURCEA(m_nIDTemplate), hParent, DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

void CDialog::EndDialog(INT_PTR nResult) { ::EndDialog(m_hWnd, nResult); }

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange exchange(this, bSaveAndValidate);
  // Writing an edit raises a change notification at once. A handler that answered it with a save
  // would overwrite fields the load has not shown yet.
  FlagScope inExchange(m_bInDataExchange, true);
  DoDataExchange(&exchange);
  return exchange.Failed() ? FALSE : TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog() {
  // The combo boxes need their items before the load, which selects among them.
  RunDialogInitData(m_hWnd, m_hInstance, m_nIDTemplate);
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

bool CDialog::OnMessage(UINT, WPARAM, LPARAM, INT_PTR&) { return false; }

INT_PTR CALLBACK CDialog::DialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  CDialog* dialog = nullptr;
  if (message == WM_INITDIALOG) {
    dialog = reinterpret_cast<CDialog*>(lParam);
    dialog->m_hWnd = hDlg;
    ::SetWindowLongPtrA(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(dialog));
  } else {
    dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrA(hDlg, DWLP_USER));
  }
  if (dialog == nullptr) return FALSE;  // the messages before WM_INITDIALOG

  INT_PTR handled = FALSE;
  // No exception may leave a window procedure: Wine would swallow it and carry on half done.
  try {
    handled = dialog->HandleMessage(message, wParam, lParam);
  } catch (const std::exception& error) {
    dialog->OnUnexpectedError(error.what());
  } catch (...) {
    dialog->OnUnexpectedError("unknown exception");
  }
  // The last message a window gets, so the handlers above could still use the handle; the object
  // outlives its window.
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrA(hDlg, DWLP_USER, 0);
    dialog->m_hWnd = nullptr;
  }
  return handled;
}

INT_PTR CDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = 0;
  bool handled = false;
  bool leaveToDefault = false;
  if (m_bInDataExchange && IsControlNotification(message, lParam)) {
    // Counts as handled with result 0, so neither the derived class nor the dialog manager acts on
    // it.
    handled = true;
  } else {
    // A handler may send messages that come back through here; each run starts with a clear
    // request and gives the outer run its own back.
    FlagScope defaultRequest(m_bDefault, false);
    handled = OnMessage(message, wParam, lParam, result) || HandleOwnMessage(message, wParam, result);
    // Read before the scope ends and puts the old value back.
    leaveToDefault = m_bDefault;
  }
  if (!handled || leaveToDefault) return FALSE;
  if (ReturnsResultDirectly(message)) return result;
  ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, result);
  return TRUE;
}

bool CDialog::HandleOwnMessage(UINT message, WPARAM wParam, INT_PTR& result) {
  if (message == WM_INITDIALOG) {
    result = OnInitDialog();
    return true;
  }
  // BN_CLICKED is 0, so the dialog manager's IDOK for Enter and IDCANCEL for Esc pass as well.
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return false;
  switch (LOWORD(wParam)) {
    case IDOK:
      OnOK();
      return true;
    case IDCANCEL:
      OnCancel();
      return true;
    default:
      return false;
  }
}

void CDialog::OnUnexpectedError(const char* what) noexcept {
  // Building the text can itself throw; the process must end even then.
  try {
    const std::string text = std::string("The program met an unexpected error and has to end:\n") + what;
    MessageBoxA(text.c_str(), durodivavu::kCaptionCritical, MB_OK);
  } catch (...) {
  }
  ::ExitProcess(1);
}

}  // namespace wingui
