#pragma once
// A preview of Apply: Apply's own decisions on a snapshot of the data file, carried out by effects
// that only tell what they would do (preview_effects.h), to show the player what an Apply with
// these settings would change.
#include <string>
#include <vector>

#include "patch/commands/apply_plan.h"
#include "patch/commands/command_host.h"
#include "patch/commands/held_settings.h"
#include "patch/constants/constant_changes.h"
#include "patch/datafile/data_file.h"
#include "platform/message_sink.h"
#include "settings/settings_record.h"

namespace durodivavu {

class DataStream;

struct ApplyPreview : ApplyPlan {
  // What Apply would do that the preview did not try: the writes it needs access for, the copy of
  // the game's file it would keep, the index files it would write.
  std::vector<std::string> notes;
  std::vector<ConstantChange> changes;  // in file order
  HeldSettings held;                    // what the game holds of each setting before the Apply
  bool read = false;  // the data file was read and the preview ran to its end: notes and changes tell it
};

// Apply's work with the same settings, clamps, templates and boxes, the data file opened for
// reading only, under a reader's lock (it waits for a run that changes the file): the boxes Apply
// would show before its writes are shown through `host` in Apply's order, and no file is written
// (the data file, an index file, the kept copy, its digest or the record of the data file's
// changes). The record is pulled from the host and left as it was; an index Apply would build is
// built in memory. The outcome is Apply's.
CommandOutcome PreviewApplyCommand(DurodivavuSettings& settings, CommandHost& host, ApplyPreview& preview);

// The same on a data file already opened for a preview (DataStream::Access::Preview) and of that
// size class, with the settings as Apply would write them: for a command that shows boxes of its
// own and passes Apply's to `messages`. The snapshot is left as read.
struct OpenedDataFile {
  DataStream& stream;
  const std::string& path;
  DataFileClass sizeClass;
};
CommandOutcome PlanApplyOn(const OpenedDataFile& data, const DurodivavuSettings& settings,
                           platform::MessageSink& messages, ApplyPreview& preview);

}  // namespace durodivavu
