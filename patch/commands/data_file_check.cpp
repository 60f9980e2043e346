#include "patch/commands/data_file_check.h"

#include "patch/commands/command_texts.h"
#include "patch/datafile/data_stream.h"
#include "platform/message_sink.h"

namespace durodivavu {

std::uint8_t g_bCompatMode = 0;

std::unique_ptr<DataStream> OpenDataFile(const std::string& path, DataStream::Access access,
                                         platform::MessageSink& messages, const OpenFailureTexts& texts) {
  DataStream::OpenFailure failure = DataStream::OpenFailure::None;
  std::unique_ptr<DataStream> stream = DataStream::Open(path, access, failure);
  const bool reads = access != DataStream::Access::ReadWrite;
  switch (failure) {
    case DataStream::OpenFailure::None: break;
    case DataStream::OpenFailure::CannotOpen: messages.ShowMessage(texts.cannotOpen, texts.cannotOpenCaption); break;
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
  if (stream && stream->HeldBy() == LockKind::LockFile) messages.ShowMessage(kLockFileUsed, kCaptionWarning);
  if (stream && stream->HeldBy() == LockKind::Unavailable) messages.ShowMessage(kNoLockAtAll, kCaptionWarning);
  return stream;
}

std::optional<DataFileClass> CheckDataFileSize(const DataStream& stream, platform::MessageSink& messages,
                                               const char* corruptMessage) {
  const DataFileClass sizeClass = ClassifyDataFileSize(stream.Size());
  switch (sizeClass) {
    case DataFileClass::Corrupt:
      messages.ShowMessage(corruptMessage, kCaptionCritical);
      return std::nullopt;
    case DataFileClass::BaseGame:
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
