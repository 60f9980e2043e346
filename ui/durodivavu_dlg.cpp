/*
 * A settings dialog from opening to exit, built around one record, m_settings. Opening sets the
 * ranges of the controls, loads the file into the record, copies the record to the controls and
 * then places the sliders. Until the exit the edits live in the controls alone; leaving pulls them
 * back into the record, writes the file and ends the process. DoDataExchange is the single link
 * between record and controls and serves both directions, so a new setting has to be added there
 * as well as to the tables in OnInitDialog.
 */
#include "ui/durodivavu_dlg.h"

#include <cstdint>
#include <utility>

#include "platform/dialog_message_sink.h"
#include "platform/message_map.h"
#include "platform/paint_dc.h"
#include "res/resource.h"
#include "settings/settings_file.h"

CDurodivavuDlg::CDurodivavuDlg(CWnd* pParent)
    : CDialog(IDD_DURODIVAVU_DIALOG, pParent),
      m_hIcon(::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME))) {}

// Only the map is consulted; CDialog::OnMessage is not called from here. IDCANCEL is mapped so
// that closing goes through the save.
bool CDurodivavuDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
  static constexpr MessageMapEntry<CDurodivavuDlg> kMessageMap[] = {
      MapWmPaint(&CDurodivavuDlg::OnPaint),
      MapWmQueryDragIcon(&CDurodivavuDlg::OnQueryDragIcon),
      MapBnClicked(IDCANCEL, &CDurodivavuDlg::OnExitDurodivavu),
  };
  return DispatchMessageMap(*this, kMessageMap, message, wParam, lParam, result);
}

// UpdateData(TRUE) moves the controls' contents into m_settings and UpdateData(FALSE) the other
// way; pDX carries the direction. The sliders are bound here but their positions are not
// exchanged, so code that changes a number must move its slider itself.
void CDurodivavuDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_EDIT_RUNE_DAMAGE, m_editRuneDamage);
  DDX_Control(pDX, IDC_EDIT_SCROLL_MANA, m_editScrollMana);
  DDX_Control(pDX, IDC_EDIT_RUNE_MANA, m_editRuneMana);
  DDX_Control(pDX, IDC_SPIN_RUNE_MANA, m_spinRuneMana);
  DDX_Control(pDX, IDC_SLIDER_RUNE_MANA, m_sliderRuneMana);
  DDX_Control(pDX, IDC_SPIN_SCROLL_MANA, m_spinScrollMana);
  DDX_Control(pDX, IDC_SLIDER_SCROLL_MANA, m_sliderScrollMana);
  DDX_Control(pDX, IDC_SPIN_RUNE_DAMAGE, m_spinRuneDamage);
  DDX_Control(pDX, IDC_SLIDER_RUNE_DAMAGE, m_sliderRuneDamage);
  DDX_Control(pDX, IDC_SPIN_QUEST_XP, m_spinQuestXp);
  DDX_Control(pDX, IDC_SLIDER_QUEST_XP, m_sliderQuestXp);
  DDX_Control(pDX, IDC_SPIN_XP_PER_KILL, m_spinXpPerKill);
  DDX_Control(pDX, IDC_SLIDER_XP_PER_KILL, m_sliderXpPerKill);
  DDX_Control(pDX, IDC_EDIT_XP_PER_KILL, m_editXpPerKill);
  DDX_Control(pDX, IDC_EDIT_QUEST_XP, m_editQuestXp);
  DDX_Control(pDX, IDC_SLIDER_HEALTH_POINTS, m_sliderHealthPoints);
  DDX_Control(pDX, IDC_SPIN_HEALTH_POINTS, m_spinHealthPoints);
  DDX_Control(pDX, IDC_SPIN_SKILL_POINTS, m_spinSkillPoints);
  DDX_Control(pDX, IDC_SLIDER_SKILL_POINTS, m_sliderSkillPoints);
  DDX_Control(pDX, IDC_EDIT_SKILL_POINTS, m_editSkillPoints);
  DDX_Control(pDX, IDC_EDIT_HEALTH_POINTS, m_editHealthPoints);
  DDX_Control(pDX, IDC_EDIT_WEAPON_DAMAGE, m_editWeaponDamage);
  DDX_Control(pDX, IDC_EDIT_MIN_ATTRIBUTES, m_editMinAttributes);
  DDX_Control(pDX, IDC_SPIN_WEAPON_DAMAGE, m_spinWeaponDamage);
  DDX_Control(pDX, IDC_SLIDER_WEAPON_DAMAGE, m_sliderWeaponDamage);
  DDX_Control(pDX, IDC_SPIN_MIN_ATTRIBUTES, m_spinMinAttributes);
  DDX_Control(pDX, IDC_SLIDER_MIN_ATTRIBUTES, m_sliderMinAttributes);
  // A save that fails part way keeps what it took before the failing edit: this order matters.
  DDX_Text(pDX, IDC_EDIT_HEALTH_POINTS, m_settings.m_nHealthPoints);
  DDX_Text(pDX, IDC_EDIT_SKILL_POINTS, m_settings.m_nSkillPoints);
  DDX_Text(pDX, IDC_INSTALL_DIR, m_settings.m_strInstallDir);
  DDX_Text(pDX, IDC_EDIT_XP_PER_KILL, m_settings.m_nXpPerKill);
  DDX_CBString(pDX, IDC_TRADE_MULTIPLIER, m_settings.m_strTradeMultiplier);
  DDX_Text(pDX, IDC_EDIT_MIN_ATTRIBUTES, m_settings.m_nMinAttributes);
  DDX_Text(pDX, IDC_EDIT_QUEST_XP, m_settings.m_nQuestXp);
  DDX_Text(pDX, IDC_EDIT_RUNE_MANA, m_settings.m_nRuneMana);
  DDX_Text(pDX, IDC_EDIT_RUNE_DAMAGE, m_settings.m_nRuneDamage);
  DDX_Text(pDX, IDC_EDIT_WEAPON_DAMAGE, m_settings.m_nWeaponDamage);
  DDX_Text(pDX, IDC_EDIT_SCROLL_MANA, m_settings.m_nScrollMana);
  DDX_Check(pDX, IDC_MODIFY_NPC_RUNES, m_settings.m_bModifyNpcRunes);
  DDX_Check(pDX, IDC_MODIFY_NPC_WEAPONS, m_settings.m_bModifyNpcWeapons);
}

