/*
 * Measures the stream by seeking to its end, then sets the compatibility flag from the size class
 * or reports a corrupt file. The stream stays at its end, so a caller must seek before it reads.
 */
#include "patch/commands/data_file_size_check.h"

#include "patch/commands/compat_mode.h"
#include "patch/datafile/data_file.h"
#include "patch/commands/data_file_messages.h"
#include "patch/datafile/data_stream.h"
#include "platform/message_sink.h"

bool CheckDataFileSize(DataStream& stream, MessageSink& messages, const char* corruptMessage) {
  stream.SeekToEnd();
  switch (ClassifyDataFileSize(stream.Tell())) {
    case DataFileClass::Corrupt:
      messages.ShowMessage(corruptMessage, kCaptionCritical);
      return false;
    case DataFileClass::BaseGame:
      messages.ShowMessage(kCompatibilityWarning, kCaptionWarning);
      g_bCompatMode = 1;
      return true;
    case DataFileClass::WithAddOn:
      g_bCompatMode = 0;
      return true;
  }
  return true;
}
