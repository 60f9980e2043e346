/*
 * Opens the data file for the commands, turns each kind of failure into a message box, and sorts
 * an opened file by its size. CheckDataFileSize needs the stream OpenDataFile returned, so a
 * caller has to test that for null first; it leaves the compatibility mode in a global.
 * DataFileWriteAccess stands apart: it shows no box and hands its result back.
 */
#include "patch/commands/data_file_check.h"

#include "common/failure_cause.h"
#include "patch/commands/command_texts.h"
#include "patch/datafile/data_stream.h"
#include "platform/message_sink.h"

namespace durodivavu {

// Written only by CheckDataFileSize here, and not for a corrupt file, which leaves the value of
// the run before.
std::uint8_t g_bCompatMode = 0;

std::unique_ptr<DataStream> OpenDataFile(const std::string& path, DataStream::Access access,
                                         platform::MessageSink& messages, const OpenFailureTexts& texts) {
  DataStream::OpenFailure failure = DataStream::OpenFailure::None;
  platform::FileResult cause;
  std::unique_ptr<DataStream> stream = DataStream::Open(path, access, failure, &cause);
  // Every access but ReadWrite counts as reading, which picks the box that speaks of nothing read
  // or imported over the one that speaks of nothing changed.
  const bool reads = access != DataStream::Access::ReadWrite;
  switch (failure) {
    case DataStream::OpenFailure::None: break;
    case DataStream::OpenFailure::CannotOpen:
      // The system's words, where it gave any: the file not there, access denied, another program's.
      messages.ShowMessage(cause ? std::string(texts.cannotOpen) : WithCause(texts.cannotOpen, cause),
                           texts.cannotOpenCaption);
      break;
    case DataStream::OpenFailure::HeldByOtherRun:
      messages.ShowMessage(reads ? kDataFileHeldWhileReading : kDataFileHeldByOtherRun, kCaptionError);
      break;
    case DataStream::OpenFailure::ReadByOtherRun:
      messages.ShowMessage(reads ? kDataFileHeldWhileReading : kDataFileReadByOtherRun, kCaptionError);
      break;
    case DataStream::OpenFailure::HeldByLockFile:
      messages.ShowMessage(reads ? kLockFileHeldWhileReading : kLockFileHeld, kCaptionError);
      break;
    case DataStream::OpenFailure::TooLarge: messages.ShowMessage(kDataFileTooLarge, kCaptionError); break;
    case DataStream::OpenFailure::ChangedWhileRead: messages.ShowMessage(texts.changedWhileRead, kCaptionError); break;
  }
  // These two warnings come with a stream that did open: the command goes on after them, and the
  // stream is returned as usual.
  if (stream && stream->HeldBy() == LockKind::LockFile) messages.ShowMessage(kLockFileUsed, kCaptionWarning);
  if (stream && stream->HeldBy() == LockKind::Unavailable) messages.ShowMessage(kNoLockAtAll, kCaptionWarning);
  return stream;
}

platform::FileResult DataFileWriteAccess(const std::string& path) {
  platform::FileResult result;
  // The open is itself the test, so nothing is done with `file`; what counts is the error left in
  // `result`.
  const platform::OpenFile file = platform::OpenFileAt(path, platform::FileMode::ReadWrite, &result);
  // Another run of this program holding the file (a share mode on Windows) is one Apply waits for,
  // as the command's own open then does: no refusal of the file.
  if (result.error == platform::FileError::Busy &&
      (platform::ByteLockedElsewhere(path, kDataFileLockByte).error == platform::FileError::Locked ||
       !platform::FileNotFound(LockFilePath(path)))) {
    // An empty result stands for success here. Busy is turned into it only with a sign of another
    // run, either the locked byte or a lock file; Busy without one is returned as the refusal it
    // is.
    return {};
  }
  return result;
}

// The class is returned as well as stored in the global, so that code below the commands can be
// handed it. An empty return means the box has been shown and the command has to stop.
std::optional<DataFileClass> CheckDataFileSize(const DataStream& stream, platform::MessageSink& messages,
                                               const char* corruptMessage) {
  const DataFileClass sizeClass = ClassifyDataFileSize(stream.Size());
  switch (sizeClass) {
    case DataFileClass::Corrupt:
      messages.ShowMessage(corruptMessage, kCaptionCritical);
      return std::nullopt;
    case DataFileClass::BaseGame:
      // The box comes before the flag is set, so while it is open g_bCompatMode still holds its
      // earlier value.
      messages.ShowMessage(kCompatibilityWarning, kCaptionWarning);
      g_bCompatMode = 1;
      break;
    case DataFileClass::WithAddOn:
      g_bCompatMode = 0;
      break;
  }
  return sizeClass;
}

}  // namespace durodivavu
