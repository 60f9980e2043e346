#pragma once
// The straightforward design, for comparison only: every search reads the data file one byte at
// a time with getc through a buffered stdio stream, as the byte-exact scanner is written down.
#include <string>

#include "settings/settings_record.h"

// Does the searches and writes of an Apply with all six index files present and no rebuild.
void NaiveApply(const std::string& dataPath, const durodivavu::DurodivavuSettings& settings);
