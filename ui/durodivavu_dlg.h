#pragma once
// The program's one window: the settings record bound to the controls of dialog 102.
#include <windows.h>

#include "platform/dialog.h"
#include "platform/edit.h"
#include "platform/slider_ctrl.h"
#include "platform/spin_button_ctrl.h"
#include "settings/durodivavu_settings.h"

class CDurodivavuDlg : public CDialog {
 public:
  explicit CDurodivavuDlg(CWnd* pParent = nullptr);

  const DurodivavuSettings& Settings() const { return m_settings; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter never ends the dialog through IDOK: the Exit button is the default push button.
  void OnOK() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

  // Ends the process from inside the modal loop; the dialog is never destroyed. A test replaces
  // it to stay alive.
  virtual void EndProcess(UINT exitCode);

 private:
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnExitDurodivavu();

  // The edits, spins and sliders of the nine setting rows, in the order of their exchange.
  CEdit m_editRuneDamage;
  CEdit m_editScrollMana;
  CEdit m_editRuneMana;
  CSpinButtonCtrl m_spinRuneMana;
  CSliderCtrl m_sliderRuneMana;
  CSpinButtonCtrl m_spinScrollMana;
  CSliderCtrl m_sliderScrollMana;
  CSpinButtonCtrl m_spinRuneDamage;
  CSliderCtrl m_sliderRuneDamage;
  CSpinButtonCtrl m_spinQuestXp;
  CSliderCtrl m_sliderQuestXp;
  CSpinButtonCtrl m_spinXpPerKill;
  CSliderCtrl m_sliderXpPerKill;
  CEdit m_editXpPerKill;
  CEdit m_editQuestXp;
  CSliderCtrl m_sliderHealthPoints;
  CSpinButtonCtrl m_spinHealthPoints;
  CSpinButtonCtrl m_spinSkillPoints;
  CSliderCtrl m_sliderSkillPoints;
  CEdit m_editSkillPoints;
  CEdit m_editHealthPoints;
  CEdit m_editWeaponDamage;
  CEdit m_editMinAttributes;
  CSpinButtonCtrl m_spinWeaponDamage;
  CSliderCtrl m_sliderWeaponDamage;
  CSpinButtonCtrl m_spinMinAttributes;
  CSliderCtrl m_sliderMinAttributes;

  DurodivavuSettings m_settings;  // every number 0, both texts empty, both flags clear
  HICON m_hIcon;                  // lives as long as the process
};
