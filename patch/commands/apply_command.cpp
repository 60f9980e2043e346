#include "patch/commands/apply_command.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "patch/commands/command_texts.h"
#include "patch/commands/data_file_check.h"
#include "patch/commands/games_own_file.h"
#include "patch/commands/index_block_plan.h"
#include "patch/constants/direct_constants.h"
#include "patch/constants/reference_constants.h"
#include "patch/datafile/data_file.h"
#include "patch/datafile/data_stream.h"
#include "patch/datafile/kept_copy.h"
#include "patch/index/categories.h"
#include "patch/index/index_agreement.h"
#include "patch/index/index_appliers.h"
#include "patch/index/index_builders.h"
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

// Where the blocks take the game's own values from.
struct Originals {
  // A kept copy of the data file's version that proved itself, or was made in this run: the
  // indexes it builds. Every index applied is what it builds.
  std::optional<IndexBuilds> kept;
  MissingNames keptMissing;  // what building them found the copy lacking, told when they are written
  bool newVersion = false;  // the kept copy was made in this run in place of another version's
  // Without one: every existing index is due for a rebuild, and the references, read as the file
  // was before any block scaled it.
  bool rebuildDue = false;
  std::optional<ReferenceValues> references;
};

struct BlocksOutcome {
  bool completed = true;  // false after a builder failed and its critical box was shown
  std::vector<RefusedIndex> refused;
  bool rebuildRefused = false;
};

IndexBlockFacts::IndexFile StateOf(const char* indexFile) {
  if (platform::FileReadable(indexFile)) return IndexBlockFacts::IndexFile::Present;
  // Only an index that is surely absent is built as on first use; one put in place by another run
  // in this folder between the two looks can be read now.
  if (platform::FileNotFound(indexFile)) return IndexBlockFacts::IndexFile::Absent;
  return platform::FileReadable(indexFile) ? IndexBlockFacts::IndexFile::Present : IndexBlockFacts::IndexFile::Unreadable;
}

// The index file's bytes, whole; nullopt when it cannot be read or is too large to be one.
std::optional<std::string> IndexFileBytes(const char* indexFile) {
  const platform::OpenFile file = platform::OpenFileAt(indexFile, platform::FileMode::Read);
  std::vector<unsigned char> bytes;
  if (!file || !platform::FileReadAll(file.get(), bytes, kIndexFileSizeLimit + 1) || bytes.size() > kIndexFileSizeLimit) {
    return std::nullopt;
  }
  return std::string(bytes.begin(), bytes.end());
}

// The weapon damage index's weapons when it is built from the data file: the condition index in
// place (built, rebuilt or kept by the block before), or with none there (it was not built) the
// data file's own; nullopt when the one in place cannot be read.
std::optional<std::vector<IndexEntry>> ConditionsForBuild(DataStream& stream) {
  if (!platform::FileNotFound(kWeaponConditionCategory.indexFile)) return ReadIndexFile(kWeaponConditionCategory.indexFile);
  const std::string built = BuildWeaponConditionIndex(stream);
  return ParseIndexEntries(std::vector<unsigned char>(built.begin(), built.end()));
}

