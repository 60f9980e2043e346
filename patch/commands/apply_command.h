#pragma once
#include "patch/commands/command_host.h"
#include "settings/settings_record.h"

namespace durodivavu {

// Writes the settings into the data file: percentages through the six index files (built on
// first use, rebuilt when the data file's size differs from the size on record, but never from a
// category whose reference constant shows it already changed), the direct constants straight from
// the record. Every stream is closed when it returns.
CommandOutcome ApplySettingsCommand(DurodivavuSettings& settings, CommandHost& host);

}  // namespace durodivavu
