/*
 * Builds one message from the refused index files, each on its own line with the percentage found,
 * such as 150 %. An empty list still yields the whole text, so it is for callers with at least one
 * entry.
 */
#include "patch/commands/refused_index_message.h"

std::string RefusedIndexesMessage(const std::vector<RefusedIndex>& refused) {
  std::string list;
  for (const RefusedIndex& index : refused) {
    list += std::string("\n") + index.indexFile + " (Varnok.dat holds " + std::to_string(index.percentage) + " %)";
  }
  return "Varnok.dat has already been changed, so these index files were not built and their values were left "
         "unchanged:\n" +
         list +
         "\n\nBuilding them now would record changed values as the originals. Start AotW Durodivavu in the folder "
         "that holds the index files of your earlier run (or put those files beside it), or restore the game's "
         "original Varnok.dat.";
}
