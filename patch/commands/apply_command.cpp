#include "patch/commands/apply_command.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "patch/commands/command_texts.h"
#include "patch/commands/data_file_check.h"
#include "patch/commands/games_own_file.h"
#include "patch/commands/index_block_plan.h"
#include "patch/commands/kept_copy_verdict.h"
#include "patch/commands/preview_command.h"
#include "patch/constants/constant_changes.h"
#include "patch/constants/direct_constants.h"
#include "patch/constants/reference_constants.h"
#include "patch/datafile/changes_record.h"
#include "patch/datafile/content_digest.h"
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

std::uint64_t DigestOfText(const std::string& text) {
  return DigestOf({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

IndexDigests DigestsOf(const IndexBuilds& builds) {
  IndexDigests digests;
  for (std::size_t i = 0; i < builds.size(); ++i) digests[i] = DigestOfText(builds[i]);
  return digests;
}

bool HasDigest(const IndexInPlace& index, std::uint64_t digest) {
  return index.bytes && DigestOfText(*index.bytes) == digest;
}

// Whether every index file in place is what these digests record.
bool EveryIndexHas(const IndexesInPlace& inPlace, const IndexDigests& digests) {
  for (std::size_t i = 0; i < inPlace.size(); ++i) {
    if (!HasDigest(inPlace[i], digests[i])) return false;
  }
  return true;
}

// What Apply finds beside the data file before it decides anything.
struct Found {
  ChangesRecordLook recordRead;
  RecordAgainstFile against;  // the record settled against the data file as read
  KeptCopyLook look;
  IndexesInPlace inPlace;

  // The record, when it is one of a file of this size.
  const ChangesRecord* Written() const { return against.forThisFile ? &against.settled : nullptr; }
  // The data file still holds the values this program left in it: most of them, as after another
  // program changed a few, never a few by chance, as in a file of another version put in its place.
  bool CarriesOwnWrites() const {
    return against.forThisFile && against.carried > 0 && 2 * against.carried >= against.settled.bytes.size();
  }
};

Found FindBesideTheDataFile(const DataStream& stream, const std::string& path) {
  Found found;
  found.recordRead = ReadChangesRecord(path);
  if (found.recordRead.state == ChangesRecordLook::State::Valid) {
    found.against = CompareRecord(found.recordRead.record, stream.Bytes());
  }
  found.look = LookAtKeptCopy(path, stream, kIndexBuildGeneration, found.Written());
  found.inPlace = ReadIndexesInPlace();
  return found;
}

// What travels together through one Apply.
struct ApplyRun {
  DataStream& stream;
  const std::string& path;
  DataFileClass sizeClass;
  const DurodivavuSettings& settings;
  platform::MessageSink& messages;
  ApplyPreview* preview;
  std::int32_t storedSize;  // every block compares against the size on record
  std::array<std::string, 5> gameFiles;

  bool SizeChanged() const { return storedSize != 0 && storedSize != stream.Size(); }
};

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
  // Without one: the categories whose index, built from the data file, would record values this
  // program wrote there, by the record of its changes.
  std::array<bool, kIndexedCategories.size()> holdsOwnWrites{};
  // The record of the data file as this run read it, against the file it was first written into.
  ChangesRecord asFound;

  bool IsTheCopys(std::size_t index, const IndexInPlace& inPlace) const {
    if (!inPlace.bytes) return false;
    return builds ? *inPlace.bytes == (*builds)[index] : HasDigest(inPlace, keptDigests[index]);
  }
};

// The data file's record as a kept copy of its version tells it: every byte in which the two
// differ, the copy's the base.
ChangesRecord RecordAgainstKeptCopy(const DataStream& stream, const KeptCopyLook& look, std::uint64_t digest) {
  ChangesRecord record{static_cast<std::uint64_t>(stream.Size()), digest, {}, {}};
  for (const ValueDifference& d : look.differences) {
    record.bytes.push_back({static_cast<std::uint32_t>(d.position), d.kept, stream.Bytes()[d.position]});
  }
  return record;
}

// Without a kept copy: the record read, settled to what the file holds (what another program
// changed is told once, then taken as the file is), or a record that begins with the file as read.
ChangesRecord RecordWithoutKeptCopy(const DataStream& stream, const Found& found) {
  const std::span<const unsigned char> bytes = stream.Bytes();
  if (!found.CarriesOwnWrites()) return {bytes.size(), DigestOf(bytes), {}, {}};
  ChangesRecord record = found.against.settled;
  std::erase_if(record.bytes, [&](const RecordedByte& b) { return bytes[b.position] == b.base; });
  for (RecordedByte& b : record.bytes) b.left = bytes[b.position];
  return record;
}

// The bytes in which the data file differs from the file as this program last left it, each with
// what this program left there: by its kept copy of this version and the record, or by the record
// alone.
std::vector<ChangedByte> ChangedSince(const Found& found, const DataStream& stream) {
  std::vector<ChangedByte> changed;
  const ChangesRecord* written = found.Written();
  if (written == nullptr || !found.CarriesOwnWrites()) return changed;
  const std::span<const unsigned char> bytes = stream.Bytes();
  const bool againstCopy = found.look.kind == KeptCopyLook::Kind::ThisVersion;
  auto difference = found.look.differences.begin(), end = found.look.differences.end();
  auto recorded = written->bytes.begin();
  // Every position either tells, in file order.
  while ((againstCopy && difference != end) || recorded != written->bytes.end()) {
    const std::size_t d = againstCopy && difference != end ? difference->position : SIZE_MAX;
    const std::size_t r = recorded != written->bytes.end() ? recorded->position : SIZE_MAX;
    const std::size_t at = std::min(d, r);
    const unsigned char left = r == at ? recorded->left : difference->kept;
    if (bytes[at] != left) changed.push_back({at, left});
    if (d == at) ++difference;
    if (r == at) ++recorded;
  }
  return changed;
}

// Each as "NAME (this program left X, it holds Y)".
std::vector<std::string> ChangeTexts(const DataStream& stream, const std::vector<ChangedByte>& changed) {
  std::vector<std::string> texts;
  for (const ConstantChange& change : ConstantChanges(stream.Bytes(), changed)) {
    texts.push_back(change.name + " (this program left " + change.now + ", it holds " + change.after + ")");
  }
  return texts;
}

// The categories whose index, built from the data file, records a value this program wrote.
std::array<bool, kIndexedCategories.size()> CategoriesHoldingOwnWrites(DataStream& stream, DataFileClass sizeClass,
                                                                       const ChangesRecord& record) {
  std::vector<ValueDifference> bases;
  for (const RecordedByte& b : record.bytes) {
    if (stream.Bytes()[b.position] == b.left) bases.push_back({b.position, b.base});
  }
  MissingNames ignored;
  const IndexBuilds asItIs = BuildEveryIndex(stream, sizeClass, ignored);
  IndexBuilds withoutThem;
  {
    const KeptCopyValues firstWritten(stream, bases);
    withoutThem = BuildEveryIndex(stream, sizeClass, ignored);
  }
  std::array<bool, kIndexedCategories.size()> holds{};
  for (std::size_t i = 0; i < holds.size(); ++i) holds[i] = asItIs[i] != withoutThem[i];
  return holds;
}

Originals WithoutKeptCopy(ApplyRun& run, const Found& found, bool rebuildDue) {
  Originals originals;
  originals.references.emplace(run.stream, run.sizeClass);
  originals.rebuildDue = rebuildDue;
  if (found.CarriesOwnWrites()) {
    originals.holdsOwnWrites = CategoriesHoldingOwnWrites(run.stream, run.sizeClass, found.against.settled);
  }
  originals.asFound = RecordWithoutKeptCopy(run.stream, found);
  return originals;
}

// The kept copy of this version, proved as far as `use` asks: its indexes, built in this run when
// they are not all on record, and its digest file written where it has none or another's.
Originals FromKeptCopy(ApplyRun& run, const Found& found, const KeptCopyVerdict& verdict, KeptCopyUse use) {
  const KeptCopyLook& look = found.look;
  Originals originals;
  originals.kept = true;
  if (use == KeptCopyUse::Scale) {
    originals.keptDigests = *look.indexDigests;
    originals.asFound = RecordAgainstKeptCopy(run.stream, look, look.digestFile.recorded.digest);
    return originals;
  }
  MissingNames lacking;
  IndexBuilds builds;
  {
    const KeptCopyValues kept(run.stream, look.differences);
    builds = BuildEveryIndex(run.stream, run.sizeClass, lacking);
  }
  originals.keptDigests = DigestsOf(builds);
  // Written from what the copy proved to be: its own digest and what it builds.
  if (run.preview == nullptr && (verdict.writeDigest || look.indexDigests != originals.keptDigests)) {
    WriteKeptCopyDigest(run.path, static_cast<std::uint64_t>(run.stream.Size()), *verdict.digest,
                        RecordedIndexDigests{kIndexBuildGeneration, originals.keptDigests});
  }
  originals.builds = std::move(builds);
  originals.keptMissing = std::move(lacking);
  originals.asFound = RecordAgainstKeptCopy(run.stream, look, *verdict.digest);
  return originals;
}

// Whether one of the game's files beside the data file is the data file itself under another name.
bool ASecondNameOfTheDataFile(const ApplyRun& run) {
  for (const std::string& name : run.gameFiles) {
    if (name == run.path) continue;
    platform::FileStatus status;
    if (platform::RegularFileAt(name, status) && platform::PathStatus(name, status) &&
        status.SameFile(run.stream.AsRead())) {
      return true;
    }
  }
  return false;
}

// The data file as it was read kept as the game's own file when it proves itself: the record of
// its values from here on. `otherVersion`: in place of a kept copy of another version.
Originals KeepTheDataFile(ApplyRun& run, const Found& found, bool otherVersion, ApplyPreview::KeptCopy& seen,
                          bool& notKept) {
  MissingNames lacking;
  IndexBuilds builds = BuildEveryIndex(run.stream, run.sizeClass, lacking);
  // The index files describe this version when nothing tells another: they record its originals.
  std::optional<std::string> why;
  if (found.CarriesOwnWrites()) {
    const std::vector<ChangedByte> left = [&] {
      std::vector<ChangedByte> bytes;
      for (const RecordedByte& b : found.against.settled.bytes) {
        if (run.stream.Bytes()[b.position] == b.left) bytes.push_back({b.position, b.base});
      }
      return bytes;
    }();
    const ConstantChange first = ConstantChanges(run.stream.Bytes(), left).front();
    why = first.name + " holds " + first.after + " as this program wrote it, not the game's own " + first.now;
  } else {
    why = WhyNotTheGamesOwn(run.stream, run.sizeClass, otherVersion || run.SizeChanged() ? nullptr : &builds);
  }
  if (why) {
    seen.notKept = *why;
    if (otherVersion) run.messages.ShowMessage(NewVersionNotKeptMessage(*why), kCaptionWarning);
    return WithoutKeptCopy(run, found, run.SizeChanged() || otherVersion);
  }
  // The one of another version is kept once more as the previous one.
  std::unique_ptr<DataStream> replaced = otherVersion ? FindKeptCopy(run.path) : nullptr;
  const IndexDigests digests = DigestsOf(builds);
  bool kept = replaced || !otherVersion;
  if (kept && run.preview != nullptr) {
    run.preview->notes.push_back(otherVersion ? kPreviewKeepsNewVersionNote : kPreviewKeepsCopyNote);
    seen.wouldKeep = true;
  } else if (kept) {
    const bool secondName = ASecondNameOfTheDataFile(run);
    kept = WriteKeptCopy(run.path, run.stream.Bytes(), std::move(replaced), {kIndexBuildGeneration, digests});
    // Replacing a second name of the data file moved its change time, and nothing else of it.
    if (secondName) run.stream.NoteOwnLinkReplaced();
  }
  if (!kept) {
    notKept = true;
    return WithoutKeptCopy(run, found, run.SizeChanged() || otherVersion);
  }
  Originals originals;
  originals.kept = true;
  originals.keptDigests = digests;
  originals.builds = std::move(builds);
  originals.keptMissing = std::move(lacking);
  // Index files that differ from what it builds are another version's, as the size tells too.
  originals.newVersion = otherVersion || run.SizeChanged();
  originals.asFound = {static_cast<std::uint64_t>(run.stream.Size()), DigestOf(run.stream.Bytes()), {}, {}};
  return originals;
}

// The kept copy of the data file's version, as the verdict takes it; or the data file kept in its
// place when it is another version put back whole (none of this program's writes left in it,
// other values than the copy's).
Originals FromCopyOfThisVersion(ApplyRun& run, const Found& found, ApplyPreview::KeptCopy& seen, bool& notKept) {
  const KeptCopyLook& look = found.look;
  const std::vector<ChangedByte> since = ChangedSince(found, run.stream);
  const bool putBack = found.Written() != nullptr && !found.CarriesOwnWrites() && !look.differences.empty();
  const bool onRecord = look.indexDigests && EveryIndexHas(found.inPlace, *look.indexDigests);
  const KeptCopyUse use = onRecord && since.empty() && !putBack ? KeptCopyUse::Scale : KeptCopyUse::Build;
  const KeptCopyVerdict verdict =
      JudgeKeptCopy(look, {run.stream, look.differences}, run.sizeClass, found.Written(), use);
  if (verdict.kind == KeptCopyLook::Kind::Unusable) {
    seen.kind = KeptCopyLook::Kind::Unusable;
    seen.fault = verdict.fault;
    run.messages.ShowMessage(KeptCopyUnusableMessage(verdict.fault), kCaptionWarning);
    return WithoutKeptCopy(run, found, run.SizeChanged());
  }
  if (putBack && !WhyNotTheGamesOwn(run.stream, run.sizeClass, nullptr)) {
    seen.putBack = true;
    return KeepTheDataFile(run, found, true, seen, notKept);
  }
  if (run.preview != nullptr && !since.empty()) {
    run.preview->record = {ApplyPreview::Record::State::ChangedSince, ChangeTexts(run.stream, since)};
  }
  if (!since.empty()) run.messages.ShowMessage(ChangedByOtherProgramMessage(ChangeTexts(run.stream, since)), kCaptionWarning);
  return FromKeptCopy(run, found, verdict, use);
}

// The game's own values for this run: the kept copy beside the data file when it proves itself,
// or one kept now from the data file as it was read when that is the game's own. `notKept`: the
// data file was to be kept and could not be written.
Originals FindOriginals(ApplyRun& run, const Found& found, bool& notKept) {
  const KeptCopyLook& look = found.look;
  ApplyPreview::KeptCopy seen{look.kind, look.fault};
  Originals originals;
  if (look.kind == KeptCopyLook::Kind::Unusable) {
    run.messages.ShowMessage(KeptCopyUnusableMessage(look.fault), kCaptionWarning);
    originals = WithoutKeptCopy(run, found, run.SizeChanged());
  } else if (look.kind == KeptCopyLook::Kind::ThisVersion) {
    originals = FromCopyOfThisVersion(run, found, seen, notKept);
  } else if (look.kind == KeptCopyLook::Kind::OtherVersion && found.CarriesOwnWrites()) {
    // Changed outside its values by another program: still the version this program wrote into.
    run.messages.ShowMessage(kDataFileModdedMessage, kCaptionWarning);
    if (run.preview != nullptr) run.preview->record.state = ApplyPreview::Record::State::Modded;
    originals = WithoutKeptCopy(run, found, false);
  } else {
    // No kept copy, or one of another version: the data file as it was read becomes it when it is
    // the game's own.
    originals = KeepTheDataFile(run, found, look.kind == KeptCopyLook::Kind::OtherVersion, seen, notKept);
  }
  if (run.preview != nullptr) run.preview->keptCopy = seen;
  return originals;
}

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

// What one block finds.
IndexBlockFacts FactsOfBlock(ApplyRun& run, const Originals& originals, const IndexInPlace& inPlace, std::size_t i) {
  const IndexedCategory& category = *kIndexedCategories[i];
  IndexBlockFacts facts;
  facts.index = inPlace.state;
  facts.keptCopy = originals.kept;
  facts.newVersion = originals.newVersion;
  facts.rebuildDue = originals.rebuildDue;
  if (facts.keptCopy && facts.index == IndexBlockFacts::IndexFile::Present) facts.indexIsTheCopys = originals.IsTheCopys(i, inPlace);
  if (!facts.keptCopy) {
    facts.reference = originals.references->Of(category.percentage);
    facts.holdsOwnWrites = originals.holdsOwnWrites[i];
    if (facts.index == IndexBlockFacts::IndexFile::Present && facts.rebuildDue && facts.reference &&
        *facts.reference != 100) {
      facts.scaledFromIndex = ScaledFromIndex(run.stream, category, *facts.reference);
    }
  }
  return facts;
}

void ShowBlockBox(platform::MessageSink& messages, const IndexedCategory& category, IndexBlockBox box) {
  switch (box) {
    case IndexBlockBox::None: break;
    case IndexBlockBox::FirstUse: messages.ShowMessage(category.firstUse, kCaptionFirstUse); break;
    case IndexBlockBox::NewVersion: messages.ShowMessage(category.rebuild, nullptr); break;
    case IndexBlockBox::NotTheCopys: messages.ShowMessage(NotTheKeptCopysIndexMessage(category.indexFile), nullptr); break;
  }
}

// The index a block builds from the data file. The weapon damage index is built over the weapons
// of the condition index: the one built in this run, or the one in place, or with none there the
// data file's own.
std::optional<std::string> BuildFromDataFile(ApplyRun& run, const IndexedCategory& category,
                                             std::optional<std::string>& conditionIndex, bool conditionsAbsent,
                                             MissingNames& missing) {
  if (&category != &kWeaponDamageCategory) return category.build(run.stream, {run.sizeClass, nullptr}, missing);
  if (!conditionIndex && conditionsAbsent) conditionIndex = BuildWeaponConditionIndex(run.stream);
  if (!conditionIndex) return std::nullopt;
  const std::vector<IndexEntry> conditions = EntriesOf(*conditionIndex);
  return category.build(run.stream, {run.sizeClass, &conditions}, missing);
}

// Runs the six index blocks, each as PlanIndexBlock decides from what it finds.
BlocksOutcome RunIndexBlocks(ApplyRun& run, const Originals& originals, const IndexesInPlace& inPlace,
                             MissingNames& missing, bool scale) {
  BlocksOutcome outcome;
  IndexWrites writes(run.gameFiles, run.messages, run.preview);
  const IndexInPlace& conditionsInPlace = inPlace[IndexOf(kWeaponConditionCategory)];
  std::optional<std::string> conditionIndex = conditionsInPlace.bytes;
  for (std::size_t i = 0; i < kIndexedCategories.size(); ++i) {
    const IndexedCategory& category = *kIndexedCategories[i];
    const IndexBlockFacts facts = FactsOfBlock(run, originals, inPlace[i], i);
    const IndexBlockPlan plan = PlanIndexBlock(facts);
    if (run.preview != nullptr) run.preview->blocks.push_back({facts, plan, std::nullopt});
    ShowBlockBox(run.messages, category, plan.box);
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
      case IndexBlockAction::RebuildFromFile:
        bytes = BuildFromDataFile(run, category, conditionIndex,
                                  conditionsInPlace.state == IndexBlockFacts::IndexFile::Absent, missing);
        break;
      case IndexBlockAction::Refuse: {
        const bool ownWrites = facts.holdsOwnWrites && (!facts.reference || *facts.reference == 100);
        outcome.refused.push_back({category.indexFile, ownWrites ? RefusedIndex::kOwnWrites : *facts.reference});
        outcome.rebuildRefused = outcome.rebuildRefused || facts.index == IndexBlockFacts::IndexFile::Present;
        continue;
      }
      case IndexBlockAction::ReportUnreadable:
        run.messages.ShowMessage(std::string(category.indexFile) + kUnreadableIndex, kCaptionError);
        continue;
      case IndexBlockAction::Scale:
        bytes = inPlace[i].bytes;
        break;
    }
    if (run.preview != nullptr) run.preview->blocks.back().index = bytes;
    const bool builds = plan.action != IndexBlockAction::Scale;
    // A first use records the originals; they are applied from the next Apply on.
    const bool firstUse = plan.action == IndexBlockAction::BuildFromCopy || plan.action == IndexBlockAction::BuildFromFile;
    if (builds && &category == &kWeaponConditionCategory) conditionIndex = bytes;
    if ((builds && !writes.Add(category, bytes, !firstUse)) || (builds && !firstUse && !writes.Commit())) {
      outcome.completed = false;
      return outcome;
    }
    if (firstUse) continue;
    if (!bytes) {
      run.messages.ShowMessage(std::string(category.indexFile) + kDamagedIndex, kCaptionError);
      continue;
    }
    if (!scale) continue;
    run.stream.Rewind();
    category.scale(run.stream, run.settings, EntriesOf(*bytes), missing);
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

// The record of what the writes leave in the data file, on the disk before them. False, with the
// box that says so, when it cannot be written over one there: a record that says otherwise than the
// file would make a later run take this program's writes for another program's. Where there was
// none (a game folder that takes no file), the file is written without one, with a warning.
bool WriteTheRecord(ApplyRun& run, const Found& found, const Originals& originals) {
  const bool changes = !run.stream.ChangedPositions().empty();
  if (!changes && found.against.forThisFile && originals.asFound == found.against.settled) return true;
  const bool secondName = ASecondNameOfTheDataFile(run);
  const bool written = static_cast<bool>(WriteChangesRecord(run.path, RecordWithChanges(originals.asFound, run.stream)));
  if (secondName) run.stream.NoteOwnLinkReplaced();
  if (written) return true;
  if (found.recordRead.state == ChangesRecordLook::State::Absent && platform::FileNotFound(ChangesRecordPath(run.path))) {
    run.messages.ShowMessage(kChangesRecordNotBegun, kCaptionWarning);
    return true;
  }
  run.messages.ShowMessage(kChangesRecordNotWritten, kCaptionError);
  return false;
}

// The data file is a second name of a kept copy that proves itself, the game's own file: what a
// restore by hand with a link leaves. Nothing may be written through it. The kind of link, or
// empty when it is none.
std::string LinkToKeptCopy(ApplyRun& run, const Found& found) {
  if (!found.look.theDataFile) return {};
  KeptCopyLook asCopy{KeptCopyLook::Kind::ThisVersion};
  asCopy.digestFile = ReadKeptCopyDigestFile(run.path);
  const KeptCopyVerdict verdict =
      JudgeKeptCopy(asCopy, {run.stream, {}}, run.sizeClass, found.Written(), KeptCopyUse::Restore);
  if (verdict.kind == KeptCopyLook::Kind::Unusable) return {};
  platform::FileStatus status;
  return platform::RegularFileAt(run.path, status) ? "a hard link to" : "a symbolic link to";
}

// Apply's work on the open data file of that size class; a preview's when `preview` is given.
CommandOutcome ApplyTo(DataStream& stream, const std::string& path, DataFileClass sizeClass,
                       const DurodivavuSettings& settings, platform::MessageSink& messages, ApplyPreview* preview,
                       PreviewDepth depth = PreviewDepth::Whole) {
  const bool scale = depth == PreviewDepth::Whole;
  if (preview != nullptr) preview->notes.push_back(kPreviewWriteAccessNote);
  ApplyRun run{stream, path, sizeClass, settings, messages, preview, g_nStoredDatSize, GameFiles(path)};
  const Found found = FindBesideTheDataFile(stream, path);
  if (preview != nullptr) {
    preview->record.state = !found.against.forThisFile ? ApplyPreview::Record::State::None
                            : found.CarriesOwnWrites()  ? ApplyPreview::Record::State::AsLeft
                                                        : ApplyPreview::Record::State::NoneLeft;
  }
  if (const std::string link = LinkToKeptCopy(run, found); !link.empty()) {
    messages.ShowMessage(DataFileLinkedToKeptCopyMessage(link.c_str()), kCaptionError);
    if (preview != nullptr) {
      preview->linkToKeptCopy = link;
      preview->read = true;
    }
    return CommandOutcome::Completed;
  }
  bool notKept = false;
  const Originals originals = FindOriginals(run, found, notKept);

  MissingNames missingIndexed;
  const BlocksOutcome blocks = RunIndexBlocks(run, originals, found.inPlace, missingIndexed, scale);
  if (!blocks.completed) {
    // What the earlier blocks wrote stays, and the record says so first.
    if (preview == nullptr && !stream.ChangedPositions().empty() && WriteTheRecord(run, found, originals)) {
      WriteDataFile(stream, messages);
    }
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
  if (!WriteTheRecord(run, found, originals) || !WriteDataFile(stream, messages)) return CommandOutcome::Completed;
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
