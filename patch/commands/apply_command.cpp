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
#include "patch/index/categories.h"
#include "patch/index/index_agreement.h"
#include "platform/atomic_file.h"
#include "platform/file_ops.h"
#include "settings/clamp_settings.h"
#include "settings/stored_dat_size.h"
#include "platform/message_sink.h"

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

// Runs the six index blocks. An index is built only from a category still at the game's own
// values (its reference holds 100, or the guard cannot tell): otherwise it would record changed
// values as the originals, and 100 % would never give the original game back. `storedSize`: the
// size on record when the command began, which every block compares against.
BlocksOutcome RunIndexBlocks(DataStream& stream, const DurodivavuSettings& settings, DataFileClass sizeClass,
                             std::int32_t storedSize, platform::MessageSink& messages, MissingNames& missing) {
  BlocksOutcome outcome;
  // The references as the file holds them before any block scales one, read only when a block may
  // build: an Apply that only scales does not search for them.
  std::optional<ReferenceValues> references;
  const bool rebuildsDue = storedSize != 0 && storedSize != stream.Size();
  const bool mayBuild = rebuildsDue || std::any_of(kIndexedCategories.begin(), kIndexedCategories.end(),
                                                   [](const IndexedCategory* category) {
                                                     return platform::FileNotFound(category->indexFile);
                                                   });
  if (mayBuild) references.emplace(stream, sizeClass);
  BuildOptions build{sizeClass};
  for (const IndexedCategory* category : kIndexedCategories) {
    const char* indexFile = category->indexFile;
    bool readable = platform::FileReadable(indexFile);
    // Only an index that is surely absent is built as on first use: one that exists but cannot be
    // opened (held by another program) would be overwritten with values this tool already scaled.
    const bool firstUse = !readable && platform::FileNotFound(indexFile);
    // Put in place by another run in this folder between the two looks: it can be read now.
    if (!readable && !firstUse) readable = platform::FileReadable(indexFile);
    const bool rebuildDue = !firstUse && storedSize != 0 && storedSize != stream.Size();
    if (firstUse || rebuildDue) {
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
        messages.ShowMessage(firstUse ? category->firstUse : category->rebuild, firstUse ? kCaptionFirstUse : nullptr);
        if (!category->build(stream, build, missing)) {
          messages.ShowMessage(category->failure, kCaptionCritical);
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
    if (!category->scale(stream, settings, missing)) {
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
  DataStream::OpenFailure failure = DataStream::OpenFailure::None;
  std::unique_ptr<DataStream> stream = DataStream::Open(path, DataStream::Access::ReadWrite, failure);
  switch (failure) {
    case DataStream::OpenFailure::None: break;
    case DataStream::OpenFailure::CannotOpen: host.ShowMessage(kApplyCannotOpen, kCaptionFehler); return CommandOutcome::Completed;
    case DataStream::OpenFailure::TooLarge: host.ShowMessage(kDataFileTooLarge, kCaptionError); return CommandOutcome::Completed;
    case DataStream::OpenFailure::ChangedWhileRead:
      host.ShowMessage(kDataFileChangedMeanwhile, kCaptionError);
      return CommandOutcome::Completed;
  }

  const std::optional<DataFileClass> sizeClass = CheckDataFileSize(*stream, host, kApplyCorrupt);
  if (!sizeClass) {
    stream->Close();
    return CommandOutcome::CriticalError;
  }

  MissingNames missingIndexed;
  const BlocksOutcome blocks = RunIndexBlocks(*stream, settings, *sizeClass, g_nStoredDatSize, host, missingIndexed);
  if (!blocks.completed) {
    stream->Close();  // what the earlier blocks wrote stays
    return CommandOutcome::CriticalError;
  }
  if (!blocks.refused.empty()) host.ShowMessage(RefusedIndexesMessage(blocks.refused), kCaptionError);
  if (!missingIndexed.empty()) host.ShowMessage(MissingIndexedConstantsMessage(missingIndexed), kCaptionError);

  MissingNames missingDirect;
  WriteDirectConstants(*stream, settings, *sizeClass, missingDirect);
  if (!WriteTradeMultiplier(*stream, settings.m_strTradeMultiplier, missingDirect)) {
    host.ShowMessage(kNoValidTradeMultiplier, kCaptionError);
  }
  if (!missingDirect.empty()) host.ShowMessage(MissingDirectConstantsMessage(missingDirect, false), kCaptionError);

  const std::int32_t size = stream->Size();
  if (!stream->Close() && stream->ChangedByOtherProgram()) {
    host.ShowMessage(kDataFileChangedMeanwhile, kCaptionError);
    return CommandOutcome::Completed;
  }
  if (stream->WriteFailed()) {
    host.ShowMessage(kDataFileNotWrittenCompletely, kCaptionError);
    return CommandOutcome::Completed;
  }
  // The index files now describe this file: keep its size on record, whichever path each took,
  // unless a rebuild was refused, which the next Apply is to try again. Not when the file was
  // not written as this run read it: the next Apply looks at it afresh.
  if (!blocks.rebuildRefused) g_nStoredDatSize = size;
  host.ShowMessage(kApplyDone, kCaptionDone);
  return CommandOutcome::Completed;
}

}  // namespace durodivavu
