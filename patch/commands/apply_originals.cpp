#include "patch/commands/apply_originals.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "patch/commands/command_texts.h"
#include "patch/commands/games_own_file.h"
#include "patch/commands/kept_copy_verdict.h"
#include "patch/constants/constant_changes.h"
#include "patch/constants/reference_constants.h"
#include "patch/datafile/content_digest.h"

namespace durodivavu {

namespace {

IndexDigests DigestsOf(const IndexBuilds& builds) {
  IndexDigests digests;
  for (std::size_t i = 0; i < builds.size(); ++i) digests[i] = DigestOfText(builds[i]);
  return digests;
}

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
ChangesRecord RecordWithoutKeptCopy(const DataStream& stream, const ApplyFacts& facts) {
  const std::span<const unsigned char> bytes = stream.Bytes();
  if (!facts.CarriesOwnWrites()) return {bytes.size(), DigestOf(bytes), {}, {}};
  ChangesRecord record = facts.against.settled;
  std::erase_if(record.bytes, [&](const RecordedByte& b) { return bytes[b.position] == b.base; });
  for (RecordedByte& b : record.bytes) b.left = bytes[b.position];
  return record;
}

// The bytes in which the data file differs from the file as this program last left it, each with
// what this program left there: by its kept copy of this version and the record, or by the record
// alone.
std::vector<ChangedByte> ChangedSince(const ApplyFacts& facts, const DataStream& stream) {
  std::vector<ChangedByte> changed;
  const ChangesRecord* written = facts.Written();
  if (written == nullptr || !facts.CarriesOwnWrites()) return changed;
  const std::span<const unsigned char> bytes = stream.Bytes();
  const bool againstCopy = facts.look.kind == KeptCopyLook::Kind::ThisVersion;
  auto difference = facts.look.differences.begin(), end = facts.look.differences.end();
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

// The recorded bytes the data file holds as this program left them, with their base.
std::vector<ChangedByte> OwnWritesHeld(const ApplyFacts& facts, const DataStream& stream) {
  std::vector<ChangedByte> held;
  for (const RecordedByte& b : facts.against.settled.bytes) {
    if (stream.Bytes()[b.position] == b.left) held.push_back({b.position, b.base});
  }
  return held;
}

// The categories whose index, built from the data file, records a value this program wrote.
std::array<bool, kIndexedCategories.size()> CategoriesHoldingOwnWrites(DataStream& stream, DataFileClass sizeClass,
                                                                       const ApplyFacts& facts) {
  std::vector<ValueDifference> bases;
  for (const ChangedByte& b : OwnWritesHeld(facts, stream)) bases.push_back({b.position, b.before});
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

Originals WithoutKeptCopy(ApplyContext& run, const ApplyFacts& facts, bool rebuildDue) {
  Originals originals;
  originals.references.emplace(run.stream, run.sizeClass);
  originals.rebuildDue = rebuildDue;
  if (facts.CarriesOwnWrites()) originals.holdsOwnWrites = CategoriesHoldingOwnWrites(run.stream, run.sizeClass, facts);
  originals.asFound = RecordWithoutKeptCopy(run.stream, facts);
  return originals;
}

// The kept copy of this version, proved as far as `use` asks: its indexes, built in this run when
// they are not all on record, and its digest file written where it has none or another's.
Originals FromKeptCopy(ApplyContext& run, const ApplyFacts& facts, const KeptCopyVerdict& verdict, KeptCopyUse use) {
  const KeptCopyLook& look = facts.look;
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
  if (verdict.writeDigest || look.indexDigests != originals.keptDigests) {
    run.effects.WriteCopyDigest({static_cast<std::uint64_t>(run.stream.Size()), *verdict.digest,
                                 RecordedIndexDigests{kIndexBuildGeneration, originals.keptDigests}});
  }
  originals.builds = std::move(builds);
  originals.keptMissing = std::move(lacking);
  originals.asFound = RecordAgainstKeptCopy(run.stream, look, *verdict.digest);
  return originals;
}

// Why the data file as read cannot become the record of the game's own values; nullopt when it can.
std::optional<std::string> WhyNotKept(ApplyContext& run, const ApplyFacts& facts, bool otherVersion,
                                      const IndexBuilds& builds) {
  if (facts.CarriesOwnWrites()) {
    const ConstantChange first = ConstantChanges(run.stream.Bytes(), OwnWritesHeld(facts, run.stream)).front();
    return first.name + " holds " + first.after + " as this program wrote it, not the game's own " + first.now;
  }
  // The index files describe this version when nothing tells another: they record its originals.
  return WhyNotTheGamesOwn(run.stream, run.sizeClass, otherVersion || run.SizeChanged() ? nullptr : &builds);
}

// The data file as it was read kept as the game's own file when it proves itself: the record of
// its values from here on. `otherVersion`: in place of a kept copy of another version.
Originals KeepTheDataFile(ApplyContext& run, const ApplyFacts& facts, bool otherVersion) {
  ApplyPlan::KeptCopy& seen = run.plan.keptCopy;
  MissingNames lacking;
  IndexBuilds builds = BuildEveryIndex(run.stream, run.sizeClass, lacking);
  if (const std::optional<std::string> why = WhyNotKept(run, facts, otherVersion, builds)) {
    seen.notKept = *why;
    if (otherVersion) run.effects.ShowMessage(NewVersionNotKeptMessage(*why), kCaptionWarning);
    return WithoutKeptCopy(run, facts, run.SizeChanged() || otherVersion);
  }
  // The one of another version is kept once more as the previous one.
  std::unique_ptr<DataStream> replaced = otherVersion ? FindKeptCopy(run.path) : nullptr;
  const IndexDigests digests = DigestsOf(builds);
  // A copy of another version that cannot be read again is not replaced.
  const platform::FileResult kept = replaced || !otherVersion
                                        ? run.effects.KeepCopy(run.stream, std::move(replaced), {kIndexBuildGeneration, digests})
                                        : platform::FileResult{platform::FileError::Other, 0};
  seen.wouldKeep = static_cast<bool>(kept);
  if (!kept) {
    Originals without = WithoutKeptCopy(run, facts, run.SizeChanged() || otherVersion);
    without.notKept = kept;
    return without;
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
Originals FromCopyOfThisVersion(ApplyContext& run, const ApplyFacts& facts) {
  const KeptCopyLook& look = facts.look;
  const std::vector<ChangedByte> since = ChangedSince(facts, run.stream);
  const bool putBack = facts.Written() != nullptr && !facts.CarriesOwnWrites() && !look.differences.empty();
  const bool onRecord = look.indexDigests && EveryIndexHas(facts.inPlace, *look.indexDigests);
  const KeptCopyUse use = onRecord && since.empty() && !putBack ? KeptCopyUse::Scale : KeptCopyUse::Build;
  const KeptCopyVerdict verdict =
      JudgeKeptCopy(look, {run.stream, look.differences}, run.sizeClass, facts.Written(), use);
  if (verdict.kind == KeptCopyLook::Kind::Unusable) {
    run.plan.keptCopy = {KeptCopyLook::Kind::Unusable, verdict.fault};
    run.effects.ShowMessage(KeptCopyUnusableMessage(verdict.fault), kCaptionWarning);
    return WithoutKeptCopy(run, facts, run.SizeChanged());
  }
  if (putBack && !WhyNotTheGamesOwn(run.stream, run.sizeClass, nullptr)) {
    run.plan.keptCopy.putBack = true;
    return KeepTheDataFile(run, facts, true);
  }
  if (!since.empty()) {
    run.plan.record = {ApplyPlan::Record::State::ChangedSince, ChangeTexts(run.stream, since)};
    run.effects.ShowMessage(ChangedByOtherProgramMessage(run.plan.record.changes), kCaptionWarning);
  }
  return FromKeptCopy(run, facts, verdict, use);
}

}  // namespace

ReferenceValues::ReferenceValues(DataStream& stream, DataFileClass sizeClass) {
  for (std::size_t i = 0; i < kReferenceCategories.size(); ++i) {
    values_[i] = ReadReferenceConstant(stream, kReferenceCategories[i]->reference.For(sizeClass));
  }
}

std::optional<std::uint16_t> ReferenceValues::Of(std::int32_t DurodivavuSettings::*percentage) const {
  for (std::size_t i = 0; i < kReferenceCategories.size(); ++i) {
    if (kReferenceCategories[i]->percentage == percentage) return values_[i];
  }
  return std::nullopt;
}

bool Originals::IsTheCopys(std::size_t index, const IndexInPlace& inPlace) const {
  if (!inPlace.bytes) return false;
  return builds ? *inPlace.bytes == (*builds)[index] : DigestOfText(*inPlace.bytes) == keptDigests[index];
}

Originals FindOriginals(ApplyContext& run, const ApplyFacts& facts) {
  const KeptCopyLook& look = facts.look;
  run.plan.keptCopy = {look.kind, look.fault};
  switch (look.kind) {
    case KeptCopyLook::Kind::Unusable:
      run.effects.ShowMessage(KeptCopyUnusableMessage(look.fault), kCaptionWarning);
      return WithoutKeptCopy(run, facts, run.SizeChanged());
    case KeptCopyLook::Kind::ThisVersion: return FromCopyOfThisVersion(run, facts);
    case KeptCopyLook::Kind::OtherVersion:
      if (facts.CarriesOwnWrites()) {
        // Changed outside its values by another program: still the version this program wrote into.
        run.effects.ShowMessage(kDataFileModdedMessage, kCaptionWarning);
        run.plan.record.state = ApplyPlan::Record::State::Modded;
        return WithoutKeptCopy(run, facts, false);
      }
      return KeepTheDataFile(run, facts, true);
    case KeptCopyLook::Kind::None: break;
  }
  // No kept copy: the data file as it was read becomes it when it is the game's own.
  return KeepTheDataFile(run, facts, false);
}

std::string LinkToKeptCopy(ApplyContext& run, const ApplyFacts& facts) {
  if (!facts.look.theDataFile) return {};
  KeptCopyLook asCopy{KeptCopyLook::Kind::ThisVersion};
  asCopy.digestFile = ReadKeptCopyDigestFile(run.path);
  const KeptCopyVerdict verdict =
      JudgeKeptCopy(asCopy, {run.stream, {}}, run.sizeClass, facts.Written(), KeptCopyUse::Restore);
  if (verdict.kind == KeptCopyLook::Kind::Unusable) return {};
  platform::FileStatus status;
  return platform::RegularFileAt(run.path, status) ? "a hard link to" : "a symbolic link to";
}

}  // namespace durodivavu
