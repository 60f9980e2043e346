#include "patch/commands/apply_command.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "patch/datafile/data_file.h"
#include "patch/commands/data_file_messages.h"
#include "patch/commands/data_file_size_check.h"
#include "patch/datafile/data_stream.h"
#include "patch/constants/direct_constants.h"
#include "patch/index/index_appliers.h"
#include "patch/index/index_agreement.h"
#include "patch/index/index_builders.h"
#include "patch/index/indexed_constants.h"
#include "patch/commands/missing_constants_message.h"
#include "patch/constants/reference_constants.h"
#include "patch/commands/refused_index_message.h"
#include "platform/atomic_file.h"
#include "platform/file_ops.h"
#include "settings/clamp_settings.h"
#include "settings/stored_dat_size.h"

namespace {

struct IndexBlock {
  const IndexedCategory& category;
  std::int32_t DurodivavuSettings::*referenceField;  // the setting whose reference constant the block scales
  const char* firstUse;
  const char* rebuild;
  const char* failure;
  // `conditionsWithheld`: weaponc.dat was refused and does not exist, so block 5 takes the weapons
  // from the data file.
  bool (*build)(DataStream&, MissingNames&, bool conditionsWithheld);
  bool (*scale)(DataStream&, const DurodivavuSettings&, MissingNames&);
};

constexpr const char* kUnreadableIndex =
    " could not be read, so its values were not applied. The file was left as it is; please check that no "
    "other program holds it open.";
constexpr const char* kDamagedIndex =
    " could not be read whole or is far larger than an index file can be, so its values were not applied. The file "
    "was left as it is.";

template <bool (*Build)(DataStream&)>
bool BuildIgnoringMissing(DataStream& stream, MissingNames&, bool) {
  return Build(stream);
}

bool BuildWeaponDamage(DataStream& stream, MissingNames& missing, bool conditionsWithheld) {
  if (conditionsWithheld) return BuildWeaponDamageIndex(stream, WeaponConditionEntries(stream), missing);
  return BuildWeaponDamageIndex(stream, missing);
}

const std::array<IndexBlock, 6> kBlocks{{
    {kSpellDamageCategory, &DurodivavuSettings::m_nRuneDamage, "Creating spell index...",
     "New version of Varnok.dat detected. Creating spell index...",
     "spelld.dat could not be written. AotW Durodivavu is shutting down.", BuildIgnoringMissing<BuildSpellDamageIndex>,
     [](DataStream& s, const DurodivavuSettings& r, MissingNames& m) {
       return ScaleSpellDamage(s, r.m_nRuneDamage, r.m_bModifyNpcRunes, m);
     }},
    {kSpecialSpellCategory, &DurodivavuSettings::m_nRuneDamage, "Creating spell index (part 2)...",
     "New version of Varnok.dat detected. Creating spell index (part 2)...",
     "spelld2.dat could not be written. AotW Durodivavu is shutting down.",
     BuildIgnoringMissing<BuildSpecialSpellIndex>,
     [](DataStream& s, const DurodivavuSettings& r, MissingNames& m) { return ScaleSpecialSpellDamage(s, r.m_nRuneDamage, m); }},
    {kRuneCostCategory, &DurodivavuSettings::m_nRuneMana, "Creating rune index...",
     "New version of Varnok.dat detected. Creating rune index...",
     "runec.dat could not be written. AotW Durodivavu is shutting down.", BuildIgnoringMissing<BuildRuneCostIndex>,
     [](DataStream& s, const DurodivavuSettings& r, MissingNames& m) { return ScaleRuneCost(s, r.m_nRuneMana, m); }},
    {kWeaponConditionCategory, &DurodivavuSettings::m_nMinAttributes, "Creating weapon index (conditions)...",
     "New version of Varnok.dat detected. Creating weapon index (conditions)...",
     "weaponc.dat could not be written. AotW Durodivavu is shutting down.",
     BuildIgnoringMissing<BuildWeaponConditionIndex>,
     [](DataStream& s, const DurodivavuSettings& r, MissingNames& m) { return ScaleWeaponCondition(s, r.m_nMinAttributes, m); }},
    {kWeaponDamageCategory, &DurodivavuSettings::m_nWeaponDamage, "Creating weapon index (damage)...",
     "New version of Varnok.dat detected. Creating weapon index (damage)...",
     "weapond.dat / weaponc.dat could not be written / opened. AotW Durodivavu is shutting down.",
     BuildWeaponDamage,
     [](DataStream& s, const DurodivavuSettings& r, MissingNames& m) {
       return ScaleWeaponDamage(s, r.m_nWeaponDamage, r.m_bModifyNpcWeapons, m);
     }},
    {kQuestXpCategory, &DurodivavuSettings::m_nQuestXp, "Creating quest index...",
     "New version of Varnok.dat detected. Creating quest index...",
     "questxp.dat could not be written. AotW Durodivavu is shutting down.", BuildIgnoringMissing<BuildQuestXpIndex>,
     [](DataStream& s, const DurodivavuSettings& r, MissingNames& m) { return ScaleQuestXp(s, r.m_nQuestXp, m); }},
}};

// The reference constants as the data file holds them before any block scales one (block 1
// scales the rune damage reference), by setting.
class ReferenceValues {
 public:
  explicit ReferenceValues(DataStream& stream) {
    for (std::size_t i = 0; i < kReferenceConstants.size(); ++i) {
      values_[i] = ReadReferenceConstant(stream, kReferenceConstants[i]);
    }
  }
  std::optional<std::uint16_t> Of(std::int32_t DurodivavuSettings::*field) const {
    for (std::size_t i = 0; i < kReferenceConstants.size(); ++i) {
      if (kReferenceConstants[i].field == field) return values_[i];
    }
    return std::nullopt;
  }

