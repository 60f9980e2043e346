#pragma once

namespace durodivavu {

// The captions of the boxes every layer shows: the core's commands and settings file, and the
// dialog layer's own last-resort error.

inline constexpr const char* kCaptionCritical = "Critical Error";
inline constexpr const char* kCaptionError = "Error";
// The caption of the box of a data file Apply cannot open for writing, as the program has always shown it.
inline constexpr const char* kCaptionFehler = "Fehler";
inline constexpr const char* kCaptionWarning = "Warning";
inline constexpr const char* kCaptionDone = "Done";

}  // namespace durodivavu
