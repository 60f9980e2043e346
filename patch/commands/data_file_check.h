#pragma once
// How both commands take the data file's size once it is open.
#include <cstdint>
#include <optional>

#include "patch/datafile/data_file.h"
#include "platform/message_sink.h"

namespace durodivavu {

class DataStream;

// Set afresh by every Apply and Import from the data file's size: 1 for the base game without
// the add-on, which holds a reduced set of constants. 0 at process start; never saved. The
// program's visible state: the code below the commands is given the size class instead.
extern std::uint8_t g_bCompatMode;

// Classifies the open file by its size. Below 5,000,000 bytes shows `corruptMessage` as a
// critical error and returns nothing. Otherwise sets g_bCompatMode, with the compatibility warning
// first for the base game without the add-on, and returns the class.
std::optional<DataFileClass> CheckDataFileSize(const DataStream& stream, platform::MessageSink& messages,
                                               const char* corruptMessage);

}  // namespace durodivavu
