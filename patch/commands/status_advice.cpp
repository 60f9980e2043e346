/*
 * Turns the facts that are off into sentences telling the player what to do, matching them by key
 * and token. The sentences come in a fixed order: the data file and its kept copy, the index
 * files, then the settings. One last sentence covers facts that are off but have no advice of
 * their own. The keys and tokens are plain strings shared with the code that makes the facts, so a
 * token renamed there silently loses its advice here.
 */
#include "patch/commands/status_advice.h"

#include <algorithm>
#include <string_view>

namespace durodivavu {

namespace {

// Looks for a fact that is off and carries exactly this token. An empty `key` matches every fact,
// a key ending in a colon matches as a prefix, and any other key must be equal: "index:" finds the
// fact of each index file, "version" just the one of that name. Since it answers yes or no,
// several index files to build still give a single sentence.
bool Off(const std::vector<StatusFact>& facts, std::string_view key, std::string_view token) {
  return std::any_of(facts.begin(), facts.end(), [&](const StatusFact& fact) {
    return fact.off && (key.empty() || fact.key == key || (key.ends_with(':') && fact.key.starts_with(key))) &&
           fact.token == token;
  });
}

void AdviseOnTheFile(const ApplyPreview& preview, const std::vector<StatusFact>& facts,
                     std::vector<std::string>& advice) {
  if (Off(facts, "data-file", "not-writable")) {
    advice.push_back("Apply cannot open Varnok.dat for writing: close the game and any program that holds the file "
                     "open, or give your account write access to it.");
  }
  if (Off(facts, "version", "unknown")) {
    advice.push_back("Varnok.dat.original beside the game's data file is no copy of the game's own file: move it "
                     "away, or repair the game's files, so that Apply can keep a proper one.");
  }
  if (Off(facts, "version", "linked")) {
    advice.push_back("Varnok.dat is a link to its kept copy: restore the game's original Varnok.dat, which puts a "
                     "file of its own in its place, then apply.");
  }
  if (Off(facts, "version", "uncopied")) {
    advice.push_back("Varnok.dat holds values this program writes, so no copy of it can be kept: restore the game's "
                     "own file (or choose the \"AotW default\" template with both NPC boxes ticked and apply), then "
                     "apply again.");
  }
  if (Off(facts, "changes", "cut-short")) {
    advice.push_back("The last change this program made to Varnok.dat was cut short, and the game holds a mix of two "
                     "settings: Apply puts it right, or a restore gives the game its own file back.");
  }
  // A mod is advised on through the "changes" fact, because VersionFact does not mark its own
  // "modded" token as off.
  if (Off(facts, "changes", "changed") || Off(facts, "changes", "modded")) {
    advice.push_back("Another program changed Varnok.dat since AotW Durodivavu last wrote it. The next Apply sets "
                     "what your settings set and leaves the rest as the other program left it; to have the game's own "
                     "file, restore it.");
  }
  // The token alone does not settle the advice, so the plan is asked too. "new" comes from
  // `putBack` and thus always gets the first sentence. "other" with neither flag set gets none
  // here and is left to the other advice or the closing sentence of StatusAdvice.
  if (Off(facts, "version", "none") || Off(facts, "version", "other") || Off(facts, "version", "new")) {
    const bool none = preview.keptCopy.kind == KeptCopyLook::Kind::None;
    if (preview.keptCopy.wouldKeep || preview.keptCopy.putBack) {
      advice.push_back("The next Apply keeps a copy of this Varnok.dat beside it: the record of the game's own values "
                       "that every later Apply and a restore work from.");
    } else if (none) {
      // Reached when there is no copy and the plan gives no reason for not keeping one; with a
      // reason, VersionFact would have chosen "uncopied" instead of "none".
      advice.push_back("No copy of the game's own Varnok.dat is kept beside it: a restore has nothing to put back.");
    }
  }
}

void AdviseOnTheIndexes(const std::vector<StatusFact>& facts, std::vector<std::string>& advice) {
  if (Off(facts, "index:", "build")) {
    advice.push_back("The next Apply records the game's own values in the index files of this folder, then applies "
                     "the settings.");
  }
  if (Off(facts, "index:", "rebuild")) {
    advice.push_back("The next Apply builds index files of this folder anew for this version of Varnok.dat, then "
                     "applies the settings.");
  }
  if (Off(facts, "index:", "refuse")) {
    advice.push_back("Some categories are not at the game's own values and have no index file to tell them: restore "
                     "the game's original Varnok.dat, or choose the \"AotW default\" template with both NPC boxes "
                     "ticked and apply, then apply the settings you want.");
  }
  if (Off(facts, "index:", "unreadable")) advice.push_back("An index file cannot be read: close the program that holds it open.");
  if (Off(facts, "index:", "not-reached")) {
    advice.push_back("The next Apply would end before it reaches every index file: a preview of Apply shows the box it "
                     "would end with.");
  }
}

void AdviseOnTheSettings(const std::vector<StatusFact>& facts, const StatusWords& words,
                         std::vector<std::string>& advice) {
  // The empty key asks across all facts, so one setting that differs is enough and ten still give
  // one sentence.
  if (Off(facts, "", "differs")) advice.push_back(std::string(words.others) + ": " + words.apply + ".");
  if (Off(facts, "trade-multiplier", "left")) {
    advice.push_back("Choose one of the four entries of the multiplier list: Apply writes no other.");
  }
  // Tokens are compared whole, so an index file's "unreadable" does not set this off.
  if (Off(facts, "", "unread")) {
    advice.push_back("Varnok.dat lacks constants a setting is written to: repair the game's files, then apply.");
  }
}

}  // namespace

std::vector<std::string> StatusAdvice(const ApplyPreview& preview, const std::vector<StatusFact>& facts,
                                      const StatusWords& words) {
  std::vector<std::string> advice;
  AdviseOnTheFile(preview, facts, advice);
  AdviseOnTheIndexes(facts, advice);
  AdviseOnTheSettings(facts, words, advice);
  // Whatever else is off (a run that would end early, a setting it would not reach) a preview tells.
  const bool off = std::any_of(facts.begin(), facts.end(), [](const StatusFact& fact) { return fact.off; });
  // Keeps the rule that empty advice means nothing is off, which StatusSentences relies on for its
  // closing words. A version "other" of which no copy would be kept, with nothing else off, ends
  // up here.
  if (off && advice.empty()) {
    advice.push_back(std::string("What the next Apply would show and change, ") + words.preview + " tells.");
  }
  return advice;
}

}  // namespace durodivavu
