#pragma once
#include <string>
// Names and texts of the program as the tests expect them, typed once for every test.
namespace testdata {

// The six index files, in the order Apply runs them.
inline constexpr const char* kSpellDamageIndex = "spelld.dat";
inline constexpr const char* kSpecialSpellIndex = "spelld2.dat";
inline constexpr const char* kRuneCostIndex = "runec.dat";
inline constexpr const char* kWeaponConditionIndex = "weaponc.dat";
inline constexpr const char* kWeaponDamageIndex = "weapond.dat";
inline constexpr const char* kQuestXpIndex = "questxp.dat";
inline constexpr const char* kIndexFiles[] = {kSpellDamageIndex,     kSpecialSpellIndex, kRuneCostIndex,
                                              kWeaponConditionIndex, kWeaponDamageIndex, kQuestXpIndex};

// The boxes that end a command that did all its work.
inline constexpr const char* kApplyDoneText = "Varnok II - AotW has been successfully modified.";
inline constexpr const char* kImportDoneText = "Settings currently active in Varnok II - AotW have been successfully imported.";
inline constexpr const char* kRestoreDoneText = "The game's original Varnok.dat has been restored.";

// A first launch over a game that holds other settings than the first-launch ones asks this.
inline constexpr const char* kFirstLaunchImportQuestion =
    "Varnok.dat already holds other settings than the ones in this window. Show them in this window? Yes "
    "imports them, as \"Import settings from AotW\" does; No keeps the window's first-launch values for your next "
    "Apply, which writes them over the game's.";

// A box's text that is `text`, alone or with the cause of a failure after it, as every box of a
// failed file operation ends.
inline bool TextWithCause(const std::string& shown, const std::string& text) {
  return shown == text || shown.starts_with(text + "\n\nWhat the system said: ");
}
// The text without the cause a failure's box ends with.
inline std::string WithoutCause(const std::string& shown) { return shown.substr(0, shown.find("\n\nWhat the system said: ")); }

}  // namespace testdata
