/*
 * Gives the dialog's resources and the C++ code one set of numbers to meet on. They are macros
 * because a resource script is preprocessed but cannot read C++ constants. Windows finds a
 * resource by type and id together, so the dialog template and its RT_DLGINIT data can share 102.
 * The control ids are all different, which lookup by id depends on, but they have gaps and no
 * fixed spacing, so one id cannot be worked out from another.
 */
#pragma once
// Resource ids of the program: the one dialog, its icon and every control of the dialog.

#define IDD_DURODIVAVU_DIALOG 102  // the dialog template and its dialog-init data
#define IDR_MAINFRAME 128          // the icon group

// Resource type of the dialog-init data (the combo box items added when the dialog initialises).
#define RT_DLGINIT 240

// Controls. The Exit button carries the standard IDCANCEL (2).
#define IDC_EDIT_SKILL_POINTS        1000
// Each of the nine numeric settings has an EDIT, LABEL, SPIN, SLIDER and RESET id, spread over the
// list. All but skill points and health points have a UNIT id as well.
#define IDC_LABEL_SKILL_POINTS       1001
#define IDC_EDIT_XP_PER_KILL         1002
#define IDC_LABEL_XP_PER_KILL        1003
#define IDC_EDIT_HEALTH_POINTS       1004
#define IDC_LABEL_HEALTH_POINTS      1005
#define IDC_INSTALL_DIR              1009
#define IDC_LABEL_INSTALL_DIR        1010
#define IDC_APPLY_SETTINGS           1011
#define IDC_IMPORT_SETTINGS          1012
// The three template ids are not a run: 1013 here, then 1023 and 1024. A range from the first to
// the last would also take in the version and trade multiplier controls.
#define IDC_TEMPLATE_DEFAULT         1013
#define IDC_UNIT_XP_PER_KILL         1014
#define IDC_VERSION                  1015
#define IDC_TRADE_MULTIPLIER         1018
#define IDC_LABEL_TRADE_MULTIPLIER   1022
#define IDC_TEMPLATE_EASY            1023
#define IDC_TEMPLATE_HARD            1024
#define IDC_EDIT_MIN_ATTRIBUTES      1025
#define IDC_LABEL_MIN_ATTRIBUTES     1026
#define IDC_UNIT_MIN_ATTRIBUTES      1027
#define IDC_EDIT_QUEST_XP            1028
#define IDC_LABEL_QUEST_XP           1029
#define IDC_UNIT_QUEST_XP            1030
#define IDC_EDIT_RUNE_MANA           1031
#define IDC_UNIT_RUNE_MANA           1032
#define IDC_LABEL_RUNE_MANA          1033
#define IDC_EDIT_RUNE_DAMAGE         1034
#define IDC_UNIT_RUNE_DAMAGE         1035
#define IDC_LABEL_RUNE_DAMAGE        1036
#define IDC_EDIT_WEAPON_DAMAGE       1037
#define IDC_UNIT_WEAPON_DAMAGE       1038
#define IDC_LABEL_WEAPON_DAMAGE      1039
#define IDC_EDIT_SCROLL_MANA         1040
#define IDC_LABEL_SCROLL_MANA        1041
#define IDC_WEAPON_WARNING           1042
#define IDC_UNIT_SCROLL_MANA         1043
#define IDC_RUNE_WARNING             1044
#define IDC_GROUP_WEAPONS            1045
// In this group the slider's id comes just before the spin's; in the later groups the spins come
// first.
#define IDC_SLIDER_MIN_ATTRIBUTES    1046
#define IDC_SPIN_MIN_ATTRIBUTES      1047
#define IDC_SLIDER_WEAPON_DAMAGE     1048
#define IDC_SPIN_WEAPON_DAMAGE       1049
#define IDC_RESET_MIN_ATTRIBUTES     1050
#define IDC_RESET_WEAPON_DAMAGE      1051
#define IDC_GROUP_LEVEL_UP           1052
#define IDC_SPIN_SKILL_POINTS        1053
#define IDC_SPIN_HEALTH_POINTS       1054
#define IDC_SLIDER_SKILL_POINTS      1055
#define IDC_SLIDER_HEALTH_POINTS     1056
#define IDC_RESET_SKILL_POINTS       1057
#define IDC_RESET_HEALTH_POINTS      1058
#define IDC_GROUP_EXPERIENCE         1059
#define IDC_SPIN_XP_PER_KILL         1060
#define IDC_SPIN_QUEST_XP            1061
// The sliders are in the opposite order to the spins above: XP per kill goes from 1060 to 1063,
// quest XP from 1061 to 1062.
#define IDC_SLIDER_QUEST_XP          1062
#define IDC_SLIDER_XP_PER_KILL       1063
#define IDC_RESET_XP_PER_KILL        1064
#define IDC_RESET_QUEST_XP           1065
#define IDC_GROUP_RUNES              1066
#define IDC_SPIN_SCROLL_MANA         1067
#define IDC_SPIN_RUNE_MANA           1068
#define IDC_SPIN_RUNE_DAMAGE         1069
// Rune mana comes before scroll mana here and among the resets, but after it among the spins.
#define IDC_SLIDER_RUNE_MANA         1070
#define IDC_SLIDER_SCROLL_MANA       1071
#define IDC_SLIDER_RUNE_DAMAGE       1072
#define IDC_RESET_RUNE_MANA          1073
#define IDC_RESET_SCROLL_MANA        1074
#define IDC_RESET_RUNE_DAMAGE        1075
#define IDC_GROUP_OTHER              1077
#define IDC_TRADE_EXAMPLE            1080
#define IDC_LABEL_TEMPLATES          1081
#define IDC_BROWSE_INSTALL_DIR       1083
#define IDC_MODIFY_NPC_WEAPONS       1084
// The highest control id; a new control numbered above it cannot clash with these.
#define IDC_MODIFY_NPC_RUNES         1087
