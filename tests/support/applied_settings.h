#pragma once
// Settings for tests that apply and check what changed: every percentage away from 100, so that
// every constant an index names is rewritten, and the direct constants away from the game's values.
#include <string>

#include "settings/settings_record.h"

namespace testdata {

durodivavu::DurodivavuSettings AppliedSettings(const std::string& installDir, bool modifyNpc);

}  // namespace testdata
