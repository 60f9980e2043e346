// platform's file operations (file_ops.h) for one executable, made from the table
// (file_operations.def): each a forwarder to the function of its name in the namespace
// PLATFORM_FILE_OPS_LAYER, which the including source file names before it includes this one.
// Included by one source file of each executable: the product's (file_ops.cpp, the system's
// operations) or, in its place, a test's layer of its own.
//
// Each operation must be declared in file_ops.h, and defined by the layer, with the table's
// signature (the layer's own function, or a using-declaration of the system's), or this does not
// compile.
#include <type_traits>

#include "platform/file_ops.h"

#ifndef PLATFORM_FILE_OPS_LAYER
#error "PLATFORM_FILE_OPS_LAYER names the namespace whose file operations platform's forward to"
#endif

namespace platform {

#define PLATFORM_FILE_OPERATION(result, name, parameters, arguments)                                  \
  static_assert(std::is_same_v<decltype(name), result parameters>,                                   \
                "file_ops.h declares " #name " otherwise than file_operations.def");                 \
  static_assert(std::is_same_v<decltype(PLATFORM_FILE_OPS_LAYER::name), result parameters>,          \
                "the layer's " #name " is not the one of file_operations.def");                      \
  result name parameters { return PLATFORM_FILE_OPS_LAYER::name arguments; }
#include "platform/file_operations.def"
#undef PLATFORM_FILE_OPERATION

}  // namespace platform
