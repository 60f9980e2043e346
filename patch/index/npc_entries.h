#pragma once
// Entries of spells and weapons used mainly by NPCs, which the player's settings leave alone
// unless asked to. Name lines are compared whole, line feed included, byte for byte.
#include <span>
#include <string_view>

namespace durodivavu {

// CONCUSSIONBOLT, DEATHBOLT, DEATHBALL.
bool IsNpcSpellEntry(std::string_view nameLine);
// BELIARW_RAVEN, BAUMACE, MISCSWORD, MISC2HSWORD, and every name beginning with ORK.
bool IsNpcWeaponEntry(std::string_view nameLine);

// The same tables, names without their line feed, as readme.txt lists them for the player.
std::span<const std::string_view> NpcSpellNames();
std::span<const std::string_view> NpcWeaponNames();
std::string_view NpcWeaponPrefix();

}  // namespace durodivavu
