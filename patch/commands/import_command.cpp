#include "patch/commands/import_command.h"

#include <memory>

#include "patch/datafile/data_file.h"
#include "patch/commands/data_file_messages.h"
#include "patch/commands/data_file_size_check.h"
#include "patch/datafile/data_stream.h"
#include "patch/constants/direct_constants.h"
#include "patch/commands/missing_constants_message.h"
#include "patch/constants/reference_constants.h"

namespace {

void ReadReferenceConstants(DataStream& stream, DurodivavuSettings& settings, MissingNames& missing) {
  for (const ReferenceConstant& c : kReferenceConstants) {
    const std::optional<std::uint16_t> value = ReadReferenceConstant(stream, c);
    if (!value) {
      missing.emplace_back(ReferenceName(c));
      continue;
    }
    settings.*c.field = *value;
  }
}

}  // namespace

CommandOutcome ImportSettingsCommand(DurodivavuSettings& settings, CommandHost& host) {
  host.PullSettings();

  bool tooLarge = false;
  const std::unique_ptr<DataStream> stream =
      DataStream::Open(DataFilePath(settings.m_strInstallDir), DataStream::Access::ReadOnly, tooLarge);
  if (tooLarge) {
    host.ShowMessage(kDataFileTooLarge, kCaptionError);
    return CommandOutcome::Completed;
  }
  if (!stream) {
    host.ShowMessage("Varnok.dat could not be opened (read access). Please check installation directory.",
                     kCaptionError);
    return CommandOutcome::Completed;
  }

  if (!CheckDataFileSize(*stream, host, "Corrupt Varnok.dat found (< 5 MB). AotW customizer is shutting down.")) {
    stream->Close();
    return CommandOutcome::CriticalError;
  }

  const std::string pulledMultiplier = settings.m_strTradeMultiplier;
  settings.m_strTradeMultiplier.clear();
  MissingNames missing;
  ReadDirectConstants(*stream, settings, missing);
  ReadReferenceConstants(*stream, settings, missing);
  const std::size_t missingBefore = missing.size();
  settings.m_strTradeMultiplier = ReadTradeMultiplier(*stream, missing);
  if (missing.size() != missingBefore) {
    settings.m_strTradeMultiplier = pulledMultiplier;  // nothing was read for it
  } else if (settings.m_strTradeMultiplier.empty()) {
    host.ShowMessage(kNoValidTradeMultiplier, kCaptionError);
  }

  host.PushSettings();
  host.MoveSliders();
  if (!missing.empty()) host.ShowMessage(MissingDirectConstantsMessage(missing, true), kCaptionError);
  host.ShowMessage("Settings currently active in Varnok II - AotW have been successfully imported.", kCaptionDone);
  stream->Close();
  return CommandOutcome::Completed;
}