// Runs the six index blocks, each as PlanIndexBlock decides from what it finds.
BlocksOutcome RunIndexBlocks(DataStream& stream, const Originals& originals, const DurodivavuSettings& settings,
                             DataFileClass sizeClass, std::span<const std::string> gameFiles,
                             platform::MessageSink& messages, MissingNames& missing) {
  BlocksOutcome outcome;
  for (std::size_t i = 0; i < kIndexedCategories.size(); ++i) {
    const IndexedCategory& category = *kIndexedCategories[i];
    IndexBlockFacts facts;
    facts.index = StateOf(category.indexFile);
    facts.keptCopy = originals.kept.has_value();
    facts.newVersion = originals.newVersion;
    facts.rebuildDue = originals.rebuildDue;
    if (facts.keptCopy && facts.index == IndexBlockFacts::IndexFile::Present) {
      facts.indexIsTheCopys = IndexFileBytes(category.indexFile) == (*originals.kept)[i];
    }
    if (!facts.keptCopy) {
      facts.reference = originals.references->Of(category.percentage);
      if (facts.index == IndexBlockFacts::IndexFile::Present && facts.rebuildDue && facts.reference &&
          *facts.reference != 100) {
        facts.scaledFromIndex = ScaledFromIndex(stream, category, *facts.reference);
      }
    }
    const IndexBlockPlan plan = PlanIndexBlock(facts);

    switch (plan.box) {
      case IndexBlockBox::None: break;
      case IndexBlockBox::FirstUse: messages.ShowMessage(category.firstUse, kCaptionFirstUse); break;
      case IndexBlockBox::NewVersion: messages.ShowMessage(category.rebuild, nullptr); break;
      case IndexBlockBox::NotTheCopys: messages.ShowMessage(NotTheKeptCopysIndexMessage(category.indexFile), nullptr); break;
    }
    std::optional<std::string> bytes;
    switch (plan.action) {
      case IndexBlockAction::BuildFromCopy:
      case IndexBlockAction::RebuildFromCopy:
        bytes = (*originals.kept)[i];
        if (&category == &kWeaponDamageCategory) {
          missing.insert(missing.end(), originals.keptMissing.begin(), originals.keptMissing.end());
        }
        break;
      case IndexBlockAction::BuildFromFile:
      case IndexBlockAction::RebuildFromFile: {
        const std::optional<std::vector<IndexEntry>> conditions =
            &category == &kWeaponDamageCategory ? ConditionsForBuild(stream) : std::vector<IndexEntry>{};
        if (conditions) bytes = category.build(stream, {sizeClass, &*conditions}, missing);
        break;
      }
      case IndexBlockAction::Refuse:
        outcome.refused.push_back({category.indexFile, *facts.reference});
        outcome.rebuildRefused = outcome.rebuildRefused || facts.index == IndexBlockFacts::IndexFile::Present;
        continue;
      case IndexBlockAction::ReportUnreadable:
        messages.ShowMessage(std::string(category.indexFile) + kUnreadableIndex, kCaptionError);
        continue;
      case IndexBlockAction::Scale: break;
    }
    const bool builds = plan.action != IndexBlockAction::Scale;
    if (builds && (!bytes || !WriteIndexFile(category, *bytes, gameFiles))) {
      messages.ShowMessage(category.failure, kCaptionCritical);
      outcome.completed = false;
      return outcome;
    }
    // A first use records the originals; they are applied from the next Apply on.
    if (plan.action == IndexBlockAction::BuildFromCopy || plan.action == IndexBlockAction::BuildFromFile) continue;
    stream.Rewind();
    MissingNames notFound;
    const bool scaled = category.scale(stream, settings, notFound);
    missing.insert(missing.end(), notFound.begin(), notFound.end());
    if (!scaled) messages.ShowMessage(std::string(category.indexFile) + kDamagedIndex, kCaptionError);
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

// Whether one of the game's files beside the data file is the data file itself under another name.
bool ASecondNameOfTheDataFile(const std::string& path, const DataStream& stream) {
  for (const std::string& name : {PreviousKeptCopyPath(path), KeptCopyDigestPath(path)}) {
    platform::FileStatus status;
    if (platform::RegularFileAt(name, status) && platform::PathStatus(name, status) && status.SameFile(stream.AsRead())) {
      return true;
    }
  }
  return false;
}

// The game's own values for this run: the kept copy beside the data file when it proves itself,
// or one kept now from the data file as it was read when that is the game's own. `notKept`: the
// data file was to be kept and could not be written.
Originals FindOriginals(DataStream& stream, const std::string& path, DataFileClass sizeClass, std::int32_t storedSize,
                        platform::MessageSink& messages, bool& notKept) {
  Originals originals;
  // Without a kept copy of this version, a size other than the one on record tells a new version.
  const bool sizeChanged = storedSize != 0 && storedSize != stream.Size();
  const KeptCopyLook look = LookAtKeptCopy(path, stream);
  if (look.kind == KeptCopyLook::Kind::Unusable) messages.ShowMessage(KeptCopyUnusableMessage(look.fault), kCaptionWarning);
  if (look.kind == KeptCopyLook::Kind::ThisVersion) {
    MissingNames lacking;
    std::optional<std::string> why;
    IndexBuilds builds;
    {
      const KeptCopyValues kept(stream, look.differences);
      builds = BuildEveryIndex(stream, sizeClass, lacking);
      // An index file that disagrees with a copy of this version is built again from it.
      why = WhyNotTheGamesOwn(stream, sizeClass, nullptr);
    }
    if (!why) {
      // A copy kept before digests were, or by a run that ended before its digest: its digest now.
      if (look.digestMissing) WriteKeptCopyDigest(path, static_cast<std::uint64_t>(stream.Size()), KeptCopyDigest(stream, look.differences));
      originals.kept = std::move(builds);
      originals.keptMissing = std::move(lacking);
      return originals;
    }
    messages.ShowMessage(KeptCopyUnusableMessage("holds values this program writes: " + *why), kCaptionWarning);
  }
  originals.references.emplace(stream, sizeClass);
  originals.rebuildDue = sizeChanged;
  if (look.kind == KeptCopyLook::Kind::Unusable || look.kind == KeptCopyLook::Kind::ThisVersion) return originals;

  // No kept copy, or one of another version: the data file as it was read becomes it when it is
  // the game's own.
  MissingNames lacking;
  IndexBuilds builds = BuildEveryIndex(stream, sizeClass, lacking);
  const bool otherVersion = look.kind == KeptCopyLook::Kind::OtherVersion;
  // The index files describe this version when nothing tells another: they record its originals.
  const std::optional<std::string> why = WhyNotTheGamesOwn(stream, sizeClass, otherVersion || sizeChanged ? nullptr : &builds);
  originals.rebuildDue = originals.rebuildDue || otherVersion;
  if (why) {
    if (otherVersion) messages.ShowMessage(NewVersionNotKeptMessage(*why), kCaptionWarning);
    return originals;
  }
  // The one of another version is kept once more as the previous one.
  std::unique_ptr<DataStream> replaced = otherVersion ? FindKeptCopy(path) : nullptr;
  const bool secondName = otherVersion && ASecondNameOfTheDataFile(path, stream);
  const bool kept = (replaced || !otherVersion) && WriteKeptCopy(path, stream.Bytes(), std::move(replaced));
  // Replacing a second name of the data file moved its change time, and nothing else of it.
  if (secondName) stream.NoteOwnLinkReplaced();
  if (!kept) {
    notKept = true;
    return originals;
  }
  originals.kept = std::move(builds);
  originals.keptMissing = std::move(lacking);
  // Index files that differ from what it builds are another version's, as the size tells too.
  originals.newVersion = otherVersion || sizeChanged;
  originals.rebuildDue = false;
  return originals;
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

  const std::int32_t storedSize = g_nStoredDatSize;  // every block compares against the size on record
  bool notKept = false;
  const Originals originals = FindOriginals(*stream, path, *sizeClass, storedSize, host, notKept);

  MissingNames missingIndexed;
  const std::array<std::string, 4> gameFiles = GameFiles(path);
  const BlocksOutcome blocks = RunIndexBlocks(*stream, originals, settings, *sizeClass, gameFiles, host, missingIndexed);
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