 private:
  std::array<std::optional<std::uint16_t>, kReferenceConstants.size()> values_;
};

struct BlocksOutcome {
  bool completed = true;  // false after a builder failed and its critical box was shown
  std::vector<RefusedIndex> refused;
  bool rebuildRefused = false;
};

// Runs the six index blocks. An index is built only from a category still at the game's own
// values (its reference holds 100, or the guard cannot tell): otherwise it would record changed
// values as the originals, and 100 % would never give the original game back.
BlocksOutcome RunIndexBlocks(DataStream& stream, const DurodivavuSettings& settings, MessageSink& messages,
                             MissingNames& missing) {
  BlocksOutcome outcome;
  const std::int32_t storedSize = g_nStoredDatSize;  // every block compares against the size on record
  // The references as the file holds them before any block scales one, read only when a block may
  // build: an Apply that only scales does not search for them.
  std::optional<ReferenceValues> references;
  const bool rebuildsDue = storedSize != 0 && storedSize != stream.Size();
  const bool mayBuild = rebuildsDue || std::any_of(kBlocks.begin(), kBlocks.end(), [](const IndexBlock& block) {
                          return platform::FileNotFound(block.category.indexFile);
                        });
  if (mayBuild) references.emplace(stream);
  bool conditionsWithheld = false;
  for (const IndexBlock& block : kBlocks) {
    const char* indexFile = block.category.indexFile;
    bool readable = platform::FileReadable(indexFile);
    // Only an index that is surely absent is built as on first use: one that exists but cannot be
    // opened (held by another program) would be overwritten with values this tool already scaled.
    const bool firstUse = !readable && platform::FileNotFound(indexFile);
    // Put in place by another run in this folder between the two looks: it can be read now.
    if (!readable && !firstUse) readable = platform::FileReadable(indexFile);
    stream.SeekToEnd();
    const bool rebuildDue = !firstUse && storedSize != 0 && storedSize != stream.Tell();
    if (firstUse || rebuildDue) {
      if (!references) references.emplace(stream);  // an index removed by another program meanwhile
      const std::optional<std::uint16_t> reference = references->Of(block.referenceField);
      const bool changed = reference && *reference != 100;
      // A stale size on record over a file scaled from this very index: the index still holds the
      // originals, so it is kept and scaled from.
      const bool keep = changed && rebuildDue && ScaledFromIndex(stream, block.category, *reference);
      if (changed && !keep) {
        outcome.refused.push_back({indexFile, *reference});
        outcome.rebuildRefused = outcome.rebuildRefused || rebuildDue;
        if (&block.category == &kWeaponConditionCategory) conditionsWithheld = firstUse;
        continue;
      }
      if (!keep) {
        messages.ShowMessage(firstUse ? block.firstUse : block.rebuild, firstUse ? "First modification" : nullptr);
        if (!block.build(stream, missing, conditionsWithheld)) {
          messages.ShowMessage(block.failure, kCaptionCritical);
          outcome.completed = false;
          return outcome;
        }
        if (firstUse) continue;  // scaled from the next Apply on, once the index records the originals
      }
    } else if (!readable) {
      messages.ShowMessage(std::string(indexFile) + kUnreadableIndex, kCaptionError);
      continue;
    }
    stream.Rewind();
    if (!block.scale(stream, settings, missing)) {
      messages.ShowMessage(std::string(indexFile) + kDamagedIndex, kCaptionError);
    }
  }
  return outcome;
}

}  // namespace

