/*
 * Describes the six indexes as table entries, so that code elsewhere can handle them all through
 * one type. Each entry ties an index file name to a setting, a pair of reference constants, a
 * build function, a scaling function and the messages for the player. The lambdas fit builders and
 * scalers with differing parameters to two common signatures. Two arrays list the entries in
 * different orders, and IndexOf turns an entry's address into its place in the first.
 */
#include "patch/index/categories.h"

#include <algorithm>

#include "common/check.h"

#include "patch/index/index_appliers.h"
#include "patch/index/index_builders.h"
#include "patch/index/npc_entries.h"
#include "patch/index/special_spells.h"

namespace durodivavu {

namespace {

constexpr ReferenceConstant kRuneDamageReference{"SPL_DAMAGE_CHARGEFIREBALL", "SPL_DAMAGE_INSTANTFIRESTORM"};

// Unlike the other five build functions, this one depends on another index and passes `missing`
// on. The caller has to set options.conditions beforehand, as it is dereferenced here.
std::string BuildWeaponDamage(DataStream& stream, const BuildOptions& options, MissingNames& missing) {
  Check(options.conditions != nullptr);  // the weapons come from the condition index it goes with
  return BuildWeaponDamageIndex(stream, *options.conditions, missing);
}

}  // namespace

// The setting is named twice, as a pointer to member and inside the scaling lambda. Both must name
// the same field, here as in the other entries, or the category would be tied to one setting and
// scaled by another.
const IndexedCategory kSpellDamageCategory{
    "spelld.dat", "SPL_DAMAGE_", false, IsNpcSpellEntry, nullptr, &DurodivavuSettings::m_nRuneDamage,
    kRuneDamageReference,
    [](DataStream& s, const BuildOptions&, MissingNames&) { return BuildSpellDamageIndex(s); },
    [](DataStream& s, const DurodivavuSettings& r, const std::vector<IndexEntry>& e, MissingNames& m) {
      // Only this category and kWeaponDamageCategory hand their scaler an NPC switch beside the
      // amount.
      ScaleSpellDamage(s, r.m_nRuneDamage, r.m_bModifyNpcRunes, e, m);
    },
    "Creating spell index...", "New version of Varnok.dat detected. Creating spell index...",
    "spelld.dat could not be written. AotW Durodivavu is shutting down."};

// Shares its setting and reference pair with kSpellDamageCategory, so one change of m_nRuneDamage
// concerns both index files.
const IndexedCategory kSpecialSpellCategory{
    "spelld2.dat", "", true, nullptr, IsSpecialSpell, &DurodivavuSettings::m_nRuneDamage, kRuneDamageReference,
    [](DataStream& s, const BuildOptions& o, MissingNames&) { return BuildSpecialSpellIndex(s, o.sizeClass); },
    [](DataStream& s, const DurodivavuSettings& r, const std::vector<IndexEntry>& e, MissingNames& m) { ScaleSpecialSpellDamage(s, r.m_nRuneDamage, e, m); },
    "Creating spell index (part 2)...", "New version of Varnok.dat detected. Creating spell index (part 2)...",
    "spelld2.dat could not be written. AotW Durodivavu is shutting down."};

// This builder takes the size class from the options, as those for special spells and quest XP do;
// the remaining three are not given it.
const IndexedCategory kRuneCostCategory{
    "runec.dat", "SPL_COST_", false, IsNpcSpellEntry, nullptr, &DurodivavuSettings::m_nRuneMana,
    {"SPL_COST_SHRINK", "SPL_COST_BREATHOFDEATH"},
    [](DataStream& s, const BuildOptions& o, MissingNames&) { return BuildRuneCostIndex(s, o.sizeClass); },
    [](DataStream& s, const DurodivavuSettings& r, const std::vector<IndexEntry>& e, MissingNames& m) { ScaleRuneCost(s, r.m_nRuneMana, e, m); },
    "Creating rune index...", "New version of Varnok.dat detected. Creating rune index...",
    "runec.dat could not be written. AotW Durodivavu is shutting down."};

const IndexedCategory kWeaponConditionCategory{
    "weaponc.dat", "CONDITION_", false, nullptr, nullptr, &DurodivavuSettings::m_nMinAttributes,
    {"CONDITION_SPECIAL_2H_4", "CONDITION_STREITKOLBEN"},
    [](DataStream& s, const BuildOptions&, MissingNames&) { return BuildWeaponConditionIndex(s); },
    [](DataStream& s, const DurodivavuSettings& r, const std::vector<IndexEntry>& e, MissingNames& m) { ScaleWeaponCondition(s, r.m_nMinAttributes, e, m); },
    "Creating weapon index (conditions)...", "New version of Varnok.dat detected. Creating weapon index (conditions)...",
    "weaponc.dat could not be written. AotW Durodivavu is shutting down."};

const IndexedCategory kWeaponDamageCategory{
    "weapond.dat", "DAMAGE_", false, IsNpcWeaponEntry, nullptr, &DurodivavuSettings::m_nWeaponDamage,
    {"DAMAGE_BLESSED_2H_3", "DAMAGE_STREITKOLBEN"}, BuildWeaponDamage,
    [](DataStream& s, const DurodivavuSettings& r, const std::vector<IndexEntry>& e, MissingNames& m) {
      ScaleWeaponDamage(s, r.m_nWeaponDamage, r.m_bModifyNpcWeapons, e, m);
    },
    "Creating weapon index (damage)...", "New version of Varnok.dat detected. Creating weapon index (damage)...",
    "weapond.dat / weaponc.dat could not be written / opened. AotW Durodivavu is shutting down."};

const IndexedCategory kQuestXpCategory{
    "questxp.dat", "XP_", false, nullptr, nullptr, &DurodivavuSettings::m_nQuestXp,
    {"XP_MATTEO_GOLD", "XP_ADDON_CAVALORN_KILLBRAGO"},
    [](DataStream& s, const BuildOptions& o, MissingNames&) { return BuildQuestXpIndex(s, o.sizeClass); },
    [](DataStream& s, const DurodivavuSettings& r, const std::vector<IndexEntry>& e, MissingNames& m) { ScaleQuestXp(s, r.m_nQuestXp, e, m); },
    "Creating quest index...", "New version of Varnok.dat detected. Creating quest index...",
    "questxp.dat could not be written. AotW Durodivavu is shutting down."};

// kWeaponConditionCategory has to stay ahead of kWeaponDamageCategory for a caller that builds in
// this order, since the second build needs the first one's index. IndexDigests has a fixed length
// of six too.
const std::array<const IndexedCategory*, 6> kIndexedCategories{&kSpellDamageCategory,     &kSpecialSpellCategory,
                                                              &kRuneCostCategory,        &kWeaponConditionCategory,
                                                              &kWeaponDamageCategory,    &kQuestXpCategory};

// Leaves out kSpecialSpellCategory, whose reference pair is already here through
// kSpellDamageCategory, so no pair occurs twice. The order differs from kIndexedCategories: quest
// XP is first here and last there, so a position in one array must not be used in the other.
const std::array<const IndexedCategory*, 5> kReferenceCategories{&kQuestXpCategory, &kSpellDamageCategory,
                                                                &kRuneCostCategory, &kWeaponConditionCategory,
                                                                &kWeaponDamageCategory};

// Compares addresses, not contents: kWeaponDamageCategory gives 4, while a copy of it is not found
// and gives 6, one past the last valid place. Pass the objects defined above, by reference.
std::size_t IndexOf(const IndexedCategory& category) {
  return static_cast<std::size_t>(std::find(kIndexedCategories.begin(), kIndexedCategories.end(), &category) -
                                  kIndexedCategories.begin());
}

}  // namespace durodivavu
