#include "patch/commands/setting_comparison.h"

namespace durodivavu {

SettingVerdict CompareSetting(const SettingComparison& setting) {
  if (setting.written) {
    // What the next Apply would change tells more than the value Import reads: a category can hold
    // its percentage in the constant Import reads and another in the rest of its values.
    if (setting.changes > 0) return {SettingState::Differs, true};
    return {SettingState::Same, false};
  }
  if (setting.leftByChoice) return {SettingState::Left, false};
  if (!setting.held) return setting.inThisGame ? SettingVerdict{SettingState::Unread, true}
                                               : SettingVerdict{SettingState::Left, false};
  if (*setting.held == setting.applied) return {SettingState::Same, false};
  return {SettingState::Left, true};
}

}  // namespace durodivavu
