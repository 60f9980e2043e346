/*
 * Reads the values now in the data file back into the settings and shows them in the host. The
 * host's settings are pulled first, the file is opened read-only and its size checked, then the
 * direct constants, the reference constants and the trade multiplier are read in turn. Names that
 * are not found gather in one list, reported in one message after the settings have been pushed.
 * Nothing is written to the data file.
 */
#include "patch/import_command.h"

#include <array>
#include <memory>

#include "patch/compat_mode.h"
#include "patch/data_file.h"
#include "patch/data_file_messages.h"
#include "patch/data_file_size_check.h"
#include "patch/data_stream.h"
#include "patch/direct_constants.h"
#include "patch/missing_constants_message.h"

namespace {

// Each holds 100 in an unmodified game and is scaled like every constant of its index, so its
// current value is the percentage last applied.
struct ReferenceConstant {
  // A pointer to a member, so that one loop can fill five different settings.
  std::int32_t DurodivavuSettings::*field;
  // Looked for instead of `name` when g_bCompatMode is set.
  const char* compatName;
  const char* name;
};

constexpr std::array<ReferenceConstant, 5> kReferenceConstants{{
    {&DurodivavuSettings::m_nQuestXp, "XP_MATTEO_GOLD", "XP_ADDON_CAVALORN_KILLBRAGO"},
    {&DurodivavuSettings::m_nRuneDamage, "SPL_DAMAGE_CHARGEFIREBALL", "SPL_DAMAGE_INSTANTFIRESTORM"},
    {&DurodivavuSettings::m_nRuneMana, "SPL_COST_SHRINK", "SPL_COST_BREATHOFDEATH"},
    {&DurodivavuSettings::m_nMinAttributes, "CONDITION_SPECIAL_2H_4", "CONDITION_STREITKOLBEN"},
    {&DurodivavuSettings::m_nWeaponDamage, "DAMAGE_BLESSED_2H_3", "DAMAGE_STREITKOLBEN"},
}};

// Depends on g_bCompatMode being settled beforehand, as it picks which name is searched. A
// constant that is not found leaves its setting as it was pulled from the host.
void ReadReferenceConstants(DataStream& stream, DurodivavuSettings& settings, MissingNames& missing) {
  for (const ReferenceConstant& c : kReferenceConstants) {
    const char* name = g_bCompatMode ? c.compatName : c.name;
    if (!SeekToValue(stream, name, 2)) {
      missing.emplace_back(name);
      continue;
    }
    // The value is little-endian and its two low bytes are enough for a percentage: bytes 44 and 1
    // give 44 + 256 * 1 = 300.
    const int lo = stream.ReadByte();
    const int hi = stream.ReadByte();
    settings.*c.field = lo + 256 * hi;
  }
}

}  // namespace

CommandOutcome ImportSettingsCommand(DurodivavuSettings& settings, CommandHost& host) {
  // Must come before the open, which needs the installation directory, and it supplies the values
  // kept for constants that are not found.
  host.PullSettings();

  bool tooLarge = false;
  const std::unique_ptr<DataStream> stream =
      DataStream::Open(DataFilePath(settings.m_strInstallDir), DataStream::Access::ReadOnly, tooLarge);
  if (tooLarge) {
    host.ShowMessage(kDataFileTooLarge, kCaptionError);
    // A file that is too large or cannot be opened ends only this command; a failed size check
    // below returns CriticalError instead.
    return CommandOutcome::Completed;
  }
  if (!stream) {
    host.ShowMessage("Varnok.dat could not be opened (read access). Please check installation directory.",
                     kCaptionError);
    return CommandOutcome::Completed;
  }

  if (!CheckDataFileSize(*stream, host, "Corrupt Varnok.dat found (< 5 MB). AotW customizer is shutting down.")) {
    stream->Close();
    return CommandOutcome::CriticalError;
  }

  // The pulled text is set aside and the setting emptied while the constants are read; it is put
  // back if the multiplier's own constants are missing.
  const std::string pulledMultiplier = settings.m_strTradeMultiplier;
  settings.m_strTradeMultiplier.clear();
  MissingNames missing;
  ReadDirectConstants(*stream, settings, missing);
  ReadReferenceConstants(*stream, settings, missing);
  // Earlier reads may already have added names, so only growth from here on concerns the
  // multiplier: 2 before and 3 after means one of its names was missing.
  const std::size_t missingBefore = missing.size();
  settings.m_strTradeMultiplier = ReadTradeMultiplier(*stream, missing);
  if (missing.size() != missingBefore) {
    settings.m_strTradeMultiplier = pulledMultiplier;  // nothing was read for it
  } else if (settings.m_strTradeMultiplier.empty()) {
    host.ShowMessage(kNoValidTradeMultiplier, kCaptionError);
  }

  // Pushed only after every read, so the host gets the finished set, and before the messages, so
  // missing names do not hold back what was found.
  host.PushSettings();
  host.MoveSliders();
  if (!missing.empty()) host.ShowMessage(MissingDirectConstantsMessage(missing, true), kCaptionError);
  host.ShowMessage("Settings currently active in Varnok II - AotW have been successfully imported.", kCaptionDone);
  stream->Close();
  return CommandOutcome::Completed;
}
