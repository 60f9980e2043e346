#pragma once
#include "settings/settings_record.h"

namespace durodivavu {

enum class SettingsTemplate { AotwDefault, Easy, Hard };

// Sets the fields of one template and leaves every field it does not name as it is. The
// "AotW default" template is also what a first launch starts from.
void ApplyTemplate(DurodivavuSettings& settings, SettingsTemplate which);

}  // namespace durodivavu
