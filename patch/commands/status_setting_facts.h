#pragma once
// The status's facts of the settings: for each setting, what the game holds beside what the next
// Apply would write, and whether that Apply would change it.
#include <vector>

#include "patch/commands/preview_command.h"
#include "patch/commands/status_command.h"
#include "patch/datafile/data_file.h"
#include "settings/settings_record.h"

namespace durodivavu {

// What the status found, for the facts to be told from.
struct StatusInput {
  DataFileClass sizeClass;
  const DurodivavuSettings& applied;  // as the next Apply writes them: clamped
  const ApplyPreview& preview;        // of that Apply, with its changes and what the game holds
  const StatusWords& words;
};

// One fact for each setting, in the window's order (settings/setting_names.h).
void AddSettingFacts(const StatusInput& in, std::vector<StatusFact>& facts);

}  // namespace durodivavu
