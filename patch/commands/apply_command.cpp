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
#include "patch/commands/preview_command.h"
#include "patch/constants/direct_constants.h"
#include "patch/datafile/content_digest.h"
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

// The index files as the run found them, each read once.
struct IndexInPlace {
  IndexBlockFacts::IndexFile state = IndexBlockFacts::IndexFile::Absent;
  // Present: its bytes; nullopt when they could not be read whole or are too many for an index.
  std::optional<std::string> bytes;
};
using IndexesInPlace = std::array<IndexInPlace, kIndexedCategories.size()>;

std::optional<std::string> ReadIndexBytes(const platform::OpenFile& file) {
  std::vector<unsigned char> bytes;
  if (!platform::FileReadAll(file.get(), bytes, kIndexFileSizeLimit + 1) || bytes.size() > kIndexFileSizeLimit) {
    return std::nullopt;
  }
  return std::string(bytes.begin(), bytes.end());
}

IndexInPlace ReadIndexInPlace(const char* indexFile) {
  if (const platform::OpenFile file = platform::OpenFileAt(indexFile, platform::FileMode::Read)) {
    return {IndexBlockFacts::IndexFile::Present, ReadIndexBytes(file)};
  }
  // Only an index that is surely absent is built as on first use; one put in place by another run
  // in this folder between the two looks can be read now.
  if (platform::FileNotFound(indexFile)) return {};
  if (const platform::OpenFile file = platform::OpenFileAt(indexFile, platform::FileMode::Read)) {
    return {IndexBlockFacts::IndexFile::Present, ReadIndexBytes(file)};
  }
  return {IndexBlockFacts::IndexFile::Unreadable, std::nullopt};
}

IndexesInPlace ReadIndexesInPlace() {
  IndexesInPlace inPlace;
  for (std::size_t i = 0; i < kIndexedCategories.size(); ++i) inPlace[i] = ReadIndexInPlace(kIndexedCategories[i]->indexFile);
  return inPlace;
}

