#pragma once
// How the builders take a constant into an index, from a stream left just behind a search string.
#include <string>

class DataStream;

// Reads the name characters (A-Z, 0-9, _) up to the first other byte, which is consumed and not
// stored, then appends the entry: the name, a line feed and the two bytes 28 bytes behind the
// consumed one. The stream is left after those two bytes.
//
// Records nothing and returns false when the name runs into the end of the file or the two bytes
// would lie past it: they would be no constant's value. No later occurrence can have its value
// inside the file either, so callers end their scan.
bool RecordEntry(DataStream& stream, std::string& index);
