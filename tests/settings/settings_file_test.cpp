/*
 * Runs the loading and saving of the settings file on real files, with a recorder for messages and
 * a map in place of the registry. A test puts a file in place, calls Load or Save, then compares
 * the record, the messages in their order and g_nStoredDatSize. That global carries the file's
 * second line between load and save, so it has to be set before each of them. Distinct and
 * kDistinctLines hold the same settings as a record and as text and must change together. The
 * closing tests use the system's registry, with one variant for Windows and one for other systems.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_ops.h"
#include "settings/settings_templates.h"
#include "settings/stored_dat_size.h"
#include "tests/support/process_values.h"
#include "tests/support/temp_dir.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

using namespace durodivavu;

namespace {

// The game's data file as the save is told of it: a link at adw.ini must never lead there.
constexpr const char* kGameDataFile = "Varnok.dat";

namespace fs = std::filesystem;

constexpr const char* kWelcome =
    "First launch or new AdW Durodivavu version.\n\nIf you modified your AotW settings with a previous version,\n"
    "please select \"Import settings from AotW\" in order to\nrestore your previous values.";
constexpr const char* kKeyMissing =
    "AotW registry key could not be found - did you install Ashes of the Wyrm?\n"
    "If so, please select the installation directory manually.";
// With the cause the system gave: another kind of file at a name the save needs, or access denied.
const std::string kNotWrittenTaken =
    "adw.ini could not be written. Read only access?\n\nWhat the system said: something other than a plain file "
    "stands at its name, or its name is a link to one of the game's files.";
const std::string kNotWrittenDenied =
    "adw.ini could not be written. Read only access?\n\nWhat the system said: access was denied: the file or its "
    "folder is read-only, or this user may not change it.";
constexpr const char* kGameKey = "Software\\Halvex\\Varnok II";
// What RunCmd holds after the installation directory.
constexpr const char* kProgramPart = "\\System\\Varnok2.exe";

struct Message {
  std::string text;
  std::string caption;
  bool operator==(const Message&) const = default;
};
// GoogleTest finds this overload through the argument's namespace and uses it to print a message
// when a comparison fails.
void PrintTo(const Message& m, std::ostream* os) { *os << '[' << m.caption << "] " << m.text; }
using Messages = std::vector<Message>;

class RecordingSink final : public platform::MessageSink {
 public:
  // The system's own code of a failure, which differs between systems, is left out.
  void ShowMessage(const std::string& text, const char* caption) override {
    // Turns "denied (system error 5)." into "denied.", so one expected text fits systems whose
    // codes differ. The pattern is compiled once, at the first message.
    static const std::regex kCode(" \\(system error [0-9]+\\)");
    // A null caption is recorded as a marker text, because a std::string cannot be built from a
    // null pointer.
    shown.push_back({std::regex_replace(text, kCode, ""), caption == nullptr ? "<program name>" : caption});
  }
  Messages shown;
};

// Answers only for the key and value names it holds.
class FakeRegistry final : public platform::MachineRegistry {
 public:
  // A value that is present but empty returns an empty string, not nullopt; the tests rely on that
  // difference.
  std::optional<std::string> ReadString(const std::string& keyPath, const std::string& valueName) const override {
    auto found = values.find({keyPath, valueName});
    if (found == values.end()) return std::nullopt;
    return found->second;
  }
  void SetRunCmd(const std::string& text) { values[{kGameKey, "RunCmd"}] = text; }

  std::map<std::pair<std::string, std::string>, std::string> values;
};

// The last line gets its break too, so thirteen lines give thirteen breaks. Tests that need a file
// without the final break cut it off themselves.
std::string Lines(std::initializer_list<std::string> lines, const char* lineBreak) {
  std::string text;
  for (const std::string& line : lines) text += line + lineBreak;
  return text;
}

DurodivavuSettings FirstLaunch(const std::string& installDir) {
  DurodivavuSettings s;
  ApplyTemplate(s, SettingsTemplate::AotwDefault);
  // Set after the template, so the caller's directory stands whatever the template put there.
  s.m_strInstallDir = installDir;
  return s;
}

// Every number differs from the others and from its first-launch value, so a swapped, skipped or
// defaulted line shows.
DurodivavuSettings Distinct() {
  // The numbers leave out 5, 10 and 12 because those are first-launch values of other lines. The
  // two flags keep their initial values, as the file has no line for them.
  DurodivavuSettings s;
  s.m_nSkillPoints = 3;
  s.m_nHealthPoints = 4;
  s.m_nXpPerKill = 6;
  s.m_nQuestXp = 7;
  s.m_nMinAttributes = 8;
  s.m_nWeaponDamage = 9;
  s.m_nScrollMana = 11;
  s.m_nRuneMana = 13;
  s.m_nRuneDamage = 14;
  s.m_strInstallDir = "D:\\Games\\Varnok II";
  s.m_strTradeMultiplier = "0.5";
  return s;
}
constexpr std::int32_t kDistinctSize = 4242;
// In file order: the format number, the size of the data file, nine numbers, then the two texts.
// Tests address these lines by position, so a new or moved line also shifts the bounds 11 and 12
// used further down.
const std::initializer_list<std::string> kDistinctLines = {
    "8888", "4242", "3", "4", "6", "7", "8", "9", "11", "13", "14", "D:\\Games\\Varnok II", "0.5"};

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { g_nStoredDatSize = -1; }  // so that every load must set it

  // What the last load said the settings came from is in `source`.
  DurodivavuSettings Load() {
    DurodivavuSettings s;
    // Besides filling the record, the call sets g_nStoredDatSize and may add to messages, which
    // keeps growing until a test clears it.
    source = LoadSettingsFile(s, messages, registry);
    return s;
  }
  void Save(const DurodivavuSettings& s, std::int32_t storedDatSize) {
    // SaveSettingsFile takes no size argument: it writes the global as the second line, so the
    // global must be set before the call.
    g_nStoredDatSize = storedDatSize;
    const std::string gameFiles[] = {kGameDataFile};
    SaveSettingsFile(s, messages, gameFiles);
  }
  static void WriteText(const std::string& path, const std::string& text) {
    // Binary mode keeps the bytes as given; in text mode Windows would write each LF as CRLF and
    // the line break tests would no longer test what they name.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
    // function that returns void.
    ASSERT_TRUE(out.good()) << path;
  }
  static std::string ReadText(const std::string& path) {
    // A file that cannot be opened reads as an empty string, so tests that care whether the file
    // exists ask fs::exists as well.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  testdata::ScopedProcessValues processValues;
  // kSettingsFileName and the other file names are relative and resolve in this directory. Members
  // are destroyed in reverse order, so it goes before processValues does.
  testdata::ScopedWorkingDirectory dir;
  RecordingSink messages;
  FakeRegistry registry;
  std::optional<SettingsSource> source;
};

TEST_F(SettingsFileTest, WritesThirteenLinesInTheirOrderAndNoFlags) {
  DurodivavuSettings s = Distinct();
  // Both flags are switched on so that a save which wrote them would show up as a difference in
  // the text.
  s.m_bModifyNpcRunes = 1;
  s.m_bModifyNpcWeapons = 1;
  Save(s, kDistinctSize);
  EXPECT_EQ(ReadText(kSettingsFileName), Lines(kDistinctLines, platform::kLineBreak));
  EXPECT_FALSE(fs::exists(platform::TemporaryFileName(kSettingsFileName)));
  EXPECT_EQ(messages.shown, Messages{});
}

TEST_F(SettingsFileTest, RoundTripKeepsNumbersTextsAndDataFileSizeAsTheyAre) {
  const std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    DurodivavuSettings settings;
    std::int32_t storedDatSize;
  };
  std::vector<Case> cases;
  cases.push_back({Distinct(), kDistinctSize});

  DurodivavuSettings beyondLimits = Distinct();  // only Apply holds numbers to their limits
  beyondLimits.m_nXpPerKill = 105;
  beyondLimits.m_nSkillPoints = 256;
  beyondLimits.m_nQuestXp = 1001;
  beyondLimits.m_nRuneDamage = kMax;
  beyondLimits.m_strTradeMultiplier = "0.3";
  cases.push_back({beyondLimits, kMax});

  DurodivavuSettings negative;
  // All the numbers here are below zero, down to the smallest 32-bit value, which shows that
  // neither the save nor the load clamps or drops a sign.
  negative.m_nSkillPoints = negative.m_nHealthPoints = negative.m_nQuestXp = negative.m_nMinAttributes =
      negative.m_nWeaponDamage = negative.m_nScrollMana = negative.m_nRuneMana = -1;
  negative.m_nXpPerKill = -15;
  negative.m_nRuneDamage = kMin;
  cases.push_back({negative, -7});  // and both texts empty

  DurodivavuSettings spaces = FirstLaunch("C:\\Program Files\\Varnok II");
  cases.push_back({spaces, 8123456});

  // The path has 3 + 150 + 7 + 150 = 310 characters, and the assertion below keeps it longer than
  // 254 if someone shortens it.
  DurodivavuSettings longDir = FirstLaunch("E:\\" + std::string(150, 'a') + " Games\\" + std::string(150, 'b'));
  ASSERT_GT(longDir.m_strInstallDir.size(), 254u);
  cases.push_back({longDir, 0});

  for (const Case& c : cases) {
    DurodivavuSettings saved = c.settings;
    saved.m_bModifyNpcRunes = 1;
    saved.m_bModifyNpcWeapons = 1;
    Save(saved, c.storedDatSize);
    // Save has just put the right size into the global. Without this reset a load that never
    // touched it would pass; -1 is not among the stored sizes of the cases.
    g_nStoredDatSize = -1;

    // Taken from the case and not from `saved`, whose flags were set to 1: the loaded record must
    // show them off again.
    DurodivavuSettings expected = c.settings;  // the flags are off after every start
    EXPECT_EQ(Load(), expected) << c.settings.m_strInstallDir;
    EXPECT_EQ(g_nStoredDatSize, c.storedDatSize);
  }
  EXPECT_EQ(messages.shown, Messages{});
}

// A line break cannot be stored inside a line: a text ends at its first carriage return or line
// feed, when it is saved and when it is read, so the file keeps its thirteen lines and what is
// read back is what was saved.
TEST_F(SettingsFileTest, TextsEndAtTheirFirstLineBreak) {
  struct Case {
    std::string text;
    std::string kept;
  };
  const Case cases[] = {
      {"D:\\Games\nVarnok II\n0.5", "D:\\Games"},
      {"D:\\Games\r", "D:\\Games"},
      {"D:\\Games\rVarnok", "D:\\Games"},
      {"\r\n", ""},
  };
  for (const Case& c : cases) {
    DurodivavuSettings s = Distinct();
    s.m_strInstallDir = c.text;
    s.m_strTradeMultiplier = c.text;
    Save(s, kDistinctSize);
    const std::vector<std::string> lines = kDistinctLines;
    std::string file;
    // Indexes 0 to 10 are the format number, the size and the nine numbers; 11 and 12 are the two
    // texts, both cut to the same kept part. For "D:\Games\nVarnok II\n0.5" the file still has
    // thirteen lines, not seventeen.
    for (std::size_t i = 0; i < lines.size(); ++i) file += (i < 11 ? lines[i] : c.kept) + platform::kLineBreak;
    EXPECT_EQ(ReadText(kSettingsFileName), file) << testing::PrintToString(c.text);
    DurodivavuSettings expected = Distinct();
    expected.m_strInstallDir = expected.m_strTradeMultiplier = c.kept;
    EXPECT_EQ(Load(), expected) << testing::PrintToString(c.text);
  }

  // A file edited by hand: a lone carriage return ends the line, also the last one.
  WriteText(kSettingsFileName, "8888\n4242\n3\n4\n6\n7\n8\n9\n11\n13\n14\nD:\\Games\r0.25 (V2 default)\r0.5\r");
  // The first lone CR ends line twelve at "D:\Games", the second ends line thirteen, and "0.5"
  // becomes a fourteenth line that must not reach the record.
  DurodivavuSettings expected = Distinct();
  expected.m_strInstallDir = "D:\\Games";
  expected.m_strTradeMultiplier = "0.25 (V2 default)";
  EXPECT_EQ(Load(), expected);
  EXPECT_EQ(messages.shown, Messages{});
}

TEST_F(SettingsFileTest, FirstLaunchWithoutFileGreetsAndFallsBackWhenTheGameIsNotInstalled) {
  const DurodivavuSettings loaded = Load();
  // The order counts: the greeting comes first, then the missing key, which is told because the
  // fake registry is still empty.
  EXPECT_EQ(messages.shown, (Messages{{kWelcome, "Welcome"}, {kKeyMissing, "Error"}}));
  EXPECT_EQ(loaded, FirstLaunch("C:\\Varnok II"));
  EXPECT_EQ(source, SettingsSource::FirstLaunch);
  EXPECT_EQ(g_nStoredDatSize, 0);
  EXPECT_FALSE(fs::exists(kSettingsFileName));  // only the exit command writes it

  // Passes on the global that the load set to 0, which is why the second line expected below is
  // "0".
  Save(loaded, g_nStoredDatSize);
  EXPECT_EQ(ReadText(kSettingsFileName),
            Lines({"8888", "0", "10", "12", "100", "100", "100", "100", "5", "100", "100", "C:\\Varnok II",
                   "0.15 (AotW default)"},
                  platform::kLineBreak));
}

TEST_F(SettingsFileTest, FileOfAnotherFormatHandsOnOnlyItsDataFileSize) {
  // The directory in the registry differs from "D:\Elsewhere" in the first case, so the result
  // shows which of the two was used.
  registry.SetRunCmd(std::string("E:\\Spiele\\Varnok II") + kProgramPart);
  struct Case {
    std::string text;
    std::int32_t storedDatSize;
  };
  const Case cases[] = {
      {Lines({"7777", "123456", "3", "4", "6", "7", "8", "9", "11", "13", "14", "D:\\Elsewhere", "0.5"}, "\n"),
       123456},
      {"", 0},                          // empty file
      {"old settings\r\n55\r\n", 55},   // first line holds no number
      {"8887", 0},                      // no second line
      {"7777\nnone\n3\n", 0},           // second line holds no number
  };
  for (const Case& c : cases) {
    WriteText(kSettingsFileName, c.text);
    // The recorder collects over all cases, so without this the second case would find two
    // greetings.
    messages.shown.clear();
    EXPECT_EQ(Load(), FirstLaunch("E:\\Spiele\\Varnok II")) << c.text;
    EXPECT_EQ(messages.shown, (Messages{{kWelcome, "Welcome"}})) << c.text;
    EXPECT_EQ(source, SettingsSource::FirstLaunch) << c.text;
    EXPECT_EQ(g_nStoredDatSize, c.storedDatSize) << c.text;
  }
}

TEST_F(SettingsFileTest, FileCutShortKeepsWhatItHoldsAndDefaultsTheRestWithoutGreeting) {
  const std::string registryDir = "F:\\Varnok II";
  registry.SetRunCmd(registryDir + kProgramPart);
  const std::vector<std::string> lines = kDistinctLines;
  const DurodivavuSettings full = Distinct();

  // Runs from 1 to 12 lines, so the file is always short by at least one. An empty file would
  // count as another format, and the whole file is covered by other tests.
  for (std::size_t kept = 1; kept < lines.size(); ++kept) {
    std::string text;
    for (std::size_t i = 0; i < kept; ++i) text += lines[i] + "\n";
    WriteText(kSettingsFileName, text);

    DurodivavuSettings expected = FirstLaunch(registryDir);
    DurodivavuSettings fromFile = full;
    std::int32_t DurodivavuSettings::*numbers[] = {
        &DurodivavuSettings::m_nSkillPoints,   &DurodivavuSettings::m_nHealthPoints,
        &DurodivavuSettings::m_nXpPerKill,     &DurodivavuSettings::m_nQuestXp,
        &DurodivavuSettings::m_nMinAttributes, &DurodivavuSettings::m_nWeaponDamage,
        &DurodivavuSettings::m_nScrollMana,    &DurodivavuSettings::m_nRuneMana,
        &DurodivavuSettings::m_nRuneDamage};
    for (std::size_t line = 3; line <= std::min<std::size_t>(kept, 11); ++line) {
      expected.*numbers[line - 3] = fromFile.*numbers[line - 3];
    }
    if (kept >= 12) expected.m_strInstallDir = full.m_strInstallDir;

    EXPECT_EQ(Load(), expected) << kept << " lines";
    EXPECT_EQ(source, SettingsSource::File) << kept << " lines";
    EXPECT_EQ(g_nStoredDatSize, kept >= 2 ? kDistinctSize : 0) << kept << " lines";
  }
  // The recorder was not cleared between the rounds, so this one check covers all twelve: a short
  // file with the right format number brings no greeting, and the registry supplied the directory
  // without a message.
  EXPECT_EQ(messages.shown, Messages{});

  // Without its installation directory and without the game in the registry: the fallback, told.
  registry.values.clear();
  WriteText(kSettingsFileName, "8888\n0\n");
  EXPECT_EQ(Load().m_strInstallDir, "C:\\Varnok II");
  EXPECT_EQ(messages.shown, (Messages{{kKeyMissing, "Error"}}));
}

TEST_F(SettingsFileTest, LineWithoutANumberTakesItsDefault) {
  WriteText(kSettingsFileName,
            Lines({"8888", "size?", "", "99999999999", "6", "seven", "8", "9", "11", "13", "14", "D:\\Dir", "0.5"},
                  "\n"));
  // Each unreadable line costs only its own value. The size falls to 0, the empty line to 10, the
  // number too large for 32 bits to 12 and "seven" to 100, while the 6 between them and the 8
  // after them still reach their own fields.
  DurodivavuSettings expected = Distinct();
  expected.m_nSkillPoints = 10;
  expected.m_nHealthPoints = 12;
  expected.m_nQuestXp = 100;
  expected.m_strInstallDir = "D:\\Dir";
  EXPECT_EQ(Load(), expected);
  EXPECT_EQ(g_nStoredDatSize, 0);
  EXPECT_EQ(messages.shown, Messages{});
}

TEST_F(SettingsFileTest, LfCrlfAndCrFilesReadTheSameAndALastLineNeedsNoLineBreak) {
  for (const char* lineBreak : {"\n", "\r\n", "\r"}) {
    const std::string text = Lines(kDistinctLines, lineBreak);
    // Each break is tried with and without the final one. The cut takes the break's full length,
    // two characters for CRLF, so no stray CR is left at the end.
    for (const std::string& written : {text, text.substr(0, text.size() - std::string(lineBreak).size())}) {
      WriteText(kSettingsFileName, written);
      EXPECT_EQ(Load(), Distinct()) << testing::PrintToString(written);
      EXPECT_EQ(g_nStoredDatSize, kDistinctSize);
    }
  }
  EXPECT_EQ(messages.shown, Messages{});
}

TEST_F(SettingsFileTest, InstallDirIsRunCmdWithoutItsLast19Characters) {
  // The cases are built from kProgramPart, so their expected directories hold only while it has
  // exactly the length that gets cut off.
  ASSERT_EQ(std::string(kProgramPart).size(), 19u);
  struct Case {
    std::string runCmd;
    std::string installDir;
  };
  const Case cases[] = {
      {std::string("C:\\Spiele\\Varnok II 2") + kProgramPart, "C:\\Spiele\\Varnok II 2"},  // 40: its first 21
      {kProgramPart, ""},
      {std::string("X") + kProgramPart, "X"},
      {"C:\\Varnok2", "C:\\Varnok2"},  // 10: shorter than 19, taken whole
      {"", ""},
      {std::string(180, 'd') + kProgramPart, std::string(180, 'd')},
  };
  ASSERT_EQ(cases[0].runCmd.size(), 40u);
  // Exactly 19 characters leave an empty directory and 20 leave one character, while a shorter
  // text is kept whole.
  for (const Case& c : cases) {
    registry.SetRunCmd(c.runCmd);
    EXPECT_EQ(DetectInstallDir(messages, registry), c.installDir) << c.runCmd;
  }
  // An empty RunCmd was among the cases, so a value that exists but is empty counts as found and
  // does not bring the fallback.
  EXPECT_EQ(messages.shown, Messages{});
}

TEST_F(SettingsFileTest, WithoutTheGamesKeyOrValueTheFallbackIsTold) {
  // Two near misses: the right value name under another key, then another value name under the
  // right key. Neither may be accepted.
  registry.values[{"Software\\Halvex\\Varnok", "RunCmd"}] = std::string("D:\\Wrong key") + kProgramPart;
  registry.values[{kGameKey, "InstallPath"}] = std::string("D:\\Wrong value") + kProgramPart;
  EXPECT_EQ(DetectInstallDir(messages, registry), "C:\\Varnok II");
  EXPECT_EQ(messages.shown, (Messages{{kKeyMissing, "Error"}}));
}

// The temporary file is written beside the settings file under this name before it replaces it.
const std::string kTemporaryName = platform::TemporaryFileName(kSettingsFileName);

TEST_F(SettingsFileTest, FailedWriteIsToldAndLeavesThePreviousFileAsItWas) {
  const std::string previous = Lines(kDistinctLines, "\r\n");
  WriteText(kSettingsFileName, previous);
  fs::create_directory(kTemporaryName);  // stops the write for every user, root included
  // These settings differ from the file in place, so a write is really tried; a save of equal
  // bytes would end before it met the folder.
  Save(FirstLaunch("C:\\Varnok II"), 0);
  EXPECT_EQ(messages.shown, (Messages{{kNotWrittenTaken, "Error"}}));
  EXPECT_EQ(ReadText(kSettingsFileName), previous);

  // The same failure with no earlier file: the save must not leave a new or partial one behind.
  fs::remove(kSettingsFileName);
  messages.shown.clear();
  Save(FirstLaunch("C:\\Varnok II"), 0);
  EXPECT_EQ(messages.shown, (Messages{{kNotWrittenTaken, "Error"}}));
  EXPECT_FALSE(fs::exists(kSettingsFileName));
}

// A save that changes no byte leaves the file alone: a folder at the temporary file's name, which
// stops every write, stops only the saves that change it.
TEST_F(SettingsFileTest, SaveOfTheBytesTheFileHoldsWritesNothingAndAnyOtherReplacesIt) {
  Save(Distinct(), kDistinctSize);
  const std::string saved = ReadText(kSettingsFileName);
  fs::create_directory(kTemporaryName);
  Save(Distinct(), kDistinctSize);
  EXPECT_EQ(messages.shown, Messages{});
  // 4243 has as many digits as 4242, so the file's length stays the same and only a comparison of
  // the bytes can see the change; 0 changes the length as well.
  for (const std::int32_t otherSize : {kDistinctSize + 1, 0}) {
    messages.shown.clear();
    Save(Distinct(), otherSize);
    EXPECT_EQ(messages.shown, (Messages{{kNotWrittenTaken, "Error"}})) << otherSize;
    EXPECT_EQ(ReadText(kSettingsFileName), saved);
  }
  // One more byte at the end, or one less, is a change too.
  for (const std::string& other : {saved + "\n", saved.substr(0, saved.size() - 1)}) {
    WriteText(kSettingsFileName, other);
    messages.shown.clear();
    Save(Distinct(), kDistinctSize);
    EXPECT_EQ(messages.shown, (Messages{{kNotWrittenTaken, "Error"}}));
    EXPECT_EQ(ReadText(kSettingsFileName), other);
  }
  // With the folder gone the same save goes through. The file is one byte short at this point, so
  // equal content at the end proves that it was replaced.
  fs::remove(kTemporaryName);
  messages.shown.clear();
  Save(Distinct(), kDistinctSize);
  EXPECT_EQ(messages.shown, Messages{});
  EXPECT_EQ(ReadText(kSettingsFileName), saved);
}

// A folder reports a size when opened as a file on Linux, though it holds nothing to read.
TEST_F(SettingsFileTest, FolderNamedLikeTheSettingsFileIsAFirstLaunchAndCannotBeWritten) {
  fs::create_directory(kSettingsFileName);
  const DurodivavuSettings loaded = Load();
  EXPECT_EQ(messages.shown, (Messages{{kWelcome, "Welcome"}, {kKeyMissing, "Error"}}));
  EXPECT_EQ(loaded, FirstLaunch("C:\\Varnok II"));
  EXPECT_EQ(source, SettingsSource::FirstLaunch);
  EXPECT_EQ(g_nStoredDatSize, 0);

  messages.shown.clear();
  // The failed save must also leave the folder in place, which the last check of this test
  // confirms.
  Save(loaded, 0);
#ifdef _WIN32
  // Windows tells a folder in the way of a replace as access denied.
  EXPECT_EQ(messages.shown, (Messages{{kNotWrittenDenied, "Error"}}));
#else
  EXPECT_EQ(messages.shown, (Messages{{kNotWrittenTaken, "Error"}}));
#endif
  EXPECT_TRUE(fs::is_directory(kSettingsFileName));
}

TEST_F(SettingsFileTest, ReadOnlySettingsFileIsNotReplaced) {
  const std::string previous = Lines(kDistinctLines, "\n");
  WriteText(kSettingsFileName, previous);
  fs::permissions(kSettingsFileName, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Opening in append mode tries the write permission without cutting the file to nothing. Where
  // it succeeds, as for root, the permission bits stop nobody and the test would prove nothing.
  if (std::ofstream(kSettingsFileName, std::ios::app).is_open()) {
    GTEST_SKIP() << "this user may write to read-only files (root?): a read-only file cannot stop the write";
  }
  // On POSIX systems a rename over a file asks for write permission on the folder, not on the
  // file, so the replace by itself would succeed here. The refusal has to come from the save
  // looking at the file's own permission.
  Save(FirstLaunch("C:\\Varnok II"), 0);
  EXPECT_EQ(messages.shown, (Messages{{kNotWrittenDenied, "Error"}}));
  EXPECT_EQ(ReadText(kSettingsFileName), previous);
  // The refusal may not leave a temporary file lying beside the settings.
  EXPECT_FALSE(fs::exists(kTemporaryName));
}

#ifndef _WIN32
// A link stays a link and its target takes the settings, but never when the target is the game's
// data file: that would leave the game as a few lines of text.
TEST_F(SettingsFileTest, ALinkLeadsTheSaveAnywhereButToTheGamesDataFile) {
  WriteText(kGameDataFile, "the game");
  WriteText("elsewhere.ini", "old settings");
  fs::create_symlink(kGameDataFile, kSettingsFileName);
  Save(Distinct(), kDistinctSize);
  EXPECT_EQ(messages.shown, (Messages{{kNotWrittenTaken, "Error"}}));
  EXPECT_EQ(ReadText(kGameDataFile), "the game");
  // Checked as well as the target's text: a save that put a plain file in place of the link would
  // spare the game's data but lose the link.
  EXPECT_TRUE(fs::is_symlink(kSettingsFileName));

  // fs::remove deletes the link itself and leaves the file it points to.
  fs::remove(kSettingsFileName);
  fs::create_symlink("elsewhere.ini", kSettingsFileName);
  messages.shown.clear();
  Save(Distinct(), kDistinctSize);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(fs::is_symlink(kSettingsFileName));
  // The load goes through the same link, so this shows that the settings arrived in elsewhere.ini
  // in place of its old text.
  EXPECT_EQ(Load(), Distinct());
}
#endif

TEST_F(SettingsFileTest, SettingsFileInAReadOnlyFolderIsKept) {
  const std::string previous = Lines(kDistinctLines, "\n");
  WriteText(kSettingsFileName, previous);
  // The owner may still list and enter the folder but not create files in it, so the temporary
  // file cannot be made, although the settings file itself stays writable.
  fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  // If this probe can be created, the folder's permissions do not bind this user and the failure
  // expected below would not come.
  if (std::ofstream("probe", std::ios::binary).is_open()) {
    GTEST_SKIP() << "this user may create files in read-only folders (root, or a platform without such folders)";
  }
  Save(FirstLaunch("C:\\Varnok II"), 0);
  EXPECT_EQ(messages.shown, (Messages{{kNotWrittenDenied, "Error"}}));
  EXPECT_EQ(ReadText(kSettingsFileName), previous);
}

#ifdef _WIN32
// A key of the test's own under HKEY_LOCAL_MACHINE, deleted again at the end.
class TestRegistryKey {
 public:
  explicit TestRegistryKey(std::string path) : path_(std::move(path)) {
    created_ = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key_,
                               nullptr) == ERROR_SUCCESS;
  }
  ~TestRegistryKey() {
    if (!created_) return;
    // The handle is closed before the key is deleted by its path. When creation failed there is
    // nothing to close or delete, and the early return skips both.
    RegCloseKey(key_);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, path_.c_str());
  }
  // A copy would close the same handle and delete the same key a second time.
  TestRegistryKey(const TestRegistryKey&) = delete;
  TestRegistryKey& operator=(const TestRegistryKey&) = delete;

  bool Created() const { return created_; }
  bool Set(const char* name, DWORD type, const void* data, std::size_t size) {
    return RegSetValueExA(key_, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size)) ==
           ERROR_SUCCESS;
  }
  // The size counts bytes including the terminating null, which REG_SZ data is expected to carry:
  // an empty text is stored as one byte.
  bool SetString(const char* name, const std::string& text) { return Set(name, REG_SZ, text.c_str(), text.size() + 1); }

 private:
  std::string path_;
  HKEY key_ = nullptr;
  bool created_ = false;
};

TEST(SystemRegistry, ReadsStringValuesThatFitAndNothingElse) {
  // The process id keeps two runs at the same time from sharing, and deleting, one key.
  const std::string path = "Software\\DurodivavuRegistryTest" + std::to_string(GetCurrentProcessId());
  TestRegistryKey key(path);
  if (!key.Created()) GTEST_SKIP() << "no write access to HKEY_LOCAL_MACHINE for the test's own key";
  const std::string runCmd = std::string("C:\\Spiele\\Varnok II 2") + kProgramPart;
  const DWORD number = 42;
  ASSERT_TRUE(key.SetString("RunCmd", runCmd));
  ASSERT_TRUE(key.SetString("Empty", ""));
  // The boundary of what is read: 199 characters and the null make 200 bytes and are returned,
  // while one character more gives nullopt and not a shortened text.
  ASSERT_TRUE(key.SetString("Longest", std::string(199, 'x')));
  ASSERT_TRUE(key.SetString("TooLong", std::string(200, 'x')));
  ASSERT_TRUE(key.Set("Number", REG_DWORD, &number, sizeof number));
  // Seven bytes are "C:\Dir" with its null, so the data would pass as a string. It must be refused
  // for its type alone.
  ASSERT_TRUE(key.Set("Binary", REG_BINARY, "C:\\Dir", 7));

  const platform::SystemRegistry registry;
  EXPECT_EQ(registry.ReadString(path, "RunCmd"), runCmd);
  // An empty string that exists is returned as such; nullopt is kept for values that are absent,
  // too long or of another type.
  EXPECT_EQ(registry.ReadString(path, "Empty"), "");
  EXPECT_EQ(registry.ReadString(path, "Longest"), std::string(199, 'x'));
  EXPECT_EQ(registry.ReadString(path, "TooLong"), std::nullopt);
  EXPECT_EQ(registry.ReadString(path, "Number"), std::nullopt);
  EXPECT_EQ(registry.ReadString(path, "Binary"), std::nullopt);
  EXPECT_EQ(registry.ReadString(path, "Absent"), std::nullopt);
  EXPECT_EQ(registry.ReadString(path + "\\Absent", "RunCmd"), std::nullopt);
}
#else
TEST(SystemRegistry, NativeBuildFindsNoKeySoTheFallbackIsTold) {
  RecordingSink messages;
  EXPECT_EQ(platform::SystemRegistry().ReadString(kGameKey, "RunCmd"), std::nullopt);
  // No registry is passed here, so FakeRegistry plays no part and the fallback comes from the
  // call's own default.
  EXPECT_EQ(DetectInstallDir(messages), "C:\\Varnok II");
  EXPECT_EQ(messages.shown, (Messages{{kKeyMissing, "Error"}}));
}
#endif

}  // namespace
