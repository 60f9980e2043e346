#pragma once
// What the game holds against the settings the next Apply would write, and what that Apply would
// do, told without writing anything: the data file and whether Apply can write it, its version
// against the kept copy, what the record of this program's changes tells, each setting in force
// beside the one to apply, the NPC entries, the index files of the working folder and the size on
// record; then what is off, if anything.
#include <string>
#include <vector>

#include "patch/commands/command_host.h"
#include "settings/settings_record.h"

namespace durodivavu {

// One fact: its key, a token from a fixed set a script matches, a plain value ("-" for none) and
// the fact in the player's words. The keys, in the order they come, and their tokens:
//   data-file     writable, not-writable: whether Apply can open it for writing (value: the path)
//   size          bytes (value: the size)
//   version       same (the kept copy's), new (another one put back whole), other (the game was
//                 updated), none (no kept copy), uncopied (none, and Apply keeps none), unknown (the
//                 kept copy is unusable), linked (the data file is a link to its kept copy), modded
//                 (the kept copy's, changed outside its values by another program: no game update)
//   changes       none (on record), as-left, changed (values changed by another program since),
//                 none-left (none of this program's changes left), modded (changed outside its values),
//                 cut-short (this program's last write was cut short: a mix of two settings)
//   skill-points, health-points, xp-per-kill, quest-xp, trade-multiplier, min-attributes,
//   weapon-damage, weapon-damage:npc, rune-mana, scroll-mana, rune-damage, rune-damage:npc
//                 same, differs, left (the next Apply does not write it), unread; value: what the
//                 game holds, as Import reads it (for the NPC entries "own", "scaled" or "-" when
//                 neither a kept copy nor an index file tells their own values)
//   index:FILE    apply, build, rebuild, refuse, unreadable, not-reached: what the next Apply does
//                 with it (value: absent, own, other, unreadable: the file against the game's values)
//   size-on-record  none, same, other (value: the size on record)
//   state         in-order, off (value: how many facts are off)
struct StatusFact {
  std::string key;
  std::string token;
  std::string value;
  std::string text;
  bool off = false;  // the game is not as the settings ask, or the next Apply cannot do all it should
  bool operator==(const StatusFact&) const = default;
};

struct GameStatus {
  bool read = false;  // the data file could be read: the facts tell it
  std::vector<StatusFact> facts;
  // What to do about what is off, a sentence each; empty when nothing is.
  std::vector<std::string> advice;
};

// How the status names the settings it compares the game with, and the command that writes them.
struct StatusWords {
  const char* settings;  // "this window"
  const char* others;    // "The game does not hold every setting of this window"
  const char* apply;     // "click Apply"
  const char* preview;   // "Preview Apply... in the Game menu"
};
inline constexpr StatusWords kWindowStatusWords{"this window", "The game does not hold every setting of this window",
                                                "click Apply", "Preview Apply... in the Game menu"};
inline constexpr StatusWords kCompanionStatusWords{"these settings",
                                                   "The game does not hold every one of these settings", "apply them",
                                                   "apply --dry-run"};

// Reads the data file (for reading only, under a reader's lock), its kept copy, the index files
// and the record; tests whether Apply could open the data file for writing (an open and a close,
// nothing written, no lock); writes no file. `settings` are the ones the next Apply would write.
// The boxes of a data file that cannot be opened or is too small are Import's; a file too small
// is a critical error.
CommandOutcome GameStatusCommand(DurodivavuSettings& settings, CommandHost& host, GameStatus& status,
                                 const StatusWords& words);

// The facts as plain sentences for one box, then what to do, or that nothing is off.
std::string StatusSentences(const GameStatus& status, const StatusWords& words);

}  // namespace durodivavu
