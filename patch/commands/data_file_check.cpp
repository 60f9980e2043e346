#include "patch/commands/data_file_check.h"

#include "patch/commands/command_texts.h"
#include "patch/datafile/data_stream.h"
#include "platform/message_sink.h"

namespace durodivavu {

std::uint8_t g_bCompatMode = 0;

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
