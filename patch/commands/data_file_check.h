#pragma once
// How the commands open the data file and take its size.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "patch/datafile/data_file.h"
#include "patch/datafile/data_stream.h"
#include "platform/message_sink.h"

namespace durodivavu {

// Set afresh by every Apply and Import from the data file's size: 1 for the base game without
// the add-on, which holds a reduced set of constants. 0 at process start; never saved. The
// program's visible state: the code below the commands is given the size class instead.
extern std::uint8_t g_bCompatMode;

// The boxes a command shows when it cannot take the data file: when it cannot be opened (its text
// and caption) and when another program changed it while it was read, twice.
struct OpenFailureTexts {
  const char* cannotOpen;
  const char* cannotOpenCaption;
  const char* changedWhileRead;
};

// The data file opened for `access` under its lock (data_file_lock.h); empty, with the box for what
// went wrong shown, when it cannot be opened, another run kept it for as long as this one waited
// (in the words of a run that writes or of one that reads), it is too large for a data file or kept
// changing while it was read. Where a lock file kept the other runs off it, or nothing could, a
// "Warning" says so.
std::unique_ptr<DataStream> OpenDataFile(const std::string& path, DataStream::Access access,
                                         platform::MessageSink& messages, const OpenFailureTexts& texts);

// Whether Apply could open the data file for writing: the open it makes, closed again at once, with
// nothing written and no lock taken. A command that reads the file asks before its own open: on
// Windows a file held open for reading takes no open for writing. Another run of this program
// holding the file does not count: Apply would wait for it.
platform::FileResult DataFileWriteAccess(const std::string& path);

// Classifies the open file by its size. Below 5,000,000 bytes shows `corruptMessage` as a
// critical error and returns nothing. Otherwise sets g_bCompatMode, with the compatibility warning
// first for the base game without the add-on, and returns the class.
std::optional<DataFileClass> CheckDataFileSize(const DataStream& stream, platform::MessageSink& messages,
                                               const char* corruptMessage);

}  // namespace durodivavu
