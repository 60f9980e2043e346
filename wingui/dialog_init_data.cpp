#include "wingui/dialog_init_data.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace wingui {

namespace {

// The data keeps the 16-bit message codes; this is how it writes CB_ADDSTRING.
constexpr WORD kStoredComboAddString = 0x0403;

std::uint16_t Word(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t DoubleWord(const unsigned char* p) {
  return static_cast<std::uint32_t>(Word(p)) | (static_cast<std::uint32_t>(Word(p + 2)) << 16);
}

}  // namespace

void RunDialogInitData(HWND hDlg, HINSTANCE hInstance, UINT templateId) {
  const HRSRC resource =
      ::FindResourceA(hInstance, MAKEINTRESOURCEA(templateId), MAKEINTRESOURCEA(kDialogInitResourceType));
  if (resource == nullptr) return;
  const HGLOBAL loaded = ::LoadResource(hInstance, resource);
  const auto* data = static_cast<const unsigned char*>(loaded == nullptr ? nullptr : ::LockResource(loaded));
  if (data == nullptr) return;
  const std::size_t size = ::SizeofResource(hInstance, resource);

  // Entries: control id, message, data length, data; a zero control id ends the list. An entry
  // that runs past the end of the resource ends it as well.
  constexpr std::size_t kEntryHeader = 8;
  std::size_t pos = 0;
  while (pos + 2 <= size && Word(data + pos) != 0) {
    if (pos + kEntryHeader > size) break;
    const WORD controlId = Word(data + pos);
    const WORD message = Word(data + pos + 2);
    const std::uint32_t length = DoubleWord(data + pos + 4);
    pos += kEntryHeader;
    if (length > size - pos) break;
    if (message == kStoredComboAddString) {
      const char* text = reinterpret_cast<const char*>(data + pos);
      const std::string item(text, ::strnlen(text, length));
      ::SendDlgItemMessageA(hDlg, controlId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    pos += length;
  }
}

}  // namespace wingui
