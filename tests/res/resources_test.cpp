// The resources of the built durodivavu.exe, read back from the file as Windows finds them.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/win_path.h"

namespace {

// Works out to 0x0407: sublanguage 1 shifted left by ten bits, plus primary language 7. The
// version block test meets the same number in the translation entry and in its string keys.
constexpr WORD kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);
// RT_DLGINIT, the type MFC uses for data sent to dialog controls at start-up; windows.h has no
// name for it.
constexpr WORD kDialogInitType = 240;

// Writes the long runs of blanks in the two warning labels as a number, since a lost blank would
// be hard to see in a literal.
std::string Spaces(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// Label 1015: "Version", an empty line and the version of res/version.txt, one character a line.
std::string VersionLabel() {
  std::string label;
  // The separator goes in before each character but the first, and a newline adds nothing of its
  // own. For version "1.2" the "n" of "Version" is therefore followed by two newlines, then "1",
  // ".", and "2" on lines of their own: the first two newlines make the empty line.
  for (char c : std::string("Version\n") + DURODIVAVU_VERSION) {
    if (!label.empty()) label += '\n';
    if (c != '\n') label += c;
  }
  return label;
}

// The version's two numbers, as the fixed part of the version block holds them.
DWORD VersionNumbers() {
  unsigned major = 0, minor = 0;
  // The numbers are read as integers, not as a decimal fraction: "1.2" gives 0x00010002 and "1.10"
  // gives 0x0001000A. Text after the second number is ignored, and a number that is not there
  // stays 0.
  std::sscanf(DURODIVAVU_VERSION, "%u.%u", &major, &minor);
  return (major << 16) | minor;
}

// Position and size in dialog units, 16 bits each as in the template. The defaulted comparison
// lets one EXPECT_EQ cover all four fields.
struct Rect {
  short x, y, cx, cy;
  bool operator==(const Rect&) const = default;
};

// What the layout test wants of one control. Help id, extended style and extra data have no field
// here because the test expects them to be zero for every control.
struct ExpectedControl {
  DWORD id;
  std::string windowClass;
  std::string text;
  Rect rect;
  DWORD styles;  // besides WS_CHILD and WS_VISIBLE
};

// All 75 controls in template order.
const std::vector<ExpectedControl>& ExpectedControls() {
  // The order is part of what is tested: the layout test walks this list and the template in step,
  // so one misplaced row makes the following ones fail too. It also matters to the dialog, since
  // UDS_AUTOBUDDY ties an up-down control to the control just before it; each one here follows its
  // edit field.
  static const std::vector<ExpectedControl> controls = {
    {1000, "Edit", "", {143, 14, 35, 13}, WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL | ES_RIGHT},
    {1053, "msctls_updown32", "Spin1", {179, 15, 11, 9},
     UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS},
    {1055, "msctls_trackbar32", "Slider1", {13, 27, 200, 19}, WS_TABSTOP | TBS_AUTOTICKS},
    {1057, "Button", "10", {20, 47, 24, 11}, WS_TABSTOP | BS_PUSHBUTTON},
    {1004, "Edit", "", {143, 63, 35, 13}, WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL | ES_RIGHT},
    {1054, "msctls_updown32", "Spin1", {179, 65, 11, 9},
     UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS},
    {1056, "msctls_trackbar32", "Slider1", {14, 76, 200, 19}, WS_TABSTOP | TBS_AUTOTICKS},
    {1058, "Button", "12", {20, 96, 24, 11}, WS_TABSTOP | BS_PUSHBUTTON},
    {1025, "Edit", "", {354, 14, 35, 13}, WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL | ES_RIGHT},
    {1047, "msctls_updown32", "Spin1", {417, 16, 11, 9},
     UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS},
    {1046, "msctls_trackbar32", "Slider1", {228, 27, 200, 19}, WS_TABSTOP | TBS_AUTOTICKS},
    {1050, "Button", "100", {243, 47, 24, 11}, WS_TABSTOP | BS_PUSHBUTTON},
    {1037, "Edit", "", {354, 63, 35, 13}, WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL | ES_RIGHT},
    {1049, "msctls_updown32", "Spin1", {417, 66, 11, 9},
     UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS},
    {1048, "msctls_trackbar32", "Slider1", {228, 76, 200, 19}, WS_TABSTOP | TBS_AUTOTICKS},
    {1051, "Button", "100", {243, 96, 24, 11}, WS_TABSTOP | BS_PUSHBUTTON},
    {1002, "Edit", "", {143, 126, 35, 13}, WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL | ES_RIGHT},
    {1060, "msctls_updown32", "Spin1", {197, 120, 11, 9},
     UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS},
    {1063, "msctls_trackbar32", "Slider1", {14, 139, 200, 19}, WS_TABSTOP | TBS_AUTOTICKS},
    {1064, "Button", "100", {30, 159, 24, 11}, WS_TABSTOP | BS_PUSHBUTTON},
    {1028, "Edit", "", {143, 175, 35, 13}, WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL | ES_RIGHT},
    {1061, "msctls_updown32", "Spin1", {195, 168, 11, 9},
     UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS},
    {1062, "msctls_trackbar32", "Slider1", {14, 188, 200, 19}, WS_TABSTOP | TBS_AUTOTICKS},
    {1065, "Button", "100", {30, 209, 24, 11}, WS_TABSTOP | BS_PUSHBUTTON},
    {1031, "Edit", "", {354, 126, 35, 13}, WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL | ES_RIGHT},
    {1068, "msctls_updown32", "Spin1", {419, 129, 11, 9},
     UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS},
    {1070, "msctls_trackbar32", "Slider1", {228, 139, 200, 19}, WS_TABSTOP | TBS_AUTOTICKS},
    {1073, "Button", "100", {243, 159, 24, 11}, WS_TABSTOP | BS_PUSHBUTTON},
    {1040, "Edit", "", {354, 175, 35, 13}, WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL | ES_RIGHT},
    {1067, "msctls_updown32", "Spin1", {418, 177, 11, 9},
     UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS},
    {1071, "msctls_trackbar32", "Slider1", {228, 188, 200, 19}, WS_TABSTOP | TBS_AUTOTICKS},
    {1074, "Button", "5", {228, 210, 24, 11}, WS_TABSTOP | BS_PUSHBUTTON},
    {1034, "Edit", "", {354, 230, 35, 13}, WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL | ES_RIGHT},
    {1069, "msctls_updown32", "Spin1", {419, 232, 11, 9},
     UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS},
    {1072, "msctls_trackbar32", "Slider1", {228, 248, 200, 19}, WS_TABSTOP | TBS_AUTOTICKS},
    {1075, "Button", "100", {243, 268, 24, 11}, WS_TABSTOP | BS_PUSHBUTTON},
    {1018, "ComboBox", "", {126, 243, 88, 50}, WS_VSCROLL | WS_TABSTOP | CBS_SORT | CBS_DROPDOWN},
    {1009, "Edit", "", {130, 292, 153, 13}, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT},
    {1013, "Button", "AotW default", {376, 292, 54, 24}, WS_TABSTOP | BS_PUSHBUTTON},
    {1024, "Button", "Hard", {376, 329, 54, 13}, WS_TABSTOP | BS_PUSHBUTTON},
    {1023, "Button", "Easy", {376, 316, 54, 13}, WS_TABSTOP | BS_PUSHBUTTON},
    {1011, "Button", "Apply settings to AotW", {11, 312, 81, 30}, WS_TABSTOP | BS_MULTILINE | BS_PUSHBUTTON},
    {1012, "Button", "Import settings from AotW", {110, 312, 95, 30}, WS_TABSTOP | BS_MULTILINE | BS_PUSHBUTTON},
    {1027, "Static", "percent", {392, 16, 25, 12}, WS_GROUP | SS_LEFT},
    {1045, "Button", "Properties of melee weapons and (cross)bows:", {226, 2, 205, 111}, BS_GROUPBOX},
    {1001, "Static", "Skill points per level up:", {14, 15, 123, 11}, WS_GROUP | SS_RIGHT},
    {1003, "Static", "Experience points per kill:", {14, 127, 123, 11}, WS_GROUP | SS_RIGHT},
    {1005, "Static", "Health points per level up:", {14, 65, 123, 11}, WS_GROUP | SS_RIGHT},
    {1010, "Static", "Location of AotW:", {5, 294, 120, 8}, WS_GROUP | SS_RIGHT},
    {1014, "Static", "percent", {182, 127, 27, 10}, WS_GROUP | SS_LEFT},
    {1015, "Static", VersionLabel(), {433, 244, 8, 98}, WS_GROUP | SS_CENTER},
    {1022, "Static", "Multiplier for purchase / selling prices:", {18, 240, 101, 19}, WS_GROUP | SS_RIGHT},
    {1026, "Static", "Minimum attributes (Str / Dex):", {232, 15, 117, 9}, WS_GROUP | SS_RIGHT},
    {1029, "Static", "Experience points per quest:", {14, 177, 123, 11}, WS_GROUP | SS_RIGHT},
    {1030, "Static", "percent", {182, 176, 25, 10}, WS_GROUP | SS_LEFT},
    {1032, "Static", "percent", {392, 127, 27, 10}, WS_GROUP | SS_LEFT},
    {1033, "Static", "Mana consumption of rune spells:", {232, 127, 117, 9}, WS_GROUP | SS_RIGHT},
    {1035, "Static", "percent", {392, 232, 27, 10}, WS_GROUP | SS_LEFT},
    {1036, "Static", "Rune / scroll damage:", {232, 232, 117, 18}, WS_GROUP | SS_RIGHT},
    {1038, "Static", "percent", {392, 65, 23, 11}, SS_LEFT},
    {1039, "Static", "Weapon damage:", {238, 65, 111, 11}, WS_GROUP | SS_RIGHT},
    {1041, "Static", "Mana consumption of scrolls:", {232, 177, 117, 9}, WS_GROUP | SS_RIGHT},
    {1042, "Static", "WARNING: Some of your enemies will use" + Spaces(30) + "weapons as well (e. g. bandits)",
     {273, 94, 154, 16},
     WS_GROUP | SS_LEFT},
    {1043, "Static", "mana", {392, 176, 22, 10}, WS_GROUP | SS_LEFT},
    {1044, "Static", "WARNING: Some of your enemies will use" + Spaces(29) + "magic as well (e. g. seekers)",
     {273, 266, 152, 16},
     WS_GROUP | SS_LEFT},
    {1052, "Button", "Level up bonuses", {12, 2, 205, 111}, BS_GROUPBOX},
    {1059, "Button", "Experience points:", {12, 114, 205, 111}, BS_GROUPBOX},
    {1066, "Button", "Properties of runes and scrolls:", {226, 114, 205, 174}, BS_GROUPBOX},
    {1077, "Button", "Other", {12, 226, 205, 62}, BS_GROUPBOX},
    {2, "Button", "Exit AotW Durodivavu", {223, 312, 126, 30}, WS_TABSTOP | BS_MULTILINE | BS_DEFPUSHBUTTON},
    {1080, "Static",
     "Example: If the multiplier is set to 0.15, a merchant will pay you 0.15 * 1000 = 150G for an item worth "
     "1000G",
     {17, 266, 197, 17},
     WS_GROUP | SS_LEFT},
    {1081, "Static", "Templates:", {315, 299, 58, 10}, WS_GROUP | SS_RIGHT},
    {1083, "Button", "...", {285, 294, 16, 10}, WS_TABSTOP | BS_PUSHBUTTON},
    {1084, "Button", "Modify weapon damage for weapons mainly used by NPCs (see readme.txt)", {273, 44, 154, 18},
     WS_TABSTOP | BS_MULTILINE | BS_AUTOCHECKBOX},
    {1087, "Button", "Modify rune damage for runes mainly used by NPCs (see readme.txt)", {273, 209, 154, 17},
     WS_TABSTOP | BS_MULTILINE | BS_AUTOCHECKBOX},
  };
  return controls;
}

// Owns the program file loaded as data, so none of its code runs and its resources can be read
// whatever processor it was built for. The handle is null when loading failed; the first test
// checks that.
class Module {
 public:
  Module() : handle_(::LoadLibraryExA(WinPath(DURODIVAVU_EXE).c_str(), nullptr,
                                      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~Module() {
    if (handle_ != nullptr) ::FreeLibrary(handle_);
  }
  // A copy would release the same module twice.
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  HMODULE Handle() const { return handle_; }

  // The bytes of one resource in German; empty when there is none.
  std::vector<unsigned char> Bytes(WORD type, WORD name) const {
    // The API takes the type before the name, and this method keeps that order: Bytes(5, 102) is
    // dialog 102, not resource 5 of type 102.
    const HRSRC found = ::FindResourceExA(handle_, MAKEINTRESOURCEA(type), MAKEINTRESOURCEA(name), kGerman);
    if (found == nullptr) return {};
    // LockResource returns a pointer into the loaded module and needs no unlocking. The bytes are
    // copied out, so the result stays valid after the Module is gone.
    const auto* data = static_cast<const unsigned char*>(::LockResource(::LoadResource(handle_, found)));
    return std::vector<unsigned char>(data, data + ::SizeofResource(handle_, found));
  }

 private:
  HMODULE handle_;
};

// type, name, language of every resource in the file; names and types that are strings show as 0.
using ResourceKey = std::tuple<WORD, WORD, WORD>;

// State passed through the three nested enumeration callbacks by way of their LONG_PTR parameter.
// The outer ones note the current type and name, and the innermost joins them with a language into
// a key.
struct ResourceWalk {
  std::set<ResourceKey> found;
  WORD type = 0;
  WORD name = 0;
};

// An id whose upper bits are all zero is a number stored in the pointer itself; otherwise it
// points to a string. A string gives 0, so a resource with a textual name still shows up as a key
// the test does not expect.
WORD Ordinal(LPCSTR id) { return IS_INTRESOURCE(id) ? LOWORD(reinterpret_cast<ULONG_PTR>(id)) : 0; }

BOOL CALLBACK OnLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR param) {
  auto* walk = reinterpret_cast<ResourceWalk*>(param);
  walk->found.insert({walk->type, walk->name, language});
  // TRUE asks for the next item. FALSE in any of the three callbacks would end its enumeration
  // early and leave resources out of the set.
  return TRUE;
}

BOOL CALLBACK OnName(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param) {
  // Must be set before the languages are enumerated, because OnLanguage reads it from the walk.
  // The type was set the same way one level further out.
  reinterpret_cast<ResourceWalk*>(param)->name = Ordinal(name);
  ::EnumResourceLanguagesA(module, type, name, OnLanguage, param);
  return TRUE;
}

BOOL CALLBACK OnType(HMODULE module, LPSTR type, LONG_PTR param) {
  reinterpret_cast<ResourceWalk*>(param)->type = Ordinal(type);
  ::EnumResourceNamesA(module, type, OnName, param);
  return TRUE;
}

// The enumeration calls back before it returns, so a local walk is enough. A set makes the result
// independent of the order of resources in the file.
std::set<ResourceKey> AllResources(HMODULE module) {
  ResourceWalk walk;
  ::EnumResourceTypesA(module, OnType, reinterpret_cast<LONG_PTR>(&walk));
  return walk.found;
}

// Reads the little-endian fields of a resource in order.
class Reader {
 public:
  // Only a reference is kept, so the vector must outlive the reader; passing a temporary would
  // leave it dangling.
  explicit Reader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}
  // Once false it stays false. A test can therefore make a series of reads and check once at the
  // end, before it relies on the values.
  bool Ok() const { return ok_; }
  std::size_t Pos() const { return pos_; }
  // Rounds up to the next multiple of four, counted from the start of the resource: 5 becomes 8,
  // and 8 stays 8.
  void AlignTo4() { pos_ = (pos_ + 3) & ~std::size_t{3}; }
  std::uint32_t Take(std::size_t width) {
    // A read past the end returns 0 and leaves the position where it was. The width may be at most
    // 4, as the result has 32 bits.
    if (pos_ + width > bytes_.size()) {
      ok_ = false;
      return 0;
    }
    std::uint32_t value = 0;
    // The lowest byte comes first: 0x34 followed by 0x12 gives 0x1234.
    for (std::size_t i = 0; i < width; ++i) value |= std::uint32_t{bytes_[pos_ + i]} << (8 * i);
    pos_ += width;
    return value;
  }
  WORD Word() { return static_cast<WORD>(Take(2)); }
  DWORD Dword() { return Take(4); }
  short Short() { return static_cast<short>(Word()); }
  // A NUL-terminated UTF-16 string of ASCII characters.
  std::string String() {
    std::string text;
    // The terminating zero is consumed but not stored. Running out of bytes also ends the loop,
    // because Word then returns 0. A character above 0x7F clears ok_, so the loop stops after it
    // and the caller's Ok check fails.
    for (WORD c = Word(); ok_ && c != 0; c = Word()) {
      if (c > 0x7F) ok_ = false;
      text += static_cast<char>(c);
    }
    return text;
  }
  // A string, or an ordinal after 0xFFFF, given here as "#<number>".
  std::string StringOrOrdinal() {
    // Looks at the next two bytes without consuming them, so an ordinary string is still whole for
    // String. The size is compared first, which keeps the look-ahead within the data. The bytes FF
    // FF 80 00 give "#128"; 00 00 gives an empty string.
    if (bytes_.size() >= pos_ + 2 && bytes_[pos_] == 0xFF && bytes_[pos_ + 1] == 0xFF) {
      Word();
      std::string ordinal = "#";
      ordinal += std::to_string(Word());
      return ordinal;
    }
    return String();
  }

 private:
  const std::vector<unsigned char>& bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// The system's predefined classes appear in a template as ordinals.
std::string ClassName(const std::string& stored) {
  // Other classes, such as the up-down and slider controls, are stored by name and pass through
  // unchanged. An ordinal not listed stays as "#<number>" and so appears in the failure message.
  if (stored == "#128") return "Button";
  if (stored == "#129") return "Edit";
  if (stored == "#130") return "Static";
  if (stored == "#133") return "ComboBox";
  return stored;
}

// One control as read from the template, with its fields in the order in which an extended
// template stores them.
struct Control {
  DWORD helpId, exStyle, style;
  Rect rect;
  DWORD id;
  std::string windowClass, text;
  WORD extraCount;
};

// Comparing whole sets catches a missing resource, an additional one and one in another language
// alike.
TEST(Resources, ExactlyTheSixResourcesAllInGerman) {
  Module module;
  ASSERT_NE(module.Handle(), nullptr) << DURODIVAVU_EXE;
  const std::set<ResourceKey> expected = {
      {3, 1, kGerman},     // the icon image
      {5, 102, kGerman},   // the dialog template
      {14, 128, kGerman},  // the icon group
      {16, 1, kGerman},    // the version block
      {24, 1, kGerman},    // the manifest
      {kDialogInitType, 102, kGerman},
  };
  EXPECT_EQ(AllResources(module.Handle()), expected);
}

TEST(Resources, DialogTemplateMatchesTheLayout) {
  Module module;
  const std::vector<unsigned char> bytes = module.Bytes(5, 102);
  ASSERT_FALSE(bytes.empty());
  // Every read moves the reader on, including those inside the checks below. Removing or
  // reordering one shifts all later fields.
  Reader r(bytes);
  EXPECT_EQ(r.Word(), 1);       // extended template, version 1
  EXPECT_EQ(r.Word(), 0xFFFF);  // its signature
  EXPECT_EQ(r.Dword(), 0u);     // help id
  EXPECT_EQ(r.Dword(), DWORD{WS_EX_APPWINDOW});
  // DS_SETFONT is what makes the five font fields follow the title: size, weight, italic,
  // character set and typeface. Without that style the template would not contain them.
  EXPECT_EQ(r.Dword(), DWORD{WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT});
  const WORD count = r.Word();
  // Braces guarantee evaluation from left to right, so the four reads land in x, y, cx, cy.
  // Arguments in an ordinary function call would have no such order.
  const Rect frame{r.Short(), r.Short(), r.Short(), r.Short()};
  EXPECT_EQ(frame, (Rect{0, 0, 443, 345}));
  EXPECT_EQ(r.StringOrOrdinal(), "");  // no menu
  EXPECT_EQ(r.StringOrOrdinal(), "");  // the standard dialog class
  EXPECT_EQ(r.String(), "Varnok II - AotW Durodivavu");
  EXPECT_EQ(r.Word(), 8);                    // point size
  EXPECT_EQ(r.Word(), 0);                    // weight
  EXPECT_EQ(r.Take(1), 0u);                  // not italic
  EXPECT_EQ(r.Take(1), DWORD{DEFAULT_CHARSET});
  EXPECT_EQ(r.String(), "Tahoma");
  ASSERT_TRUE(r.Ok());

  const std::vector<ExpectedControl>& expected = ExpectedControls();
  // Fatal, because the loop takes its number of controls from the expected list and would
  // otherwise run past the last one or stop short.
  ASSERT_EQ(count, expected.size());
  for (const ExpectedControl& want : expected) {
    // Each control begins on a four-byte boundary, while the strings before it can end on any even
    // offset. The padding belongs to the start of an entry, so none is expected after the last.
    r.AlignTo4();
    Control got{};
    got.helpId = r.Dword();
    got.exStyle = r.Dword();
    got.style = r.Dword();
    got.rect = Rect{r.Short(), r.Short(), r.Short(), r.Short()};
    got.id = r.Dword();
    got.windowClass = ClassName(r.StringOrOrdinal());
    got.text = r.StringOrOrdinal();
    got.extraCount = r.Word();
    // Checked before the comparisons, so a truncated template gives one clear message and not a
    // row of mismatches against zeros.
    ASSERT_TRUE(r.Ok()) << "template ends before control " << want.id;
    SCOPED_TRACE("control " + std::to_string(want.id));
    EXPECT_EQ(got.id, want.id);
    // Window class names are not case-sensitive; windres stores the custom ones in capitals.
    EXPECT_EQ(::lstrcmpiA(got.windowClass.c_str(), want.windowClass.c_str()), 0) << got.windowClass;
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.rect, want.rect);
    // Equality, not a test for single bits: a style too many fails just as one that is missing.
    EXPECT_EQ(got.style, DWORD{WS_CHILD | WS_VISIBLE} | want.styles);
    EXPECT_EQ(got.exStyle, 0u);
    EXPECT_EQ(got.helpId, 0u);
    EXPECT_EQ(got.extraCount, 0);
  }
  // Nothing may be left over once the last control has been read.
  EXPECT_EQ(r.Pos(), bytes.size());
}

// Builds the expected bytes independently and compares them as a whole. Each entry holds control
// id, message, text length and text, and a zero id ends the list.
TEST(Resources, DialogInitDataAddsTheFourTradeMultipliers) {
  Module module;
  std::vector<unsigned char> expected;
  // Writes the low byte first, the reverse of Reader::Take: put(1018, 2) appends FA 03, as 1018 is
  // 0x03FA.
  auto put = [&expected](std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) expected.push_back(static_cast<unsigned char>(value >> (8 * i)));
  };
  for (const char* item : {"0.15 (AotW default)", "0.25 (V2 default)", "0.5", "1.0 (equal P-/ S prices)"}) {
    put(1018, 2);    // the combo box
    // Written as a number because the CB_ADDSTRING of the current headers is 0x0143.
    put(0x0403, 2);  // stored code of CB_ADDSTRING
    // The length counts the terminating NUL, which is stored too: "0.5" has length 4.
    put(static_cast<std::uint32_t>(std::strlen(item) + 1), 4);
    expected.insert(expected.end(), item, item + std::strlen(item) + 1);
  }
  put(0, 2);
  // Guards the expectation itself: four headers of 8 bytes, texts of 20, 18, 4 and 25 bytes with
  // their NULs, and the final 2 make 101.
  ASSERT_EQ(expected.size(), 101u);
  EXPECT_EQ(module.Bytes(kDialogInitType, 102), expected);
}

