#include "patch/commands/apply_command.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "patch/commands/command_texts.h"
#include "patch/commands/data_file_check.h"
#include "patch/constants/direct_constants.h"
#include "patch/constants/reference_constants.h"
#include "patch/datafile/data_file.h"
#include "patch/datafile/data_stream.h"
#include "patch/datafile/kept_copy.h"
#include "patch/index/categories.h"
#include "patch/index/index_agreement.h"
#include "patch/index/index_appliers.h"
#include "platform/atomic_file.h"
#include "platform/file_ops.h"
#include "platform/message_sink.h"
#include "settings/clamp_settings.h"
#include "settings/stored_dat_size.h"

namespace durodivavu {

namespace {

// The reference constants as the data file holds them before any block scales one (block 1
// scales the rune damage reference), by setting.
class ReferenceValues {
 public:
  ReferenceValues(DataStream& stream, DataFileClass sizeClass) {
    for (std::size_t i = 0; i < kReferenceCategories.size(); ++i) {
      values_[i] = ReadReferenceConstant(stream, kReferenceCategories[i]->reference.For(sizeClass));
    }
  }
  std::optional<std::uint16_t> Of(std::int32_t DurodivavuSettings::*percentage) const {
    for (std::size_t i = 0; i < kReferenceCategories.size(); ++i) {
      if (kReferenceCategories[i]->percentage == percentage) return values_[i];
    }
    return std::nullopt;
  }

 private:
  std::array<std::optional<std::uint16_t>, kReferenceCategories.size()> values_;
};

struct BlocksOutcome {
  bool completed = true;  // false after a builder failed and its critical box was shown
  std::vector<RefusedIndex> refused;
  bool rebuildRefused = false;
};

// Where the blocks take the game's own values from.
struct Originals {
  std::string dataFile;
  // A kept copy of the data file's version, found at the start or made in this run from the data
  // file as it was opened: every index is built from it, and every index applied must hold its
  // values. Without one, indexes are built from the data file, through the guard.
  bool kept = false;
  // Where the kept copy differs from the data file as it was read; none for one made now.
  std::vector<ValueDifference> differences;
  // A kept copy of another version was found: every existing index is due for a rebuild.
  bool newVersion = false;
  // No kept copy of this version was found: a size other than the one on record tells a new
  // version (also when this run makes the kept copy).
  bool sizeTellsVersion = true;

  // The kept copy to build from, or nullptr for none. While it differs from the data file in
  // nothing, the data file itself is it: reading the copy would cost as much again.
  DataStream* ForBuilds(DataStream& data) {
    if (!kept) return nullptr;
    if (differences.empty() && !data.Changed()) return &data;
    if (!snapshot) snapshot = FindKeptCopy(dataFile);
    return snapshot.get();
  }

