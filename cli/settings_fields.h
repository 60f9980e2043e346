#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_record.h"

// The record's fields in declaration order: the one table from which the options are parsed, the
// record is printed and the help is written.
struct SettingsField {
  const char* name;       // the record's own, as the output prints it
  const char* shortName;  // what a person types
  std::string meaning;    // with its unit
  std::int32_t durodivavu::DurodivavuSettings::*number;  // null for a text field
  std::string durodivavu::DurodivavuSettings::*text;     // null for a number field
  bool flag = false;                         // a number that is 0 (off) or 1 (on), never clamped
  const char* limitNote = "";                // what the range alone does not say
};

const std::vector<SettingsField>& SettingsFields();
// By either of its names.
const SettingsField* FindSettingsField(std::string_view name);
// A whole decimal 32-bit integer with an optional sign, nothing else.
bool ParseInt32(const std::string& text, std::int32_t& value);

struct FieldLimits {
  std::int32_t lowest;
  std::int32_t highest;
};
// The range Apply holds a number to, taken from Apply's own clamp; none for flags and texts.
std::optional<FieldLimits> ApplyLimits(const SettingsField& field);
// What Apply writes for the field's value in `settings`.
std::int32_t AppliedNumber(const SettingsField& field, const durodivavu::DurodivavuSettings& settings);
