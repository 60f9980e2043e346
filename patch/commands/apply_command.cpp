/*
 * Carries one Apply from the settings to its closing box. The settings are clamped, the data file
 * is opened and its size classed, and ApplyToDataFile then does the work through effects that
 * write for real. Its ApplyEnd decides whether "Done" is shown and which outcome the caller gets.
 */
#include "patch/commands/apply_command.h"

#include <memory>
#include <optional>
#include <string>

#include "patch/commands/apply_blocks.h"
#include "patch/commands/apply_command_steps.h"
#include "patch/commands/command_texts.h"
#include "patch/commands/data_file_check.h"
#include "patch/commands/file_apply_effects.h"
#include "patch/datafile/data_stream.h"
#include "platform/file_ops.h"
#include "settings/clamp_settings.h"
#include "settings/stored_dat_size.h"

namespace durodivavu {

CommandOutcome ApplySettingsCommand(DurodivavuSettings& settings, CommandHost& host) {
  // Clamping sits between pull and push, so the host is handed back the same values this run
  // writes.
  host.PullSettings();
  ClampSettings(settings);
  host.PushSettings();

  const std::string path = DataFilePath(settings.m_strInstallDir);
  host.ShowMessage(platform::PathAsShown(path), nullptr);
  const std::unique_ptr<DataStream> stream = OpenDataFile(path, DataStream::Access::ReadWrite, host,
                                                          {kApplyCannotOpen, kCaptionFehler, kDataFileChangedMeanwhile});
  if (!stream) return CommandOutcome::Completed;
  const std::optional<DataFileClass> sizeClass = CheckDataFileSize(*stream, host, kApplyCorrupt);
  if (!sizeClass) return CommandOutcome::CriticalError;  // released unwritten

  FileApplyEffects effects(*stream, path, host);
  ApplyPlan plan;
  // The size on record is copied here, so KeepSizeOnRecord cannot shift what the blocks compare
  // against.
  ApplyContext run{*stream, path, *sizeClass, settings, effects, plan, g_nStoredDatSize};
  switch (ApplyToDataFile(run)) {
    case ApplyEnd::Done: host.ShowMessage(kApplyDone, kCaptionDone); break;
    // The steps have already shown why they stopped.
    case ApplyEnd::Stopped: break;
    case ApplyEnd::Critical: return CommandOutcome::CriticalError;
  }
  return CommandOutcome::Completed;
}

}  // namespace durodivavu
