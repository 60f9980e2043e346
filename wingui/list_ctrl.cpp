#include "wingui/list_ctrl.h"

#include <algorithm>
#include <vector>

namespace wingui {

int CListCtrl::InsertColumn(int column, const std::string& title, int format, int width) {
  LVCOLUMNA info{};
  info.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
  info.fmt = format;
  info.cx = width;
  info.pszText = const_cast<char*>(title.c_str());
  info.iSubItem = column;
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info)));
}

int CListCtrl::InsertItem(int item, const std::string& text, LPARAM data) {
  LVITEMA info{};
  info.mask = LVIF_TEXT | LVIF_PARAM;
  info.iItem = item;
  info.pszText = const_cast<char*>(text.c_str());
  info.lParam = data;
  return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&info)));
}

bool CListCtrl::SetItemText(int item, int subItem, const std::string& text) {
  LVITEMA info{};
  info.iSubItem = subItem;
  info.pszText = const_cast<char*>(text.c_str());
  return SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)) != 0;
}

std::string CListCtrl::GetItemText(int item, int subItem) const {
  // The list copies as much as fits and answers how much it copied: a text that filled the buffer
  // may be longer.
  for (std::size_t size = 256;; size *= 4) {
    std::vector<char> buffer(size);
    LVITEMA info{};
    info.iSubItem = subItem;
    info.pszText = buffer.data();
    info.cchTextMax = static_cast<int>(buffer.size());
    const auto copied = static_cast<std::size_t>(
        SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)));
    if (copied + 1 < size || size >= (1u << 20)) return std::string(buffer.data(), std::min(copied, size - 1));
  }
}

LPARAM CListCtrl::GetItemData(int item) const {
  LVITEMA info{};
  info.mask = LVIF_PARAM;
  info.iItem = item;
  return SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info)) ? info.lParam : 0;
}

int CListCtrl::GetColumnCount() const {
  return static_cast<int>(::SendMessageA(GetHeaderCtrl(), HDM_GETITEMCOUNT, 0, 0));
}

int CListCtrl::GetStringWidth(const std::string& text) const {
  return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

void CListCtrl::SetSortMark(int column, SortMark mark) {
  const HWND header = GetHeaderCtrl();
  HDITEMA item{};
  item.mask = HDI_FORMAT;
  if (!::SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item))) return;
  item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
  if (mark == SortMark::Up) item.fmt |= HDF_SORTUP;
  if (mark == SortMark::Down) item.fmt |= HDF_SORTDOWN;
  ::SendMessageA(header, HDM_SETITEMA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
}

bool CListCtrl::GetItemRect(int item, RECT& rect) const {
  rect = RECT{};
  rect.left = LVIR_BOUNDS;
  return SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect)) != 0;
}

void CListCtrl::SelectAll() {
  LVITEMA state{};
  state.stateMask = LVIS_SELECTED;
  state.state = LVIS_SELECTED;
  SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
}

}  // namespace wingui