// Goes from the icon group to the image it names, so the link between the two resources is checked
// as well as their contents.
TEST(Resources, IconIsOne32By32ImageOf8Bits) {
  Module module;
  const std::vector<unsigned char> group = module.Bytes(14, 128);
  Reader g(group);
  EXPECT_EQ(g.Word(), 0);  // reserved
  EXPECT_EQ(g.Word(), 1);  // icons
  ASSERT_EQ(g.Word(), 1);  // one image
  EXPECT_EQ(g.Take(1), 32u);
  EXPECT_EQ(g.Take(1), 32u);
  EXPECT_EQ(g.Take(1), 0u);  // 256 colours or more
  // A reserved byte, read only to reach the next field.
  g.Take(1);
  EXPECT_EQ(g.Word(), 1);  // planes
  EXPECT_EQ(g.Word(), 8);  // bits per pixel
  const DWORD imageSize = g.Dword();
  const WORD imageId = g.Word();
  ASSERT_TRUE(g.Ok());
  EXPECT_EQ(g.Pos(), group.size());

  // Looked up by the id from the group, not by a fixed 1. A group that names no existing image
  // gives an empty vector and fails at the size check.
  const std::vector<unsigned char> image = module.Bytes(3, imageId);
  EXPECT_EQ(imageId, 1);
  // The size in the group must match the real one. With 40 bytes of header, 1024 of palette, 1024
  // of pixels and 128 of mask, that is 2216.
  ASSERT_EQ(image.size(), imageSize);
  Reader i(image);
  EXPECT_EQ(i.Dword(), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(i.Dword(), 32u);
  EXPECT_EQ(i.Dword(), 64u);  // the colours and the mask
  EXPECT_EQ(i.Word(), 1);
  EXPECT_EQ(i.Word(), 8);
  // Header, a 256-colour palette, one byte a pixel, then the 1-bit mask in 32-bit rows.
  EXPECT_EQ(image.size(), 40u + 256 * 4 + 32 * 32 + 32 * 4);
}

// The value of attribute `name` in the first element `<tag ...>` at or after `from`.
std::string Attribute(const std::string& xml, std::size_t from, const std::string& tag, const std::string& name) {
  // The blank after the tag matters: without it, "assembly" would also match "assemblyIdentity". A
  // missing tag or attribute is returned as text in brackets, which then shows in the failed
  // comparison.
  const std::size_t start = xml.find("<" + tag + " ", from);
  if (start == std::string::npos) return "(no " + tag + ")";
  const std::size_t end = xml.find('>', start);
  const std::string element = xml.substr(start, end - start);
  // The leading blank keeps a name from matching the end of a longer one. The attribute must
  // follow a blank, not a line break, and use double quotes with no space around the equals sign.
  const std::size_t at = element.find(" " + name + "=\"");
  if (at == std::string::npos) return "(no " + name + ")";
  // Skips the name and three more characters: the blank, the equals sign and the opening quote.
  const std::size_t value = at + name.size() + 3;
  return element.substr(value, element.find('"', value) - value);
}

TEST(Resources, ManifestSelectsCommonControls6ForX86) {
  Module module;
  const std::vector<unsigned char> bytes = module.Bytes(24, 1);
  const std::string xml(bytes.begin(), bytes.end());
  ASSERT_FALSE(xml.empty());
  // With position 0, rfind tries only the start of the text, so this demands that the manifest
  // begins with the declaration.
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u);
  EXPECT_EQ(Attribute(xml, 0, "assembly", "manifestVersion"), "1.0");
  // Searching from 0 finds the first assemblyIdentity, the program's own. The later checks start
  // at the dependency and so reach the second one.
  EXPECT_EQ(Attribute(xml, 0, "assemblyIdentity", "type"), "win32");
  EXPECT_EQ(Attribute(xml, 0, "assemblyIdentity", "version"), "1.0.0.0");
  EXPECT_EQ(Attribute(xml, 0, "assemblyIdentity", "processorArchitecture"), "x86");
  EXPECT_NE(xml.find("<description>AdW Durodivavu</description>"), std::string::npos);

  const std::size_t dependency = xml.find("<dependentAssembly>");
  ASSERT_NE(dependency, std::string::npos);
  EXPECT_EQ(xml.find("<dependentAssembly>", dependency + 1), std::string::npos) << "one dependency only";
  EXPECT_EQ(Attribute(xml, dependency, "assemblyIdentity", "name"), "Microsoft.Windows.Common-Controls");
  EXPECT_EQ(Attribute(xml, dependency, "assemblyIdentity", "type"), "win32");
  EXPECT_EQ(Attribute(xml, dependency, "assemblyIdentity", "version"), "6.0.0.0");
  EXPECT_EQ(Attribute(xml, dependency, "assemblyIdentity", "processorArchitecture"), "x86");
  EXPECT_EQ(Attribute(xml, dependency, "assemblyIdentity", "publicKeyToken"), "6595b64144ccf1df");
  EXPECT_EQ(Attribute(xml, dependency, "assemblyIdentity", "language"), "*");
}

