#pragma once
#include <string>
#include <vector>

#include "patch/datafile/constant_layout.h"
#include "patch/datafile/data_file.h"
#include "settings/settings_record.h"

namespace durodivavu {

class DataStream;

// The constants set straight from a field: LP_PER_LEVEL, HP_PER_LEVEL, XP_PER_VICTORY (a tenth
// of the field) and, but in the base game without the add-on, SPL_COST_SCROLL; one low byte each, the higher
// bytes of the value left as they are. A constant the file lacks is neither written nor read;
// its name is added to `missing`.
void WriteDirectConstants(DataStream& stream, const DurodivavuSettings& settings, DataFileClass sizeClass,
                          MissingNames& missing);
void ReadDirectConstants(DataStream& stream, DurodivavuSettings& settings, DataFileClass sizeClass,
                         MissingNames& missing);

// Writes the four bytes of the list entry equal to `text`. False, with nothing written, when the
// text is none of the four entries. A missing constant is added to `missing` and not written.
bool WriteTradeMultiplier(DataStream& stream, const std::string& text, MissingNames& missing);
// The entry whose four bytes the file holds, or the empty text when none matches or the constant
// is missing (then added to `missing`).
std::string ReadTradeMultiplier(DataStream& stream, MissingNames& missing);

}  // namespace durodivavu
