#pragma once
// The settings the data-file targets apply: every percentage away from 100, so that every
// constant an index names is rewritten, and the direct constants away from the game's values.
#include "settings/durodivavu_settings.h"

namespace fuzz {

DurodivavuSettings PatchSettings(bool modifyNpc);

}  // namespace fuzz
