/*
 * Writes and reads the settings that the data file keeps in named constants of their own: one-byte
 * numbers and a four-byte multiplier. One table pairs each number's constant with its settings
 * field and scale, another pairs each multiplier text with its bytes. Writing, reading and the
 * texts for a preview all go through these tables, so they agree on scale and bytes. Each access
 * to the file first seeks by name, then works from where the stream stands; a constant not found
 * goes into the caller's list.
 */
#include "patch/constants/direct_constants.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "patch/datafile/data_stream.h"
#include "patch/scan/locate_symbol.h"
#include "settings/trade_multiplier_texts.h"

namespace durodivavu {

namespace {

struct DirectConstant {
  const char* name;
  std::int32_t DurodivavuSettings::*field;
  // The division drops the remainder: with scale 10, 255 is stored as 25 and read back as 250.
  std::int32_t scale;  // the file holds field / scale
  bool skippedInBaseGame;
};

constexpr std::array<DirectConstant, 4> kDirectConstants{{
    {"LP_PER_LEVEL", &DurodivavuSettings::m_nSkillPoints, 1, false},
    {"HP_PER_LEVEL", &DurodivavuSettings::m_nHealthPoints, 1, false},
    {"XP_PER_VICTORY", &DurodivavuSettings::m_nXpPerKill, 10, false},
    {"SPL_COST_SCROLL", &DurodivavuSettings::m_nScrollMana, 1, true},
}};

constexpr const char* kTradeConstant = "TRADE_VALUE_MULTIPLIER";

struct TradeRow {
  const char* text;
  std::array<unsigned char, 4> bytes;  // in file order, lowest first
};

// In the order texts are matched when writing. 0.25 is stored as 0.3 and 1.0 as the largest
// float below it: both directions use exactly these bytes.
constexpr std::array<TradeRow, 4> kTradeRows{{
    {durodivavu::kTradeHalf, {0x00, 0x00, 0x00, 0x3F}},
    {durodivavu::kTradeEqualPrices, {0xFF, 0xFF, 0x7F, 0x3F}},
    {durodivavu::kTradeV2Default, {0x9A, 0x99, 0x99, 0x3E}},
    {durodivavu::kTradeAotwDefault, {0x9A, 0x99, 0x19, 0x3E}},
}};

// Each direct constant the file's class holds, with the stream at its value; one the file lacks is
// added to `missing` and passed over.
template <typename AtValue>
void ForEachDirectConstant(DataStream& stream, DataFileClass sizeClass, MissingNames& missing, AtValue atValue) {
  for (const DirectConstant& c : kDirectConstants) {
    // Tested before the search, so that a base game file does not get the constant reported as
    // missing.
    if (c.skippedInBaseGame && sizeClass == DataFileClass::BaseGame) continue;
    // Width 1 is enough because the callbacks handle a single byte; they rely on the stream being
    // left at it.
    if (!SeekToValue(stream, c.name, 1)) {
      missing.emplace_back(c.name);
      continue;
    }
    atValue(c);
  }
}

}  // namespace

void WriteDirectConstants(DataStream& stream, const DurodivavuSettings& settings, DataFileClass sizeClass,
                          MissingNames& missing) {
  ForEachDirectConstant(stream, sizeClass, missing, [&](const DirectConstant& c) {
    // One byte goes out, so field / scale has to lie within 0 to 255 to be kept whole.
    stream.WriteByte(static_cast<unsigned char>((settings.*c.field / c.scale) & 0xFF));
  });
}

void ReadDirectConstants(DataStream& stream, DurodivavuSettings& settings, DataFileClass sizeClass,
                         MissingNames& missing) {
  ForEachDirectConstant(stream, sizeClass, missing,
                        [&](const DirectConstant& c) { settings.*c.field = stream.ReadByte() * c.scale; });
}

// The result tells whether the text is one of the rows, not whether anything was written: a known
// text whose constant is not found gives true and an addition to `missing`. An unknown text gives
// false and leaves the value as it is.
bool WriteTradeMultiplier(DataStream& stream, const std::string& text, MissingNames& missing) {
  const bool located = SeekToValue(stream, kTradeConstant, 4).has_value();
  if (!located) missing.emplace_back(kTradeConstant);
  for (const TradeRow& row : kTradeRows) {
    if (text != row.text) continue;
    if (located) {
      for (unsigned char b : row.bytes) stream.WriteByte(b);
    }
    return true;
  }
  return false;
}

// An empty result means either that the constant was not found, which adds to `missing`, or that
// its bytes match no row, which does not.
std::string ReadTradeMultiplier(DataStream& stream, MissingNames& missing) {
  if (!SeekToValue(stream, kTradeConstant, 4)) {
    missing.emplace_back(kTradeConstant);
    return {};
  }
  std::array<unsigned char, 4> bytes{};
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(stream.ReadByte());
  return TradeMultiplierEntry(bytes);
}

std::string TradeMultiplierEntry(std::span<const unsigned char, 4> bytes) {
  for (const TradeRow& row : kTradeRows) {
    // Compared byte for byte, not as floats: a value one bit away from a row has no entry.
    if (std::equal(bytes.begin(), bytes.end(), row.bytes.begin())) return row.text;
  }
  return {};
}

std::optional<std::string> DirectConstantText(std::string_view name, std::span<const unsigned char, 4> value) {
  if (name == kTradeConstant) {
    std::string text = TradeMultiplierEntry(value);
    if (!text.empty()) return text;
    // Bytes that match no row are shown in hex, in file order: 00, 00, 80, 3F gives "00 00 80 3F".
    // The text is empty at the start, so the first byte gets no space before it.
    for (const unsigned char b : value) {
      if (!text.empty()) text += ' ';
      text += "0123456789ABCDEF"[b >> 4];
      text += "0123456789ABCDEF"[b & 0xF];
    }
    return text;
  }
  for (const DirectConstant& c : kDirectConstants) {
    // Reads the lowest byte alone, as ReadDirectConstants does: 25 under XP_PER_VICTORY gives
    // "250".
    if (name == c.name) return std::to_string(value[0] * c.scale);
  }
  return std::nullopt;
}

std::optional<Setting> DirectConstantSetting(std::string_view name) {
  if (name == kTradeConstant) return Setting::TradeMultiplier;
  for (const DirectConstant& c : kDirectConstants) {
    if (name != c.name) continue;
    // The member pointer is what joins the two tables; a field without an entry in kSettingNames
    // ends in nullopt.
    for (const SettingName& setting : kSettingNames) {
      if (setting.number == c.field) return setting.setting;
    }
  }
  return std::nullopt;
}

}  // namespace durodivavu
