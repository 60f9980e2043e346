#pragma once
// What the game holds and what the next Apply would do, told without writing anything: the data
// file's version against its kept copy, the settings in force, the NPC entries, the index files of
// the working folder and the size on record.
#include <string>
#include <vector>

#include "patch/commands/command_host.h"
#include "settings/settings_record.h"

namespace durodivavu {

// One fact: a key and its value in the player's words. The keys, in the order they come:
//   data-file, size, version, changes (what the record of this program's changes tells); the ten settings under their field names (skill-points, ...);
//   npc-runes, npc-weapons; "index:" and each index file's name; size-on-record.
struct StatusFact {
  std::string key;
  std::string value;
  bool operator==(const StatusFact&) const = default;
};

struct GameStatus {
  bool read = false;  // the data file could be read: the facts tell it
  std::vector<StatusFact> facts;
  // What to do about what is off, a sentence each; empty when nothing is.
  std::vector<std::string> advice;
};

// Reads the data file (for reading only, under a reader's lock: it waits for a run that changes
// it), its kept copy, the index files and the record; writes no file. The boxes of a data file that cannot be opened or is too small are
// Import's; a file too small is a critical error.
CommandOutcome GameStatusCommand(DurodivavuSettings& settings, CommandHost& host, GameStatus& status);

// The facts as plain sentences for one box, then the advice, or that nothing is off.
std::string StatusSentences(const GameStatus& status);

}  // namespace durodivavu
