#pragma once
#include <optional>
#include <string>

#include "patch/commands/command_host.h"
#include "patch/datafile/constant_layout.h"
#include "patch/datafile/data_file.h"
#include "settings/settings_record.h"

namespace durodivavu {

// Reads the settings in force back out of the data file into the record and the controls. It
// writes no file.
CommandOutcome ImportSettingsCommand(DurodivavuSettings& settings, CommandHost& host);

class DataStream;

// The settings in force read out of the data file into `settings`, as Import reads them: the direct
// constants, the percentages from the reference constants, the trade multiplier as its entry (the
// empty text when its bytes are none's). A field whose constant the file lacks is left as it is,
// and the constant's name added to `missing`. False when the trade multiplier was not read.
bool ReadSettingsInForce(DataStream& stream, DataFileClass sizeClass, DurodivavuSettings& settings,
                         MissingNames& missing);

// The settings in force in the game of `installDir`, read as Import reads them but quietly: no box,
// no control, no process-wide value touched, nothing written. `base` with every field the data
// file holds in its place. nullopt when the data file cannot be opened or read whole, or is too
// small to be one.
std::optional<DurodivavuSettings> SettingsInForce(const std::string& installDir, const DurodivavuSettings& base);

}  // namespace durodivavu
