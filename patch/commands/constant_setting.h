#pragma once
// Which setting writes a constant Apply changes: the setting of its direct field, or of the index
// category whose entries it is one of, the NPC entries of the damage categories apart.
#include <string_view>

#include "settings/setting_names.h"

namespace durodivavu {

// Setting::None for a name no setting writes.
Setting SettingOfConstant(std::string_view name);

}  // namespace durodivavu
