#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "patch/datafile/constant_layout.h"
#include "patch/datafile/data_file.h"
#include "settings/setting_names.h"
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
// The entry of these four bytes, in file order; the empty text when they are none's.
std::string TradeMultiplierEntry(std::span<const unsigned char, 4> bytes);

// A direct constant's value as its field reads it: a one-byte constant as its byte, experience per
// kill as the byte times ten, the trade multiplier as its entry or, matching none, its four bytes
// in hex in file order ("9A 99 19 3E"); nullopt for a constant no field sets directly.
std::optional<std::string> DirectConstantText(std::string_view name, std::span<const unsigned char, 4> value);

// The setting whose field sets the constant straight; nullopt for a constant no field sets directly.
std::optional<Setting> DirectConstantSetting(std::string_view name);

}  // namespace durodivavu
