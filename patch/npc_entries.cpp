/*
 * Tells from an index name line whether an entry counts as an NPC's, by exact match against fixed
 * tables and, for weapons, also by prefix.
 */
#include "patch/npc_entries.h"

#include <algorithm>
#include <array>

namespace {

// The line feed belongs to the compared text, so DEATHBALL without it, or with more letters before
// it, is not listed.
constexpr std::array<std::string_view, 3> kNpcSpells = {"CONCUSSIONBOLT\n", "DEATHBOLT\n", "DEATHBALL\n"};
constexpr std::array<std::string_view, 4> kNpcWeapons = {"BELIARW_RAVEN\n", "BAUMACE\n", "MISCSWORD\n",
                                                         "MISC2HSWORD\n"};
constexpr std::string_view kOrcWeaponPrefix = "ORK";

template <std::size_t N>
bool IsListed(const std::array<std::string_view, N>& list, std::string_view nameLine) {
  return std::find(list.begin(), list.end(), nameLine) != list.end();
}

}  // namespace

bool IsNpcSpellEntry(std::string_view nameLine) { return IsListed(kNpcSpells, nameLine); }

bool IsNpcWeaponEntry(std::string_view nameLine) {
  return nameLine.starts_with(kOrcWeaponPrefix) || IsListed(kNpcWeapons, nameLine);
}
