#include "patch/commands/restore_command.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "patch/commands/command_texts.h"
#include "patch/commands/data_file_check.h"
#include "patch/commands/games_own_file.h"
#include "patch/datafile/data_file.h"
#include "patch/datafile/data_stream.h"
#include "patch/datafile/kept_copy.h"
#include "platform/atomic_file.h"
#include "platform/file_ops.h"
#include "platform/lock_file.h"

namespace durodivavu {

namespace {

// The kept copy, whole, once it proved itself; nullopt, with the box that says why it is none,
// when it is none. `data`: the data file as read, when there is one.
std::unique_ptr<DataStream> ProvenKeptCopy(const std::string& path, const DataStream* data, CommandHost& host) {
  const std::string keptPath = KeptCopyPath(path);
  platform::FileStatus status;
  if (!platform::RegularFileAt(keptPath, status)) {
    host.ShowMessage(platform::FileNotFound(keptPath)
                         ? std::string(kRestoreNoKeptCopy)
                         : KeptCopyNotRestoredMessage("is no regular file of its own (a link, a folder or something else)"),
                     kCaptionError);
    return nullptr;
  }
  // Told before it is opened: on Windows the data file's share mode keeps a second name of it shut.
  platform::FileStatus identity;
  if (data != nullptr && platform::PathStatus(keptPath, identity) && identity.SameFile(data->AsRead())) {
    host.ShowMessage(KeptCopyNotRestoredMessage("is Varnok.dat itself under a second name (a hard link)"), kCaptionError);
    return nullptr;
  }
  std::unique_ptr<DataStream> kept = FindKeptCopy(path);
  if (!kept) {
    host.ShowMessage(KeptCopyNotRestoredMessage("could not be opened or has a size no game's data file has (another "
                                                "program may hold it open)"),
                     kCaptionError);
    return nullptr;
  }
  std::optional<std::string> fault;
  // Restored whole, it is read whole: its digest costs a pass over bytes already in memory.
  if (!fault && !KeptCopyDigestHolds(path, kept->Bytes())) {
    fault = "is not the file that was kept: it was changed, cut short or grown since";
  }
  if (!fault) {
    const DataFileClass sizeClass = ClassifyDataFileSize(kept->Size());
    if (std::optional<std::string> why = WhyNotTheGamesOwn(*kept, sizeClass, nullptr)) {
      fault = "holds values this program writes: " + *why;
    }
  }
  if (fault) {
    host.ShowMessage(KeptCopyNotRestoredMessage(*fault), kCaptionError);
    return nullptr;
  }
  return kept;
}

// Whether `data` is `kept` cut short: shorter, and the same version as far as it goes.
bool CutShort(std::span<const unsigned char> kept, std::span<const unsigned char> data) {
  return data.size() < kept.size() && SameVersion(kept.first(data.size()), data);
}

}  // namespace

CommandOutcome RestoreOriginalCommand(DurodivavuSettings& settings, CommandHost& host, bool* restored) {
  if (restored != nullptr) *restored = false;
  host.PullSettings();
  const std::string path = DataFilePath(settings.m_strInstallDir);
  // A game without its data file: the kept copy is put at its name, under the lock file beside it,
  // which keeps another restore of it out until the copy stands there; a run that finds the file
  // back afterwards works on the copy put there.
  bool dataMissing = platform::FileNotFound(path);
  std::optional<platform::LockFile> lockFile;
  if (dataMissing) {
    if (HoldMissingDataFile(path, lockFile) != LockRefusal::None) {
      host.ShowMessage(kLockFileHeld, kCaptionError);
      return CommandOutcome::Completed;
    }
    dataMissing = platform::FileNotFound(path);  // another run may have put it back meanwhile
    if (!dataMissing) lockFile.reset();
  }
  std::unique_ptr<DataStream> data;
  if (!dataMissing) {
    // Opened as Apply opens it, under the writer lock, so that a file this program could not change
    // is not replaced either, and no Apply works on the file while it is replaced.
    data = OpenDataFile(path, DataStream::Access::ReadWrite, host,
                        {kApplyCannotOpen, kCaptionFehler, kRestoreChangedMeanwhile});
    if (!data) return CommandOutcome::Completed;
  }

  // Looked at first: with no kept copy to put back there is nothing to ask.
  const std::unique_ptr<DataStream> kept = ProvenKeptCopy(path, data.get(), host);
  if (!kept) return CommandOutcome::Completed;

  using Question = CommandHost::Question;
  if (dataMissing) {
    if (!host.AskYesNo(Question::PutTheOriginalBack, kRestoreMissingQuestion, kCaptionRestore)) return CommandOutcome::Completed;
  } else if (SameVersion(kept->Bytes(), data->Bytes())) {
    if (!host.AskYesNo(Question::PutTheOriginalBack, kRestoreQuestion, kCaptionRestore)) return CommandOutcome::Completed;
  } else if (CutShort(kept->Bytes(), data->Bytes())) {
    if (!host.AskYesNo(Question::PutTheOriginalBack, RestoreCutShortQuestion(kept->Size(), data->Size()), kCaptionRestore)) {
      return CommandOutcome::Completed;
    }
  } else {
    if (!host.AskYesNo(Question::PutTheOriginalBack, kRestoreQuestion, kCaptionRestore)) return CommandOutcome::Completed;
    if (!host.AskYesNo(Question::PutAnotherVersionBack, RestoreOtherVersionQuestion(kept->Size(), data->Size()),
                       kCaptionRestore)) {
      host.ShowMessage(kRestoreOtherVersionRefused, kCaptionError);
      return CommandOutcome::Completed;
    }
  }
  // Nothing is written through the stream: it only tells whether another program changed the
  // file since it was read, while its lock keeps every other run of this program out until the
  // new file is in place.
  if (data && !data->StillAsRead()) {
    host.ShowMessage(data->ChangedByOtherProgram() ? kRestoreChangedMeanwhile : kRestoreFailed, kCaptionError);
    return CommandOutcome::Completed;
  }
  const std::span<const unsigned char> bytes = kept->Bytes();
  const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A data file put where there was none takes the folder's permissions, as any new file there.
  const platform::ReplaceKind kind = dataMissing ? platform::ReplaceKind::GameFile : platform::ReplaceKind::HeldDataFile;
  platform::ReplaceBatch replace;
  bool replaced = static_cast<bool>(replace.Add(path, contents, {.kind = kind}));
  // Where the system renames over no open file, the lock goes just before the rename: a run that
  // takes it meanwhile finds, before it writes, the name leading to another file, and writes nothing.
  if (!platform::kReplacesFileHeldOpen) data.reset();
  replaced = replaced && static_cast<bool>(replace.Commit());
  data.reset();  // elsewhere the lock released once the new file stands at the name
  if (!replaced) {
    host.ShowMessage(kRestoreFailed, kCaptionError);
    return CommandOutcome::Completed;
  }
  if (restored != nullptr) *restored = true;
  host.ShowMessage(kRestoreDone, kCaptionDone);
  return CommandOutcome::Completed;
}

CommandOutcome RestoreOriginalCommand(DurodivavuSettings& settings, CommandHost& host) {
  return RestoreOriginalCommand(settings, host, nullptr);
}

}  // namespace durodivavu
