#pragma once
// Texts both commands show about the data file itself.

inline constexpr const char* kCaptionCritical = "Critical Error";
inline constexpr const char* kCaptionError = "Error";
// The caption of the box of a data file Apply cannot open for writing, as the program has always shown it.
inline constexpr const char* kCaptionFehler = "Fehler";
inline constexpr const char* kCaptionWarning = "Warning";
inline constexpr const char* kCaptionDone = "Done";

inline constexpr const char* kCompatibilityWarning =
    "Varnok II without AotW found - compatibility mode active.\n\nPlease note:\n\n"
    "- The mana consumption of scrolls will be as high / low as for runes, the\n"
    "separate scroll setting will be ignored.\n\n"
    "- The multiplier for purchase / selling prices will be set to 0.15 when loading the AotW default "
    "template (however, the actual default value for V2 is 0.25).";

inline constexpr const char* kNoValidTradeMultiplier =
    "No valid value set for TRADE_VALUE_MULTIPLIER, won't change value in Varnok.dat.";
