/*
 * Applies the settings to the data file in place: NaiveApply opens it once and passes the same
 * stream through six index-driven passes, then five single searches. The stream's position and
 * end-of-file flag are the state they share. NaiveLocate leaves the flag set when a name is
 * missing, and its callers test it before they seek and write.
 */
#include "bench/naive_apply.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "patch/constants/scale_word.h"
#include "tests/support/expected_texts.h"

using namespace durodivavu;

namespace {

// Returns the position just after the name plus `offset`. A byte that breaks a partial match is
// consumed, not tried again as a first byte: in "XXP_" the name "XP_" is not found.
std::int32_t NaiveLocate(const std::string& name, std::FILE* f, bool rewindFirst, std::int32_t offset) {
  if (rewindFirst) std::rewind(f);
  while (!std::feof(f)) {
    int c = std::getc(f);
    if (c == EOF || c != static_cast<unsigned char>(name[0])) continue;
    if (name.size() == 1) break;
    std::size_t k = 1;
    for (; k < name.size(); ++k) {
      int d = std::getc(f);
      if (d == EOF || d != static_cast<unsigned char>(name[k])) break;
    }
    if (k == name.size()) break;
  }
  return static_cast<std::int32_t>(std::ftell(f)) + offset;
}

// Keeps the line break in `line`, so it becomes part of the name searched for. A last line without
// one counts as no line.
bool ReadNameLine(std::FILE* index, std::string& line) {
  line.clear();
  for (int c; (c = std::getc(index)) != EOF;) {
    line += static_cast<char>(c);
    if (c == '\n') return true;
  }
  return false;
}

void NaiveScale(std::FILE* data, const char* indexFile, const std::string& prefix, bool rewindEach,
                std::int32_t percentage) {
  std::FILE* index = std::fopen(indexFile, "rb");
  if (index == nullptr) return;
  const float factor = PercentFactor(percentage);
  std::rewind(data);
  std::string line;
  while (ReadNameLine(index, line)) {
    const int lo = std::getc(index), hi = std::getc(index);
    const std::int32_t at = NaiveLocate(prefix + line, data, rewindEach, 28);
    // Without a rewind the flag stays set, so the remaining names miss too: such an index must
    // list its names in data-file order.
    if (std::feof(data)) continue;
    std::fseek(data, at, SEEK_SET);
    // Scales the index's value, not the word in the data file, so repeated runs do not compound.
    const std::uint16_t value = ScaleWord(static_cast<std::uint8_t>(lo), static_cast<std::uint8_t>(hi), factor);
    std::fputc(value & 0xFF, data);
    std::fputc(value >> 8, data);
    // Stdio needs a flush or a seek between writing and the next read.
    std::fflush(data);
  }
  std::fclose(index);
}

void NaiveDirect(std::FILE* data, const char* name, int byte) {
  const std::int32_t at = NaiveLocate(name, data, true, 29);
  if (std::feof(data)) return;
  std::fseek(data, at, SEEK_SET);
  std::fputc(byte, data);
}

}  // namespace

void NaiveApply(const std::string& dataPath, const DurodivavuSettings& s) {
  std::FILE* data = std::fopen(dataPath.c_str(), "r+b");
  if (data == nullptr) return;
  NaiveScale(data, testdata::kSpellDamageIndex, "SPL_DAMAGE_", false, s.m_nRuneDamage);
  NaiveScale(data, testdata::kSpecialSpellIndex, "", true, s.m_nRuneDamage);
  NaiveScale(data, testdata::kRuneCostIndex, "SPL_COST_", false, s.m_nRuneMana);
  NaiveScale(data, testdata::kWeaponConditionIndex, "CONDITION_", false, s.m_nMinAttributes);
  NaiveScale(data, testdata::kWeaponDamageIndex, "DAMAGE_", false, s.m_nWeaponDamage);
  NaiveScale(data, testdata::kQuestXpIndex, "XP_", false, s.m_nQuestXp);
  NaiveDirect(data, "LP_PER_LEVEL", s.m_nSkillPoints & 0xFF);
  NaiveDirect(data, "HP_PER_LEVEL", s.m_nHealthPoints & 0xFF);
  NaiveDirect(data, "XP_PER_VICTORY", (s.m_nXpPerKill / 10) & 0xFF);
  NaiveDirect(data, "SPL_COST_SCROLL", s.m_nScrollMana & 0xFF);
  const std::int32_t at = NaiveLocate("TRADE_VALUE_MULTIPLIER", data, true, 29);
  if (!std::feof(data)) {
    std::fseek(data, at, SEEK_SET);
    for (int b : {0x9A, 0x99, 0x19, 0x3E}) std::fputc(b, data);
  }
  std::fclose(data);
}
