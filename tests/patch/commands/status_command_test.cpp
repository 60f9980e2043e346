// The status tells what the game holds as Import reads it and what the next Apply does, and
// writes nothing, over the stories a player goes through.
#include "patch/commands/status_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "patch/commands/command_texts.h"
#include "patch/commands/import_command.h"
#include "patch/commands/restore_command.h"
#include "patch/datafile/kept_copy.h"
#include "patch/index/categories.h"
#include "tests/patch/commands/working_folders.h"

using namespace durodivavu;

namespace {

using testdata::Box;
using testdata::DefaultSettings;
using testdata::Percent;
namespace fs = std::filesystem;

std::map<std::string, std::string> FactsOf(const GameStatus& status) {
  std::map<std::string, std::string> facts;
  for (const StatusFact& fact : status.facts) facts[fact.key] = fact.value;
  return facts;
}

// What Import puts in the record for each setting the status tells.
std::map<std::string, std::string> ImportedValues(const DurodivavuSettings& s) {
  return {{"health-points", std::to_string(s.m_nHealthPoints)}, {"skill-points", std::to_string(s.m_nSkillPoints)},
          {"xp-per-kill", std::to_string(s.m_nXpPerKill)},      {"trade-multiplier", s.m_strTradeMultiplier},
          {"min-attributes", std::to_string(s.m_nMinAttributes)}, {"quest-xp", std::to_string(s.m_nQuestXp)},
          {"rune-mana", std::to_string(s.m_nRuneMana)},          {"rune-damage", std::to_string(s.m_nRuneDamage)},
          {"weapon-damage", std::to_string(s.m_nWeaponDamage)},  {"scroll-mana", std::to_string(s.m_nScrollMana)}};
}

constexpr const char* kOwn = "holds the game's own values; the next Apply applies it";
constexpr const char* kBuilt = "absent; the next Apply builds it, then applies it";

struct Story {
  const char* name;
  std::function<void(testdata::WorkingFolders&)> before;
  const char* folder;
  std::map<std::string, std::string> expected;  // some of the facts
  bool advice;                                  // something is off
};

class StatusStories : public testdata::WorkingFolders {
 public:
  void Run(const Story& story) {
    SCOPED_TRACE(story.name);
    story.before(*this);
    const auto tree = testdata::Tree(dir_.Path());
    testdata::RecordingHost host;
    GameStatus status;
    EXPECT_EQ(In(story.folder, DefaultSettings(), host,
                 [&](DurodivavuSettings& s, testdata::RecordingHost& h) { return GameStatusCommand(s, h, status); }),
              CommandOutcome::Completed);
    EXPECT_EQ(testdata::Tree(dir_.Path()), tree) << "the status wrote";
    EXPECT_TRUE(host.boxes.empty());
    ASSERT_TRUE(status.read);
    const std::map<std::string, std::string> facts = FactsOf(status);
    for (const auto& [key, value] : story.expected) EXPECT_EQ(facts.count(key) ? facts.at(key) : "(none)", value) << key;
    EXPECT_EQ(!status.advice.empty(), story.advice);

    // The settings as Import reads them.
    testdata::RecordingHost importHost;
    DurodivavuSettings imported = DefaultSettings();
    In(story.folder, imported, importHost, [&](DurodivavuSettings& s, testdata::RecordingHost& h) {
      const CommandOutcome outcome = ImportSettingsCommand(s, h);
      imported = s;
      return outcome;
    });
    for (const auto& [key, value] : ImportedValues(imported)) EXPECT_EQ(facts.at(key), value) << key;

    // What the next Apply does with each index file: a first-use box where the status says it
    // builds one, a rebuild's box where it builds one anew, no box of its own where it applies it.
    testdata::RecordingHost applyHost;
    In(story.folder, DefaultSettings(), applyHost, ApplySettingsCommand);
    for (const IndexedCategory* category : kIndexedCategories) {
      const std::string told = facts.at(std::string("index:") + category->indexFile);
      const auto shown = [&](const std::string& text) {
        for (const Box& box : applyHost.boxes) {
          if (box.text == text) return true;
        }
        return false;
      };
      const bool anew = shown(category->rebuild) || shown(NotTheKeptCopysIndexMessage(category->indexFile));
      EXPECT_EQ(shown(category->firstUse), told.ends_with("the next Apply builds it, then applies it")) << told;
      EXPECT_EQ(anew, told.find("builds it anew") != std::string::npos) << told;
    }
  }
};

TEST_F(StatusStories, TellsWhatTheGameHoldsAsImportReadsItAndWhatTheNextApplyDoes) {
  const auto firstUse = [](testdata::WorkingFolders& w) { w.ApplyIn("A", DefaultSettings()); };
  const auto scaled = [&](testdata::WorkingFolders& w) {
    firstUse(w);
    DurodivavuSettings settings = Percent(150, true);
    settings.m_bModifyNpcWeapons = 0;
    settings.m_nSkillPoints = 25;
    w.ApplyIn("A", settings);
  };
  std::map<std::string, std::string> allOwn;
  for (const IndexedCategory* category : kIndexedCategories) allOwn[std::string("index:") + category->indexFile] = kOwn;
  std::map<std::string, std::string> allBuilt;
  for (const IndexedCategory* category : kIndexedCategories) allBuilt[std::string("index:") + category->indexFile] = kBuilt;
  const auto with = [](std::map<std::string, std::string> facts, std::map<std::string, std::string> more) {
    facts.insert(more.begin(), more.end());
    return facts;
  };

  const Story stories[] = {
      {"a game never applied", [](testdata::WorkingFolders&) {}, "A",
       with(allBuilt, {{"version", "no kept copy; the next Apply keeps a copy of this one"},
                       {"npc-runes", "unknown"},
                       {"size-on-record", "none"},
                       {"size", "7000000"}}),
       true},
      {"after the first use", firstUse, "A",
       with(allOwn, {{"version", "the kept copy's"}, {"npc-runes", "the game's own values"},
                     {"size-on-record", "7000000, the file's"}}),
       false},
      {"after 150 % with the NPC runes", scaled, "A",
       with(allOwn, {{"rune-damage", "150"}, {"skill-points", "25"}, {"npc-runes", "scaled"},
                     {"npc-weapons", "the game's own values"}}),
       false},
      {"after a restore",
       [&](testdata::WorkingFolders& w) {
         scaled(w);
         testdata::RecordingHost host;
         host.answer = true;
         w.In("A", DefaultSettings(), host, [](DurodivavuSettings& s, testdata::RecordingHost& h) {
           return RestoreOriginalCommand(s, h);
         });
       },
       "A", with(allOwn, {{"rune-damage", "100"}, {"npc-runes", "the game's own values"}, {"version", "the kept copy's"}}),
       false},
      {"in a second folder", scaled, "B",
       // The kept copy tells the NPC entries the first folder scaled.
       with(allBuilt, {{"version", "the kept copy's"}, {"npc-runes", "scaled"}, {"size-on-record", "none"}}), true},
      {"a damaged index",
       [&](testdata::WorkingFolders& w) {
         scaled(w);
         testdata::WriteFile((w.dir_.Path() / "A" / "runec.dat").string(), {'S', 'P', 'L', '\n', 1});
       },
       "A",
       {{"index:runec.dat",
         "does not hold the game's own values; the next Apply builds it anew from the kept copy, then applies it"},
        {"index:spelld.dat", kOwn}},
       false},
      {"a second folder with no kept copy over a scaled game",
       [&](testdata::WorkingFolders& w) {
         fs::create_directory(KeptCopyPath(w.DataPath()));
         scaled(w);
       },
       "B",
       {{"index:spelld.dat", "absent; the next Apply refuses it: Varnok.dat is not at the game's own values for it "
                             "(150 % in force)"},
        {"version",
         "unknown: the kept copy Varnok.dat.original is no regular file of its own (a link, a folder or something "
         "else)"},
        {"npc-runes", "unknown"}},
       true},
  };
  for (const Story& story : stories) {
    Run(story);
    StartAgain();
  }
}

TEST(StatusSentences, EveryFactInOneBoxAndWhatToDo) {
  GameStatus status;
  status.read = true;
  status.facts = {{"data-file", "C:\\Varnok II\\Varnok.dat"}, {"size", "8388608"}, {"version", "the kept copy's"},
                  {"rune-damage", "150"}, {"trade-multiplier", "0.5"}, {"index:spelld.dat", "absent"},
                  {"size-on-record", "none"}};
  const std::string text = StatusSentences(status);
  for (const char* shown : {"Varnok.dat: C:\\Varnok II\\Varnok.dat, 8388608 bytes.", "It is the version of its kept copy.",
                            "damage of runes and scrolls: 150 %", "trade multiplier: 0.5\n", "spelld.dat: absent.",
                            "on record in adw.ini: none.", "Nothing is off."}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  }
  status.advice = {"Apply twice."};
  EXPECT_TRUE(StatusSentences(status).ends_with("What to do:\n- Apply twice."));

  // Six index files alike: one line for all.
  for (const IndexedCategory* category : kIndexedCategories) {
    status.facts.push_back({std::string("index:") + category->indexFile, "absent"});
  }
  status.facts.erase(status.facts.begin() + 5);  // the one told above
  EXPECT_NE(StatusSentences(status).find("(spelld.dat, spelld2.dat, runec.dat, weaponc.dat, weapond.dat, questxp.dat), "
                                         "each:\n  absent.\n"),
            std::string::npos)
      << StatusSentences(status);
}

}  // namespace
