#pragma once
// The exchange between a dialog's controls and the fields they show. A save (bSaveAndValidate
// TRUE) copies every control into its field, a load copies every field into its control. A save
// that meets a text it cannot convert tells the user, puts the focus there and ends the exchange:
// the fields before it hold their new values, the rest keep their old ones.
#include <windows.h>

#include <cstdint>
#include <string>

#include "wingui/wnd.h"

namespace wingui {

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

  // The control's window; null when the dialog has no such control.
  HWND PrepareCtrl(int nIDC) const { return m_pDlgWnd->GetDlgItem(nIDC); }
  // Ends the exchange at an edit whose text is not what its field takes.
  void FailInEdit(HWND hEdit, const char* message);
  bool Failed() const { return m_bFailed; }

  const BOOL m_bSaveAndValidate;
  CWnd* const m_pDlgWnd;

 private:
  bool m_bFailed = false;
};

// Attaches the object to its control on the first exchange; later exchanges leave it.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// Save: the text as one decimal integer with blanks around it. Load: the number in decimal,
// written only when the control's text differs.
void DDX_Text(CDataExchange* pDX, int nIDC, std::int32_t& value);
// Save: the whole text. Load: writes the text.
void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
// Save: the combo box's edit field. Load: selects the first item that begins with the text,
// ignoring case; only when none does, writes the text into the edit field. An empty text selects
// nothing and empties the edit field.
void DDX_CBString(CDataExchange* pDX, int nIDC, std::string& value);
// Save: 1 for a ticked box, 0 for a clear one. Load: ticks or clears it.
void DDX_Check(CDataExchange* pDX, int nIDC, std::int32_t& value);

}  // namespace wingui
