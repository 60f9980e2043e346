#pragma once
// The captions of the boxes every layer shows: the core's commands and settings file, and the
// dialog layer's own last-resort error.

inline constexpr const char* kCaptionCritical = "Critical Error";
inline constexpr const char* kCaptionError = "Error";
inline constexpr const char* kCaptionWarning = "Warning";
inline constexpr const char* kCaptionDone = "Done";
