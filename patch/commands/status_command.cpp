#include "patch/commands/status_command.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>

#include "patch/commands/command_texts.h"
#include "patch/commands/data_file_check.h"
#include "patch/commands/import_command.h"
#include "patch/commands/preview_command.h"
#include "patch/datafile/data_file.h"
#include "patch/datafile/data_stream.h"
#include "patch/index/categories.h"
#include "patch/index/index_agreement.h"
#include "patch/index/index_entry.h"
#include "patch/index/indexed_constants.h"
#include "platform/file_ops.h"
#include "settings/clamp_settings.h"
#include "settings/settings_file.h"
#include "settings/stored_dat_size.h"

namespace durodivavu {

namespace {

class QuietSink : public platform::MessageSink {
 public:
  void ShowMessage(const std::string&, const char*) override {}
};

// The settings Import reads, under their field names, in the order the companion lists its fields.
struct SettingInForce {
  const char* key;
  const char* label;  // in a sentence
  std::int32_t DurodivavuSettings::*number;
  const char* unit;
};
constexpr SettingInForce kSettingsInForce[] = {
    {"health-points", "health points per level up", &DurodivavuSettings::m_nHealthPoints, ""},
    {"skill-points", "skill points per level up", &DurodivavuSettings::m_nSkillPoints, ""},
    {"xp-per-kill", "experience per kill", &DurodivavuSettings::m_nXpPerKill, " %"},
    {"trade-multiplier", "trade multiplier", nullptr, ""},
    {"min-attributes", "minimum attributes of weapons", &DurodivavuSettings::m_nMinAttributes, " %"},
    {"quest-xp", "experience per quest", &DurodivavuSettings::m_nQuestXp, " %"},
    {"rune-mana", "mana of runes", &DurodivavuSettings::m_nRuneMana, " %"},
    {"rune-damage", "damage of runes and scrolls", &DurodivavuSettings::m_nRuneDamage, " %"},
    {"weapon-damage", "damage of weapons", &DurodivavuSettings::m_nWeaponDamage, " %"},
    {"scroll-mana", "mana of scrolls", &DurodivavuSettings::m_nScrollMana, ""},
};
constexpr std::int32_t kNotRead = std::numeric_limits<std::int32_t>::min();
constexpr const char* kNotInFile = "not in Varnok.dat";
constexpr const char* kNotInBaseGame = "not held by the base game without the add-on";

void AddSettingsInForce(DataStream& stream, DataFileClass sizeClass, std::vector<StatusFact>& facts) {
  DurodivavuSettings read;
  for (const SettingInForce& s : kSettingsInForce) {
    if (s.number != nullptr) read.*s.number = kNotRead;
  }
  MissingNames missing;
  stream.Rewind();
  const bool multiplierRead = ReadSettingsInForce(stream, sizeClass, read, missing);
  for (const SettingInForce& s : kSettingsInForce) {
    std::string value;
    if (s.number == nullptr) {
      value = !multiplierRead                   ? kNotInFile
              : read.m_strTradeMultiplier.empty() ? "none of the four entries"
                                                  : read.m_strTradeMultiplier;
    } else if (read.*s.number == kNotRead) {
      value = sizeClass == DataFileClass::BaseGame && s.number == &DurodivavuSettings::m_nScrollMana ? kNotInBaseGame
                                                                                                     : kNotInFile;
    } else {
      value = std::to_string(read.*s.number);
    }
    facts.push_back({s.key, value});
  }
}

// Whether an index the block applies or would write records the game's own values: one a kept
// copy found beside the file builds, or without one the index in place that Apply scales from. An
// index built from the data file itself, or from a copy the next Apply would make of it, tells
// nothing of the file's values.
bool IndexTellsOriginals(const ApplyPreview::Block& block, const ApplyPreview::KeptCopy& kept) {
  if (!block.index) return false;
  if (block.facts.keptCopy && kept.kind != KeptCopyLook::Kind::ThisVersion) return false;
  switch (block.plan.action) {
    case IndexBlockAction::Scale:
    case IndexBlockAction::BuildFromCopy:
    case IndexBlockAction::RebuildFromCopy: return true;
    default: return false;
  }
}

// The NPC entries of the category as the data file holds them against the originals the block has.
std::string NpcEntriesState(DataStream& stream, const IndexedCategory& category, const ApplyPreview& preview) {
  const std::size_t i = IndexOf(category);
  if (i >= preview.blocks.size() || !IndexTellsOriginals(preview.blocks[i], preview.keptCopy)) return "unknown";
  const std::string& index = *preview.blocks[i].index;
  const std::vector<IndexEntry> entries = ParseIndexEntries(std::vector<unsigned char>(index.begin(), index.end()));
  const std::span<const unsigned char> bytes = stream.Bytes();
  std::size_t compared = 0, differing = 0;
  MissingNames missing;
  stream.Rewind();
  // Every entry is visited, as Apply visits them, so that each is found where Apply finds it.
  VisitIndexedConstants(stream, {category, entries}, missing,
                        [&](const IndexEntry& entry, std::int32_t value) -> std::optional<std::uint16_t> {
                          if (!category.npcEntry(entry.nameLine)) return std::nullopt;
                          ++compared;
                          if (bytes[value] != entry.lo || bytes[value + 1] != entry.hi) ++differing;
                          return std::nullopt;
                        });
  stream.Rewind();
  if (compared == 0) return "unknown";
  return differing == 0 ? "the game's own values" : "scaled";
}

std::string IndexFileState(DataStream& stream, const IndexedCategory& category, const ApplyPreview::Block& block) {
  const IndexBlockFacts& facts = block.facts;
  switch (facts.index) {
    case IndexBlockFacts::IndexFile::Absent: return "absent";
    case IndexBlockFacts::IndexFile::Unreadable: return "cannot be read";
    case IndexBlockFacts::IndexFile::Present: break;
  }
  if (facts.keptCopy) return facts.indexIsTheCopys ? "holds the game's own values" : "does not hold the game's own values";
  // Without a kept copy the data file alone tells: at 100 % it holds what the index records, scaled
  // it holds that scaled by its percentage.
  const bool agrees = facts.reference && (*facts.reference == 100 ? HoldsRecordedValues(stream, category)
                                                                   : ScaledFromIndex(stream, category, *facts.reference));
  return agrees ? "holds the game's own values, as far as Varnok.dat tells without a kept copy"
                : "does not hold the game's own values, as far as Varnok.dat tells without a kept copy";
}

std::string NextApply(const ApplyPreview::Block& block) {
  switch (block.plan.action) {
    case IndexBlockAction::Scale: return "the next Apply applies it";
    case IndexBlockAction::BuildFromCopy:
    case IndexBlockAction::BuildFromFile: return "the next Apply builds it, then applies it";
    case IndexBlockAction::RebuildFromCopy: return "the next Apply builds it anew from the kept copy, then applies it";
    case IndexBlockAction::RebuildFromFile: return "the next Apply builds it anew from Varnok.dat, then applies it";
    case IndexBlockAction::Refuse:
      return "the next Apply refuses it: Varnok.dat is not at the game's own values for it (" +
             std::to_string(block.facts.reference.value_or(0)) + " % in force)";
    case IndexBlockAction::ReportUnreadable: return "the next Apply leaves it and says so";
  }
  return {};
}

std::string VersionState(const ApplyPreview& preview) {
  const ApplyPreview::KeptCopy& kept = preview.keptCopy;
  if (!preview.linkToKeptCopy.empty()) {
    return "the kept copy's, for Varnok.dat is " + preview.linkToKeptCopy +
           " Varnok.dat.original: Apply writes nothing through it, and a restore puts a file of its own in its place";
  }
  if (kept.putBack) {
    return "another than the kept copy's: none of this program's changes is left in it and its values differ from "
           "the copy's (the game's files were repaired or updated); the next Apply keeps a copy of this one";
  }
  switch (kept.kind) {
    case KeptCopyLook::Kind::ThisVersion: return "the kept copy's";
    case KeptCopyLook::Kind::Unusable: return "unknown: the kept copy Varnok.dat.original " + kept.fault;
    case KeptCopyLook::Kind::None:
    case KeptCopyLook::Kind::OtherVersion: break;
  }
  std::string state =
      kept.kind == KeptCopyLook::Kind::None ? "no kept copy" : "another than the kept copy's (the game was updated)";
  if (kept.wouldKeep) return state + "; the next Apply keeps a copy of this one";
  if (!kept.notKept.empty()) return state + "; the next Apply keeps no copy: " + kept.notKept;
  return state;
}

std::string RecordState(const ApplyPreview::Record& record) {
  using State = ApplyPreview::Record::State;
  switch (record.state) {
    case State::None: return "none on record";
    case State::AsLeft: return "as this program left it";
    case State::NoneLeft: return "none of this program's changes is left in it";
    case State::Modded: return "changed outside its values by another program since this program last wrote it";
    case State::ChangedSince: break;
  }
  std::string changes;
  for (const std::string& change : record.changes) changes += (changes.empty() ? "" : ", ") + change;
  return "values changed by another program since this program last wrote it: " + changes;
}

std::string SizeOnRecord(std::int32_t size) {
  if (g_nStoredDatSize == 0) return "none";
  if (g_nStoredDatSize == size) return std::to_string(g_nStoredDatSize) + ", the file's";
  return std::to_string(g_nStoredDatSize) + ", not the file's";
}

void AddAdvice(const ApplyPreview& preview, std::vector<std::string>& advice) {
  const ApplyPreview::KeptCopy& kept = preview.keptCopy;
  if (kept.kind == KeptCopyLook::Kind::Unusable) {
    advice.push_back("Varnok.dat.original beside the game's data file is no copy of the game's own file: move it "
                     "away, or repair the game's files, so that Apply can keep a proper one.");
  }
  using RecordState = ApplyPreview::Record::State;
  if (preview.record.state == RecordState::ChangedSince || preview.record.state == RecordState::Modded) {
    advice.push_back("Another program changed Varnok.dat since AotW Durodivavu last wrote it. The next Apply sets "
                     "what your settings set and leaves the rest as the other program left it; to have the game's own "
                     "file, restore it.");
  }
  if (!preview.linkToKeptCopy.empty()) {
    advice.push_back("Varnok.dat is a link to its kept copy: restore the game's original Varnok.dat, which puts a "
                     "file of its own in its place, then apply.");
  }
  if (!kept.notKept.empty()) {
    advice.push_back("Varnok.dat holds values this program writes, so no copy of it can be kept: restore the game's "
                     "own file (or choose the \"AotW default\" template with both NPC boxes ticked and apply), then "
                     "apply again.");
  }
  bool firstUse = false, refused = false, unreadable = false;
  for (const ApplyPreview::Block& block : preview.blocks) {
    firstUse = firstUse || block.plan.action == IndexBlockAction::BuildFromCopy ||
               block.plan.action == IndexBlockAction::BuildFromFile;
    refused = refused || block.plan.action == IndexBlockAction::Refuse;
    unreadable = unreadable || block.plan.action == IndexBlockAction::ReportUnreadable;
  }
  if (firstUse) {
    advice.push_back("The next Apply records the game's own values in the index files of this folder, then applies "
                     "the settings.");
  }
  if (refused) {
    advice.push_back("Some categories are not at the game's own values and have no index file to tell them: restore "
                     "the game's original Varnok.dat, or choose the \"AotW default\" template with both NPC boxes "
                     "ticked and apply, then apply the settings you want.");
  }
  if (unreadable) advice.push_back("An index file cannot be read: close the program that holds it open.");
}

}  // namespace

CommandOutcome GameStatusCommand(DurodivavuSettings& settings, CommandHost& host, GameStatus& status) {
  status = {};
  host.PullSettings();
  const std::string path = DataFilePath(settings.m_strInstallDir);
  const std::unique_ptr<DataStream> stream = OpenDataFile(path, DataStream::Access::Preview, host,
                                                          {kImportCannotOpen, kCaptionError, kDataFileChangedWhileRead});
  if (!stream) return CommandOutcome::Completed;
  const std::optional<DataFileClass> sizeClass = CheckDataFileSize(*stream, host, kImportCorrupt);
  if (!sizeClass) return CommandOutcome::CriticalError;

  std::vector<StatusFact>& facts = status.facts;
  facts.push_back({"data-file", platform::PathAsShown(path)});
  facts.push_back({"size", std::to_string(stream->Size())});

  // What the next Apply finds and does, with the settings it would apply.
  DurodivavuSettings applied = settings;
  ClampSettings(applied);
  QuietSink quiet;
  ApplyPreview preview;
  PlanApplyOn({*stream, path, *sizeClass}, applied, quiet, preview);
  facts.push_back({"version", VersionState(preview)});
  facts.push_back({"changes", RecordState(preview.record)});

  AddSettingsInForce(*stream, *sizeClass, facts);
  facts.push_back({"npc-runes", NpcEntriesState(*stream, kSpellDamageCategory, preview)});
  facts.push_back({"npc-weapons", NpcEntriesState(*stream, kWeaponDamageCategory, preview)});
  for (std::size_t i = 0; i < kIndexedCategories.size(); ++i) {
    const IndexedCategory& category = *kIndexedCategories[i];
    const std::string key = std::string("index:") + category.indexFile;
    if (i >= preview.blocks.size()) {
      facts.push_back({key, "not looked at: the next Apply ends before it"});
      continue;
    }
    facts.push_back({key, IndexFileState(*stream, category, preview.blocks[i]) + "; " + NextApply(preview.blocks[i])});
  }
  facts.push_back({"size-on-record", SizeOnRecord(stream->Size())});
  AddAdvice(preview, status.advice);
  status.read = true;
  return CommandOutcome::Completed;
}

std::string StatusSentences(const GameStatus& status) {
  std::string text;
  auto value = [&](const std::string& key) -> std::string {
    for (const StatusFact& fact : status.facts) {
      if (fact.key == key) return fact.value;
    }
    return {};
  };
  text += "Varnok.dat: " + value("data-file") + ", " + value("size") + " bytes.\n";
  const std::string version = value("version");
  text += version == "the kept copy's" ? std::string("It is the version of its kept copy.\n")
                                       : "Its version: " + version + ".\n";
  text += "This program's changes in it: " + value("changes") + ".\n\n";
  text += "The settings in force:\n";
  for (const SettingInForce& s : kSettingsInForce) {
    const std::string v = value(s.key);
    const bool number = !v.empty() && v.find_first_not_of("0123456789-") == std::string::npos;
    text += std::string("  ") + s.label + ": " + v + (number ? s.unit : "") + "\n";
  }
  text += "  runes mainly used by NPCs: " + value("npc-runes") + "\n";
  text += "  weapons mainly used by NPCs: " + value("npc-weapons") + "\n\n";
  // Six index files alike in one line: the box stays short enough to read at a glance.
  std::string files;
  bool alike = true;
  for (const IndexedCategory* category : kIndexedCategories) {
    files += std::string(files.empty() ? "" : ", ") + category->indexFile;
    alike = alike && value(std::string("index:") + category->indexFile) ==
                         value(std::string("index:") + kIndexedCategories.front()->indexFile);
  }
  if (alike) {
    text += "Index files in this folder (" + files + "), each:\n  " +
            value(std::string("index:") + kIndexedCategories.front()->indexFile) + ".\n";
  } else {
    text += "Index files in this folder:\n";
    for (const IndexedCategory* category : kIndexedCategories) {
      text += std::string("  ") + category->indexFile + ": " + value(std::string("index:") + category->indexFile) + ".\n";
    }
  }
  text += "\nSize of Varnok.dat on record in adw.ini: " + value("size-on-record") + ".\n\n";
  if (status.advice.empty()) {
    text += "Nothing is off.";
  } else {
    text += "What to do:";
    for (const std::string& line : status.advice) text += "\n- " + line;
  }
  return text;
}

}  // namespace durodivavu
