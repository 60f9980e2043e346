#pragma once
// Why a file operation failed, in the player's words: one table from the system's result of the
// call that failed to the sentence a box ends with.
#include <string>

#include "platform/file_ops.h"

namespace durodivavu {

// "the disk is full (system error 28)", ...
std::string FailureCause(const platform::FileResult& result);

// `text`, then a paragraph that gives the cause: "\n\nWhat the system said: the disk is full."
std::string WithCause(const std::string& text, const platform::FileResult& result);

}  // namespace durodivavu