CommandOutcome ApplySettingsCommand(DurodivavuSettings& settings, CommandHost& host) {
  host.PullSettings();
  ClampSettings(settings);
  host.PushSettings();

  const std::string path = DataFilePath(settings.m_strInstallDir);
  host.ShowMessage(path, nullptr);
  bool tooLarge = false;
  std::unique_ptr<DataStream> stream = DataStream::Open(path, DataStream::Access::ReadWrite, tooLarge);
  if (tooLarge) {
    host.ShowMessage(kDataFileTooLarge, kCaptionError);
    return CommandOutcome::Completed;
  }
  if (!stream) {
    host.ShowMessage("Varnok.dat could not be opened for write access. Please check the installation directory.",
                     kCaptionFehler);
    return CommandOutcome::Completed;
  }

  if (!CheckDataFileSize(*stream, host, "Corrupt Varnok.dat found (< 5 MB). AotW Durodivavu is shutting down.")) {
    stream->Close();
    return CommandOutcome::CriticalError;
  }
  const std::int32_t size = stream->Size();

  MissingNames missingIndexed;
  const BlocksOutcome blocks = RunIndexBlocks(*stream, settings, host, missingIndexed);
  if (!blocks.completed) {
    stream->Close();  // what the earlier blocks wrote stays
    return CommandOutcome::CriticalError;
  }
  // The index files now describe this file: keep its size on record, whichever path each took,
  // unless a rebuild was refused, which the next Apply is to try again.
  if (!blocks.rebuildRefused) g_nStoredDatSize = size;
  if (!blocks.refused.empty()) host.ShowMessage(RefusedIndexesMessage(blocks.refused), kCaptionError);
  if (!missingIndexed.empty()) host.ShowMessage(MissingIndexedConstantsMessage(missingIndexed), kCaptionError);

  MissingNames missingDirect;
  WriteDirectConstants(*stream, settings, missingDirect);
  if (!WriteTradeMultiplier(*stream, settings.m_strTradeMultiplier, missingDirect)) {
    host.ShowMessage(kNoValidTradeMultiplier, kCaptionError);
  }
  if (!missingDirect.empty()) host.ShowMessage(MissingDirectConstantsMessage(missingDirect, false), kCaptionError);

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
  host.ShowMessage("Varnok II - AotW has been successfully modified.", kCaptionDone);
  return CommandOutcome::Completed;
}
