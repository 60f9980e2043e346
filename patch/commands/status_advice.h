#pragma once
// What the status tells the player to do about each thing it finds off.
#include <string>
#include <vector>

#include "patch/commands/preview_command.h"
#include "patch/commands/status_command.h"

namespace durodivavu {

// A sentence for each kind of fact that is off in `facts`, each once; none when nothing is.
std::vector<std::string> StatusAdvice(const ApplyPreview& preview, const std::vector<StatusFact>& facts,
                                      const StatusWords& words);

}  // namespace durodivavu
