#pragma once
#include "settings/settings_record.h"

namespace durodivavu {

// Holds every number to the limits that guard the data file, in the order Apply relies on.
// Flags and texts are left alone.
void ClampSettings(DurodivavuSettings& settings);

}  // namespace durodivavu
