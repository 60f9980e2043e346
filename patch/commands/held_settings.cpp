#include "patch/commands/held_settings.h"

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "patch/commands/import_command.h"
#include "patch/datafile/data_stream.h"
#include "patch/index/categories.h"
#include "patch/index/index_entry.h"
#include "patch/index/indexed_constants.h"

namespace durodivavu {

namespace {

constexpr std::int32_t kNotRead = std::numeric_limits<std::int32_t>::min();

// Whether an index the block applies or would write records the game's own values: one a kept
// copy found beside the file builds, or without one the index in place that Apply scales from. An
// index built from the data file itself, or from a copy the next Apply would make of it, tells
// nothing of the file's values.
bool IndexTellsOriginals(const ApplyPlan::Block& block, const ApplyPlan::KeptCopy& kept) {
  if (!block.index) return false;
  if (block.facts.keptCopy && kept.kind != KeptCopyLook::Kind::ThisVersion) return false;
  switch (block.plan.action) {
    case IndexBlockAction::Scale:
    case IndexBlockAction::BuildFromCopy:
    case IndexBlockAction::RebuildFromCopy: return true;
    default: return false;
  }
}

// The NPC entries of the category as the data file holds them against the originals the block has.
std::optional<std::string> NpcEntriesHeld(DataStream& stream, const IndexedCategory& category, const ApplyPlan& plan) {
  const std::size_t i = IndexOf(category);
  if (i >= plan.blocks.size() || !IndexTellsOriginals(plan.blocks[i], plan.keptCopy)) return std::nullopt;
  const std::string& index = *plan.blocks[i].index;
  const std::vector<IndexEntry> entries = ParseIndexEntries(std::vector<unsigned char>(index.begin(), index.end()));
  const std::span<const unsigned char> bytes = stream.Bytes();
  std::size_t compared = 0, differing = 0;
  MissingNames missing;
  stream.Rewind();
  // Every entry is visited, as Apply visits them, so that each is found where Apply finds it.
  VisitIndexedConstants(stream, {category, entries}, missing,
                        [&](const IndexEntry& entry, std::int32_t value) -> std::optional<std::uint16_t> {
                          if (!category.npcEntry(entry.nameLine)) return std::nullopt;
                          ++compared;
                          if (bytes[value] != entry.lo || bytes[value + 1] != entry.hi) ++differing;
                          return std::nullopt;
                        });
  stream.Rewind();
  if (compared == 0) return std::nullopt;
  return differing == 0 ? kOwnValues : kScaledValues;
}

const IndexedCategory& NpcCategoryOf(const SettingName& name) {
  return name.setting == Setting::NpcRuneDamage ? kSpellDamageCategory : kWeaponDamageCategory;
}

}  // namespace

HeldSettings ReadHeldSettings(DataStream& stream, DataFileClass sizeClass, const ApplyPlan& plan) {
  DurodivavuSettings read;
  for (const SettingName& name : kSettingNames) {
    if (name.number != nullptr) read.*name.number = kNotRead;
  }
  MissingNames missing;
  stream.Rewind();
  const bool multiplierRead = ReadSettingsInForce(stream, sizeClass, read, missing);
  stream.Rewind();
  HeldSettings held;
  for (std::size_t i = 0; i < kSettingNames.size(); ++i) {
    const SettingName& name = kSettingNames[i];
    if (name.npcBox != nullptr) {
      held[i] = NpcEntriesHeld(stream, NpcCategoryOf(name), plan);
    } else if (name.number == nullptr) {
      if (multiplierRead) held[i] = read.m_strTradeMultiplier.empty() ? "none of the four entries" : read.m_strTradeMultiplier;
    } else if (read.*name.number != kNotRead) {
      held[i] = std::to_string(read.*name.number);
    }
  }
  return held;
}

std::string AppliedValue(const SettingName& name, const DurodivavuSettings& applied) {
  if (name.npcBox != nullptr) return applied.*name.npcBox != 0 && applied.*name.number != 100 ? kScaledValues : kOwnValues;
  if (name.number == nullptr) return applied.m_strTradeMultiplier;
  return std::to_string(applied.*name.number);
}

std::string ShownValue(const SettingName& name, const std::string& value) {
  if (name.npcBox != nullptr) return value == kOwnValues ? "the game's own values" : "scaled values";
  return name.number != nullptr ? value + name.unit : value;
}

}  // namespace durodivavu
