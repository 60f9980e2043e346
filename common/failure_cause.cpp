/*
 * Turns the result of a file call into the words a box ends with: the kind of error picks the
 * sentence, and the system's own number follows it where there is one.
 */
#include "common/failure_cause.h"

namespace durodivavu {

namespace {

const char* Words(platform::FileError error) {
  using platform::FileError;
  switch (error) {
    case FileError::None: return "nothing went wrong";
    case FileError::NotFound: return "there is no file of that name, or no folder on the way to it";
    case FileError::Denied: return "access was denied: the file or its folder is read-only, or this user may not change it";
    case FileError::Busy: return "another program holds the file open";
    case FileError::Locked: return "another program holds a lock on the file";
    case FileError::NoSpace: return "the disk is full";
    case FileError::Refused:
      return "something other than a plain file stands at its name, or its name is a link to one of the game's files";
    case FileError::Short: return "the file ended sooner than it did when it was read (cut short by another program?)";
    case FileError::Unsupported: return "the file system cannot do what was asked";
    case FileError::Other: break;
  }
  // Reached by Other and by a value no case names, so the caller gets a real string to build on,
  // not null.
  return "the system reported an error";
}

}  // namespace

std::string FailureCause(const platform::FileResult& result) {
  std::string cause = Words(result.error);
  // A code of 0 adds nothing; Denied with code 5 puts "(system error 5)" after the sentence,
  // before the full stop that WithCause adds.
  if (result.code != 0) cause += " (system error " + std::to_string(result.code) + ")";
  return cause;
}

std::string WithCause(const std::string& text, const platform::FileResult& result) {
  return text + "\n\nWhat the system said: " + FailureCause(result) + ".";
}

}  // namespace durodivavu
