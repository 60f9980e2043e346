/*
 * Holds the size between LoadSettingsFile, which sets it, and SaveSettingsFile, which writes it.
 */
#include "settings/stored_dat_size.h"

namespace durodivavu {

std::int32_t g_nStoredDatSize = 0;

}  // namespace durodivavu
