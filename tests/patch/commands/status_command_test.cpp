// The status compares what the game holds with the settings the next Apply would write, tells what
// that Apply does, and writes nothing, over the stories a player goes through.
#include "patch/commands/status_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "patch/commands/command_texts.h"
#include "patch/commands/import_command.h"
#include "patch/commands/restore_command.h"
#include "patch/commands/setting_comparison.h"
#include "patch/datafile/kept_copy.h"
#include "patch/index/categories.h"
#include "settings/setting_names.h"
#include "tests/patch/commands/working_folders.h"

using namespace durodivavu;

namespace {

using testdata::Box;
using testdata::DefaultSettings;
using testdata::Percent;
namespace fs = std::filesystem;

// Starts from the default settings so that fields the template does not set have a known value.
DurodivavuSettings Template(SettingsTemplate which) {
  DurodivavuSettings settings = DefaultSettings();
  ApplyTemplate(settings, which);
  return settings;
}

// Returns a reference into the status, which must outlive it. A key that is not there yields a
// static fact reading "(none)", so an expected token fails with a readable message instead of a
// crash.
const StatusFact& FactOf(const GameStatus& status, const std::string& key) {
  static const StatusFact none{"(none)", "(none)", "(none)", "(none)"};
  for (const StatusFact& fact : status.facts) {
    if (fact.key == key) return fact;
  }
  return none;
}

// What Import puts in the record for each numeric setting and the multiplier.
std::string ImportedValue(const SettingName& name, const DurodivavuSettings& s) {
  // The table holds a pointer to member for the numeric settings. A null one marks the multiplier,
  // whose value is a text.
  return name.number == nullptr ? s.m_strTradeMultiplier : std::to_string(s.*name.number);
}

struct Story {
  const char* name;
  std::function<void(testdata::WorkingFolders&)> before;
  const char* folder;
  DurodivavuSettings window;                      // the settings the status compares with
  std::map<std::string, std::string> expected;  // some facts: "token" or "token value"
};

// Runs the status over stories and holds its words against what the other commands really do:
// Import for the values, Apply for the index files and the settings.
class StatusStories : public testdata::WorkingFolders {
 public:
  // Expects no box at all: what the status finds goes into the returned object, and even a refused
  // index or a damaged file is told there.
  GameStatus StatusIn(const char* folder, const DurodivavuSettings& window) {
    testdata::RecordingHost host;
    GameStatus status;
    EXPECT_EQ(In(folder, window, host,
                 [&](DurodivavuSettings& s, testdata::RecordingHost& h) {
                   return GameStatusCommand(s, h, status, kCompanionStatusWords);
                 }),
              CommandOutcome::Completed);
    EXPECT_TRUE(host.boxes.empty());
    return status;
  }

  // Takes the status and checks that it wrote nothing, then compares it with the expected facts
  // and with the real commands. Apply comes last because it changes the game the other checks look
  // at.
  void Run(const Story& story) {
    SCOPED_TRACE(story.name);
    story.before(*this);
    const auto tree = testdata::Tree(dir_.Path());
    const GameStatus status = StatusIn(story.folder, story.window);
    EXPECT_EQ(testdata::Tree(dir_.Path()), tree) << "the status wrote";
    ASSERT_TRUE(status.read);
    for (const auto& [key, expected] : story.expected) {
      const StatusFact& fact = FactOf(status, key);
      // An expectation with a space is held against token and value, as in "same 100". One
      // without, such as "differs", leaves the value open.
      EXPECT_EQ(expected.find(' ') == std::string::npos ? fact.token : fact.token + " " + fact.value, expected)
          << key << ": " << fact.text;
    }
    ExpectTheStateTellsWhatIsOff(status);
    ExpectWhatImportReads(story, status);
    ExpectWhatApplyDoes(story, status);
  }

  // "in-order" exactly when no fact is off and there is nothing to do.
  static void ExpectTheStateTellsWhatIsOff(const GameStatus& status) {
    // The state sums up the facts before it and has to stand last. The search below stops one
    // short of the end so that it does not count itself.
    ASSERT_EQ(status.facts.back().key, "state");
    const bool off = std::any_of(status.facts.begin(), status.facts.end() - 1, [](const StatusFact& f) { return f.off; });
    EXPECT_EQ(status.facts.back().token, off ? "off" : "in-order");
    // Advice and closing sentence follow the same condition: one fact off means something to do,
    // and no "Nothing is off.".
    EXPECT_EQ(status.advice.empty(), !off);
    EXPECT_EQ(StatusSentences(status, kCompanionStatusWords).ends_with("Nothing is off."), !off);
  }

