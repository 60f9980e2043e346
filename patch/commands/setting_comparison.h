#pragma once
// Whether the game holds a setting as the next Apply would write it: the decision the status makes
// for each setting, from what the game holds and what that Apply would do.
#include <cstddef>
#include <optional>
#include <string>

namespace durodivavu {

struct SettingComparison {
  std::optional<std::string> held;  // as Import reads it; nullopt when the data file does not tell
  std::string applied;              // what the next Apply writes
  std::size_t changes = 0;          // values the next Apply would change for it
  bool written = true;              // the next Apply writes it
  bool leftByChoice = false;        // the settings have Apply leave it (the NPC entries, their box not ticked)
  bool inThisGame = true;           // the game's version holds it at all
};

enum class SettingState {
  Same,     // the game holds what the next Apply writes
  Differs,  // the next Apply would change it
  Left,     // the next Apply leaves it as the game holds it
  Unread,   // the game should hold it and the data file does not tell it
};

struct SettingVerdict {
  SettingState state;
  bool off;  // the game does not hold what the settings ask for
  bool operator==(const SettingVerdict&) const = default;
};

SettingVerdict CompareSetting(const SettingComparison& setting);

}  // namespace durodivavu
