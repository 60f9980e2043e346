#pragma once
// A modal dialog from a template in the program's resources. The dialog procedure runs the
// derived class's message map first, then the base's own handling: WM_INITDIALOG runs
// OnInitDialog, IDOK runs OnOK and IDCANCEL runs OnCancel. While a data exchange runs, every
// notification from the dialog's controls is ignored.
#include <windows.h>

#include "wingui/data_exchange.h"
#include "wingui/wnd.h"

namespace wingui {

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

  // Runs the dialog until EndDialog; -1 when it cannot be created.
  INT_PTR DoModal();
  void EndDialog(INT_PTR nResult);

  // TRUE: pull every control into its field (a save); FALSE: show every field in its control (a
  // load). FALSE when a save met a control it could not convert.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

 protected:
  virtual void DoDataExchange(CDataExchange* pDX);
  // Adds the items of the template's dialog-init data and runs a first load. TRUE lets the
  // dialog manager give the focus to the first tab stop.
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

  // The derived class's message map (see message_map.h). True when it handled the message.
  virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);

  // Inside a handler: leave the message to the dialog manager's own handling as well.
  void Default() { m_bDefault = true; }

 private:
  static INT_PTR CALLBACK DialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool HandleOwnMessage(UINT message, WPARAM wParam, INT_PTR& result);
  void OnUnexpectedError(const char* what) noexcept;

  HINSTANCE m_hInstance;  // the module whose resources hold the template
  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;
  bool m_bInDataExchange = false;
  bool m_bDefault = false;
};

}  // namespace wingui
