#include "patch/commands/preview_command.h"

#include <memory>
#include <optional>

#include "common/failure_cause.h"
#include "patch/commands/apply_command_steps.h"
#include "patch/commands/command_texts.h"
#include "patch/commands/data_file_check.h"
#include "patch/commands/preview_effects.h"
#include "patch/datafile/data_stream.h"
#include "platform/file_ops.h"
#include "settings/clamp_settings.h"
#include "settings/stored_dat_size.h"

namespace durodivavu {

namespace {

CommandOutcome PreviewOn(const OpenedDataFile& data, const DurodivavuSettings& settings, PreviewEffects& effects,
                         ApplyPreview& preview) {
  DataStream& stream = data.stream;
  ApplyContext run{stream, data.path, data.sizeClass, settings, effects, preview, g_nStoredDatSize};
  const CommandOutcome outcome =
      ApplyToDataFile(run) == ApplyEnd::Critical ? CommandOutcome::CriticalError : CommandOutcome::Completed;
  // As read, whichever way the run ended: the snapshot tells what the file holds.
  stream.RevertWrites();
  preview.held = ReadHeldSettings(stream, data.sizeClass, preview);
  preview.read = true;
  return outcome;
}

}  // namespace

CommandOutcome PreviewApplyCommand(DurodivavuSettings& settings, CommandHost& host, ApplyPreview& preview) {
  preview = {};
  host.PullSettings();
  // A preview clamps a copy: the window and the record stay as the player left them.
  DurodivavuSettings applied = settings;
  ClampSettings(applied);
  const std::string path = DataFilePath(applied.m_strInstallDir);
  host.ShowMessage(platform::PathAsShown(path), nullptr);
  // Apply opens the file for writing first: where it cannot, it shows its box and does nothing more.
  if (const platform::FileResult access = DataFileWriteAccess(path); !access) {
    host.ShowMessage(WithCause(kApplyCannotOpen, access), kCaptionFehler);
    preview.notes.push_back(PreviewCannotWriteNote(access));
    preview.read = true;
    return CommandOutcome::Completed;
  }
  const std::unique_ptr<DataStream> stream = OpenDataFile(path, DataStream::Access::Preview, host,
                                                          {kApplyCannotOpen, kCaptionFehler, kDataFileChangedMeanwhile});
  if (!stream) return CommandOutcome::Completed;
  const std::optional<DataFileClass> sizeClass = CheckDataFileSize(*stream, host, kApplyCorrupt);
  if (!sizeClass) return CommandOutcome::CriticalError;
  PreviewEffects effects(path, host, preview);
  return PreviewOn({*stream, path, *sizeClass}, applied, effects, preview);
}

CommandOutcome PlanApplyOn(const OpenedDataFile& data, const DurodivavuSettings& settings,
                           platform::MessageSink& messages, ApplyPreview& preview) {
  preview = {};
  PreviewEffects effects(data.path, messages, preview);
  return PreviewOn(data, settings, effects, preview);
}

}  // namespace durodivavu
