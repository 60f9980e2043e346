/*
 * Runs the main settings dialog: it routes window messages to handlers, ties m_settings to the
 * controls and paints the icon when minimized. OnInitDialog loads the settings, shows them through
 * UpdateData and then moves the sliders, which carry no value in the exchange. DoDataExchange
 * serves both directions, filling the controls from m_settings or m_settings from the controls.
 * Controls gathers the edit, spin and slider of one setting row, so that code can loop over rows
 * instead of naming the members.
 */
#include "ui/main_dialog.h"

#include <iterator>

#include "wingui/centre_window.h"
#include "wingui/dialog_message_sink.h"
#include "wingui/message_map.h"
#include "wingui/paint_dc.h"
#include "res/resource.h"
#include "settings/settings_file.h"

using namespace durodivavu;
using namespace wingui;

// LoadIconA gives a shared icon, so the dialog has nothing to destroy.
CDurodivavuDlg::CDurodivavuDlg(CWnd* pParent)
    : CDialog(IDD_DURODIVAVU_DIALOG, pParent),
      m_hIcon(::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME))) {}

// Window commands are tried before the map, and a message they take never reaches it. The return
// value tells the caller whether the message was handled; result holds the answer to give Windows.
bool CDurodivavuDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
  using D = CDurodivavuDlg;
  // Built at compile time and shared by later calls, so the table costs nothing per message. Each
  // entry ties one message or notification to a member function; the two NPC check boxes share a
  // handler.
  static constexpr MessageMapEntry<D> kMessageMap[] = {
      MapWmPaint(&D::OnPaint),
      MapWmQueryDragIcon(&D::OnQueryDragIcon),
      MapBnClicked(IDC_APPLY_SETTINGS, &D::OnApplySettings),
      MapBnClicked(IDC_IMPORT_SETTINGS, &D::OnImportSettings),
      MapBnClicked(IDC_TEMPLATE_DEFAULT, &D::OnTemplateDefault),
      MapBnClicked(IDC_TEMPLATE_EASY, &D::OnTemplateEasy),
      MapBnClicked(IDC_TEMPLATE_HARD, &D::OnTemplateHard),
      MapWmHScroll(&D::OnHScroll),
      MapEnChange(IDC_EDIT_MIN_ATTRIBUTES, &D::OnChangeMinAttributes),
      MapEnChange(IDC_EDIT_WEAPON_DAMAGE, &D::OnChangeWeaponDamage),
      MapBnClicked(IDC_RESET_MIN_ATTRIBUTES, &D::OnResetMinAttributes),
      MapBnClicked(IDC_RESET_WEAPON_DAMAGE, &D::OnResetWeaponDamage),
      MapEnKillFocus(IDC_EDIT_WEAPON_DAMAGE, &D::OnKillFocusWeaponDamage),
      MapEnKillFocus(IDC_EDIT_MIN_ATTRIBUTES, &D::OnKillFocusMinAttributes),
      MapBnClicked(IDC_RESET_SKILL_POINTS, &D::OnResetSkillPoints),
      MapBnClicked(IDC_RESET_HEALTH_POINTS, &D::OnResetHealthPoints),
      MapEnChange(IDC_EDIT_HEALTH_POINTS, &D::OnChangeHealthPoints),
      MapEnChange(IDC_EDIT_SKILL_POINTS, &D::OnChangeSkillPoints),
      MapEnKillFocus(IDC_EDIT_SKILL_POINTS, &D::OnKillFocusSkillPoints),
      MapEnKillFocus(IDC_EDIT_HEALTH_POINTS, &D::OnKillFocusHealthPoints),
      MapBnClicked(IDC_RESET_XP_PER_KILL, &D::OnResetXpPerKill),
      MapBnClicked(IDC_RESET_QUEST_XP, &D::OnResetQuestXp),
      MapEnChange(IDC_EDIT_XP_PER_KILL, &D::OnChangeXpPerKill),
      MapEnChange(IDC_EDIT_QUEST_XP, &D::OnChangeQuestXp),
      MapEnKillFocus(IDC_EDIT_XP_PER_KILL, &D::OnKillFocusXpPerKill),
      MapEnKillFocus(IDC_EDIT_QUEST_XP, &D::OnKillFocusQuestXp),
      MapBnClicked(IDC_RESET_RUNE_MANA, &D::OnResetRuneMana),
      MapBnClicked(IDC_RESET_SCROLL_MANA, &D::OnResetScrollMana),
      MapBnClicked(IDC_RESET_RUNE_DAMAGE, &D::OnResetRuneDamage),
      MapEnChange(IDC_EDIT_RUNE_MANA, &D::OnChangeRuneMana),
      MapEnChange(IDC_EDIT_SCROLL_MANA, &D::OnChangeScrollMana),
      MapEnChange(IDC_EDIT_RUNE_DAMAGE, &D::OnChangeRuneDamage),
      MapEnKillFocus(IDC_EDIT_RUNE_MANA, &D::OnKillFocusRuneMana),
      MapEnKillFocus(IDC_EDIT_SCROLL_MANA, &D::OnKillFocusScrollMana),
      MapEnKillFocus(IDC_EDIT_RUNE_DAMAGE, &D::OnKillFocusRuneDamage),
      // Replaces the base's own IDCANCEL, which would close the dialog.
      MapBnClicked(IDCANCEL, &D::OnExitDurodivavu),
      MapBnClicked(IDC_BROWSE_INSTALL_DIR, &D::OnBrowseInstallDir),
      MapBnClicked(IDC_MODIFY_NPC_WEAPONS, &D::OnNpcOptionHint),
      MapBnClicked(IDC_MODIFY_NPC_RUNES, &D::OnNpcOptionHint),
      MapWmHelp(&D::OnHelp),
      MapMessage(kOfferImportMessage, &D::OnOfferImport),
  };
  if (DispatchWindowCommand(message, wParam, lParam)) {
    // A handled command answers 0, so no stale value in result reaches the caller.
    result = 0;
    return true;
  }
  return DispatchMessageMap(*this, kMessageMap, {message, wParam, lParam}, result);
}

