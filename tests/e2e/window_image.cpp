/*
 * Copies a window's rectangle from the screen into a bitmap in memory and writes that as a BMP
 * file. Small owner classes release the GDI handles on every return path of SaveWindowImage. As
 * the pixels come from the screen, another window lying on top appears in the picture too.
 */
#include "tests/e2e/window_image.h"

#include <cstdint>
#include <fstream>

namespace e2e {
namespace {

class ScreenDc {
 public:
  ScreenDc() : dc_(::GetDC(nullptr)) {}
  ~ScreenDc() {
    if (dc_ != nullptr) ::ReleaseDC(nullptr, dc_);
  }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

class MemoryDc {
 public:
  explicit MemoryDc(HDC compatible) : dc_(::CreateCompatibleDC(compatible)) {}
  ~MemoryDc() {
    if (dc_ != nullptr) ::DeleteDC(dc_);
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

class DibSection {
 public:
  DibSection(HDC dc, const BITMAPINFO& info)
      : bitmap_(::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits_, nullptr, 0)) {}
  ~DibSection() {
    if (bitmap_ != nullptr) ::DeleteObject(bitmap_);
  }
  DibSection(const DibSection&) = delete;
  DibSection& operator=(const DibSection&) = delete;
  HBITMAP Get() const { return bitmap_; }
  // The pixel memory belongs to the bitmap and is valid only as long as this object lives.
  const void* Bits() const { return bits_; }

 private:
  // Must stay declared before bitmap_: members are initialized in this order, so the null set here
  // comes before CreateDIBSection stores the address.
  void* bits_ = nullptr;
  HBITMAP bitmap_;
};

}  // namespace

bool SaveWindowImage(HWND window, const std::string& bmpPath) {
  RECT rect{};
  if (!::GetWindowRect(window, &rect)) return false;
  const LONG width = rect.right - rect.left;
  const LONG height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return false;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as a BMP file stores its rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  // BMP rows are padded to a multiple of four bytes: a width of 101 needs 303 bytes and takes 304.
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
  info.bmiHeader.biSizeImage = imageBytes;

  const ScreenDc screen;
  const MemoryDc memory(screen.Get());
  const DibSection image(screen.Get(), info);
  if (screen.Get() == nullptr || memory.Get() == nullptr || image.Get() == nullptr) return false;
  // The previous bitmap is selected back below because GDI does not delete a bitmap still selected
  // into a device context, and image is destroyed before memory.
  const HGDIOBJ previous = ::SelectObject(memory.Get(), image.Get());
  // GDI may batch this copy; GdiFlush completes it before the pixels are read directly through
  // Bits.
  const bool copied = ::BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), rect.left, rect.top, SRCCOPY) != 0;
  ::GdiFlush();
  ::SelectObject(memory.Get(), previous);
  if (!copied) return false;

  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;  // "BM"
  // The pixels follow the two headers, 14 + 40 = 54 bytes in; a 101 by 10 image makes a file of 54
  // + 3040 = 3094 bytes.
  header.bfOffBits = sizeof header + sizeof info.bmiHeader;
  header.bfSize = header.bfOffBits + imageBytes;
  std::ofstream file(bmpPath, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(&header), sizeof header);
  file.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
  file.write(static_cast<const char*>(image.Bits()), imageBytes);
  // An open or write that failed earlier leaves the stream in a failed state, so this one check
  // covers them all.
  return static_cast<bool>(file.flush());
}

}  // namespace e2e
