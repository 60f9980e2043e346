#include "patch/index/npc_entries.h"

#include <algorithm>
#include <array>

namespace durodivavu {

namespace {

constexpr std::array<std::string_view, 3> kNpcSpells = {"CONCUSSIONBOLT", "DEATHBOLT", "DEATHBALL"};
constexpr std::array<std::string_view, 4> kNpcWeapons = {"BELIARW_RAVEN", "BAUMACE", "MISCSWORD", "MISC2HSWORD"};
constexpr std::string_view kOrcWeaponPrefix = "ORK";

// A listed name followed by exactly its line feed: a longer name that merely begins so is not listed.
bool IsListed(std::span<const std::string_view> names, std::string_view nameLine) {
  if (!nameLine.ends_with('\n')) return false;
  nameLine.remove_suffix(1);
  return std::find(names.begin(), names.end(), nameLine) != names.end();
}

}  // namespace

bool IsNpcSpellEntry(std::string_view nameLine) { return IsListed(kNpcSpells, nameLine); }

bool IsNpcWeaponEntry(std::string_view nameLine) {
  return nameLine.starts_with(kOrcWeaponPrefix) || IsListed(kNpcWeapons, nameLine);
}

std::span<const std::string_view> NpcSpellNames() { return kNpcSpells; }
std::span<const std::string_view> NpcWeaponNames() { return kNpcWeapons; }
std::string_view NpcWeaponPrefix() { return kOrcWeaponPrefix; }

}  // namespace durodivavu