// The control members are bound first, then the values move. Sliders and spins appear only among
// the bindings: a new number in m_settings reaches an edit here, but its slider has to be moved
// separately.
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
  // If this edit fails on a save, m_settings already has the new health points, while the skill
  // points, the folder and the fields below keep their earlier values.
  DDX_Text(pDX, IDC_EDIT_SKILL_POINTS, m_settings.m_nSkillPoints);
  DDX_Text(pDX, IDC_INSTALL_DIR, m_settings.m_strInstallDir);
  DDX_Text(pDX, IDC_EDIT_XP_PER_KILL, m_settings.m_nXpPerKill);
  // Exchanged as the combo box's text, not as a number or a list index.
  DDX_CBString(pDX, IDC_TRADE_MULTIPLIER, m_settings.m_strTradeMultiplier);
  DDX_Text(pDX, IDC_EDIT_MIN_ATTRIBUTES, m_settings.m_nMinAttributes);
  DDX_Text(pDX, IDC_EDIT_QUEST_XP, m_settings.m_nQuestXp);
  DDX_Text(pDX, IDC_EDIT_RUNE_MANA, m_settings.m_nRuneMana);
  DDX_Text(pDX, IDC_EDIT_RUNE_DAMAGE, m_settings.m_nRuneDamage);
  DDX_Text(pDX, IDC_EDIT_WEAPON_DAMAGE, m_settings.m_nWeaponDamage);
  DDX_Text(pDX, IDC_EDIT_SCROLL_MANA, m_settings.m_nScrollMana);
  // The check boxes come last, so a save that fails at any edit above leaves both flags as they
  // were.
  DDX_Check(pDX, IDC_MODIFY_NPC_RUNES, m_settings.m_bModifyNpcRunes);
  DDX_Check(pDX, IDC_MODIFY_NPC_WEAPONS, m_settings.m_bModifyNpcWeapons);
}

// The steps build on each other: menus before centring, ranges before slider positions, and
// loading before the controls are filled.
BOOL CDurodivavuDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  // The one 32 x 32 image serves both sizes.
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
  // Before the window is centred: the bar makes it taller.
  AddMenus();
  // The template places the window at 0, 0; it first shows in the middle of the screen instead.
  CentreInWorkArea(m_hWnd);

  // A trackbar starts with the range 0 to 100 and clamps positions to its range, so a row with a
  // larger maximum would lose high values if PositionSliders ran before this loop. FALSE skips a
  // redraw that is not needed before the dialog shows.
  for (RowId id : kSliderOrder) {
    const RowControls row = Controls(id);
    row.spin.SetRange(0, row.row.maximum);
    row.slider.SetRange(0, row.row.maximum, FALSE);
    row.slider.SetTicFreq(row.row.ticFrequency);
  }

  DialogMessageSink messages(*this);
  // Fills m_settings and reports through messages. The source is kept because the import offer
  // further down depends on it.
  m_bFirstLaunch = LoadSettingsFile(m_settings, messages, Registry()) == SettingsSource::FirstLaunch;
  // Shows the loaded record; until this call the loaded values exist only in m_settings.
  UpdateData(FALSE);
  PositionSliders(kSliderOrder);
  // Once the window shows, so that the question stands over the settings it is about.
  if (m_bFirstLaunch) ::PostMessageA(m_hWnd, kOfferImportMessage, 0, 0);

  return TRUE;  // the focus goes to the first tab stop, edit 1000
}

