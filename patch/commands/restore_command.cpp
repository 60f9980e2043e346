#include "patch/commands/restore_command.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/failure_cause.h"
#include "patch/commands/command_texts.h"
#include "patch/commands/data_file_check.h"
#include "patch/commands/games_own_file.h"
#include "patch/commands/kept_copy_verdict.h"
#include "patch/datafile/changes_record.h"
#include "patch/datafile/content_digest.h"
#include "patch/datafile/data_file.h"
#include "patch/datafile/data_stream.h"
#include "patch/datafile/kept_copy.h"
#include "platform/atomic_file.h"
#include "platform/file_ops.h"
#include "platform/lock_file.h"

namespace durodivavu {

namespace {

// The kept copy's bytes to put back: a snapshot of it, or where the data file is a second name of
// it, the data file's own.
struct KeptToRestore {
  std::unique_ptr<DataStream> own;
  DataStream* shared = nullptr;  // the data file's stream, when it is the copy's file
  std::uint64_t digest = 0;
  const DataStream& Bytes() const { return shared != nullptr ? *shared : *own; }
  DataStream& Stream() { return shared != nullptr ? *shared : *own; }
};

// The verdict on the copy in `content` for a restore.
KeptCopyVerdict VerdictForRestore(const std::string& path, DataStream& content, const DataStream* data,
                                  const ChangesRecord* record) {
  KeptCopyLook look{KeptCopyLook::Kind::ThisVersion};
  if (data != nullptr && &content != data && !SameVersion(content.Bytes(), data->Bytes(), record)) {
    look.kind = KeptCopyLook::Kind::OtherVersion;
  }
  look.digestFile = ReadKeptCopyDigestFile(path);
  return JudgeKeptCopy(look, {content, {}}, ClassifyDataFileSize(content.Size()), record, KeptCopyUse::Restore);
}

// The kept copy, once it proved itself; empty, with the box that says why it is none, when it is
// none. `data`: the data file as read, when there is one.
std::optional<KeptToRestore> ProvenKeptCopy(const std::string& path, DataStream* data, const ChangesRecord* record,
                                            CommandHost& host) {
  const std::string keptPath = KeptCopyPath(path);
  platform::FileStatus status;
  if (!platform::RegularFileAt(keptPath, status)) {
    host.ShowMessage(platform::FileNotFound(keptPath)
                         ? std::string(kRestoreNoKeptCopy)
                         : KeptCopyNotRestoredMessage("is no regular file of its own (a link, a folder or something else)"),
                     kCaptionError);
    return std::nullopt;
  }
  KeptToRestore kept;
  // Told before it is opened: on Windows the data file's share mode keeps a second name of it shut.
  // The data file a second name of a copy that proves itself is what a restore by hand with a link
  // leaves: a file of its own goes in its place. Any other such copy is the data file, changed.
  platform::FileStatus identity;
  if (data != nullptr && platform::PathStatus(keptPath, identity) && identity.SameFile(data->AsRead())) {
    const KeptCopyVerdict verdict = VerdictForRestore(path, *data, data, record);
    if (verdict.kind == KeptCopyLook::Kind::Unusable) {
      host.ShowMessage(KeptCopyNotRestoredMessage("is Varnok.dat itself under a second name (a hard link)"),
                       kCaptionError);
      return std::nullopt;
    }
    kept.shared = data;
    kept.digest = *verdict.digest;
    return kept;
  }
  kept.own = FindKeptCopy(path);
  if (!kept.own) {
    host.ShowMessage(KeptCopyNotRestoredMessage("could not be opened or has a size no game's data file has (another "
                                                "program may hold it open)"),
                     kCaptionError);
    return std::nullopt;
  }
  const KeptCopyVerdict verdict = VerdictForRestore(path, *kept.own, data, record);
  if (verdict.kind == KeptCopyLook::Kind::Unusable) {
    host.ShowMessage(KeptCopyNotRestoredMessage(verdict.fault), kCaptionError);
    return std::nullopt;
  }
  kept.digest = *verdict.digest;
  return kept;
}

// Whether `data` is `kept` cut short: shorter, and the same version as far as it goes.
bool CutShort(std::span<const unsigned char> kept, std::span<const unsigned char> data) {
  return data.size() < kept.size() && SameVersion(kept.first(data.size()), data);
}

// The questions before a restore, as the two files differ; false when the answer is No.
bool AskToRestore(const DataStream& kept, const DataStream* data, const ChangesRecord* record, CommandHost& host) {
  using Question = CommandHost::Question;
  if (data == nullptr) return host.AskYesNo(Question::PutTheOriginalBack, kRestoreMissingQuestion, kCaptionRestore);
  if (&kept == data || SameVersion(kept.Bytes(), data->Bytes(), record)) {
    return host.AskYesNo(Question::PutTheOriginalBack, kRestoreQuestion, kCaptionRestore);
  }
  if (CutShort(kept.Bytes(), data->Bytes())) {
    return host.AskYesNo(Question::PutTheOriginalBack, RestoreCutShortQuestion(kept.Size(), data->Size()),
                         kCaptionRestore);
  }
  if (!host.AskYesNo(Question::PutTheOriginalBack, kRestoreQuestion, kCaptionRestore)) return false;
  if (!host.AskYesNo(Question::PutAnotherVersionBack, RestoreOtherVersionQuestion(kept.Size(), data->Size()),
                     kCaptionRestore)) {
    host.ShowMessage(kRestoreOtherVersionRefused, kCaptionError);
    return false;
  }
  return true;
}

// The data file as a restore takes it: opened as Apply opens it, under the writer lock, so that a
// file this program could not change is not replaced either and no Apply works on it meanwhile; or,
// for a game without its data file, the lock file beside it held, which keeps another restore out
// until the copy stands at the name (a run that finds the file back afterwards works on the copy).
struct DataToReplace {
  std::unique_ptr<DataStream> data;  // none for a missing file
  std::optional<platform::LockFile> lockFile;
};

std::optional<DataToReplace> TakeTheDataFile(const std::string& path, CommandHost& host) {
  DataToReplace taken;
  bool missing = platform::FileNotFound(path);
  if (missing) {
    if (HoldMissingDataFile(path, taken.lockFile) != LockRefusal::None) {
      host.ShowMessage(kLockFileHeld, kCaptionError);
      return std::nullopt;
    }
    missing = platform::FileNotFound(path);  // another run may have put it back meanwhile
    if (!missing) taken.lockFile.reset();
  }
  if (!missing) {
    taken.data = OpenDataFile(path, DataStream::Access::ReadWrite, host,
                              {kApplyCannotOpen, kCaptionFehler, kRestoreChangedMeanwhile});
    if (!taken.data) return std::nullopt;
  }
  return taken;
}

// The kept copy's bytes put at the data file's name, then the record that none of this program's
// writes is in it. A data file put where there was none takes the folder's permissions, as any new
// file there; one that is a link to the copy is replaced itself, so that the copy stays as it is.
platform::FileResult PutTheCopyInPlace(const std::string& path, DataToReplace& taken, const KeptToRestore& kept) {
  const std::span<const unsigned char> bytes = kept.Bytes().Bytes();
  const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const platform::ReplaceOptions options{
      .kind = taken.data ? platform::ReplaceKind::HeldDataFile : platform::ReplaceKind::GameFile,
      .replaceLink = kept.shared != nullptr};
  platform::ReplaceBatch replace;
  platform::FileResult result = replace.Add(path, contents, options);
  // On the disk while the lock is held. Where the system renames over no open file, the lock goes
  // just before the rename: a run that takes it meanwhile finds, before it writes, the name leading
  // to another file, and writes nothing; one given the time of a sync would write the file about to
  // be replaced.
  if (result) result = replace.PutOnDisk();
  if (!platform::kReplacesFileHeldOpen) taken.data.reset();
  if (result) result = replace.Commit();
  if (result) WriteChangesRecord(path, {bytes.size(), kept.digest, {}, {}});
  taken.data.reset();  // elsewhere the lock released once the new file stands at the name
  return result;
}

}  // namespace

bool RestoreKeptCopy(DurodivavuSettings& settings, CommandHost& host) {
  host.PullSettings();
  const std::string path = DataFilePath(settings.m_strInstallDir);
  std::optional<DataToReplace> taken = TakeTheDataFile(path, host);
  if (!taken) return false;
  DataStream* data = taken->data.get();

  // The record of the data file's changes, settled to what the file holds: which of its bytes
  // this program wrote.
  const ChangesRecordLook recordRead = ReadChangesRecord(path);
  RecordAgainstFile against;
  const ChangesRecord* record = nullptr;
  if (recordRead.state == ChangesRecordLook::State::Valid) {
    against = CompareRecord(recordRead.record, data ? data->Bytes() : std::span<const unsigned char>{});
    record = against.forThisFile ? &against.settled : &recordRead.record;
  }
  if (against.interrupted) {
    host.ShowMessage(CutShortWriteMessage(against.cutShort.size(), against.pendingBytes, CutShortRepair::Restore),
                     kCaptionWarning);
  }
  // Looked at first: with no kept copy to put back there is nothing to ask.
  const std::optional<KeptToRestore> kept = ProvenKeptCopy(path, data, record, host);
  if (!kept || !AskToRestore(kept->Bytes(), data, record, host)) return false;

  // Nothing is written through the stream: it only tells whether another program changed the
  // file since it was read, while its lock keeps every other run of this program out until the
  // new file is in place.
  if (data && !data->StillAsRead()) {
    host.ShowMessage(data->ChangedByOtherProgram() ? kRestoreChangedMeanwhile : kRestoreFailed, kCaptionError);
    return false;
  }
  if (const platform::FileResult put = PutTheCopyInPlace(path, *taken, *kept); !put) {
    host.ShowMessage(WithCause(kRestoreFailed, put), kCaptionError);
    return false;
  }
  return true;
}

CommandOutcome RestoreOriginalCommand(DurodivavuSettings& settings, CommandHost& host) {
  if (RestoreKeptCopy(settings, host)) host.ShowMessage(kRestoreDone, kCaptionDone);
  return CommandOutcome::Completed;
}

}  // namespace durodivavu
