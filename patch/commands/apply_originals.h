#pragma once
// Where an Apply takes the game's own values from: the kept copy of the data file's version as the
// verdict takes it, the data file kept now in its place, or, without either, the data file through
// the guard. The copy kept and its digest file written go through the effects.
#include <array>
#include <cstdint>
#include <optional>

#include "patch/commands/apply_context.h"
#include "patch/commands/apply_facts.h"
#include "patch/datafile/constant_layout.h"
#include "patch/index/index_builders.h"

namespace durodivavu {

// The reference constants as the data file holds them before any block scales one, by setting.
class ReferenceValues {
 public:
  ReferenceValues(DataStream& stream, DataFileClass sizeClass);
  std::optional<std::uint16_t> Of(std::int32_t DurodivavuSettings::*percentage) const;

 private:
  std::array<std::optional<std::uint16_t>, kReferenceCategories.size()> values_;
};

struct Originals {
  // A kept copy of the data file's version that proved itself, or was made in this run. Every
  // index applied is what it builds: `builds` when they were built in this run, which they are not
  // when every index file in place is what the digests recorded beside the copy say it builds.
  bool kept = false;
  IndexDigests keptDigests{};
  std::optional<IndexBuilds> builds;
  MissingNames keptMissing;  // what building them found the copy lacking, told when they are written
  bool newVersion = false;  // the kept copy was made in this run in place of another version's
  // Without one: every existing index is due for a rebuild, and the references, read as the file
  // was before any block scaled it.
  bool rebuildDue = false;
  std::optional<ReferenceValues> references;
  // Without one: the categories whose index, built from the data file, would record values this
  // program wrote there, by the record of its changes.
  std::array<bool, kIndexedCategories.size()> holdsOwnWrites{};
  // The record of the data file as this run read it, against the file it was first written into.
  ChangesRecord asFound;
  // The data file was to be kept and could not be written: why.
  std::optional<platform::FileResult> notKept;

  bool IsTheCopys(std::size_t index, const IndexInPlace& inPlace) const;
};

// The game's own values for this run, with the boxes that tell what was found of them.
Originals FindOriginals(ApplyContext& run, const ApplyFacts& facts);

// The data file is a second name of a kept copy that proves itself, the game's own file: what a
// restore by hand with a link leaves. Nothing may be written through it. The kind of link ("a hard
// link to", "a symbolic link to"), or empty when it is none.
std::string LinkToKeptCopy(ApplyContext& run, const ApplyFacts& facts);

}  // namespace durodivavu
