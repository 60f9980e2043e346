/*
 * Gathers the names a command is about to look for and hands them to the stream's search memo in a
 * single Expect call, along with the stream's sampled byte counts. Both entry points start from
 * the direct constants and add what their command needs, so each must be called before that
 * command's first search. A search added to a command belongs in its list here too.
 */
#include "patch/expected_searches.h"

#include <string>
#include <vector>

#include "patch/compat_mode.h"
#include "patch/data_stream.h"
#include "patch/direct_constants.h"
#include "patch/indexed_constants.h"
#include "patch/reference_constants.h"
#include "patch/special_spells.h"

namespace {

void AddReferenceNames(std::vector<std::string>& names) {
  for (const ReferenceConstant& reference : kReferenceConstants) names.emplace_back(ReferenceName(reference));
}

}  // namespace

// The special spell category is absent from this list of prefixes because its names are added one
// by one below.
void ExpectApplySearches(DataStream& stream, bool mayBuild) {
  std::vector<std::string> names = DirectConstantNames();
  for (const IndexedCategory* category : {&kSpellDamageCategory, &kRuneCostCategory, &kWeaponConditionCategory,
                                          &kWeaponDamageCategory, &kQuestXpCategory}) {
    names.emplace_back(category->prefix);
  }
  // Searched as spelld2.dat records them, name and line feed; a builder searches the bare names.
  const std::size_t specials = g_bCompatMode ? kSpecialSpellsInBaseGame : kSpecialSpells.size();
  // The line feed makes the text match only where a name ends, so a longer name that merely begins
  // with a spell's name is passed over.
  for (std::size_t i = 0; i < specials; ++i) names.push_back(std::string(kSpecialSpells[i]) + "\n");
  if (mayBuild) {
    AddReferenceNames(names);
    // The bare name is a different search text from the one with a line feed, so both forms are
    // listed when a build may follow.
    for (std::size_t i = 0; i < specials; ++i) names.emplace_back(kSpecialSpells[i]);
    names.emplace_back("TOPIC_MYCREW");
  }
  stream.Searches().Expect(names, stream.SampledByteCounts());
}

void ExpectImportSearches(DataStream& stream) {
  std::vector<std::string> names = DirectConstantNames();
  AddReferenceNames(names);
  stream.Searches().Expect(names, stream.SampledByteCounts());
}
