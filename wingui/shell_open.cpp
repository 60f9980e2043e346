#include "wingui/shell_open.h"

#include <objbase.h>
#include <shellapi.h>

namespace wingui {

namespace {

// The shell may hand the file to an extension that needs COM on the calling thread.
class ComScope {
 public:
  ComScope() : initialised_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
  ~ComScope() {
    if (initialised_) ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool initialised_;
};

// A result above 32 is success; anything else an error code.
INT_PTR ShellOpen(HWND owner, const char* file, const char* parameters) {
  const ComScope com;
  return reinterpret_cast<INT_PTR>(::ShellExecuteA(owner, "open", file, parameters, nullptr, SW_SHOWNORMAL));
}

}  // namespace

ShellOpenResult OpenWithAssociatedProgram(HWND owner, const std::string& path) {
  const INT_PTR result = ShellOpen(owner, path.c_str(), nullptr);
  if (result > 32) return ShellOpenResult::Opened;
  return result == SE_ERR_NOASSOC ? ShellOpenResult::NoAssociatedProgram : ShellOpenResult::Failed;
}

bool OpenWithProgram(HWND owner, const char* program, const std::string& path) {
  const std::string argument = "\"" + path + "\"";
  return ShellOpen(owner, program, argument.c_str()) > 32;
}

}  // namespace wingui
