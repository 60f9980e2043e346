/*
 * Builds the message box and preview texts whose wording depends on counts, sizes, names or a
 * failure cause. Each function takes values its caller has already worked out and returns a new
 * string; nothing here shows a box or keeps state between calls. Lists of constants and of changed
 * values are cut off at one shared limit, while refused index files are all listed. Several
 * functions set a caller's phrase into the middle of a sentence, so that phrase and the words
 * around it have to be changed together.
 */
#include "patch/commands/command_texts.h"

#include "common/failure_cause.h"

namespace durodivavu {

namespace {

// Also limits the list in ChangedByOtherProgramMessage, where each entry takes a line of the box,
// so raising it makes that box taller as well as the comma lists longer.
constexpr std::size_t kListed = 5;

// Seven names give the first five joined by commas, then " and 2 more"; exactly five give no tail.
// An empty list gives an empty string, which would leave the callers' sentences with a colon
// straight before the full stop.
std::string List(const MissingNames& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size() && i < kListed; ++i) {
    if (i > 0) out += ", ";
    out += names[i];
  }
  if (names.size() > kListed) out += " and " + std::to_string(names.size() - kListed) + " more";
  return out;
}

}  // namespace

// The first sentence is the same for every command; `repair` picks only the one after it. Both
// counts have the same type, so swapped arguments compile and would read "40 of the 12 bytes".
std::string CutShortWriteMessage(std::size_t held, std::size_t changed, CutShortRepair repair) {
  std::string text = "The last change this program made to Varnok.dat was cut short: the program or the computer "
                     "stopped between its writes, and Varnok.dat holds " +
                     std::to_string(held) + " of the " + std::to_string(changed) +
                     " bytes it changed and not the others, a mix of two settings.";
  switch (repair) {
    case CutShortRepair::Apply:
      return text + " They are put back as they were before that change, then this Apply writes its settings.";
    case CutShortRepair::Restore: return text + " A restore puts the game's own file in its place.";
    case CutShortRepair::Import:
      return text + " No setting was imported. Apply puts those bytes back as they were before that change, then "
                    "writes its settings; a restore puts the game's own file back.";
  }
  // Reached only with a value outside the three enumerators, since each case returns; the text
  // then stands without a remedy.
  return text;
}

// The words "the box above" tie this note to its place: it has to follow the text of the box Apply
// would show.
std::string PreviewCannotWriteNote(const platform::FileResult& cause) {
  return "Apply could not open Varnok.dat for writing (" + FailureCause(cause) +
         "): it would show the box above and change nothing.";
}

// The count picks noun and verb together: one name gives "1 constant" and "was", three give "3
// constants" and "were". It is the full total even where List names only five.
std::string MissingIndexedConstantsMessage(const MissingNames& names) {
  return std::to_string(names.size()) + (names.size() == 1 ? " constant" : " constants") +
         " recorded in the index files could not be found in Varnok.dat and " +
         (names.size() == 1 ? "was" : "were") + " left unchanged: " + List(names) + ".";
}

// `reading` picks the consequence: settings that keep their previous values when the file was
// read, constants left unchanged when it was written.
std::string MissingDirectConstantsMessage(const MissingNames& names, bool reading) {
  return "These constants could not be found in Varnok.dat: " + List(names) + ".\n" +
         (reading ? "The settings they hold were not read and keep their previous values."
                  : "Their values were left unchanged.");
}

// `fault` runs on from "beside the game" and is followed by ", so", so it has to be a verb phrase
// such as "could not be read", without a capital or a full stop.
std::string KeptCopyUnusableMessage(const std::string& fault) {
  return "Varnok.dat.original beside the game " + fault +
         ", so it is not the game's own file and was not used. The settings were applied with the index files of "
         "this folder as the record of the game's own values. To have the game's own file kept again, repair the "
         "game's files (for example by verifying them in the game's launcher), then remove Varnok.dat.original.";
}

// Unlike the `fault` texts, `why` follows "but" and so needs a subject of its own.
std::string NewVersionNotKeptMessage(const std::string& why) {
  return "Varnok.dat is another version of the game than its kept copy, Varnok.dat.original, but " + why +
         ", so it was not kept in the copy's place: the kept copy was left as it is. If the game was updated, "
         "repair its files (for example by verifying them in the game's launcher) and apply again.";
}

