#pragma once
// The special spells whose damage spelld2.dat records under their whole names.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace durodivavu {

// The first four exist in both games; the rest only with the add-on.
inline constexpr std::array<std::string_view, 9> kSpecialSpells = {
    "SPL_FREEZE_DAMAGE",
    "SPL_ZAPPED_DAMAGE_PER_SEC",
    "SPL_MAGICBURN_DAMAGE_PER_SEC",
    "SPL_MAGICBURNSHORT_DAMAGE_PER_SEC",
    "SPL_INFLATE_DAMAGE",
    "SPL_PYRO_DAMAGE_PER_SEC",
    "SPL_SUCKENERGY_DAMAGE",
    "SPL_SWARM_DAMAGE",
    "SPL_WHIRLWIND_DAMAGE",
};
inline constexpr std::size_t kSpecialSpellsInBaseGame = 4;

inline bool IsSpecialSpell(std::string_view name) {
  return std::find(kSpecialSpells.begin(), kSpecialSpells.end(), name) != kSpecialSpells.end();
}

}  // namespace durodivavu
