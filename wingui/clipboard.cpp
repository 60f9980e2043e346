#include "wingui/clipboard.h"

#include <cstring>

namespace wingui {

namespace {

// The clipboard open for this window until the scope ends.
class OpenClipboardScope {
 public:
  explicit OpenClipboardScope(HWND owner) : open_(::OpenClipboard(owner) != FALSE) {}
  ~OpenClipboardScope() {
    if (open_) ::CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  bool Open() const { return open_; }

 private:
  bool open_;
};

}  // namespace

bool CopyTextToClipboard(HWND owner, const std::string& text) {
  const OpenClipboardScope clipboard(owner);
  if (!clipboard.Open() || !::EmptyClipboard()) return false;
  const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (memory == nullptr) return false;
  void* bytes = ::GlobalLock(memory);
  if (bytes == nullptr) {
    ::GlobalFree(memory);
    return false;
  }
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  ::GlobalUnlock(memory);
  // Once taken, the memory is the clipboard's.
  if (::SetClipboardData(CF_TEXT, memory) == nullptr) {
    ::GlobalFree(memory);
    return false;
  }
  return true;
}

}  // namespace wingui
