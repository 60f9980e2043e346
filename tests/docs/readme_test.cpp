// The lists of readme.txt that the player reads to know what the two NPC check boxes leave out
// are the lists the appliers use.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "patch/index/npc_entries.h"

using namespace durodivavu;

namespace {

std::vector<std::string> ReadmeLines() {
  std::ifstream file(DURODIVAVU_README, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

struct ListedNames {
  std::vector<std::string> names;
  std::vector<std::string> prefixes;  // written as ORK...
};

// Each list follows a line ending so: the rune spells' first, then the weapons'.
constexpr const char* kListIntro = "names the game's scripts give them:";

// The indented lists after each introduction: one name a line, each the first word of its line.
std::vector<ListedNames> NpcLists() {
  const std::vector<std::string> lines = ReadmeLines();
  std::vector<ListedNames> lists;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].ends_with(kListIntro)) continue;
    ListedNames& listed = lists.emplace_back();
    std::size_t k = i + 1;
    while (k < lines.size() && lines[k].empty()) ++k;
    for (; k < lines.size() && lines[k].starts_with("    "); ++k) {
      std::string word;
      std::istringstream(lines[k]) >> word;
      if (word.ends_with("...")) {
        listed.prefixes.push_back(word.substr(0, word.size() - 3));
      } else {
        listed.names.push_back(word);
      }
    }
  }
  return lists;
}

std::vector<std::string> Strings(std::span<const std::string_view> names) {
  return std::vector<std::string>(names.begin(), names.end());
}

TEST(Readme, ListsExactlyTheNpcRuneSpellsAndWeaponsTheAppliersLeaveOut) {
  const std::vector<ListedNames> lists = NpcLists();
  ASSERT_EQ(lists.size(), 2u) << "one list of rune spells, one of weapons";
  EXPECT_EQ(lists[0].names, Strings(NpcSpellNames()));
  EXPECT_TRUE(lists[0].prefixes.empty());
  EXPECT_EQ(lists[1].names, Strings(NpcWeaponNames()));
  EXPECT_EQ(lists[1].prefixes, std::vector<std::string>{std::string(NpcWeaponPrefix())});
}

}  // namespace
