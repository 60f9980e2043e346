/*
 * Holds the process-wide compatibility flag, zero until a size check sets it.
 */
#include "patch/commands/compat_mode.h"

std::uint8_t g_bCompatMode = 0;
