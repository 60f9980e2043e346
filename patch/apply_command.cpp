/*
 * Applies the settings record to the data file through one read-write stream. The record is pulled
 * from the host, clamped and shown again, then the file is opened and its size checked. A table of
 * six index blocks builds or scales the percentage values, after which the direct constants and
 * the trade multiplier are written and the stream is closed. Names that were not found are
 * gathered in two lists, one for the indexed and one for the direct constants, and each list is
 * reported in a single box. Only a failed size check or a failed index build gives CriticalError;
 * the other failures are shown and end as Completed.
 */
#include "patch/apply_command.h"

#include <array>
#include <memory>

#include "patch/data_file.h"
#include "patch/data_file_messages.h"
#include "patch/data_file_size_check.h"
#include "patch/data_stream.h"
#include "patch/direct_constants.h"
#include "patch/index_appliers.h"
#include "patch/index_builders.h"
#include "patch/missing_constants_message.h"
#include "platform/atomic_file.h"
#include "platform/file_ops.h"
#include "settings/clamp_settings.h"
#include "settings/stored_dat_size.h"

namespace {

// One row per index file: its name, its box texts and the two functions RunIndexBlocks calls. A
// false from build ends the whole command, while a false from scale is reported and the loop goes
// on to the next row.
struct IndexBlock {
  const char* indexFile;
  const char* firstUse;
  const char* rebuild;
  const char* failure;
  bool (*build)(DataStream&, MissingNames&);
  bool (*scale)(DataStream&, const DurodivavuSettings&, MissingNames&);
};

// This text and the next begin with a blank because the index file's name is put in front of them.
constexpr const char* kUnreadableIndex =
    " could not be read, so its values were not applied. The file was left as it is; please check that no "
    "other program holds it open.";
constexpr const char* kDamagedIndex =
    " could not be read whole or is far larger than an index file can be, so its values were not applied. The file "
    "was left as it is.";

// Gives a builder without a list of missing names the signature that IndexBlock::build needs.
// BuildWeaponDamageIndex takes the list itself and stands in the table directly.
template <bool (*Build)(DataStream&)>
bool BuildIgnoringMissing(DataStream& stream, MissingNames&) {
  return Build(stream);
}

// The rows run in this order, so a failed build also keeps the later rows from running. The first
// two rows scale by the same setting, m_nRuneDamage, but only the first one also takes the flag
// for NPC runes.
const std::array<IndexBlock, 6> kBlocks{{
    {kSpellDamageIndex, "Creating spell index...", "New version of Varnok.dat detected. Creating spell index...",
     "spelld.dat could not be written. AotW Durodivavu is shutting down.", BuildIgnoringMissing<BuildSpellDamageIndex>,
     [](DataStream& s, const DurodivavuSettings& r, MissingNames& m) {
       return ScaleSpellDamage(s, r.m_nRuneDamage, r.m_bModifyNpcRunes, m);
     }},
    {kSpecialSpellIndex, "Creating spell index (part 2)...",
     "New version of Varnok.dat detected. Creating spell index (part 2)...",
     "spelld2.dat could not be written. AotW Durodivavu is shutting down.",
     BuildIgnoringMissing<BuildSpecialSpellIndex>,
     [](DataStream& s, const DurodivavuSettings& r, MissingNames& m) { return ScaleSpecialSpellDamage(s, r.m_nRuneDamage, m); }},
    {kRuneCostIndex, "Creating rune index...", "New version of Varnok.dat detected. Creating rune index...",
     "runec.dat could not be written. AotW Durodivavu is shutting down.", BuildIgnoringMissing<BuildRuneCostIndex>,
     [](DataStream& s, const DurodivavuSettings& r, MissingNames& m) { return ScaleRuneCost(s, r.m_nRuneMana, m); }},
    {kWeaponConditionIndex, "Creating weapon index (conditions)...",
     "New version of Varnok.dat detected. Creating weapon index (conditions)...",
     "weaponc.dat could not be written. AotW Durodivavu is shutting down.",
     BuildIgnoringMissing<BuildWeaponConditionIndex>,
     [](DataStream& s, const DurodivavuSettings& r, MissingNames& m) { return ScaleWeaponCondition(s, r.m_nMinAttributes, m); }},
    {kWeaponDamageIndex, "Creating weapon index (damage)...",
     "New version of Varnok.dat detected. Creating weapon index (damage)...",
     "weapond.dat / weaponc.dat could not be written / opened. AotW Durodivavu is shutting down.",
     BuildWeaponDamageIndex,
     [](DataStream& s, const DurodivavuSettings& r, MissingNames& m) {
       return ScaleWeaponDamage(s, r.m_nWeaponDamage, r.m_bModifyNpcWeapons, m);
     }},
    {kQuestXpIndex, "Creating quest index...", "New version of Varnok.dat detected. Creating quest index...",
     "questxp.dat could not be written. AotW Durodivavu is shutting down.", BuildIgnoringMissing<BuildQuestXpIndex>,
     [](DataStream& s, const DurodivavuSettings& r, MissingNames& m) { return ScaleQuestXp(s, r.m_nQuestXp, m); }},
}};

// Runs the six index blocks. False after a builder failed and its critical box was shown.
bool RunIndexBlocks(DataStream& stream, const DurodivavuSettings& settings, MessageSink& messages,
                    MissingNames& missing) {
  const std::int32_t storedSize = g_nStoredDatSize;  // every block compares against the size on record
  for (const IndexBlock& block : kBlocks) {
    const bool readable = platform::FileReadable(block.indexFile);
    // Only an index that is surely absent is built as on first use: one that exists but cannot be
    // opened (held by another program) would be overwritten with values this tool already scaled.
    if (!readable && platform::FileNotFound(block.indexFile)) {
      messages.ShowMessage(block.firstUse, "First modification");
      if (!block.build(stream, missing)) {
        messages.ShowMessage(block.failure, kCaptionCritical);
        return false;
      }
      continue;  // scaled from the next Apply on, once the index records the originals
    }
    stream.SeekToEnd();
    // Tell gives the file's size here because the stream stands at its end. A size of 0 on record
    // means there is nothing to compare with, so an existing index is used as it is. With 7000000
    // on record and a file of 7000100 bytes, the index is rebuilt.
    if (storedSize != 0 && storedSize != stream.Tell()) {
      messages.ShowMessage(block.rebuild, nullptr);
      // Unlike a first use, a successful rebuild does not skip the rest: the new index is scaled
      // in this same pass.
      if (!block.build(stream, missing)) {
        messages.ShowMessage(block.failure, kCaptionCritical);
        return false;
      }
    } else if (!readable) {
      // Reached only when no rebuild is due. Without its index the block has no originals to scale
      // from, so it is left out and the next one runs.
      messages.ShowMessage(std::string(block.indexFile) + kUnreadableIndex, kCaptionError);
      continue;
    }
    // The size comparison left the position at the end of the file.
    stream.Rewind();
    if (!block.scale(stream, settings, missing)) {
      messages.ShowMessage(std::string(block.indexFile) + kDamagedIndex, kCaptionError);
    }
  }
  return true;
}

}  // namespace

