#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_record.h"

// The record's fields by their names, in declaration order, for setting and printing them.
struct SettingsField {
  const char* name;
  std::int32_t DurodivavuSettings::*number;  // null for a text field
  std::string DurodivavuSettings::*text;     // null for a number field
};

const std::vector<SettingsField>& SettingsFields();
const SettingsField* FindSettingsField(std::string_view name);
// A whole decimal 32-bit integer with an optional sign, nothing else.
bool ParseInt32(const std::string& text, std::int32_t& value);