// Empty, with no call to the base, so an IDOK command leaves both the dialog and m_settings as
// they are.
void CDurodivavuDlg::OnOK() {}

// Looks up the row's members in a table of member pointers with the RowId as the index: value 2
// picks the edit, spin and slider of the XP per kill. The same id goes to RowOf, so the limits and
// the controls belong to one row.
CDurodivavuDlg::RowControls CDurodivavuDlg::Controls(RowId id) {
  struct Members {
    CEdit CDurodivavuDlg::*edit;
    CSpinButtonCtrl CDurodivavuDlg::*spin;
    CSliderCtrl CDurodivavuDlg::*slider;
  };
  using D = CDurodivavuDlg;
  // In RowId order.
  static constexpr Members kMembers[] = {
      {&D::m_editSkillPoints, &D::m_spinSkillPoints, &D::m_sliderSkillPoints},
      {&D::m_editHealthPoints, &D::m_spinHealthPoints, &D::m_sliderHealthPoints},
      {&D::m_editXpPerKill, &D::m_spinXpPerKill, &D::m_sliderXpPerKill},
      {&D::m_editQuestXp, &D::m_spinQuestXp, &D::m_sliderQuestXp},
      {&D::m_editMinAttributes, &D::m_spinMinAttributes, &D::m_sliderMinAttributes},
      {&D::m_editWeaponDamage, &D::m_spinWeaponDamage, &D::m_sliderWeaponDamage},
      {&D::m_editRuneMana, &D::m_spinRuneMana, &D::m_sliderRuneMana},
      {&D::m_editScrollMana, &D::m_spinScrollMana, &D::m_sliderScrollMana},
      {&D::m_editRuneDamage, &D::m_spinRuneDamage, &D::m_sliderRuneDamage},
  };
  // Catches a row added to kSettingRows without its controls here, or the reverse. Two entries in
  // the wrong order still compile, and would pair one setting's limits with another's controls.
  static_assert(std::size(kMembers) == kSettingRows.size());
  // The index is not checked, so id must name one of the rows.
  const Members& members = kMembers[static_cast<std::size_t>(id)];
  return {RowOf(id), this->*members.edit, this->*members.spin, this->*members.slider};
}

// Draws only while the window is minimized; otherwise painting is left to the default handling.
void CDurodivavuDlg::OnPaint() {
  if (!::IsIconic(m_hWnd)) {
    // Called before any CPaintDC exists: BeginPaint validates the update region, which would leave
    // the default handling nothing to paint.
    Default();
    return;
  }
  // Its constructor begins the paint and its destructor ends it. Without that the region would
  // stay invalid and WM_PAINT would keep coming.
  CPaintDC dc(this);
  // Has the background behind the icon filled before the icon is drawn over it.
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  const int cxIcon = ::GetSystemMetrics(SM_CXICON);
  const int cyIcon = ::GetSystemMetrics(SM_CYICON);
  RECT rect;
  ::GetClientRect(m_hWnd, &rect);
  // The + 1 puts the odd pixel on the left: a client width of 37 and an icon of 32 give (37 - 32 +
  // 1) / 2 = 3, leaving 2 on the right. The same holds for the height, with the odd pixel on top.
  const int x = (rect.right - rect.left - cxIcon + 1) / 2;
  const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
  ::DrawIcon(dc.GetSafeHdc(), x, y, m_hIcon);
}

// Windows uses this icon when a minimized window whose class has no icon is dragged.
HCURSOR CDurodivavuDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

// The registry object is made at the first call and shared by later ones, so the returned
// reference outlives the dialog.
const platform::MachineRegistry& CDurodivavuDlg::Registry() const {
  static const platform::SystemRegistry registry;
  return registry;
}