CommandOutcome ApplySettingsCommand(DurodivavuSettings& settings, CommandHost& host) {
  host.PullSettings();
  ClampSettings(settings);
  // Shown again after the clamp, so that the controls hold the numbers that are really applied.
  host.PushSettings();

  const std::string path = DataFilePath(settings.m_strInstallDir);
  host.ShowMessage(path, nullptr);
  bool tooLarge = false;
  std::unique_ptr<DataStream> stream = DataStream::Open(path, DataStream::Access::ReadWrite, tooLarge);
  // Tested before the null check, so that a file that is too large gets its own message and not
  // the one about write access.
  if (tooLarge) {
    host.ShowMessage(kDataFileTooLarge, kCaptionError);
    return CommandOutcome::Completed;
  }
  if (!stream) {
    host.ShowMessage("Varnok.dat could not be opened for write access. Please check the installation directory.",
                     "Fehler");
    return CommandOutcome::Completed;
  }

  if (!CheckDataFileSize(*stream, host, "Corrupt Varnok.dat found (< 5 MB). AotW Durodivavu is shutting down.")) {
    stream->Close();
    return CommandOutcome::CriticalError;
  }
  const std::int32_t size = stream->Size();

  MissingNames missingIndexed;
  if (!RunIndexBlocks(*stream, settings, host, missingIndexed)) {
    stream->Close();  // what the earlier blocks wrote stays
    return CommandOutcome::CriticalError;
  }
  // The index files now describe this file: keep its size on record, whichever path each took.
  g_nStoredDatSize = size;
  if (!missingIndexed.empty()) host.ShowMessage(MissingIndexedConstantsMessage(missingIndexed), kCaptionError);

  // A list of its own, since the direct constants are reported with a different text from the
  // indexed ones.
  MissingNames missingDirect;
  WriteDirectConstants(*stream, settings, missingDirect);
  // False brings up the message about the multiplier but does not end the run: the stream is still
  // closed and checked below.
  if (!WriteTradeMultiplier(*stream, settings.m_strTradeMultiplier, missingDirect)) {
    host.ShowMessage(kNoValidTradeMultiplier, kCaptionError);
  }
  if (!missingDirect.empty()) host.ShowMessage(MissingDirectConstantsMessage(missingDirect, false), kCaptionError);

  // Close runs in every case, and ChangedByOtherProgram is asked only when it failed. A failure of
  // another kind falls through to the WriteFailed test, which therefore has to come after the
  // close.
  if (!stream->Close() && stream->ChangedByOtherProgram()) {
    host.ShowMessage(kDataFileChangedMeanwhile, kCaptionError);
    return CommandOutcome::Completed;
  }
  if (stream->WriteFailed()) {
    host.ShowMessage(
        "Varnok.dat could not be written completely. Please check that the file is not read-only and that "
        "the disk is not full.",
        kCaptionError);
    return CommandOutcome::Completed;
  }
  // Also shown after boxes about skipped indexes or missing constants, since those do not stop the
  // run.
  host.ShowMessage("Varnok II - AotW has been successfully modified.", kCaptionDone);
  return CommandOutcome::Completed;
}
