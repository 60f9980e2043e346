#include "settings/stored_dat_size.h"

std::int32_t g_nStoredDatSize = 0;