std::vector<IndexEntry> EntriesOf(const std::string& bytes) {
  return ParseIndexEntries(std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

IndexDigests DigestsOf(const IndexBuilds& builds) {
  IndexDigests digests;
  for (std::size_t i = 0; i < builds.size(); ++i) {
    digests[i] = DigestOf({reinterpret_cast<const unsigned char*>(builds[i].data()), builds[i].size()});
  }
  return digests;
}

bool HasDigest(const IndexInPlace& index, std::uint64_t digest) {
  return index.bytes && DigestOf({reinterpret_cast<const unsigned char*>(index.bytes->data()), index.bytes->size()}) == digest;
}

// Where the blocks take the game's own values from.
struct Originals {
  // A kept copy of the data file's version that proved itself, or was made in this run. Every
  // index applied is what it builds: `builds` when they were built in this run, which they are not
  // when every index file in place is what the digests recorded beside the copy say it builds.
  bool kept = false;
  IndexDigests keptDigests{};
  std::optional<IndexBuilds> builds;
  MissingNames keptMissing;  // what building them found the copy lacking, told when they are written
  bool newVersion = false;  // the kept copy was made in this run in place of another version's
  // Without one: every existing index is due for a rebuild, and the references, read as the file
  // was before any block scaled it.
  bool rebuildDue = false;
  std::optional<ReferenceValues> references;

  bool IsTheCopys(std::size_t index, const IndexInPlace& inPlace) const {
    if (!inPlace.bytes) return false;
    return builds ? *inPlace.bytes == (*builds)[index] : HasDigest(inPlace, keptDigests[index]);
  }
};

struct BlocksOutcome {
  bool completed = true;  // false after a builder or a write failed and its critical box was shown
  std::vector<RefusedIndex> refused;
  bool rebuildRefused = false;
};

// The index files the blocks write. Those of a first use, which are applied from the next Apply
// on, are put on the disk together; one that is applied at once is on the disk, with every one
// before it, before the data file can hold what it scales.
// A preview writes none: it notes each that Apply would.
class IndexWrites {
 public:
  IndexWrites(std::span<const std::string> gameFiles, platform::MessageSink& messages, ApplyPreview* preview)
      : gameFiles_(gameFiles), messages_(messages), preview_(preview) {}

  // False, with the critical box shown, when it or one staged before could not be written.
  bool Add(const IndexedCategory& category, const std::optional<std::string>& bytes, bool appliedNow) {
    if (preview_ != nullptr && bytes) {
      preview_->notes.push_back(appliedNow ? IndexWrittenAnewNote(category.indexFile)
                                           : IndexRecordedNote(category.indexFile));
      return true;
    }
    if (!bytes || !StageIndexFile(batch_, category, *bytes, gameFiles_)) {
      if (Commit()) messages_.ShowMessage(category.failure, kCaptionCritical);
      return false;
    }
    staged_.push_back(&category);
    return true;
  }
  bool Commit() {
    if (preview_ != nullptr) return true;
    std::size_t committed = 0;
    const bool done = static_cast<bool>(batch_.Commit(&committed));
    if (!done) messages_.ShowMessage(staged_[committed]->failure, kCaptionCritical);
    staged_.clear();
    return done;
  }

 private:
  std::span<const std::string> gameFiles_;
  platform::MessageSink& messages_;
  ApplyPreview* preview_;
  platform::ReplaceBatch batch_;
  std::vector<const IndexedCategory*> staged_;
};

// Runs the six index blocks, each as PlanIndexBlock decides from what it finds.
BlocksOutcome RunIndexBlocks(DataStream& stream, const Originals& originals, const IndexesInPlace& inPlace,
                             const DurodivavuSettings& settings, DataFileClass sizeClass,
                             std::span<const std::string> gameFiles, platform::MessageSink& messages,
                             MissingNames& missing, ApplyPreview* preview, bool scale) {
  BlocksOutcome outcome;
  IndexWrites writes(gameFiles, messages, preview);
  // The weapon damage index is built over the weapons of the condition index: the one built in this
  // run, or the one in place, or with none there the data file's own.
  const IndexInPlace& conditionsInPlace = inPlace[IndexOf(kWeaponConditionCategory)];
  std::optional<std::string> conditionIndex = conditionsInPlace.bytes;
  for (std::size_t i = 0; i < kIndexedCategories.size(); ++i) {
    const IndexedCategory& category = *kIndexedCategories[i];
    IndexBlockFacts facts;
    facts.index = inPlace[i].state;
    facts.keptCopy = originals.kept;
    facts.newVersion = originals.newVersion;
    facts.rebuildDue = originals.rebuildDue;
    if (facts.keptCopy && facts.index == IndexBlockFacts::IndexFile::Present) facts.indexIsTheCopys = originals.IsTheCopys(i, inPlace[i]);
    if (!facts.keptCopy) {
      facts.reference = originals.references->Of(category.percentage);
      if (facts.index == IndexBlockFacts::IndexFile::Present && facts.rebuildDue && facts.reference &&
          *facts.reference != 100) {
        facts.scaledFromIndex = ScaledFromIndex(stream, category, *facts.reference);
      }
    }
    const IndexBlockPlan plan = PlanIndexBlock(facts);
    if (preview != nullptr) preview->blocks.push_back({facts, plan, std::nullopt});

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
        bytes = (*originals.builds)[i];
        if (&category == &kWeaponDamageCategory) {
          missing.insert(missing.end(), originals.keptMissing.begin(), originals.keptMissing.end());
        }
        break;
      case IndexBlockAction::BuildFromFile:
      case IndexBlockAction::RebuildFromFile: {
        if (&category != &kWeaponDamageCategory) {
          bytes = category.build(stream, {sizeClass, nullptr}, missing);
          break;
        }
        if (!conditionIndex && conditionsInPlace.state == IndexBlockFacts::IndexFile::Absent) {
          conditionIndex = BuildWeaponConditionIndex(stream);
        }
        if (conditionIndex) {
          const std::vector<IndexEntry> conditions = EntriesOf(*conditionIndex);
          bytes = category.build(stream, {sizeClass, &conditions}, missing);
        }
        break;
      }
      case IndexBlockAction::Refuse:
        outcome.refused.push_back({category.indexFile, *facts.reference});
        outcome.rebuildRefused = outcome.rebuildRefused || facts.index == IndexBlockFacts::IndexFile::Present;
        continue;
      case IndexBlockAction::ReportUnreadable:
        messages.ShowMessage(std::string(category.indexFile) + kUnreadableIndex, kCaptionError);
        continue;
      case IndexBlockAction::Scale:
        bytes = inPlace[i].bytes;
        break;
    }
    if (preview != nullptr) preview->blocks.back().index = bytes;
    const bool builds = plan.action != IndexBlockAction::Scale;
    // A first use records the originals; they are applied from the next Apply on.
    const bool firstUse = plan.action == IndexBlockAction::BuildFromCopy || plan.action == IndexBlockAction::BuildFromFile;
    if (builds && &category == &kWeaponConditionCategory) conditionIndex = bytes;
    if (builds && !writes.Add(category, bytes, !firstUse)) {
      outcome.completed = false;
      return outcome;
    }
    if (firstUse) continue;
    if (builds && !writes.Commit()) {
      outcome.completed = false;
      return outcome;
    }
    if (!bytes) {
      messages.ShowMessage(std::string(category.indexFile) + kDamagedIndex, kCaptionError);
      continue;
    }
    if (!scale) continue;
    stream.Rewind();
    category.scale(stream, settings, EntriesOf(*bytes), missing);
  }
  outcome.completed = writes.Commit();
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

// Whether every index file in place is what these digests record.
bool EveryIndexHas(const IndexesInPlace& inPlace, const IndexDigests& digests) {
  for (std::size_t i = 0; i < inPlace.size(); ++i) {
    if (!HasDigest(inPlace[i], digests[i])) return false;
  }
  return true;
}

// The game's own values for this run: the kept copy beside the data file when it proves itself,
// or one kept now from the data file as it was read when that is the game's own. `notKept`: the
// data file was to be kept and could not be written.
// A preview writes neither the copy nor its digest, and notes the copy Apply would keep.
Originals FindOriginals(DataStream& stream, const std::string& path, DataFileClass sizeClass, std::int32_t storedSize,
                        const IndexesInPlace& inPlace, platform::MessageSink& messages, bool& notKept,
                        ApplyPreview* preview) {
  Originals originals;
  // Without a kept copy of this version, a size other than the one on record tells a new version.
  const bool sizeChanged = storedSize != 0 && storedSize != stream.Size();
  const KeptCopyLook look = LookAtKeptCopy(path, stream, kIndexBuildGeneration);
  ApplyPreview::KeptCopy found;
  found.kind = look.kind;
  found.fault = look.fault;
  const auto tell = [&] {
    if (preview != nullptr) preview->keptCopy = found;
  };
  if (look.kind == KeptCopyLook::Kind::Unusable) messages.ShowMessage(KeptCopyUnusableMessage(look.fault), kCaptionWarning);
  if (look.kind == KeptCopyLook::Kind::ThisVersion) {
    std::optional<std::string> why;
    std::optional<IndexBuilds> builds;
    MissingNames lacking;
    {
      const KeptCopyValues kept(stream, look.differences);
      why = WhyNotTheGamesOwn(stream, sizeClass, nullptr);
      // Index files that are what the record beside the copy says it builds are not built again;
      // any other is built again from it, and so all are built to be compared.
      if (!why && !(look.indexDigests && EveryIndexHas(inPlace, *look.indexDigests))) {
        builds = BuildEveryIndex(stream, sizeClass, lacking);
      }
    }
    if (!why) {
      originals.kept = true;
      tell();
      if (!builds) {
        originals.keptDigests = *look.indexDigests;
        return originals;
      }
      originals.keptDigests = DigestsOf(*builds);
      // A copy kept before digests were, or by a run that ended before its digest, gets its digest,
      // and every copy the record of what it builds.
      if (preview == nullptr &&
          (look.digestMissing || (look.recordedDigest && look.indexDigests != originals.keptDigests))) {
        const std::uint64_t digest = look.recordedDigest ? *look.recordedDigest : KeptCopyDigest(stream, look.differences);
        WriteKeptCopyDigest(path, static_cast<std::uint64_t>(stream.Size()), digest,
                            RecordedIndexDigests{kIndexBuildGeneration, originals.keptDigests});
      }
      originals.builds = std::move(builds);
      originals.keptMissing = std::move(lacking);
      return originals;
    }
    found.fault = "holds values this program writes: " + *why;
    messages.ShowMessage(KeptCopyUnusableMessage(found.fault), kCaptionWarning);
  }
  originals.references.emplace(stream, sizeClass);
  originals.rebuildDue = sizeChanged;
  if (look.kind == KeptCopyLook::Kind::Unusable || look.kind == KeptCopyLook::Kind::ThisVersion) {
    if (look.kind == KeptCopyLook::Kind::ThisVersion) found.kind = KeptCopyLook::Kind::Unusable;
    tell();
    return originals;
  }

  // No kept copy, or one of another version: the data file as it was read becomes it when it is
  // the game's own.
  MissingNames lacking;
  IndexBuilds builds = BuildEveryIndex(stream, sizeClass, lacking);
  const bool otherVersion = look.kind == KeptCopyLook::Kind::OtherVersion;
  // The index files describe this version when nothing tells another: they record its originals.
  const std::optional<std::string> why = WhyNotTheGamesOwn(stream, sizeClass, otherVersion || sizeChanged ? nullptr : &builds);
  originals.rebuildDue = originals.rebuildDue || otherVersion;
  if (why) {
    found.notKept = *why;
    tell();
    if (otherVersion) messages.ShowMessage(NewVersionNotKeptMessage(*why), kCaptionWarning);
    return originals;
  }
  // The one of another version is kept once more as the previous one.
  std::unique_ptr<DataStream> replaced = otherVersion ? FindKeptCopy(path) : nullptr;
  const IndexDigests digests = DigestsOf(builds);
  bool kept = replaced || !otherVersion;
  if (kept && preview != nullptr) {
    preview->notes.push_back(otherVersion ? kPreviewKeepsNewVersionNote : kPreviewKeepsCopyNote);
    found.wouldKeep = true;
  } else if (kept) {
    const bool secondName = otherVersion && ASecondNameOfTheDataFile(path, stream);
    kept = WriteKeptCopy(path, stream.Bytes(), std::move(replaced), RecordedIndexDigests{kIndexBuildGeneration, digests});
    // Replacing a second name of the data file moved its change time, and nothing else of it.
    if (secondName) stream.NoteOwnLinkReplaced();
  }
  tell();
  if (!kept) {
    notKept = true;
    return originals;
  }
  originals.kept = true;
  originals.keptDigests = digests;
  originals.builds = std::move(builds);
  originals.keptMissing = std::move(lacking);
  // Index files that differ from what it builds are another version's, as the size tells too.
  originals.newVersion = otherVersion || sizeChanged;
  originals.rebuildDue = false;
  return originals;
}

// Apply's work on the open data file of that size class; a preview's when `preview` is given.
CommandOutcome ApplyTo(DataStream& stream, const std::string& path, DataFileClass sizeClass,
                       const DurodivavuSettings& settings, platform::MessageSink& messages, ApplyPreview* preview,
                       PreviewDepth depth = PreviewDepth::Whole) {
  const bool scale = depth == PreviewDepth::Whole;
  if (preview != nullptr) preview->notes.push_back(kPreviewWriteAccessNote);
  const std::int32_t storedSize = g_nStoredDatSize;  // every block compares against the size on record
  bool notKept = false;
  const IndexesInPlace inPlace = ReadIndexesInPlace();
  const Originals originals = FindOriginals(stream, path, sizeClass, storedSize, inPlace, messages, notKept, preview);

  MissingNames missingIndexed;
  const std::array<std::string, 4> gameFiles = GameFiles(path);
  const BlocksOutcome blocks =
      RunIndexBlocks(stream, originals, inPlace, settings, sizeClass, gameFiles, messages, missingIndexed, preview, scale);
  if (!blocks.completed) {
    if (preview == nullptr) WriteDataFile(stream, messages);  // what the earlier blocks wrote stays
    return CommandOutcome::CriticalError;
  }
  if (notKept) messages.ShowMessage(kKeptCopyNotWritten, kCaptionWarning);
  if (!blocks.refused.empty()) messages.ShowMessage(RefusedIndexesMessage(blocks.refused), kCaptionError);
  if (!missingIndexed.empty()) messages.ShowMessage(MissingIndexedConstantsMessage(missingIndexed), kCaptionError);
  if (!scale) {
    preview->read = true;
    return CommandOutcome::Completed;
  }

  MissingNames missingDirect;
  WriteDirectConstants(stream, settings, sizeClass, missingDirect);
  if (!WriteTradeMultiplier(stream, settings.m_strTradeMultiplier, missingDirect)) {
    messages.ShowMessage(kNoValidTradeMultiplier, kCaptionError);
  }
  if (!missingDirect.empty()) messages.ShowMessage(MissingDirectConstantsMessage(missingDirect, false), kCaptionError);

  if (preview != nullptr) {
    std::vector<ChangedByte> changed;
    for (const std::size_t at : stream.ChangedPositions()) changed.push_back({at, stream.OriginalByte(at)});
    preview->changes = ConstantChanges(stream.Bytes(), changed);
    preview->read = true;
    return CommandOutcome::Completed;
  }
  const std::int32_t size = stream.Size();
  if (!WriteDataFile(stream, messages)) return CommandOutcome::Completed;
  // The index files now describe this file: keep its size on record, whichever path each took,
  // unless a rebuild was refused, which the next Apply is to try again. Not when the file was
  // not written as this run read it: the next Apply looks at it afresh.
  if (!blocks.rebuildRefused) g_nStoredDatSize = size;
  messages.ShowMessage(kApplyDone, kCaptionDone);
  return CommandOutcome::Completed;
}

CommandOutcome RunApply(DurodivavuSettings& settings, CommandHost& host, ApplyPreview* preview) {
  host.PullSettings();
  // A preview clamps a copy: the window and the record stay as the player left them.
  DurodivavuSettings previewed;
  if (preview != nullptr) previewed = settings;
  DurodivavuSettings& used = preview != nullptr ? previewed : settings;
  ClampSettings(used);
  if (preview == nullptr) host.PushSettings();

  const std::string path = DataFilePath(used.m_strInstallDir);
  host.ShowMessage(platform::PathAsShown(path), nullptr);
  std::unique_ptr<DataStream> stream =
      OpenDataFile(path, preview != nullptr ? DataStream::Access::Preview : DataStream::Access::ReadWrite, host,
                   {kApplyCannotOpen, kCaptionFehler, kDataFileChangedMeanwhile});
  if (!stream) return CommandOutcome::Completed;

  const std::optional<DataFileClass> sizeClass = CheckDataFileSize(*stream, host, kApplyCorrupt);
  if (!sizeClass) return CommandOutcome::CriticalError;  // released unwritten
  return ApplyTo(*stream, path, *sizeClass, used, host, preview);
}

}  // namespace

CommandOutcome ApplySettingsCommand(DurodivavuSettings& settings, CommandHost& host) {
  return RunApply(settings, host, nullptr);
}

CommandOutcome PreviewApplyCommand(DurodivavuSettings& settings, CommandHost& host, ApplyPreview& preview) {
  preview = {};
  return RunApply(settings, host, &preview);
}

CommandOutcome PreviewApplyOn(DataStream& stream, const std::string& path, DataFileClass sizeClass,
                              const DurodivavuSettings& settings, platform::MessageSink& messages,
                              ApplyPreview& preview, PreviewDepth depth) {
  preview = {};
  return ApplyTo(stream, path, sizeClass, settings, messages, &preview, depth);
}

}  // namespace durodivavu
