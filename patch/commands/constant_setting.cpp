#include "patch/commands/constant_setting.h"

#include <optional>
#include <string>

#include "patch/constants/direct_constants.h"
#include "patch/index/categories.h"

namespace durodivavu {

namespace {

// The category's entry the name is, as its index names it: without the category's prefix.
std::optional<std::string_view> EntryName(const IndexedCategory& category, std::string_view name) {
  if (category.onlyNames != nullptr) return category.onlyNames(name) ? std::optional(name) : std::nullopt;
  if (!name.starts_with(category.prefix)) return std::nullopt;
  return name.substr(category.prefix.size());
}

// The setting of the category's percentage, or the one of its NPC entries where a box of their own
// has Apply scale them.
Setting SettingOfEntry(const IndexedCategory& category, std::string_view entry) {
  const bool npc = category.npcEntry != nullptr && category.npcEntry(std::string(entry) + '\n');
  Setting found = Setting::None;
  for (const SettingName& setting : kSettingNames) {
    if (setting.number != category.percentage) continue;
    if (setting.npcBox == nullptr && found == Setting::None) found = setting.setting;
    if (setting.npcBox != nullptr && npc) return setting.setting;
  }
  return found;
}

}  // namespace

Setting SettingOfConstant(std::string_view name) {
  if (const std::optional<Setting> direct = DirectConstantSetting(name)) return *direct;
  for (const IndexedCategory* category : kIndexedCategories) {
    if (const std::optional<std::string_view> entry = EntryName(*category, name)) return SettingOfEntry(*category, *entry);
  }
  return Setting::None;
}

}  // namespace durodivavu
