// The nine setting rows: the edit, spin and slider of each follow one another.
#include "common/leading_integer.h"
#include "ui/main_dialog.h"

using namespace durodivavu;
using namespace wingui;

// On every change of a row's edit: typing, a spin step, or a text the code writes.
void CDurodivavuDlg::OnChangeRow(RowId id) {
  const RowControls row = Controls(id);
  char text[256] = {};
  row.edit.GetWindowTextA(text, 255);
  // Runs this handler again with the cap before it returns; this run goes on with its own copy.
  if (durodivavu::LeadingInteger(text) > row.row.maximum) row.edit.SetWindowTextA(row.row.capText);
  // An emptied edit leaves its field and slider as they were until the focus leaves it.
  if (text[0] != '\0') {
    UpdateData(TRUE);
    row.slider.SetPos(FieldOf(id));
  }
}

void CDurodivavuDlg::OnKillFocusRow(RowId id) {
  const RowControls row = Controls(id);
  char text[256] = {};
  row.edit.GetWindowTextA(text, 255);
  // No row edit stays empty, so a later save always finds a number there.
  if (text[0] == '\0') row.edit.SetWindowTextA("0");
}

void CDurodivavuDlg::OnHScroll(UINT, UINT, HWND hScrollBar) {
  for (RowId id : kSliderOrder) {
    const RowControls row = Controls(id);
    if (hScrollBar != nullptr && row.slider.m_hWnd == hScrollBar) {
      FieldOf(id) = row.slider.GetPos();
      break;
    }
  }
  // Also when the source is no row's slider.
  UpdateData(FALSE);
}

void CDurodivavuDlg::OnResetRow(RowId id) {
  const RowControls row = Controls(id);
  FieldOf(id) = row.row.resetValue;
  row.slider.SetPos(row.row.resetValue);
  UpdateData(FALSE);
}

void CDurodivavuDlg::PositionSliders(const std::array<RowId, 9>& order) {
  for (RowId id : order) Controls(id).slider.SetPos(FieldOf(id));
}
