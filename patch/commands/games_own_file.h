#pragma once
// What tells a file this program cannot have changed, for a kept copy found beside the data file
// and for a data file about to become one: the record of the game's own values must never hold a
// value this program wrote.
#include <optional>
#include <string>

#include "patch/datafile/data_file.h"
#include "patch/index/index_builders.h"

namespace durodivavu {

class DataStream;

// Why `file` cannot be the game's own file, as far as this program can tell, in the player's words;
// nullopt when nothing tells so. It is not when:
//  - a reference constant holds anything but 100;
//  - with the add-on, a direct constant holds a value this program writes and the game does not:
//    one other than the add-on's own (settings/games_own_values.h: skill points 10, health points
//    12, experience per kill 10, that is 100 %, scroll mana 5); in either game the trade multiplier
//    at an entry of the list other than the game's own ("0.15 (AotW default)" with the add-on,
//    "0.25 (V2 default)" without it). The base game's own skill, health and experience values are
//    not known to this program, so they tell nothing: what this program wrote there is told by the
//    record of the data file's changes (datafile/changes_record.h);
//  - with `builds`, the indexes built from `file`, given where the index files of this working
//    folder describe this version of the file: one of them that holds the same constants records
//    another value for one, NPC entries included. (Index files carry no version: only the kept copy
//    and the size on record tell it.)
std::optional<std::string> WhyNotTheGamesOwn(DataStream& file, DataFileClass sizeClass, const IndexBuilds* builds);

}  // namespace durodivavu