  // The settings as Import reads them.
  void ExpectWhatImportReads(const Story& story, const GameStatus& status) {
    testdata::RecordingHost host;
    DurodivavuSettings imported = DefaultSettings();
    In(story.folder, imported, host, [&](DurodivavuSettings& s, testdata::RecordingHost& h) {
      const CommandOutcome outcome = ImportSettingsCommand(s, h);
      // The command leaves its result in the settings handed to it, so they are copied out for the
      // comparison below.
      imported = s;
      return outcome;
    });
    for (const SettingName& name : kSettingNames) {
      // The settings of the NPC boxes are passed over: Import reads no value for them, as it
      // leaves the boxes as they were.
      if (name.npcBox == nullptr) EXPECT_EQ(FactOf(status, name.key).value, ImportedValue(name, imported)) << name.key;
    }
  }

  // What the next Apply does with each index file: a first-use box where the status says it
  // builds one, a rebuild's box where it builds one anew. After it, the game holds every setting
  // that Apply writes: none differs.
  void ExpectWhatApplyDoes(const Story& story, const GameStatus& status) {
    testdata::RecordingHost host;
    In(story.folder, story.window, host, ApplySettingsCommand);
    // Matches the whole text of a box, so a message that merely mentions the same index file does
    // not count.
    const auto shown = [&](const std::string& text) {
      return std::any_of(host.boxes.begin(), host.boxes.end(), [&](const Box& box) { return box.text == text; });
    };
    for (const IndexedCategory* category : kIndexedCategories) {
      const std::string token = FactOf(status, std::string("index:") + category->indexFile).token;
      // Checked in both directions: a first-use box must appear where the status said "build", and
      // must not where it said anything else, "refuse" included.
      EXPECT_EQ(shown(category->firstUse), token == "build") << category->indexFile;
      // A rebuild is announced by one of two boxes: that of a new version, or that of an index
      // which is not the kept copy's. Either one counts.
      EXPECT_EQ(shown(category->rebuild) || shown(NotTheKeptCopysIndexMessage(category->indexFile)), token == "rebuild")
          << category->indexFile;
    }
    // Asks again once Apply has run. "left" is still allowed, for NPC entries whose box is not
    // ticked and for a category Apply refused.
    const GameStatus after = StatusIn(story.folder, story.window);
    for (const SettingName& name : kSettingNames) {
      EXPECT_NE(FactOf(after, name.key).token, "differs") << "after Apply: " << FactOf(after, name.key).text;
    }
  }
};

TEST_F(StatusStories, ComparesTheGameWithTheSettingsAndTellsWhatTheNextApplyDoes) {
  const DurodivavuSettings easy = Template(SettingsTemplate::Easy);
  DurodivavuSettings scaled = Percent(150, true);
  // With the other NPC boxes on and this one off, a single Apply gives both outcomes to look for:
  // runes scaled, weapons still the game's own.
  scaled.m_bModifyNpcWeapons = 0;
  scaled.m_nSkillPoints = 25;
  const auto applied = [](const char* folder, DurodivavuSettings settings) {
    // Captures by value because the story runs long after this helper has returned.
    return [=](testdata::WorkingFolders& w) { w.ApplyIn(folder, settings); };
  };
  // The two usual states of the index files: none in the folder yet, so each is to be built, or
  // all there and the kept copy's own, so each is just applied.
  std::map<std::string, std::string> built, own;
  for (const IndexedCategory* category : kIndexedCategories) {
    built[std::string("index:") + category->indexFile] = "build absent";
    own[std::string("index:") + category->indexFile] = "apply own";
  }
  // insert skips keys that are already there, so a fact given in the story wins over the common
  // ones.
  const auto with = [](std::map<std::string, std::string> facts, std::map<std::string, std::string> more) {
    more.insert(facts.begin(), facts.end());
    return more;
  };

  const Story stories[] = {
      {"a game never applied", [](testdata::WorkingFolders&) {}, "A", DefaultSettings(),
       with(built, {{"data-file", "writable"}, {"version", "none"}, {"changes", "none"}, {"quest-xp", "same 100"},
                    {"rune-damage:npc", "left -"}, {"size-on-record", "none"}, {"size", "bytes 7000000"},
                    {"state", "off"}})},
      {"after the first Apply of Easy", applied("A", easy), "A", easy,
       with(own, {{"version", "same"}, {"changes", "as-left"}, {"quest-xp", "same 300"}, {"skill-points", "same"},
                  {"trade-multiplier", "same"}, {"size-on-record", "same 7000000"}, {"state", "in-order 0"}})},
      {"the window at Hard over a game at Easy", applied("A", easy), "A", Template(SettingsTemplate::Hard),
       with(own, {{"quest-xp", "differs 300"}, {"skill-points", "differs"}, {"state", "off"}})},
      {"after 150 % with the NPC runes", applied("A", scaled), "A", scaled,
       with(own, {{"rune-damage", "same 150"}, {"skill-points", "same 25"}, {"rune-damage:npc", "same scaled"},
                  {"weapon-damage:npc", "left own"}, {"state", "in-order"}})},
      {"the NPC runes at 150 %, their box not ticked", applied("A", scaled), "A",
       [&] {
         // The entries were scaled by an earlier Apply and the unticked box now keeps Apply away
         // from them. They are reported as "left scaled", which does not count as off, so the
         // state is still in order.
         DurodivavuSettings unticked = scaled;
         unticked.m_bModifyNpcRunes = 0;
         return unticked;
       }(),
       with(own, {{"rune-damage:npc", "left scaled"}, {"state", "in-order"}})},
      {"after a restore, the window keeping its settings",
       [&](testdata::WorkingFolders& w) {
         // The restore brings the game back to its own values while the window keeps asking for
         // 150 % and 25 skill points. Those settings differ again, but the index files in folder A
         // still fit the kept copy.
         w.ApplyIn("A", scaled);
         testdata::RecordingHost host;
         host.answer = true;
         w.In("A", DefaultSettings(), host, [](DurodivavuSettings& s, testdata::RecordingHost& h) {
           return RestoreOriginalCommand(s, h);
         });
       },
       "A", scaled,
       with(own, {{"rune-damage", "differs 100"}, {"rune-damage:npc", "differs own"}, {"skill-points", "differs 10"},
                  {"version", "same"}, {"state", "off"}})},
      {"a mix from two folders", [&](testdata::WorkingFolders& w) {
         // Folder B builds its own indexes from the kept copy and puts the game at Hard. Seen from
         // folder A, the indexes are fine and the values are not those of Easy.
         w.ApplyIn("A", easy);
         w.ApplyIn("B", Template(SettingsTemplate::Hard));
       },
       "A", easy, with(own, {{"quest-xp", "differs"}, {"min-attributes", "differs"}, {"state", "off"}})},
      {"in a second folder", applied("A", scaled), "B", scaled,
       // The kept copy tells the NPC entries the first folder scaled.
       with(built, {{"version", "same"}, {"rune-damage", "same 150"}, {"rune-damage:npc", "same scaled"},
                    {"size-on-record", "none"}, {"state", "off"}})},
      {"a damaged index",
       [&](testdata::WorkingFolders& w) {
         w.ApplyIn("A", scaled);
         // Damages one index of several: runec.dat is to be rebuilt, while spelld.dat beside it is
         // applied as usual.
         testdata::WriteFile((w.dir_.Path() / "A" / "runec.dat").string(), {'S', 'P', 'L', '\n', 1});
       },
       "A", scaled, {{"index:runec.dat", "rebuild other"}, {"index:spelld.dat", "apply own"}, {"state", "off"}}},
      {"a second folder with no kept copy over a scaled game",
       [&](testdata::WorkingFolders& w) {
         // A folder at the name of the kept copy prevents one from being made. Folder B then has
         // neither copy nor index, and the reference already stands at 150, so an index built from
         // the file would take scaled values for the game's own. The status has to say "refuse",
         // and the setting is left at 150.
         fs::create_directory(KeptCopyPath(w.DataPath()));
         w.ApplyIn("A", scaled);
       },
       "B", DefaultSettings(),
       {{"index:spelld.dat", "refuse absent"}, {"version", "unknown"}, {"rune-damage", "left 150"},
        {"rune-damage:npc", "left -"}, {"state", "off"}}},
  };
  for (const Story& story : stories) {
    Run(story);
    // Puts the game and both folders back to the start, so no story sees the copy or the indexes
    // of another.
    StartAgain();
  }
}

// What each setting is against the game, as a table of what the status finds.
TEST(SettingComparison, TellsWhetherTheGameHoldsWhatApplyWouldWrite) {
  // Pairs what was found with the verdict, whose second part tells whether the setting counts as
  // off.
  struct Case {
    const char* name;
    SettingComparison setting;
    SettingVerdict verdict;
  };
  // Where Apply writes the setting, the number of changes decides and not the two texts: "300"
  // against "300" still differs with 12 changes, and an unreadable value is the same with 0. Where
  // it does not, the texts are compared. A setting left by an unticked box or unknown to this game
  // is not held against it.
  const Case cases[] = {
      {"held as asked", {"300", "300", 0, true}, {SettingState::Same, false}},
      {"another value", {"100", "300", 296, true}, {SettingState::Differs, true}},
      // The reference constant at the percentage and other values not: what Apply changes tells.
      {"held in part", {"300", "300", 12, true}, {SettingState::Differs, true}},
      {"a constant Import cannot read, Apply changes nothing", {std::nullopt, "150", 0, true}, {SettingState::Same, false}},
      {"not written, held as asked", {"150", "150", 0, false}, {SettingState::Same, false}},
      {"not written, another value", {"150", "100", 0, false}, {SettingState::Left, true}},
      {"left by the NPC box", {"scaled", "own", 0, false, true}, {SettingState::Left, false}},
      {"not in the file", {std::nullopt, "10", 0, false}, {SettingState::Unread, true}},
      {"not in this game", {std::nullopt, "5", 0, false, false, false}, {SettingState::Left, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareSetting(c.setting), c.verdict) << c.name;
}

// Builds the facts by hand, so the layout of the text is tested without a game.
TEST(StatusSentences, EveryFactInOneBoxAndWhatToDo) {
  GameStatus status;
  status.read = true;
  status.facts = {{"data-file", "writable", "C:\\G\\Varnok.dat", "Varnok.dat: C:\\G\\Varnok.dat; fine."},
                  {"size", "bytes", "8388608", "Its size: 8388608 bytes."},
                  {"version", "same", "-", "Its version: the kept copy's."},
                  {"quest-xp", "differs", "100", "Experience points per quest: the game holds 100 %."}};
  // Four facts stand before these, so facts[4] belongs to the first index file and facts[5] to the
  // second, which is given another text further down. As long as all the texts agree, they are
  // folded into one line.
  for (const IndexedCategory* category : kIndexedCategories) {
    status.facts.push_back({std::string("index:") + category->indexFile, "apply", "own", "applied"});
  }
  status.facts.push_back({"size-on-record", "none", "-", "On record: none."});
  const std::string text = StatusSentences(status, kWindowStatusWords);
  // The first piece spans three lines, which fixes the order of the facts about the file as well
  // as their wording. The settings are indented under a heading of their own.
  for (const char* shown : {"Varnok.dat: C:\\G\\Varnok.dat; fine.\nIts size: 8388608 bytes.\nIts version: the kept copy's.",
                            "The game's settings against this window:\n",
                            "  Experience points per quest: the game holds 100 %.\n",
                            "Index files in this folder, each: applied.\n", "On record: none.\n", "Nothing is off."}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  }
  // A single piece of advice is enough to replace the closing "Nothing is off." by the list of
  // things to do.
  status.advice = {"Apply."};
  EXPECT_TRUE(StatusSentences(status, kWindowStatusWords).ends_with("What to do:\n- Apply.")) << text;

  // Index files that differ: a line each.
  status.facts[5].text = "built";
  // One differing text breaks up the common line: every index file is then named, those that are
  // merely applied too.
  EXPECT_NE(StatusSentences(status, kWindowStatusWords).find("  spelld.dat: applied.\n  spelld2.dat: built.\n"),
            std::string::npos);
}

}  // namespace
