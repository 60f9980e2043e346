// A data file's bytes through the routines Apply and Import are made of, on the bytes in memory,
// which may end anywhere, even inside a name or a value: the six builders, the six appliers with
// the indexes just built, the direct constants and the trade multiplier, then reading them back.
//
// Input: one byte choosing the game (bit 0: without the add-on) and the NPC check boxes (bit 1),
// then the data file's bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "patch/compat_mode.h"
#include "patch/data_stream.h"
#include "patch/direct_constants.h"
#include "patch/index_appliers.h"
#include "patch/index_builders.h"
#include "tests/fuzz/data_file_checks.h"
#include "tests/fuzz/fuzz_require.h"
#include "tests/fuzz/fuzz_workspace.h"
#include "tests/fuzz/patch_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using fuzz::Require;
  if (size == 0) return 0;
  fuzz::Workspace::Get().Clear();
  g_bCompatMode = (data[0] & 1) != 0 ? 1 : 0;
  const DurodivavuSettings settings = fuzz::PatchSettings((data[0] & 2) != 0);
  const std::vector<unsigned char> bytes(data + 1, data + size);

  auto stream = DataStream::FromBytes(bytes);
  MissingNames missing;
  Require(BuildSpellDamageIndex(*stream) && BuildSpecialSpellIndex(*stream) && BuildRuneCostIndex(*stream) &&
              BuildWeaponConditionIndex(*stream) && BuildWeaponDamageIndex(*stream, missing) &&
              BuildQuestXpIndex(*stream),
          "a builder failed in a writable folder");
  Require(stream->Bytes() == bytes, "a builder changed the data file");

  const auto scale = [&stream](auto applier) {
    stream->Rewind();
    applier();
  };
  scale([&] { ScaleSpellDamage(*stream, settings.m_nRuneDamage, settings.m_bModifyNpcRunes, missing); });
  scale([&] { ScaleSpecialSpellDamage(*stream, settings.m_nRuneDamage, missing); });
  scale([&] { ScaleRuneCost(*stream, settings.m_nRuneMana, missing); });
  scale([&] { ScaleWeaponCondition(*stream, settings.m_nMinAttributes, missing); });
  scale([&] { ScaleWeaponDamage(*stream, settings.m_nWeaponDamage, settings.m_bModifyNpcWeapons, missing); });
  scale([&] { ScaleQuestXp(*stream, settings.m_nQuestXp, missing); });
  WriteDirectConstants(*stream, settings, missing);
  WriteTradeMultiplier(*stream, settings.m_strTradeMultiplier, missing);
  const std::vector<unsigned char> patched = stream->Bytes();
  fuzz::RequireOnlyValuesChanged(bytes, patched, fuzz::NamesOfCurrentIndexes(), "patching");

  DurodivavuSettings read;
  ReadDirectConstants(*stream, read, missing);
  ReadTradeMultiplier(*stream, missing);
  Require(stream->Bytes() == patched, "reading the direct constants changed the data file");
  return 0;
}
