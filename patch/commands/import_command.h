#pragma once
#include "patch/commands/command_host.h"
#include "settings/settings_record.h"

namespace durodivavu {

// Reads the settings in force back out of the data file into the record and the controls. It
// writes no file.
CommandOutcome ImportSettingsCommand(DurodivavuSettings& settings, CommandHost& host);

}  // namespace durodivavu
