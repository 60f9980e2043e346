#pragma once
// Apply's work on the data file once it is open and of a size class: find, decide, carry out
// through the run's effects. Apply and its preview both run it, each with effects of its own.
#include "patch/commands/apply_context.h"
#include "patch/commands/command_host.h"

namespace durodivavu {

// How the run ended: every setting written, the command ended by a failure it told, or a critical
// error. Apply says "Done" for the first; a preview, which writes nothing, does not.
enum class ApplyEnd { Done, Stopped, Critical };
ApplyEnd ApplyToDataFile(ApplyContext& run);

}  // namespace durodivavu
