#pragma once
// What the game holds of each setting, read as Import reads it, and the NPC entries against the
// game's own values: for the status to compare with the settings and a preview to tell beside them.
#include <array>
#include <optional>
#include <string>

#include "patch/commands/apply_plan.h"
#include "patch/datafile/data_file.h"
#include "settings/setting_names.h"
#include "settings/settings_record.h"

namespace durodivavu {

class DataStream;

// For each of kSettingNames, a plain value: the number as its field holds it ("300" for 300 %),
// the multiplier's entry ("none of the four entries" where its bytes are none's), "own" or
// "scaled" for the NPC entries; nullopt where the data file does not tell: a constant it lacks, the
// NPC entries where neither a kept copy nor an index file gives their own values.
using HeldSettings = std::array<std::optional<std::string>, kSettingNames.size()>;

inline constexpr const char* kOwnValues = "own";
inline constexpr const char* kScaledValues = "scaled";

// `plan`: Apply's on the same snapshot, for the index of each NPC category.
HeldSettings ReadHeldSettings(DataStream& stream, DataFileClass sizeClass, const ApplyPlan& plan);

// What Apply writes for the setting, as the same plain value.
std::string AppliedValue(const SettingName& name, const DurodivavuSettings& applied);

// A plain value as the window shows it: "300 %", "5 mana", "the game's own values".
std::string ShownValue(const SettingName& name, const std::string& value);

}  // namespace durodivavu
