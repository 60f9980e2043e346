#pragma once
// The searches a command makes from the start of the data file, announced before it makes them so
// that those sharing a byte of their names are found together (SearchMemo).

class DataStream;

// Apply: the direct constants, the special spells, the first constant of each other category (by
// its prefix) and, when an index may be built, the reference constants and the builders' marks.
void ExpectApplySearches(DataStream& stream, bool mayBuild);
// Import: the direct constants and the reference constants.
void ExpectImportSearches(DataStream& stream);