std::string NotTheKeptCopysIndexMessage(const char* indexFile) {
  return std::string(indexFile) +
         " does not hold the game's own values kept in Varnok.dat.original. Creating it again from the kept copy...";
}

// Each entry brings its own line break in front, so the list starts on the line below the colon.
// Eight changes give five lines, then "and 3 more".
std::string ChangedByOtherProgramMessage(const std::vector<std::string>& changes) {
  std::string list;
  for (std::size_t i = 0; i < changes.size() && i < kListed; ++i) list += "\n" + changes[i];
  if (changes.size() > kListed) list += "\nand " + std::to_string(changes.size() - kListed) + " more";
  return "Another program changed values of Varnok.dat since AotW Durodivavu last wrote it:" + list +
         "\n\nThe settings were applied all the same: those of these values that they set are as your settings "
         "say, the others stay as the other program left them. If that program is a mod you want, apply it again "
         "after AotW Durodivavu.";
}

// `link` has to end in "to" without a space, since the copy's name follows with its own.
std::string DataFileLinkedToKeptCopyMessage(const char* link) {
  return std::string("Varnok.dat is ") + link +
         " Varnok.dat.original, the kept copy of the game's own file, so nothing was written: every change "
         "through it would change the kept copy too. Restore the game's original Varnok.dat to put a file of its "
         "own in its place, then apply again.";
}

std::string KeptCopyNotRestoredMessage(const std::string& fault) {
  return "Varnok.dat.original beside the game " + fault +
         ", so it is not the game's own file and nothing was restored. To give the game its own values back "
         "without it, start AotW Durodivavu in the folder that holds its index files, tick both NPC boxes, choose "
         "the \"AotW default\" template and apply.";
}

// The text names the sizes in the reverse of the parameter order: a kept size of 1000 and a data
// size of 400 read "400 of its 1000 bytes".
std::string RestoreCutShortQuestion(std::int64_t keptSize, std::int64_t dataSize) {
  return "Varnok.dat is shorter than the kept copy of the game's original (" + std::to_string(dataSize) + " of its " +
         std::to_string(keptSize) +
         " bytes), as a file cut short by a failed copy or a full disk is. Put the kept copy back in its place?";
}

// Here the kept size comes first in the text too, unlike in RestoreCutShortQuestion.
std::string RestoreOtherVersionQuestion(std::int64_t keptSize, std::int64_t dataSize) {
  return "The kept copy of the game's original Varnok.dat (" + std::to_string(keptSize) +
         " bytes) belongs to another version of the game than Varnok.dat as it is now (" + std::to_string(dataSize) +
         " bytes): the game may have been updated since the copy was kept. Put the kept copy back all the same?";
}

std::string RefusedIndexesMessage(const std::vector<RefusedIndex>& refused) {
  std::string list;
  for (const RefusedIndex& index : refused) {
    // The marker kOwnWrites shares the field with real percentages, so it is tested before the
    // number is printed; otherwise the box would say "-1 %". A value of 150 reads "(Varnok.dat
    // holds 150 %)".
    list += std::string("\n") + index.indexFile + " (Varnok.dat holds " +
            (index.percentage == RefusedIndex::kOwnWrites ? std::string("values this program wrote")
                                                          : std::to_string(index.percentage) + " %") +
            ")";
  }
  return "Varnok.dat has already been changed, so these index files were not built and their values were left "
         "unchanged:\n" +
         list +
         "\n\nBuilding them now would record changed values as the originals. Start AotW Durodivavu in the folder "
         "that holds the index files of your earlier run (or put those files beside it), or restore the game's "
         "original Varnok.dat.";
}

std::string IndexRecordedNote(const char* indexFile) {
  return std::string("Apply would write ") + indexFile +
         " in the working folder with the game's own values, then scale its constants.";
}

std::string IndexWrittenAnewNote(const char* indexFile) {
  return std::string("Apply would write ") + indexFile +
         " anew in the working folder with the game's own values, then scale its constants.";
}

}  // namespace durodivavu
