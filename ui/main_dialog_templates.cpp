// The three template buttons.
#include "ui/main_dialog.h"

using namespace durodivavu;
using namespace wingui;

void CDurodivavuDlg::OnTemplate(SettingsTemplate which) {
  UpdateData(TRUE);  // what the template leaves alone keeps what the controls show
  ApplyTemplate(m_settings, which);
  UpdateData(FALSE);
  PositionSliders(kTemplateSliderOrder);
}
