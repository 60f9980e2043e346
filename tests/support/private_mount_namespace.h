#pragma once
// A mount namespace of the test process's own, entered once: the mounts a test makes in it (and in
// the programs it starts afterwards) are seen by nothing outside it.
#include <string>

namespace testdata {

// Empty once entered; else why it could not be (not root, no right to mount).
const std::string& EnterPrivateMountNamespace();

}  // namespace testdata
