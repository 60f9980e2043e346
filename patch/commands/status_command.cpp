/*
 * Reports how the game's data file stands by planning the next Apply on a snapshot and turning
 * that plan into facts, each with a key, a token, a value, a sentence and a mark for being off.
 * GameStatusCommand opens the file, runs the plan, collects the facts, and derives the advice and
 * the final count from them. StatusSentences later lays the same facts out as one text, finding
 * them by key. The plan has to run before the facts that read it, and the advice has to follow the
 * facts it judges.
 */
#include "patch/commands/status_command.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "common/failure_cause.h"
#include "patch/commands/command_texts.h"
#include "patch/commands/data_file_check.h"
#include "patch/commands/preview_command.h"
#include "patch/commands/status_advice.h"
#include "patch/commands/status_setting_facts.h"
#include "patch/datafile/data_file.h"
#include "patch/datafile/data_stream.h"
#include "patch/index/categories.h"
#include "patch/index/index_agreement.h"
#include "platform/file_ops.h"
#include "settings/clamp_settings.h"
#include "settings/setting_names.h"
#include "settings/stored_dat_size.h"

namespace durodivavu {

namespace {

// Swallows the boxes the planned Apply would show, since the status tells their causes as facts.
// Boxes about opening the file or its size still reach the player, because those calls are given
// the host itself.
class QuietSink : public platform::MessageSink {
 public:
  void ShowMessage(const std::string&, const char*) override {}
};

StatusFact DataFileFact(const std::string& path, const platform::FileResult& access) {
  const std::string shown = platform::PathAsShown(path);
  if (access) return {"data-file", "writable", shown, "Varnok.dat: " + shown + "; Apply can open it for writing."};
  return {"data-file", "not-writable", shown,
          "Varnok.dat: " + shown + "; Apply cannot open it for writing: " + FailureCause(access) + ".", true};
}

// The order of the tests decides the answer, as several can hold at once: a link to the kept copy
// comes first, then a file whose copy is to be replaced, then a mod, and after these the plain
// kind of the copy.
StatusFact VersionFact(const ApplyPreview& preview) {
  const ApplyPreview::KeptCopy& kept = preview.keptCopy;
  const auto fact = [](const char* token, const std::string& text) {
    // The token is a C string, so it is made a std::string to compare its text and not its
    // address. A modded file has "modded" in both this fact and the "changes" fact, and just the
    // latter is marked off, so it counts as one thing and not two.
    const bool off = std::string(token) != "same" && std::string(token) != "modded";  // the record tells a mod
    return StatusFact{"version", token, "-", "Its version: " + text + ".", off};
  };
  if (!preview.linkToKeptCopy.empty()) {
    return fact("linked", "the kept copy's, for Varnok.dat is " + preview.linkToKeptCopy +
                              " Varnok.dat.original: Apply writes nothing through it, and a restore puts a file of "
                              "its own in its place");
  }
  if (kept.putBack) {
    return fact("new", "another than the kept copy's: none of this program's changes is left in it and its values "
                       "differ from the copy's (the game's files were repaired or updated); the next Apply keeps a "
                       "copy of this one");
  }
  // Has to stand before the switch, where the same kind would be told as a game update.
  if (kept.kind == KeptCopyLook::Kind::OtherVersion && preview.record.state == ApplyPreview::Record::State::Modded) {
    return fact("modded", "the kept copy's, changed outside its values by another program since (no game update): "
                          "the kept copy stays the game's own");
  }
  switch (kept.kind) {
    case KeptCopyLook::Kind::ThisVersion: return fact("same", "the kept copy's");
    case KeptCopyLook::Kind::Unusable: return fact("unknown", "unknown: the kept copy Varnok.dat.original " + kept.fault);
    case KeptCopyLook::Kind::None:
    case KeptCopyLook::Kind::OtherVersion: break;
  }
  const bool none = kept.kind == KeptCopyLook::Kind::None;
  const std::string state = none ? "no kept copy" : "another than the kept copy's (the game was updated)";
  // A reason for keeping no copy outranks both "none" and "other": without a kept copy but with a
  // reason the token is "uncopied", and StatusAdvice then tells how to get a file that can be
  // copied.
  if (!kept.notKept.empty()) return fact("uncopied", state + "; the next Apply keeps no copy: " + kept.notKept);
  return fact(none ? "none" : "other", state + (kept.wouldKeep ? "; the next Apply keeps a copy of this one" : ""));
}

StatusFact ChangesFact(const ApplyPreview::Record& record) {
  using State = ApplyPreview::Record::State;
  const auto fact = [](const char* token, const std::string& text, bool off) {
    return StatusFact{"changes", token, "-", "This program's changes in it: " + text + ".", off};
  };
  // Tested before the state because a mix of two settings needs repair whatever the state says.
  // With `cutShort` 3 and `cutShortOf` 8 the text says that the file holds 3 of the 8 bytes.
  if (record.cutShort > 0) {
    return fact("cut-short", "the last one was cut short between its writes, and Varnok.dat holds " +
                                 std::to_string(record.cutShort) + " of the " + std::to_string(record.cutShortOf) +
                                 " bytes it changed and not the others, a mix of two settings; the next "
                                 "Apply puts them back as they were before it, then writes its settings, and a "
                                 "restore puts the game's own file back",
                true);
  }
  switch (record.state) {
    case State::None: return fact("none", "none on record", false);
    case State::AsLeft: return fact("as-left", "as this program left them", false);
    case State::NoneLeft: return fact("none-left", "none is left in it", false);
    case State::Modded:
      return fact("modded", "there, and the file changed outside its values by another program since", true);
    // Leaves the switch to build the list of changed values below, which the other states do not
    // need.
    case State::ChangedSince: break;
  }
  std::string changes;
  for (const std::string& change : record.changes) changes += (changes.empty() ? "" : ", ") + change;
  return fact("changed", "there, and values changed by another program since: " + changes, true);
}

// The index file against the game's own values: absent, own, other or unreadable, with the words.
std::pair<const char*, std::string> IndexFileState(DataStream& stream, const IndexedCategory& category,
                                                   const IndexBlockFacts& facts) {
  switch (facts.index) {
    case IndexBlockFacts::IndexFile::Absent: return {"absent", "absent"};
    case IndexBlockFacts::IndexFile::Unreadable: return {"unreadable", "cannot be read"};
    case IndexBlockFacts::IndexFile::Present: break;
  }
  // With a kept copy its comparison is final, and the data file's present values are not
  // consulted, since they may be scaled by settings.
  if (facts.keptCopy) {
    return facts.indexIsTheCopys ? std::pair{"own", "holds the game's own values"}
                                 : std::pair{"other", "does not hold the game's own values"};
  }
  // Without a kept copy the data file alone tells: at 100 % it holds what the index records, scaled
  // it holds that scaled by its percentage.
  const bool agrees = facts.reference && (*facts.reference == 100 ? HoldsRecordedValues(stream, category)
                                                                   : ScaledFromIndex(stream, category, *facts.reference));
  if (agrees) return {"own", "holds the game's own values, as far as Varnok.dat tells without a kept copy"};
  // Also the answer when `reference` holds no value: neither comparison is then run, as there is
  // no percentage to compare at. With a reference of 150 the file would have to hold the index
  // file's values scaled by 150 %.
  return {"other", "does not hold the game's own values, as far as Varnok.dat tells without a kept copy"};
}

// Gives the token and the words for what the next Apply does with one index file. StatusAdvice
// looks for these tokens under "index:", and AddIndexFacts takes every one but "apply" as off.
// Building from the copy or from the file shares one token, as the advice is the same.
std::pair<const char*, std::string> NextApply(const ApplyPreview::Block& block) {
  switch (block.plan.action) {
    case IndexBlockAction::Scale: return {"apply", "the next Apply applies it"};
    case IndexBlockAction::BuildFromCopy:
    case IndexBlockAction::BuildFromFile: return {"build", "the next Apply builds it, then applies it"};
    case IndexBlockAction::RebuildFromCopy:
      return {"rebuild", "the next Apply builds it anew from the kept copy, then applies it"};
    case IndexBlockAction::RebuildFromFile: return {"rebuild", "the next Apply builds it anew from Varnok.dat, then applies it"};
    case IndexBlockAction::Refuse:
      // A block refused without a known reference is shown with 0 %.
      return {"refuse", "the next Apply refuses it: Varnok.dat is not at the game's own values for it (" +
                            std::to_string(block.facts.reference.value_or(0)) + " % in force)"};
    case IndexBlockAction::ReportUnreadable: return {"unreadable", "the next Apply leaves it and says so"};
  }
  // Reached when no case above matched. The pair then holds a null token, which AddIndexFacts
  // cannot make a string of, so a new action needs a case of its own above.
  return {};
}

// Adds one fact for each indexed category, pairing categories and blocks by position, so the
// plan's blocks must follow the order of kIndexedCategories. Fewer blocks mean that Apply ended
// early: with two blocks, the first two categories are told in full and the rest as "not-reached".
void AddIndexFacts(DataStream& stream, const ApplyPreview& preview, std::vector<StatusFact>& facts) {
  for (std::size_t i = 0; i < kIndexedCategories.size(); ++i) {
    const IndexedCategory& category = *kIndexedCategories[i];
    const std::string key = std::string("index:") + category.indexFile;
    if (i >= preview.blocks.size()) {
      // Off unless a data file linked to its kept copy, told of its own, stops Apply before every block.
      facts.push_back({key, "not-reached", "-", "not looked at: the next Apply ends before it",
                       preview.linkToKeptCopy.empty()});
      continue;
    }
    // Compares the index file with the stream's bytes, which works because the plan has reverted
    // its writes and the stream again holds what was read.
    const auto [state, stateText] = IndexFileState(stream, category, preview.blocks[i].facts);
    const auto [action, actionText] = NextApply(preview.blocks[i]);
    // What Apply would do decides whether the fact is off, not the state of the index file, which
    // goes along as the fact's value.
    facts.push_back({key, action, state, stateText + "; " + actionText, std::string(action) != "apply"});
  }
}

StatusFact SizeOnRecordFact(std::int32_t size) {
  const std::string shown = std::to_string(g_nStoredDatSize);
  // Zero stands for no size on record and is sorted out first; otherwise it would be told as a
  // size that differs from the file's.
  if (g_nStoredDatSize == 0) return {"size-on-record", "none", "-", "Size of Varnok.dat on record in adw.ini: none."};
  if (g_nStoredDatSize == size) {
    return {"size-on-record", "same", shown, "Size of Varnok.dat on record in adw.ini: " + shown + ", the file's."};
  }
  return {"size-on-record", "other", shown, "Size of Varnok.dat on record in adw.ini: " + shown + ", not the file's."};
}

}  // namespace

// Fills `status` anew on each call. Both early returns leave `read` unset after the reset, so a
// caller can tell a status that was never made from one that found nothing off.
CommandOutcome GameStatusCommand(DurodivavuSettings& settings, CommandHost& host, GameStatus& status,
                                 const StatusWords& words) {
  status = {};
  host.PullSettings();
  const std::string path = DataFilePath(settings.m_strInstallDir);
  // The result is kept as a fact and does not end the command, unlike in PreviewApplyCommand: a
  // file that can be read but not written still gets its full status.
  const platform::FileResult access = DataFileWriteAccess(path);
  const std::unique_ptr<DataStream> stream = OpenDataFile(path, DataStream::Access::Preview, host,
                                                          {kImportCannotOpen, kCaptionError, kDataFileChangedWhileRead});
  if (!stream) return CommandOutcome::Completed;
  const std::optional<DataFileClass> sizeClass = CheckDataFileSize(*stream, host, kImportCorrupt);
  if (!sizeClass) return CommandOutcome::CriticalError;

  // What the next Apply finds and does, with the settings it would write.
  DurodivavuSettings applied = settings;
  // PlanApplyOn expects settings as Apply would write them and does not clamp them itself. The
  // setting facts get the same clamped copy, so a value out of range is compared as what Apply
  // would write, and the caller's settings stay as they are.
  ClampSettings(applied);
  QuietSink quiet;
  ApplyPreview preview;
  // The source of nearly every fact below. It leaves the snapshot as read, so the same stream can
  // serve the index comparison afterwards.
  PlanApplyOn({*stream, path, *sizeClass}, applied, quiet, preview);

  std::vector<StatusFact>& facts = status.facts;
  facts.push_back(DataFileFact(path, access));
  const std::string size = std::to_string(stream->Size());
  facts.push_back({"size", "bytes", size, "Its size: " + size + " bytes."});
  facts.push_back(VersionFact(preview));
  facts.push_back(ChangesFact(preview.record));
  AddSettingFacts({*sizeClass, applied, preview, words}, facts);
  AddIndexFacts(*stream, preview, facts);
  facts.push_back(SizeOnRecordFact(stream->Size()));
  // Taken before the closing "state" fact is added, so it judges just the findings themselves.
  status.advice = StatusAdvice(preview, facts, words);
  std::size_t off = 0;
  for (const StatusFact& fact : facts) off += fact.off ? 1 : 0;
  const std::string things = off == 1 ? " thing is off." : " things are off.";
  // The total comes last and is not part of its own count. None off gives "in-order" with the
  // value 0, one gives "1 thing is off." and two give "2 things are off."
  facts.push_back({"state", off == 0 ? "in-order" : "off", std::to_string(off),
                   off == 0 ? "Nothing is off." : std::to_string(off) + things});
  status.read = true;
  return CommandOutcome::Completed;
}

// Builds the text from the facts' sentences, looked up by key; the first fact with the key is
// taken. A key without a fact gives an empty string and so a blank line, not an error, which is
// why the keys here must match those used when the facts were made.
std::string StatusSentences(const GameStatus& status, const StatusWords& words) {
  const auto text = [&](std::string_view key) -> std::string {
    for (const StatusFact& fact : status.facts) {
      if (fact.key == key) return fact.text;
    }
    return {};
  };
  std::string box = text("data-file") + "\n" + text("size") + "\n" + text("version") + "\n" + text("changes") + "\n";
  box += std::string("\nThe game's settings against ") + words.settings + ":\n";
  for (const SettingName& name : kSettingNames) box += "  " + text(name.key) + "\n";
  // Six index files alike in one line: the box stays short enough to read at a glance.
  std::vector<std::string> indexes;
  for (const IndexedCategory* category : kIndexedCategories) indexes.push_back(text(std::string("index:") + category->indexFile));
  // Whole sentences are compared, so a difference in either the file's state or the next action is
  // enough to list every index file by name.
  if (std::all_of(indexes.begin(), indexes.end(), [&](const std::string& index) { return index == indexes.front(); })) {
    box += "\nIndex files in this folder, each: " + indexes.front() + ".\n";
  } else {
    box += "\nIndex files in this folder:\n";
    for (std::size_t i = 0; i < indexes.size(); ++i) box += std::string("  ") + kIndexedCategories[i]->indexFile + ": " + indexes[i] + ".\n";
  }
  box += text("size-on-record") + "\n";
  // Empty advice can stand for nothing being off because StatusAdvice adds a closing sentence
  // whenever a fact is off and no other advice fits.
  if (status.advice.empty()) return box + "\nNothing is off.";
  box += "\nWhat to do:";
  for (const std::string& line : status.advice) box += "\n- " + line;
  return box;
}

}  // namespace durodivavu
