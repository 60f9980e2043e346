// The product's file operations: the system's own (file_ops_os.h).
#include "platform/file_ops_os.h"

#define PLATFORM_FILE_OPS_LAYER os
#include "platform/file_ops_forwarders.h"
