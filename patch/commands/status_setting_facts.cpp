/*
 * Turns each entry of the settings table into one status fact. For an entry, the loop at the end
 * gathers the value the game holds, the value the next Apply would write, the number of changes
 * and whether that Apply gets to write it. CompareSetting judges these into a state, which then
 * picks both the token and the sentence. All input comes from a finished preview, so nothing here
 * touches the data file.
 */
#include "patch/commands/status_setting_facts.h"

#include <array>
#include <optional>
#include <string>

#include "patch/commands/held_settings.h"
#include "patch/commands/setting_comparison.h"
#include "patch/index/categories.h"
#include "settings/setting_names.h"
#include "settings/trade_multiplier_texts.h"

namespace durodivavu {

namespace {

bool BlockApplies(IndexBlockAction action) {
  return action != IndexBlockAction::Refuse && action != IndexBlockAction::ReportUnreadable;
}

// Whether the next Apply writes the setting through its index blocks: every block of the field's
// categories is reached and applies. nullopt for a setting no category scales.
std::optional<bool> IndexedSettingWritten(const ApplyPreview& preview, std::int32_t DurodivavuSettings::*field) {
  std::optional<bool> written;
  for (std::size_t i = 0; i < kIndexedCategories.size(); ++i) {
    // One index serves both lists, so the preview's blocks must stand in the order of
    // kIndexedCategories. They may be fewer: with 2 blocks, a category at index 2 gives false.
    // Starting from true at the first match keeps nullopt for a field that matches no category.
    if (field == nullptr || kIndexedCategories[i]->percentage != field) continue;
    written = written.value_or(true) && i < preview.blocks.size() && BlockApplies(preview.blocks[i].plan.action);
  }
  return written;
}

SettingComparison CompareWithGame(const StatusInput& in, const SettingName& name) {
  SettingComparison c;
  c.held = in.preview.held[static_cast<std::size_t>(name.setting)];
  c.applied = AppliedValue(name, in.applied);
  for (const ConstantChange& change : in.preview.changes) c.changes += change.setting == name.setting ? 1 : 0;
  // WriteDirectConstants passes over the scroll constant in a base game file, so no value is
  // expected there.
  c.inThisGame = !(name.setting == Setting::ScrollMana && in.sizeClass == DataFileClass::BaseGame);
  if (const std::optional<bool> indexed = IndexedSettingWritten(in.preview, name.number)) {
    c.written = *indexed;
  } else {
    // A number is accepted as it is, a text only if it is an entry of the list:
    // WriteTradeMultiplier writes nothing for another.
    const bool entry = name.number != nullptr || IsTradeMultiplierEntry(c.applied);
    c.written = in.preview.reachedDirectConstants && c.held.has_value() && c.inThisGame && entry;
  }
  if (name.npcBox != nullptr) {
    c.leftByChoice = in.applied.*name.npcBox == 0;
    c.written = c.written && !c.leftByChoice;
  }
  return c;
}

std::string SettingText(const StatusInput& in, const SettingName& name, const SettingComparison& c,
                        SettingState state) {
  const std::string label = std::string(name.label) + ": ";
  const std::string held = c.held ? ShownValue(name, *c.held) : "-";
  const std::string asked = std::string(in.words.settings) + " " + ShownValue(name, c.applied);
  switch (state) {
    case SettingState::Same:
      return label + (c.held ? held + ", as in " : "as in ") + in.words.settings + ".";
    case SettingState::Differs: {
      const std::string count = std::to_string(c.changes) + (c.changes == 1 ? " value" : " values");
      // The held value is a single text while the count covers every constant changed for the
      // setting, so both can be true: held 100, asked 100 and 3 changes reads as "in part", 3
      // values.
      if (c.held && *c.held == c.applied) {
        return label + "the game holds " + held + " in part: the next Apply changes " + count + ": " +
               in.words.apply + ".";
      }
      return label + "the game holds " + held + ", " + asked + " (" + count + "): " + in.words.apply + ".";
    }
    case SettingState::Unread: return label + "not in Varnok.dat.";
    case SettingState::Left: break;
  }
  // Only Left gets here. The reasons are tried from the player's own choice onwards, and the last
  // sentence serves whatever remains, such as a refused block.
  if (c.leftByChoice) {
    return label + (c.held ? "the game holds " + held + "; " : std::string()) +
           "Apply leaves them as they are unless asked to modify them.";
  }
  if (!c.inThisGame) return label + "not held by the base game without the add-on, where the rune setting covers scrolls.";
  if (name.number == nullptr && !IsTradeMultiplierEntry(c.applied)) {
    return label + "the game holds " + held + ", " + asked + ", which Apply does not write: it writes one of the "
           "four entries of the list only.";
  }
  return label + "the game holds " + held + ", " + asked + "; the next Apply does not write it (see below).";
}

}  // namespace

void AddSettingFacts(const StatusInput& in, std::vector<StatusFact>& facts) {
  // Indexed by the number of the SettingState, so the order must follow that enum.
  static constexpr std::array<const char*, 4> kTokens = {"same", "differs", "left", "unread"};
  for (const SettingName& name : kSettingNames) {
    const SettingComparison c = CompareWithGame(in, name);
    const SettingVerdict verdict = CompareSetting(c);
    facts.push_back({name.key, kTokens[static_cast<std::size_t>(verdict.state)], c.held.value_or("-"),
                     SettingText(in, name, c, verdict.state), verdict.off});
  }
}

}  // namespace durodivavu
