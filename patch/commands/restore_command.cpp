#include "patch/commands/restore_command.h"

#include <memory>
#include <string>
#include <string_view>

#include "patch/commands/command_texts.h"
#include "patch/commands/data_file_check.h"
#include "patch/datafile/data_file.h"
#include "patch/datafile/data_stream.h"
#include "patch/datafile/kept_copy.h"
#include "platform/atomic_file.h"

namespace durodivavu {

CommandOutcome RestoreOriginalCommand(DurodivavuSettings& settings, CommandHost& host) {
  host.PullSettings();
  const std::string path = DataFilePath(settings.m_strInstallDir);
  // Opened as Apply opens it, under the writer lock, so that a file this program could not change
  // is not replaced either, and no Apply works on the file while it is replaced.
  std::unique_ptr<DataStream> data = OpenDataFile(path, DataStream::Access::ReadWrite, host,
                                                  {kApplyCannotOpen, kCaptionFehler, kRestoreChangedMeanwhile});
  if (!data) return CommandOutcome::Completed;

  const std::unique_ptr<DataStream> kept = FindKeptCopy(path);
  if (!kept) {
    host.ShowMessage(kRestoreNoKeptCopy, kCaptionError);
    return CommandOutcome::Completed;
  }
  if (!SameVersion(kept->Bytes(), data->Bytes()) &&
      !host.AskYesNo(RestoreOtherVersionQuestion(kept->Size(), data->Size()), kCaptionRestore)) {
    host.ShowMessage(kRestoreOtherVersionRefused, kCaptionError);
    return CommandOutcome::Completed;
  }
  // Nothing is written through the stream: it only tells whether another program changed the
  // file since it was read, while its lock keeps every other run of this program out until the
  // new file is in place.
  if (!data->StillAsRead()) {
    host.ShowMessage(data->ChangedByOtherProgram() ? kRestoreChangedMeanwhile : kRestoreFailed, kCaptionError);
    return CommandOutcome::Completed;
  }
  const std::span<const unsigned char> bytes = kept->Bytes();
  const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const bool replaced = static_cast<bool>(
      platform::WriteFileAtomically(path, contents, {.keepOwnership = true, .underWriterLock = true, .targetHeldOpen = true}));
  data.reset();  // the lock released once the new file stands at the name
  if (!replaced) {
    host.ShowMessage(kRestoreFailed, kCaptionError);
    return CommandOutcome::Completed;
  }
  host.ShowMessage(kRestoreDone, kCaptionDone);
  return CommandOutcome::Completed;
}

}  // namespace durodivavu
