/*
 * Holds message texts about the data file as inline constants, so that several source files can
 * include them and share one definition.
 */
#pragma once
// Texts both commands show about the data file itself.
#include "platform/captions.h"

inline constexpr const char* kCompatibilityWarning =
    "Varnok II without AotW found - compatibility mode active.\n\nPlease note:\n\n"
    "- The mana consumption of scrolls will be as high / low as for runes, the\n"
    "separate scroll setting will be ignored.\n\n"
    "- The multiplier for purchase / selling prices will be set to 0.15 when loading the AotW default "
    "template (however, the actual default value for V2 is 0.25).";

inline constexpr const char* kNoValidTradeMultiplier =
    "No valid value set for TRADE_VALUE_MULTIPLIER, won't change value in Varnok.dat.";

// Stream positions are signed 32-bit numbers, which end just below 2 GiB.
inline constexpr const char* kDataFileTooLarge =
    "Varnok.dat is too large to be the game's data file (2 GB or more). Nothing was changed; please check the "
    "installation directory.";

// Promises that nothing was written, so it fits only a failure noticed before the first byte goes
// to the file.
inline constexpr const char* kDataFileChangedMeanwhile =
    "Another program changed Varnok.dat while the settings were being applied, so nothing was written to it. "
    "Please close that program and apply again.";