BOOL CDurodivavuDlg::OnInitDialog() {
  // Has to come first: the code below uses the spin and slider members before its own UpdateData
  // call, so they must be attached to their windows by then.
  CDialog::OnInitDialog();

  // The one 32 x 32 image serves both sizes.
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

  // Holds references to the dialog's members, so that one loop can set up every row.
  struct RowRange {
    CSpinButtonCtrl& spin;
    CSliderCtrl& slider;
    short maximum;
    int ticFrequency;
  };
  // Spin and slider of a row share the range from 0 to the maximum. A maximum of 1000 with a tic
  // every 50 gives 20 equal steps; 255 with a tic every 10 gives 25 steps and a shorter last one
  // of 5.
  const RowRange ranges[] = {
      {m_spinMinAttributes, m_sliderMinAttributes, 1000, 50}, {m_spinWeaponDamage, m_sliderWeaponDamage, 1000, 50},
      {m_spinHealthPoints, m_sliderHealthPoints, 255, 12},    {m_spinSkillPoints, m_sliderSkillPoints, 255, 10},
      {m_spinXpPerKill, m_sliderXpPerKill, 1000, 50},         {m_spinQuestXp, m_sliderQuestXp, 1000, 50},
      {m_spinRuneMana, m_sliderRuneMana, 1000, 50},           {m_spinScrollMana, m_sliderScrollMana, 255, 10},
      {m_spinRuneDamage, m_sliderRuneDamage, 1000, 50},
  };
  for (const RowRange& row : ranges) {
    row.spin.SetRange(0, row.maximum);
    row.slider.SetRange(0, row.maximum, FALSE);
    row.slider.SetTicFreq(row.ticFrequency);
  }

  DialogMessageSink messages(*this);
  // Loading comes before UpdateData(FALSE), or the controls would show the record's initial zeros
  // and empty texts.
  LoadSettingsFile(m_settings, messages);
  UpdateData(FALSE);

  // Positions come after the ranges because a trackbar clamps a position to its current range:
  // under the default range of 0 to 100, a value of 250 would end up at 100.
  const std::pair<CSliderCtrl&, std::int32_t> positions[] = {
      {m_sliderMinAttributes, m_settings.m_nMinAttributes}, {m_sliderWeaponDamage, m_settings.m_nWeaponDamage},
      {m_sliderHealthPoints, m_settings.m_nHealthPoints},   {m_sliderSkillPoints, m_settings.m_nSkillPoints},
      {m_sliderXpPerKill, m_settings.m_nXpPerKill},         {m_sliderQuestXp, m_settings.m_nQuestXp},
      {m_sliderRuneMana, m_settings.m_nRuneMana},           {m_sliderScrollMana, m_settings.m_nScrollMana},
      {m_sliderRuneDamage, m_settings.m_nRuneDamage},
  };
  for (const auto& [slider, value] : positions) slider.SetPos(value);

  return TRUE;  // the focus goes to the first tab stop, edit 1000
}

void CDurodivavuDlg::OnOK() {}

void CDurodivavuDlg::OnPaint() {
  // Only the minimized window is drawn by hand. The default handling must get the message before
  // any CPaintDC exists, since beginning a paint clears the update region and would leave it
  // nothing to draw.
  if (!::IsIconic(m_hWnd)) {
    Default();
    return;
  }
  CPaintDC dc(this);
  // Clears the icon's background first, so that the icon's transparent parts do not show old
  // pixels.
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  const int cxIcon = ::GetSystemMetrics(SM_CXICON);
  const int cyIcon = ::GetSystemMetrics(SM_CYICON);
  RECT rect;
  ::GetClientRect(m_hWnd, &rect);
  // The added 1 rounds an odd gap up: with a 32 pixel icon, a client width of 36 gives 2 and a
  // width of 37 gives 3.
  const int x = (rect.right - rect.left - cxIcon + 1) / 2;
  const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
  ::DrawIcon(dc.GetSafeHdc(), x, y, m_hIcon);
}

// Win32 treats HCURSOR and HICON as the same handle type, so the window icon can serve as the drag
// image.
HCURSOR CDurodivavuDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

// The Exit button, Enter (it is the default button), Esc and the close box.
void CDurodivavuDlg::OnExitDurodivavu() {
  UpdateData(TRUE);  // saved as the controls show them, not held to the limits
  DialogMessageSink messages(*this);
  // The save must be complete before EndProcess, which normally does not return. It uses the
  // record, so the controls have to be pulled into it first.
  SaveSettingsFile(m_settings, messages);
  EndProcess(0);
}

// ExitProcess runs no destructors of the locals still on the stack, so callers must finish
// whatever has to last before they call this.
void CDurodivavuDlg::EndProcess(UINT exitCode) { ::ExitProcess(exitCode); }
