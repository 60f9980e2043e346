#include "patch/commands/apply_command_steps.h"

#include <vector>

#include "common/failure_cause.h"
#include "patch/commands/apply_blocks.h"
#include "patch/commands/apply_facts.h"
#include "patch/commands/apply_originals.h"
#include "patch/commands/command_texts.h"
#include "patch/constants/direct_constants.h"

namespace durodivavu {

namespace {

ApplyPlan::Record::State RecordState(const ApplyFacts& facts) {
  if (!facts.against.forThisFile) return ApplyPlan::Record::State::None;
  return facts.CarriesOwnWrites() ? ApplyPlan::Record::State::AsLeft : ApplyPlan::Record::State::NoneLeft;
}

// Writes what the run changed into the data file and closes it; false, with the box for what went
// wrong shown, when the file did not get every change.
bool WriteDataFile(ApplyContext& run) {
  const DataFileWrite written = run.effects.WriteDataFile(run.stream);
  switch (written.outcome) {
    case DataFileWrite::Outcome::Written: return true;
    case DataFileWrite::Outcome::ChangedBefore: run.effects.ShowMessage(kDataFileChangedMeanwhile, kCaptionError); break;
    case DataFileWrite::Outcome::ChangedWhile: run.effects.ShowMessage(kDataFileChangedWhileWritten, kCaptionError); break;
    case DataFileWrite::Outcome::NotWritten:
      run.effects.ShowMessage(WithCause(kDataFileNotWrittenCompletely, written.cause), kCaptionError);
      break;
    case DataFileWrite::Outcome::NotChecked:
      run.effects.ShowMessage(WithCause(kDataFileNotCheckedAfterWrites, written.cause), kCaptionError);
      break;
  }
  return false;
}

// The record of what the writes leave in the data file, on the disk before them. False, with the
// box that says so, when it cannot be written over one there: a record that says otherwise than the
// file would make a later run take this program's writes for another program's. Where there was
// none (a game folder that takes no file), the file is written without one, with a warning.
bool WriteTheRecord(ApplyContext& run, const ApplyFacts& facts, const Originals& originals) {
  const bool changes = !run.stream.ChangedPositions().empty();
  if (!changes && facts.against.forThisFile && originals.asFound == facts.against.settled) return true;
  const platform::FileResult written = run.effects.WriteRecord(RecordWithChanges(originals.asFound, run.stream));
  if (written) return true;
  if (facts.recordRead.state == ChangesRecordLook::State::Absent && platform::FileNotFound(ChangesRecordPath(run.path))) {
    run.effects.ShowMessage(WithCause(kChangesRecordNotBegun, written), kCaptionWarning);
    return true;
  }
  run.effects.ShowMessage(WithCause(kChangesRecordNotWritten, written), kCaptionError);
  return false;
}

// After the index blocks: what they could not do, told.
void TellWhatTheBlocksLeft(ApplyContext& run, const Originals& originals, const BlocksOutcome& blocks,
                           const MissingNames& missingIndexed) {
  if (originals.notKept) run.effects.ShowMessage(WithCause(kKeptCopyNotWritten, *originals.notKept), kCaptionWarning);
  if (!blocks.refused.empty()) run.effects.ShowMessage(RefusedIndexesMessage(blocks.refused), kCaptionError);
  if (!missingIndexed.empty()) {
    run.effects.ShowMessage(MissingIndexedConstantsMessage(missingIndexed), kCaptionError);
  }
}

void WriteTheDirectConstants(ApplyContext& run) {
  MissingNames missing;
  WriteDirectConstants(run.stream, run.settings, run.sizeClass, missing);
  if (!WriteTradeMultiplier(run.stream, run.settings.m_strTradeMultiplier, missing)) {
    run.effects.ShowMessage(kNoValidTradeMultiplier, kCaptionError);
  }
  if (!missing.empty()) run.effects.ShowMessage(MissingDirectConstantsMessage(missing, false), kCaptionError);
}

// The bytes of an earlier run's write cut short between its writes in place (by a crash, a kill or
// a power cut) put back in the stream as they were before that write, and told: the file is then
// as that run found it, and this run writes its own changes over it. Put back rather than carried
// through: the run that was cut short never said "Done", and the game is given back as the player
// last saw it confirmed, whatever this run then stops at.
void PutBackACutShortWrite(ApplyContext& run, const RecordAgainstFile& against) {
  for (const PendingByte& byte : against.cutShort) {
    run.stream.Seek(static_cast<std::int32_t>(byte.position));
    run.stream.WriteByte(byte.before);
  }
  run.plan.record.cutShort = against.cutShort.size();
  run.plan.record.cutShortOf = against.pendingBytes;
  run.effects.ShowMessage(CutShortWriteMessage(against.cutShort.size(), against.pendingBytes, CutShortRepair::Apply),
                          kCaptionWarning);
}

}  // namespace

ApplyEnd ApplyToDataFile(ApplyContext& run) {
  ApplyFacts facts = FindApplyFacts(run.stream, run.path);
  if (facts.against.interrupted) {
    PutBackACutShortWrite(run, facts.against);
    facts = FindApplyFacts(run.stream, run.path);
  }
  run.plan.record.state = RecordState(facts);
  if (const std::string link = LinkToKeptCopy(run, facts); !link.empty()) {
    run.plan.linkToKeptCopy = link;
    run.effects.ShowMessage(DataFileLinkedToKeptCopyMessage(link.c_str()), kCaptionError);
    return ApplyEnd::Stopped;
  }
  const Originals originals = FindOriginals(run, facts);
  MissingNames missingIndexed;
  const BlocksOutcome blocks = RunIndexBlocks(run, originals, facts.inPlace, missingIndexed);
  if (!blocks.completed) {
    // What the earlier blocks wrote stays, and the record says so first.
    if (!run.stream.ChangedPositions().empty() && WriteTheRecord(run, facts, originals)) WriteDataFile(run);
    return ApplyEnd::Critical;
  }
  TellWhatTheBlocksLeft(run, originals, blocks, missingIndexed);
  run.plan.reachedDirectConstants = true;
  WriteTheDirectConstants(run);
  const std::int32_t size = run.stream.Size();
  if (!WriteTheRecord(run, facts, originals) || !WriteDataFile(run)) return ApplyEnd::Stopped;
  // The index files now describe this file: keep its size on record, whichever path each took,
  // unless a rebuild was refused, which the next Apply is to try again. Not when the file was
  // not written as this run read it: the next Apply looks at it afresh.
  if (!blocks.rebuildRefused) run.effects.KeepSizeOnRecord(size);
  return ApplyEnd::Done;
}

}  // namespace durodivavu
