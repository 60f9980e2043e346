#pragma once
// The program's one window: the settings record bound to the controls of dialog 102. The edit,
// spin and slider of every setting row show the same value; the commands run from its buttons,
// the restore, the game's state and the preview of Apply from its menu bar and its system menu.
#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/registry.h"
#include "wingui/dialog.h"
#include "wingui/edit.h"
#include "wingui/list_dialog.h"
#include "wingui/slider_ctrl.h"
#include "wingui/spin_button_ctrl.h"
#include "settings/settings_record.h"
#include "settings/settings_templates.h"
#include "ui/setting_rows.h"

class CDurodivavuDlg : public wingui::CDialog {
 public:
  explicit CDurodivavuDlg(wingui::CWnd* pParent = nullptr);

  const durodivavu::DurodivavuSettings& Settings() const { return m_settings; }

 protected:
  void DoDataExchange(wingui::CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter never ends the dialog through IDOK: the Exit button is the default push button.
  void OnOK() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

  // Ends the process from inside the modal loop; the dialog is never destroyed. A test replaces
  // it to stay alive, so no handler does anything after calling it.
  virtual void EndProcess(UINT exitCode);
  // The list dialog, modal to the window. A test replaces it to read the list instead.
  virtual void ShowList(const wingui::ListDialogContent& content);
  // The shell's folder browser over the window, starting at `startFolder` where that is a folder;
  // nullopt when the user cancels or the folder has no file-system path. A test replaces it to
  // answer for the user.
  virtual std::optional<std::string> BrowseForInstallDir(const char* title, UINT flags,
                                                         const std::string& startFolder);
  // Where a first launch looks for the game. A test replaces it to name a game of its own.
  virtual const platform::MachineRegistry& Registry() const;

 private:
  void OnPaint();
  HCURSOR OnQueryDragIcon();

  // The commands.
  void OnApplySettings();
  void OnImportSettings();
  void OnExitDurodivavu();
  // The window's commands: the Game menu, whose items the system menu ends with too, and the
  // Help menu. One table each builds the menus and dispatches what is chosen in either.
  struct WindowCommand {
    // Below SC_SIZE with the low four bits clear, as the system menu needs them; a menu bar item
    // comes as WM_COMMAND with no control, a system menu item as WM_SYSCOMMAND.
    UINT id;
    const char* text;  // the menu bar's, with its mnemonic; the system menu shows it plain
    void (CDurodivavuDlg::*handler)();
  };
  static std::span<const WindowCommand> GameCommands();
  static std::span<const WindowCommand> HelpCommands();
  // The menu bar on the window, the window grown by its height, and the game's commands at the
  // end of the system menu.
  void AddMenus();
  // Runs the command a menu item chose; false when the message is no menu's command.
  bool DispatchWindowCommand(UINT message, WPARAM wParam, LPARAM lParam);
  // "Restore the game's original Varnok.dat...", after a question.
  void OnRestoreOriginal();
  // "Show the game's state...": read only, one box.
  void OnShowGameState();
  // "Preview Apply...": Apply's work with nothing written, its changes in a list.
  void OnPreviewApply();
  // "About AotW Durodivavu...": the program's name and version.
  void OnAbout();

  // After the window first shows on a first launch: a game that already holds other settings
  // than the first-launch ones offers to show them (an Apply would write over them).
  static constexpr UINT kOfferImportMessage = WM_APP + 0x100;
  void OnOfferImport();

  // The nine setting rows: typing, leaving an edit, dragging a slider, the reset buttons.
  void OnChangeSkillPoints() { OnChangeRow(RowId::SkillPoints); }
  void OnChangeHealthPoints() { OnChangeRow(RowId::HealthPoints); }
  void OnChangeXpPerKill() { OnChangeRow(RowId::XpPerKill); }
  void OnChangeQuestXp() { OnChangeRow(RowId::QuestXp); }
  void OnChangeMinAttributes() { OnChangeRow(RowId::MinAttributes); }
  void OnChangeWeaponDamage() { OnChangeRow(RowId::WeaponDamage); }
  void OnChangeRuneMana() { OnChangeRow(RowId::RuneMana); }
  void OnChangeScrollMana() { OnChangeRow(RowId::ScrollMana); }
  void OnChangeRuneDamage() { OnChangeRow(RowId::RuneDamage); }
  void OnKillFocusSkillPoints() { OnKillFocusRow(RowId::SkillPoints); }
  void OnKillFocusHealthPoints() { OnKillFocusRow(RowId::HealthPoints); }
  void OnKillFocusXpPerKill() { OnKillFocusRow(RowId::XpPerKill); }
  void OnKillFocusQuestXp() { OnKillFocusRow(RowId::QuestXp); }
  void OnKillFocusMinAttributes() { OnKillFocusRow(RowId::MinAttributes); }
  void OnKillFocusWeaponDamage() { OnKillFocusRow(RowId::WeaponDamage); }
  void OnKillFocusRuneMana() { OnKillFocusRow(RowId::RuneMana); }
  void OnKillFocusScrollMana() { OnKillFocusRow(RowId::ScrollMana); }
  void OnKillFocusRuneDamage() { OnKillFocusRow(RowId::RuneDamage); }
  void OnHScroll(UINT nSBCode, UINT nPos, HWND hScrollBar);
  void OnResetSkillPoints() { OnResetRow(RowId::SkillPoints); }
  void OnResetHealthPoints() { OnResetRow(RowId::HealthPoints); }
  void OnResetXpPerKill() { OnResetRow(RowId::XpPerKill); }
  void OnResetQuestXp() { OnResetRow(RowId::QuestXp); }
  void OnResetMinAttributes() { OnResetRow(RowId::MinAttributes); }
  void OnResetWeaponDamage() { OnResetRow(RowId::WeaponDamage); }
  void OnResetRuneMana() { OnResetRow(RowId::RuneMana); }
  void OnResetScrollMana() { OnResetRow(RowId::ScrollMana); }
  void OnResetRuneDamage() { OnResetRow(RowId::RuneDamage); }

  // The template buttons, the folder browser and the NPC check boxes.
  void OnTemplateDefault() { OnTemplate(durodivavu::SettingsTemplate::AotwDefault); }
  void OnTemplateEasy() { OnTemplate(durodivavu::SettingsTemplate::Easy); }
  void OnTemplateHard() { OnTemplate(durodivavu::SettingsTemplate::Hard); }
  void OnBrowseInstallDir();
  void OnNpcOptionHint();
  // F1: readme.txt beside the program, in the system's viewer.
  void OnHelp();

  struct RowControls {
    const SettingRow& row;
    wingui::CEdit& edit;
    wingui::CSpinButtonCtrl& spin;
    wingui::CSliderCtrl& slider;
  };
  RowControls Controls(RowId id);
  std::int32_t& FieldOf(RowId id) { return m_settings.*RowOf(id).field; }

  void OnChangeRow(RowId id);
  void OnKillFocusRow(RowId id);
  void OnResetRow(RowId id);
  void OnTemplate(durodivavu::SettingsTemplate which);
  // Each slider to its row's field, in the given order; a field beyond the range leaves the
  // slider at its end.
  void PositionSliders(const std::array<RowId, 9>& order);

  // The edits, spins and sliders of the nine setting rows, in the order of their exchange.
  wingui::CEdit m_editRuneDamage;
  wingui::CEdit m_editScrollMana;
  wingui::CEdit m_editRuneMana;
  wingui::CSpinButtonCtrl m_spinRuneMana;
  wingui::CSliderCtrl m_sliderRuneMana;
  wingui::CSpinButtonCtrl m_spinScrollMana;
  wingui::CSliderCtrl m_sliderScrollMana;
  wingui::CSpinButtonCtrl m_spinRuneDamage;
  wingui::CSliderCtrl m_sliderRuneDamage;
  wingui::CSpinButtonCtrl m_spinQuestXp;
  wingui::CSliderCtrl m_sliderQuestXp;
  wingui::CSpinButtonCtrl m_spinXpPerKill;
  wingui::CSliderCtrl m_sliderXpPerKill;
  wingui::CEdit m_editXpPerKill;
  wingui::CEdit m_editQuestXp;
  wingui::CSliderCtrl m_sliderHealthPoints;
  wingui::CSpinButtonCtrl m_spinHealthPoints;
  wingui::CSpinButtonCtrl m_spinSkillPoints;
  wingui::CSliderCtrl m_sliderSkillPoints;
  wingui::CEdit m_editSkillPoints;
  wingui::CEdit m_editHealthPoints;
  wingui::CEdit m_editWeaponDamage;
  wingui::CEdit m_editMinAttributes;
  wingui::CSpinButtonCtrl m_spinWeaponDamage;
  wingui::CSliderCtrl m_sliderWeaponDamage;
  wingui::CSpinButtonCtrl m_spinMinAttributes;
  wingui::CSliderCtrl m_sliderMinAttributes;

  durodivavu::DurodivavuSettings m_settings;  // every number 0, both texts empty, both flags clear
  bool m_bFirstLaunch = false;                // the settings came from the first-launch defaults
  HICON m_hIcon;                  // lives as long as the process
};
