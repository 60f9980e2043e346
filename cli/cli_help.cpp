/*
 * Builds the whole help text of the command line as one string. CliHelpText joins fixed texts
 * written out here with sections that AppendFields, AppendTemplates and AppendFiles add to the end
 * of the same string, so the order of its calls is the order of the text. The fields, the
 * templates' values and the index file names are read from the program's own tables and from trial
 * records; the fixed texts have to be kept in step by hand. Each section begins with a line break
 * and ends with one, which leaves a blank line between neighbours.
 */
#include "cli/cli_help.h"

#include <limits>
#include <utility>

#include "cli/settings_fields.h"
#include "patch/datafile/data_file.h"
#include "patch/index/categories.h"
#include "settings/settings_file.h"
#include "settings/settings_templates.h"

using namespace durodivavu;

namespace {

// Fixed text that no table feeds: a new command, token or line format has to be written in here by
// hand, and a new command in CommandNamed as well. Its line breaks are its own, as Wrapped is not
// run on it. Backslashes are doubled for the compiler, so the four in the sentence on message
// boxes print as two. An example of the 16-bit value in a CHANGE line: a low byte of 44 and a high
// byte of 1 make 44 + 256 x 1 = 300.
constexpr const char* kIntroduction =
    "\n"
    "Works in the current directory, as the program does: loads the settings, sets --install-dir, then\n"
    "--template, then each --set in order, and runs the command. Every message box it shows is printed\n"
    "as one line, BOX, its caption and its text separated by tabs (backslashes and line breaks written\n"
    "as \\\\ and \\n), and every Yes/No question as ASK, its caption, its text and the answer given;\n"
    "then the settings, one FIELD=VALUE line each.\n"
    "\n"
    "Commands:\n"
    "  apply   writes the settings into the game's data file, then saves them unless --no-save. With\n"
    "          --dry-run, a preview: the same work on a copy in memory, the data file opened for reading\n"
    "          only (and for writing, closed at once, to see that Apply could), and nothing written at all\n"
    "          (no data file, index file, kept copy or adw.ini); the boxes Apply would show before its\n"
    "          writes, then, in place of its Done box, a box captioned Preview, the NOTE lines and one\n"
    "          CHANGE line for each constant Apply would change, in file order\n"
    "  import  reads the settings in force back out of the data file, then saves them unless --no-save\n"
    "  show    prints the settings; writes nothing\n"
    "  save    stores the settings in adw.ini, as the program's Exit does, and prints them\n"
    "  restore puts the copy of the game's own data file that apply kept beside it (Varnok.dat.original)\n"
    "          back in the data file's place, and prints the settings; saves nothing. A kept copy of\n"
    "          another version of the game (updated since) goes back only with --any-version\n"
    "  status  compares what the game holds with the settings (adw.ini, then --template and --set, as\n"
    "          apply would write them) and tells what the next apply would do: one STATUS line for each\n"
    "          fact and one ADVICE line for each thing to do, in place of the settings; opens the data\n"
    "          file for writing only to close it at once, and writes nothing\n"
    "\n"
    "Lines of the preview and the status (fields separated by tabs):\n"
    "  NOTE    TEXT: what Apply would do that the preview did not try (the copy of the game's file it\n"
    "          would keep, an index file it would write: on a first use in a folder every one, whose\n"
    "          constants it then scales), or that Apply could not open the data file for writing, after\n"
    "          the box Apply would then show\n"
    "  CHANGE  NAME NOW AFTER SETTING: a constant, its value as the data file holds it and after Apply,\n"
    "          and the setting that writes it (the field's short name, with :npc for the entries mainly\n"
    "          used by NPCs: rune-damage:npc, weapon-damage:npc). An indexed constant as its 16-bit value\n"
    "          (low byte + 256 x high byte), a direct constant as its byte, XP_PER_VICTORY as the\n"
    "          percentage (its byte x 10), TRADE_VALUE_MULTIPLIER as the text of its entry or, matching\n"
    "          none, its four bytes in hex in file order (9A 99 19 3E)\n"
    "  STATUS  KEY TOKEN VALUE TEXT: a fact, a token from a fixed set for a script to match, a plain\n"
    "          value (- for none) and the fact in words, the last two written as a box's text is. The\n"
    "          keys, in this order, and their tokens:\n"
    "          data-file         writable, not-writable: whether apply can open it for writing (the\n"
    "                            value is its path)\n"
    "          size              bytes (the value is the size)\n"
    "          version           same (the kept copy's), new (another one put back whole), other (the\n"
    "                            game was updated), none (no kept copy), uncopied (none, and apply\n"
    "                            keeps none), unknown (the kept copy is unusable), linked (the data file\n"
    "                            is a link to its kept copy), modded (the kept copy's, changed outside\n"
    "                            its values by another program: no game update)\n"
    "          changes           what the record of this program's changes (Varnok.dat.changes) tells:\n"
    "                            none (on record), as-left, changed (values changed by another program\n"
    "                            since), none-left (none of its changes left), modded (changed outside\n"
    "                            its values since), cut-short (its last write cut short between two\n"
    "                            writes in place: a mix of two settings, which the next apply puts back\n"
    "                            first)\n"
    "          skill-points, health-points, xp-per-kill, quest-xp, trade-multiplier, min-attributes,\n"
    "          weapon-damage, weapon-damage:npc, rune-mana, scroll-mana, rune-damage, rune-damage:npc\n"
    "                            each setting: same (the game holds what apply would write), differs\n"
    "                            (apply would change it), left (apply would not write it: an index it\n"
    "                            refuses, a multiplier that is none of the four entries, the NPC entries\n"
    "                            while their field is 0), unread (the data file lacks it); the value is\n"
    "                            what the game holds as import reads it (for the NPC entries own,\n"
    "                            scaled, or - when neither a kept copy nor an index file tells)\n"
    "          index:FILE        each index file in the current directory: what the next apply does\n"
    "                            with it, apply, build, rebuild, refuse, unreadable (leaves it), or\n"
    "                            not-reached (ends before it); the value is the file against the\n"
    "                            game's own values: absent, own, other, unreadable\n"
    "          size-on-record    none, same, other: the size of the data file on record in adw.ini\n"
    "                            against the file's (the value is the size on record)\n"
    "          state             in-order, off: the last line; the value is how many facts are off\n"
    "  ADVICE  TEXT: what to do about what is off, before the state's line; none when it is in-order\n";

// Fixed text as well. The commands, options and template name in it are spelled as the parser
// takes them, so a name changed in CommandNamed or TemplateNamed must be changed here too.
constexpr const char* kExamples =
    "\n"
    "Examples:\n"
    "  durodivavu-cli --install-dir DIR apply\n"
    "  durodivavu-cli --set rune-damage=150 apply\n"
    "      The first apply in a folder keeps a copy of the game's data file, records the game's own\n"
    "      values in the index files and applies every setting; an apply with the same settings\n"
    "      again changes nothing.\n"
    "  durodivavu-cli --template hard --dry-run apply\n"
    "      Shows what apply would change with the hard template, and writes nothing.\n"
    "  durodivavu-cli restore\n"
    "      Puts the game's own data file back (and says so); status then shows the game's values.\n";

// The numbers stand here as plain text and not as shared constants, so a change to an exit status
// has to be repeated in this list.
constexpr const char* kExitStatuses =
    "\n"
    "Exit status:\n"
    "  0  the command did its work and showed no box captioned Error or Fehler\n"
    "  1  a critical error ended it: nothing saved, nothing more printed\n"
    "  2  a usage error, found before any file is read or written\n"
    "  3  the command ran to its end but showed a box captioned Error or Fehler (the data file not\n"
    "     opened or not written completely, constants not found, no valid multiplier, an index file\n"
    "     that could not be read, ...), or the settings could not be saved. The boxes of a first\n"
    "     launch (the welcome and the registry message) do not count.\n";

// Breaks `text` at spaces into lines of at most 100 characters, each begun by `indent` spaces.
std::string Wrapped(const std::string& text, std::size_t indent) {
  // The width counts bytes and includes the indent: with the indent of 6 that the callers here
  // use, 94 are left for words.
  constexpr std::size_t kWidth = 100;
  // A line holding only its indent counts as empty, hence the tests of size() > indent below: they
  // keep a space from going before the first word, and a bare indent from being written out ahead
  // of a long word.
  std::string out, line(indent, ' ');
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    // The last word has no space after it and ends with the text; start then becomes size() + 1,
    // which ends the loop.
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The 1 is the space before the word. A line of 95 characters still takes a word of 4 (95 + 1
    // + 4 = 100), while a word of 5 starts the next line. Words are never split, so one longer
    // than the room after the indent stands alone and runs past the width.
    if (line.size() > indent && line.size() + 1 + word.size() > kWidth) {
      out += line + "\n";
      line.assign(indent, ' ');
    }
    line += (line.size() > indent ? " " : "") + word;
    start = end + 1;
  }
  // The loop writes a line out only when the next word does not fit, so the last one is still
  // pending here. An empty text therefore gives one line with just the indent.
  return out + line + "\n";
}

// Tells in words what a field holds before anything has been stored. The installation directory
// and the flags are answered first, with fixed wording, because the record of defaults is not
// where their value is described from; the others are read from `defaults` through the field's
// pointer to member. A field with neither flag nor text must have its number pointer set, as the
// last line uses it untested.
std::string FirstLaunchValue(const SettingsField& field, const DurodivavuSettings& defaults) {
  // The field is recognised by the member it points at, so renaming it in the table does not
  // disturb this test.
  if (field.text == &DurodivavuSettings::m_strInstallDir) {
    // The key, the value's name and the fallback come from constants, but the 19 is typed in and
    // has to follow any change in how the value is cut.
    return std::string("from the registry (HKEY_LOCAL_MACHINE\\") + kGameRegistryKey + ", value " + kRunCmdValue +
           ", without its last 19 characters), else " + kFallbackInstallDir;
  }
  if (field.flag) return "0 (off) at every start; never stored in adw.ini";
  if (field.text != nullptr) return defaults.*field.text;
  return std::to_string(defaults.*field.number);
}

void AppendFields(std::string& help) {
  // A new record with the default template laid over it: a field which that template leaves alone
  // shows the value the record starts with.
  DurodivavuSettings defaults;
  ApplyTemplate(defaults, SettingsTemplate::AotwDefault);
  help += "\nFields (FIELD is either name; the output prints the first):\n";
  for (const SettingsField& f : SettingsFields()) {
    help += std::string("  ") + f.name + ", " + f.shortName + "\n" + Wrapped(f.meaning, 6);
    // A field for which ApplyLimits gives nothing gets no limits line. The note is joined straight
    // to the highest limit, so any space or punctuation between them has to be part of limitNote.
    if (const std::optional<FieldLimits> limits = ApplyLimits(f)) {
      help += Wrapped("limits in Apply: " + std::to_string(limits->lowest) + " to " + std::to_string(limits->highest) +
                          f.limitNote,
                      6);
    }
    help += Wrapped("first launch: " + FirstLaunchValue(f, defaults), 6);
  }
  // The parser's TakeAssignment tests only that the value is a number, not that it lies within the
  // limits listed above.
  help +=
      "  A number outside the limits of Apply is accepted and stored as given; standard error then says\n"
      "  what Apply will write instead.\n";
}

// What a template sets, told apart from what it leaves by a record no template would produce.
void AppendTemplates(std::string& help) {
  // The lowest 32-bit number and the one-character text below mark a field as not written.
  // Comparing with the defaults would not do instead: a template that sets a field to its default
  // value would look as if it had left it alone.
  constexpr std::int32_t kUntouched = std::numeric_limits<std::int32_t>::min();
  const std::string untouchedText(1, '\x01');
  help += "\nTemplates (--template), each setting these fields and leaving the others as they are:\n";
  // The names are typed here a second time. They must match the ones TemplateNamed accepts, and a
  // new template has to be added in both places.
  for (const auto& [name, which] : {std::pair{"default", SettingsTemplate::AotwDefault},
                                    std::pair{"easy", SettingsTemplate::Easy}, std::pair{"hard", SettingsTemplate::Hard}}) {
    // Each template gets a new record, marked before the template is applied; a record carried
    // over unmarked would list the previous template's values under this one's name.
    DurodivavuSettings settings;
    for (const SettingsField& f : SettingsFields()) {
      if (f.number != nullptr) settings.*f.number = kUntouched;
      if (f.text != nullptr) settings.*f.text = untouchedText;
    }
    ApplyTemplate(settings, which);
    std::string line;
    for (const SettingsField& f : SettingsFields()) {
      // Stays empty while the field still holds its mark, and an empty value is skipped. A number
      // set to 0 is listed all the same, because its text is "0".
      std::string value;
      if (f.number != nullptr && settings.*f.number != kUntouched) value = std::to_string(settings.*f.number);
      if (f.text != nullptr && settings.*f.text != untouchedText) value = settings.*f.text;
      if (value.empty()) continue;
      // The comma goes before each entry but the first, giving a list such as "a=1, b=2". Wrapped
      // breaks at spaces only, so a comma stays on the line of the entry it follows.
      if (!line.empty()) line += ", ";
      line.append(f.shortName).append("=").append(value);
    }
    help += std::string("  ") + name + "\n" + Wrapped(line, 6);
  }
}

void AppendFiles(std::string& help) {
  // The first literal is made a std::string because two character pointers cannot be joined with
  // +; the pieces after it then join to that string.
  help += std::string("\nInstallation directory (--install-dir DIR): the folder in which the data file's fixed path\n") +
          "begins; the data file is DIR" + kDataFileRelativePath +
          ", with nothing added or\n"
          "removed between the two. Give it as Windows writes it (backslashes); on Linux a backslash is\n"
          "read as a slash, so a Linux path works as well, and the paths printed are written with slashes.\n"
          "Given on the command line, it is not looked up in the registry on a first launch either.\n";
  // Taken from the table in its own order, so a category added to kIndexedCategories appears here
  // by itself. The list goes on one line, without Wrapped.
  std::string indexFiles;
  for (const IndexedCategory* category : kIndexedCategories) {
    if (!indexFiles.empty()) indexFiles += ", ";
    indexFiles += category->indexFile;
  }
  help += std::string("\nFiles in the current directory:\n  ") + kSettingsFileName +
          "  the settings: read at start; written by save, and by apply and import unless --no-save\n  " + indexFiles +
          "\n      the index files with the game's original values: created by the first apply, read by the\n"
          "      later ones (and rebuilt by one that finds the data file's version changed)\n";
  // The names of the kept copies are typed out, unlike the settings file and the index files
  // above, so a new name has to be written here and in kIntroduction.
  help += std::string("\nFiles beside the data file:\n") +
          "  Varnok.dat.original  the game's own data file as apply first found it, which every index is\n"
          "      built from and restore puts back; Varnok.dat.original.previous, the one a new version of\n"
          "      the game replaced\n";
}

}  // namespace

// The templates follow the fields, so their lists can use short names the reader has already met.
std::string CliHelpText() {
  std::string help = kCliUsage;
  help += kIntroduction;
  AppendFields(help);
  AppendTemplates(help);
  AppendFiles(help);
  help += kExamples;
  help += kExitStatuses;
  return help;
}
