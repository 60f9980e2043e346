#pragma once
// The program the system opens .txt files with, set for a test and put back as it was afterwards.
#include <windows.h>

#include <optional>
#include <string>

namespace e2e {

class ScopedTextFileAssociation {
 public:
  // HKCR\.txt names a class of the test's own whose "open" command starts `programPath` on the
  // file; an empty path leaves .txt with no program, as Wine's own prefix set-up does.
  explicit ScopedTextFileAssociation(const std::string& programPath);
  ~ScopedTextFileAssociation();
  ScopedTextFileAssociation(const ScopedTextFileAssociation&) = delete;
  ScopedTextFileAssociation& operator=(const ScopedTextFileAssociation&) = delete;

  bool Ready() const { return ready_; }

 private:
  bool hadKey_ = false;
  std::optional<std::string> previousClass_;  // the default value of HKCR\.txt before
  bool ready_ = false;
};

// Wine's Wordpad, which opens text files too: a viewer that is not the fallback.
std::string WordpadPath();

}  // namespace e2e
