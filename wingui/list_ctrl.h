#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "wingui/wnd.h"

namespace wingui {

// A list view in report view: columns with titles, rows of texts, each row carrying a number of
// its own (its item data) that stays with it when the list is sorted.
class CListCtrl : public CWnd {
 public:
  void SetExtendedStyle(DWORD style) { SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style); }
  // `format`: LVCFMT_LEFT or LVCFMT_RIGHT.
  int InsertColumn(int column, const std::string& title, int format, int width);
  int InsertItem(int item, const std::string& text, LPARAM data);
  bool SetItemText(int item, int subItem, const std::string& text);
  std::string GetItemText(int item, int subItem) const;
  LPARAM GetItemData(int item) const;
  int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
  // Room for this many rows before they are added.
  void SetItemCount(int count) { SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(count)); }

  int GetColumnCount() const;
  // A width in pixels, or LVSCW_AUTOSIZE for the widest cell's.
  void SetColumnWidth(int column, int width) { SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0)); }
  int GetColumnWidth(int column) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column))); }
  // The text's width in the list's font.
  int GetStringWidth(const std::string& text) const;
  HWND GetHeaderCtrl() const { return reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)); }
  enum class SortMark { None, Up, Down };
  // The arrow in a column's title that tells the order the rows are sorted in.
  void SetSortMark(int column, SortMark mark);

  // The bounds of a row (LVIR_BOUNDS) in the list's client area; false when it has none.
  bool GetItemRect(int item, RECT& rect) const;
  // -1 for the first match; -1 when none follows.
  int GetNextItem(int after, UINT flags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(after), MAKELPARAM(flags, 0)));
  }
  int GetSelectedCount() const { return static_cast<int>(SendMessage(LVM_GETSELECTEDCOUNT)); }
  void SelectAll();
  // `compare` is given two rows' item data and `data`, and answers as strcmp does.
  bool SortItems(PFNLVCOMPARE compare, LPARAM data) { return SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(data), reinterpret_cast<LPARAM>(compare)) != 0; }
};

}  // namespace wingui
