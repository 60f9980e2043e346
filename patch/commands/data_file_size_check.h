#pragma once
class DataStream;
class MessageSink;

// Seeks the stream to its end and classifies the file by its size. Below 5,000,000 bytes shows
// `corruptMessage` as a critical error and returns false. Otherwise sets g_bCompatMode, with the
// compatibility warning first for the base game without the add-on, and returns true.
bool CheckDataFileSize(DataStream& stream, MessageSink& messages, const char* corruptMessage);
