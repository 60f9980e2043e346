// The two check boxes for spells and weapons mainly used by NPCs.
#include "ui/main_dialog.h"

using namespace durodivavu;
using namespace wingui;

// On every click, whether it ticks or clears the box; the field follows at the next save.
void CDurodivavuDlg::OnNpcOptionHint() {
  MessageBoxA("Please be sure to check readme.txt for information on this setting.", "Hint", MB_OK);
}