TEST(Resources, VersionBlock) {
  const std::string path = WinPath(DURODIVAVU_EXE);
  DWORD ignored = 0;
  // The size is 0 when the file has no version data or cannot be read, and the empty block then
  // stops the test.
  std::vector<unsigned char> block(::GetFileVersionInfoSizeA(path.c_str(), &ignored));
  ASSERT_FALSE(block.empty());
  ASSERT_TRUE(::GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()));

  void* value = nullptr;
  UINT length = 0;
  // The root query returns the fixed part. The pointer leads into block, here and in the later
  // queries, so block must stay alive and unchanged.
  ASSERT_TRUE(::VerQueryValueA(block.data(), "\\", &value, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // The upper half holds major and minor. The lower half, for the two remaining numbers, is
  // expected to be 0.
  EXPECT_EQ(fixed->dwFileVersionMS, VersionNumbers());
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, VersionNumbers());
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
  EXPECT_EQ(fixed->dwFileFlags, 0u);
  EXPECT_EQ(fixed->dwFileOS, DWORD{VOS__WINDOWS32});
  EXPECT_EQ(fixed->dwFileType, DWORD{VFT_APP});
  EXPECT_EQ(fixed->dwFileSubtype, 0u);
  EXPECT_EQ(fixed->dwFileDateMS, 0u);
  EXPECT_EQ(fixed->dwFileDateLS, 0u);

  // Two words, language and code page. In hexadecimal they are 0407 and 04B0, which form the name
  // "040704b0" of the string table queried below.
  ASSERT_TRUE(::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x0407);
  EXPECT_EQ(static_cast<const WORD*>(value)[1], 1200);

  // This string uses commas and four numbers, unlike FileVersion: version "1.2" gives "1, 2, 0,
  // 0". The array below keeps a pointer into it, so it has to be a named variable that outlives
  // the loop.
  const std::string productVersion =
      std::to_string(VersionNumbers() >> 16) + ", " + std::to_string(VersionNumbers() & 0xFFFF) + ", 0, 0";
  const std::pair<const char*, const char*> strings[] = {
      {"Comments", ""},
      {"CompanyName", ""},
      {"FileDescription", "AotW Durodivavu"},
      {"FileVersion", DURODIVAVU_VERSION},
      {"InternalName", "Varnok II - AotW Durodivavu"},
      {"LegalTrademarks", ""},
      {"PrivateBuild", ""},
      {"ProductName", "Varnok II - AotW Durodivavu"},
      {"ProductVersion", productVersion.c_str()},
      {"SpecialBuild", ""},
  };
  for (const auto& [key, expected] : strings) {
    const std::string query = std::string("\\StringFileInfo\\040704b0\\") + key;
    value = nullptr;
    ASSERT_TRUE(::VerQueryValueA(block.data(), query.c_str(), &value, &length)) << key;
    // An empty entry may be reported with length 0, and the pointer is then not read. Otherwise
    // the value is a NUL-terminated string inside block.
    EXPECT_STREQ(length == 0 ? "" : static_cast<const char*>(value), expected) << key;
  }
}

}  // namespace
