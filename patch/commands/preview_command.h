#pragma once
// A preview of Apply: its work done on a snapshot of the data file with nothing written anywhere,
// to show the player what an Apply with these settings would change.
#include <optional>
#include <string>
#include <vector>

#include "patch/commands/command_host.h"
#include "patch/commands/index_block_plan.h"
#include "patch/constants/constant_changes.h"
#include "patch/datafile/data_file.h"
#include "patch/datafile/kept_copy.h"
#include "platform/message_sink.h"
#include "settings/settings_record.h"

namespace durodivavu {

struct ApplyPreview {
  // What Apply would do that the preview did not try: the writes it needs access for, the copy of
  // the game's file it would keep, the categories a first use leaves as the file holds them.
  std::vector<std::string> notes;
  std::vector<ConstantChange> changes;  // in file order
  bool read = false;  // the data file was read and the preview ran to its end: notes and changes tell it

  // What Apply found of the kept copy beside the data file. ThisVersion: one that proved itself;
  // Unusable also for one of this version that holds values this program writes.
  struct KeptCopy {
    KeptCopyLook::Kind kind = KeptCopyLook::Kind::None;
    std::string fault;     // Unusable: why, in the player's words
    std::string notKept;   // None or OtherVersion: why the data file is not the game's own, if it is not
    bool wouldKeep = false;  // None or OtherVersion: Apply would keep the data file as the copy
  } keptCopy;
  // What each index block found and would do, in Apply's order, as far as the blocks ran.
  struct Block {
    IndexBlockFacts facts;
    IndexBlockPlan plan;
    std::optional<std::string> index;  // the index it applies or would write, when it has one
  };
  std::vector<Block> blocks;
};

// Apply's work with the same settings, clamps, templates and boxes, the data file opened for
// reading only, under a reader's lock (it waits for a run that changes the file): the boxes Apply would show before its writes are shown through
// `host` in Apply's order, and no file is written (the data file, an index file, the kept copy or
// its digest). The record is pulled from the host and left as it was; an index Apply would build
// is built in memory. The outcome is Apply's.
CommandOutcome PreviewApplyCommand(DurodivavuSettings& settings, CommandHost& host, ApplyPreview& preview);

// The same on a data file already opened for a preview (DataStream::Access::Preview) and of that
// size class, with the settings as Apply would write them: for a command that shows boxes of its
// own and passes Apply's to `messages`. Plans: only what Apply finds and what each block would
// do; nothing is scaled, so the snapshot stays as read, and `changes` stays empty.
enum class PreviewDepth { Whole, Plans };
CommandOutcome PreviewApplyOn(DataStream& stream, const std::string& path, DataFileClass sizeClass,
                              const DurodivavuSettings& settings, platform::MessageSink& messages,
                              ApplyPreview& preview, PreviewDepth depth);

}  // namespace durodivavu
