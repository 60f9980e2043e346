#pragma once
#include "patch/commands/command_host.h"
#include "settings/settings_record.h"

namespace durodivavu {

// Puts the kept copy of the game's own data file back in its place: the data file is then byte
// for byte the kept copy, or on any failure byte for byte what it was. A kept copy of another
// version of the game goes back only when the host answers Yes to the question that says so. It
// writes no other file (but the record of the data file's changes) and changes no setting. True
// when the data file was put back; every failure and No is told in its boxes.
bool RestoreKeptCopy(DurodivavuSettings& settings, CommandHost& host);

// The same, then the box that says the game's file was put back.
CommandOutcome RestoreOriginalCommand(DurodivavuSettings& settings, CommandHost& host);

}  // namespace durodivavu