 private:
  std::unique_ptr<DataStream> snapshot;  // read when a build first needs it
};

// A new version of the data file: told by a kept copy of another version, or without one of this
// version by a size that differs from the size on record.
bool RebuildsDue(const Originals& originals, std::int32_t storedSize, const DataStream& stream) {
  return originals.newVersion ||
         (originals.sizeTellsVersion && storedSize != 0 && storedSize != stream.Size());
}

// Whether the data file as it was opened holds the game's own values, as far as this program can
// tell: every reference constant at 100, and, when index files exist and none is due for a
// rebuild, every constant they record (NPC entries included) at its recorded value.
bool AtTheGamesOwnValues(DataStream& stream, const ReferenceValues& references, bool rebuildsDue) {
  for (const IndexedCategory* category : kReferenceCategories) {
    if (references.Of(category->percentage) != std::optional<std::uint16_t>(100)) return false;
  }
  if (rebuildsDue) return true;
  return std::all_of(kIndexedCategories.begin(), kIndexedCategories.end(), [&](const IndexedCategory* category) {
    return platform::FileNotFound(category->indexFile) || HoldsRecordedValues(stream, *category);
  });
}

// Runs the six index blocks. An index is built only from the game's own values: from the kept
// copy, or without one from a category still at the game's own values (its reference holds 100,
// or the guard cannot tell): otherwise it would record changed values as the originals, and 100 %
// would never give the original game back. `storedSize`: the size on record when the command
// began, which every block compares against. `references`: read before any write, when a block
// may need them.
BlocksOutcome RunIndexBlocks(DataStream& stream, Originals& originals, const DurodivavuSettings& settings,
                             DataFileClass sizeClass, std::int32_t storedSize,
                             std::optional<ReferenceValues>& references, platform::MessageSink& messages,
                             MissingNames& missing) {
  BlocksOutcome outcome;
  const bool rebuildsDue = RebuildsDue(originals, storedSize, stream);
  // Read only when a block may build from the data file: an Apply that only scales does not search
  // for them.
  const bool mayBuild = rebuildsDue || std::any_of(kIndexedCategories.begin(), kIndexedCategories.end(),
                                                   [](const IndexedCategory* category) {
                                                     return platform::FileNotFound(category->indexFile);
                                                   });
  if (!originals.kept && mayBuild && !references) references.emplace(stream, sizeClass);
  BuildOptions build{sizeClass};
  const auto buildIndex = [&](const IndexedCategory& category, DataStream& from, bool firstUse) {
    messages.ShowMessage(firstUse ? category.firstUse : category.rebuild, firstUse ? kCaptionFirstUse : nullptr);
    if (category.build(from, build, missing)) return true;
    messages.ShowMessage(category.failure, kCaptionCritical);
    outcome.completed = false;
    return false;
  };
  for (const IndexedCategory* category : kIndexedCategories) {
    const char* indexFile = category->indexFile;
    bool readable = platform::FileReadable(indexFile);
    // Only an index that is surely absent is built as on first use: one that exists but cannot be
    // opened (held by another program) would be overwritten with values this tool already scaled.
    const bool firstUse = !readable && platform::FileNotFound(indexFile);
    // Put in place by another run in this folder between the two looks: it can be read now.
    if (!readable && !firstUse) readable = platform::FileReadable(indexFile);
    const bool rebuildDue = !firstUse && rebuildsDue;
    DataStream* kept = firstUse || rebuildDue ? originals.ForBuilds(stream) : nullptr;
    if (kept != nullptr) {
      if (!buildIndex(*category, *kept, firstUse)) return outcome;
      if (firstUse) continue;  // scaled from the next Apply on, as on every first use
    } else if (firstUse || rebuildDue) {
      if (!references) references.emplace(stream, sizeClass);  // an index removed by another program meanwhile
      const std::optional<std::uint16_t> reference = references->Of(category->percentage);
      const bool changed = reference && *reference != 100;
      // A stale size on record over a file scaled from this very index: the index still holds the
      // originals, so it is kept and scaled from.
      const bool keep = changed && rebuildDue && ScaledFromIndex(stream, *category, *reference);
      if (changed && !keep) {
        outcome.refused.push_back({indexFile, *reference});
        outcome.rebuildRefused = outcome.rebuildRefused || rebuildDue;
        if (category == &kWeaponConditionCategory) build.conditionsWithheld = firstUse;
        continue;
      }
      if (!keep) {
        if (!buildIndex(*category, stream, firstUse)) return outcome;
        if (firstUse) continue;  // scaled from the next Apply on, once the index records the originals
      }
    } else if (!readable) {
      messages.ShowMessage(std::string(indexFile) + kUnreadableIndex, kCaptionError);
      continue;
    }
    stream.Rewind();
    MissingNames notFound;
    std::optional<KeptCopyCheck> check;
    if (originals.kept) check.emplace(KeptCopyCheck{stream, originals.differences});
    bool scaled = category->scale(stream, settings, notFound, check ? &*check : nullptr);
    if (check && !check->holds) {
      // An index of another file (copied from elsewhere, left from before a restore of another
      // version): its values are not the game's own. Built again from the kept copy and applied:
      // what it wrote before it was stopped is the kept copy's values scaled, as the new one has.
      // (A kept copy gone since the start leaves the index to be applied as it is.)
      if (DataStream* kept = originals.ForBuilds(stream); kept != nullptr && !buildIndex(*category, *kept, false)) {
        return outcome;
      }
      stream.Rewind();
      notFound.clear();
      scaled = category->scale(stream, settings, notFound, nullptr);
    }
    missing.insert(missing.end(), notFound.begin(), notFound.end());
    if (!scaled) messages.ShowMessage(std::string(indexFile) + kDamagedIndex, kCaptionError);
  }
  return outcome;
}

// Writes what the command changed into the data file and closes it; false, with the box for what
// went wrong shown, when the file did not get every change.
bool WriteDataFile(DataStream& stream, platform::MessageSink& messages) {
  if (stream.Close()) return true;
  if (stream.ChangedByOtherProgram()) {
    messages.ShowMessage(kDataFileChangedMeanwhile, kCaptionError);
  } else if (stream.ChangedWhileWritten()) {
    messages.ShowMessage(kDataFileChangedWhileWritten, kCaptionError);
  } else {
    messages.ShowMessage(kDataFileNotWrittenCompletely, kCaptionError);
  }
  return false;
}

}  // namespace

CommandOutcome ApplySettingsCommand(DurodivavuSettings& settings, CommandHost& host) {
  host.PullSettings();
  ClampSettings(settings);
  host.PushSettings();

  const std::string path = DataFilePath(settings.m_strInstallDir);
  host.ShowMessage(path, nullptr);
  std::unique_ptr<DataStream> stream = OpenDataFile(path, DataStream::Access::ReadWrite, host,
                                                    {kApplyCannotOpen, kCaptionFehler, kDataFileChangedMeanwhile});
  if (!stream) return CommandOutcome::Completed;

  const std::optional<DataFileClass> sizeClass = CheckDataFileSize(*stream, host, kApplyCorrupt);
  if (!sizeClass) return CommandOutcome::CriticalError;  // released unwritten

  // The game's own data file kept beside it: of this version, it is where every index comes from;
  // without one, the data file as it was opened becomes it when it holds the game's own values.
  const std::int32_t storedSize = g_nStoredDatSize;  // every block compares against the size on record
  KeptCopyVerdict verdict = CompareWithKeptCopy(path, stream->Bytes());
  Originals originals;
  originals.dataFile = path;
  originals.kept = verdict.kind == KeptCopyVerdict::Kind::ThisVersion;
  originals.differences = std::move(verdict.differences);
  originals.newVersion = verdict.kind == KeptCopyVerdict::Kind::OtherVersion;
  originals.sizeTellsVersion = !originals.kept;
  std::optional<ReferenceValues> references;
  bool notKept = false;
  if (!originals.kept) {
    references.emplace(*stream, *sizeClass);
    if (AtTheGamesOwnValues(*stream, *references, RebuildsDue(originals, storedSize, *stream))) {
      // The one of another version is kept once more as the previous one.
      std::unique_ptr<DataStream> replaced = originals.newVersion ? FindKeptCopy(path) : nullptr;
      originals.kept = verdict.kind != KeptCopyVerdict::Kind::NameTaken && (replaced || !originals.newVersion) &&
                       WriteKeptCopy(path, stream->Bytes(), std::move(replaced));
      notKept = !originals.kept;
    }
  }

  MissingNames missingIndexed;
  const BlocksOutcome blocks =
      RunIndexBlocks(*stream, originals, settings, *sizeClass, storedSize, references, host, missingIndexed);
  if (!blocks.completed) {
    WriteDataFile(*stream, host);  // what the earlier blocks wrote stays
    return CommandOutcome::CriticalError;
  }
  if (notKept) host.ShowMessage(kKeptCopyNotWritten, kCaptionWarning);
  if (!blocks.refused.empty()) host.ShowMessage(RefusedIndexesMessage(blocks.refused), kCaptionError);
  if (!missingIndexed.empty()) host.ShowMessage(MissingIndexedConstantsMessage(missingIndexed), kCaptionError);

  MissingNames missingDirect;
  WriteDirectConstants(*stream, settings, *sizeClass, missingDirect);
  if (!WriteTradeMultiplier(*stream, settings.m_strTradeMultiplier, missingDirect)) {
    host.ShowMessage(kNoValidTradeMultiplier, kCaptionError);
  }
  if (!missingDirect.empty()) host.ShowMessage(MissingDirectConstantsMessage(missingDirect, false), kCaptionError);

  const std::int32_t size = stream->Size();
  if (!WriteDataFile(*stream, host)) return CommandOutcome::Completed;
  // The index files now describe this file: keep its size on record, whichever path each took,
  // unless a rebuild was refused, which the next Apply is to try again. Not when the file was
  // not written as this run read it: the next Apply looks at it afresh.
  if (!blocks.rebuildRefused) g_nStoredDatSize = size;
  host.ShowMessage(kApplyDone, kCaptionDone);
  return CommandOutcome::Completed;
}

}  // namespace durodivavu
