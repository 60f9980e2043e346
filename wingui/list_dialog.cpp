#include "wingui/list_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "wingui/centre_window.h"

namespace wingui {

namespace {

// The template holds the controls at no size of their own: the dialog lays them out in pixels at
// initialisation, once its font tells how large the texts are.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;

// Sizes in dialog units, as the program's own dialog uses them.
constexpr int kMarginDlu = 7;
constexpr int kGapDlu = 4;
constexpr int kButtonWidthDlu = 50;
constexpr int kButtonHeightDlu = 14;
constexpr int kMinimumWidthDlu = 240;
constexpr std::size_t kFewestRowsShown = 5;
constexpr std::size_t kMostRowsShown = 18;
// A header item's text needs room beside it for its dividers and margins.
constexpr int kHeaderTextPadding = 20;

class TemplateWriter {
 public:
  void Word(WORD word) { words_.push_back(word); }
  void Dword(DWORD dword) {
    Word(LOWORD(dword));
    Word(HIWORD(dword));
  }
  // ASCII text as the template's UTF-16, with its terminating NUL.
  void Text(const char* text) {
    for (; *text != '\0'; ++text) Word(static_cast<unsigned char>(*text));
    Word(0);
  }
  // Every item begins on a DWORD boundary of the template.
  void AlignToDword() {
    if (words_.size() % 2 != 0) Word(0);
  }
  void Item(DWORD style, DWORD exStyle, WORD id, WORD classAtom, const char* className, const char* text) {
    AlignToDword();
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(exStyle);
    for (int i = 0; i < 4; ++i) Word(0);  // x, y, cx, cy
    Word(id);
    if (className != nullptr) {
      Text(className);
    } else {
      Word(0xFFFF);
      Word(classAtom);
    }
    Text(text);
    Word(0);  // no creation data
  }
  // The words, in storage that new[] aligns for any type: a DWORD boundary at its start.
  const std::vector<WORD>& Words() const { return words_; }

 private:
  std::vector<WORD> words_;
};

std::vector<WORD> ListDialogTemplate() {
  TemplateWriter t;
  t.Dword(kDialogStyle);
  t.Dword(0);  // extended style
  t.Word(4);   // items
  for (int i = 0; i < 4; ++i) t.Word(0);  // x, y, cx, cy
  t.Word(0);   // no menu
  t.Word(0);   // the dialog class
  t.Text("");  // the title, set at initialisation
  t.Word(8);
  t.Text("Tahoma");  // the program's own dialog's font
  t.Item(SS_LEFT | SS_NOPREFIX, 0, kListDialogHeaderId, kStaticClass, nullptr, "");
  t.Item(WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, WS_EX_CLIENTEDGE,
         kListDialogListId, 0, WC_LISTVIEWA, "");
  t.Item(SS_LEFT | SS_NOPREFIX, 0, kListDialogCountId, kStaticClass, nullptr, "");
  t.Item(WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDCANCEL, kButtonClass, nullptr, "Close");
  return t.Words();
}

// A window's device context with the window's font selected, for measuring its texts.
class FontDC {
 public:
  explicit FontDC(HWND window)
      : window_(window),
        dc_(::GetDC(window)),
        previous_(dc_ != nullptr ? ::SelectObject(dc_, reinterpret_cast<HGDIOBJ>(::SendMessageA(window, WM_GETFONT, 0, 0)))
                                 : nullptr) {}
  ~FontDC() {
    if (dc_ == nullptr) return;
    if (previous_ != nullptr) ::SelectObject(dc_, previous_);
    ::ReleaseDC(window_, dc_);
  }
  FontDC(const FontDC&) = delete;
  FontDC& operator=(const FontDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
  HGDIOBJ previous_;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

int StringWidth(HWND list, const std::string& text) {
  return static_cast<int>(::SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

void FillList(HWND list, const ListDialogContent& content) {
  ::SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  for (std::size_t c = 0; c < content.columns.size(); ++c) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
    column.fmt = c > 0 && content.columns[c].alignRight ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.cx = 50;
    column.pszText = const_cast<char*>(content.columns[c].title.c_str());
    column.iSubItem = static_cast<int>(c);
    ::SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
  }
  ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  ::SendMessageA(list, LVM_SETITEMCOUNT, content.rows.size(), 0);
  for (std::size_t r = 0; r < content.rows.size(); ++r) {
    const std::vector<std::string>& cells = content.rows[r];
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(r);
    item.pszText = const_cast<char*>(cells.empty() ? "" : cells[0].c_str());
    const int index = static_cast<int>(::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    for (std::size_t c = 1; c < cells.size() && c < content.columns.size(); ++c) {
      LVITEMA cell{};
      cell.iSubItem = static_cast<int>(c);
      cell.pszText = const_cast<char*>(cells[c].c_str());
      ::SendMessageA(list, LVM_SETITEMTEXTA, index, reinterpret_cast<LPARAM>(&cell));
    }
  }
  // Each column as wide as its longest text, its title's included.
  for (std::size_t c = 0; c < content.columns.size(); ++c) {
    ::SendMessageA(list, LVM_SETCOLUMNWIDTH, c, MAKELPARAM(LVSCW_AUTOSIZE, 0));
    const int contentWidth = static_cast<int>(::SendMessageA(list, LVM_GETCOLUMNWIDTH, c, 0));
    const int titleWidth = StringWidth(list, content.columns[c].title) + kHeaderTextPadding;
    ::SendMessageA(list, LVM_SETCOLUMNWIDTH, c, MAKELPARAM(std::max(contentWidth, titleWidth), 0));
  }
  ::SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

int ColumnsWidth(HWND list, std::size_t columns) {
  int width = 0;
  for (std::size_t c = 0; c < columns; ++c) width += static_cast<int>(::SendMessageA(list, LVM_GETCOLUMNWIDTH, c, 0));
  return width;
}

// Dialog units across and down in the dialog's font, in pixels.
int UnitsAcross(HWND dialog, int units) {
  RECT rect{0, 0, units, 0};
  ::MapDialogRect(dialog, &rect);
  return rect.right;
}
int UnitsDown(HWND dialog, int units) {
  RECT rect{0, 0, 0, units};
  ::MapDialogRect(dialog, &rect);
  return rect.bottom;
}

int Height(const RECT& rect) { return rect.bottom - rect.top; }
int Width(const RECT& rect) { return rect.right - rect.left; }

RECT WorkAreaNear(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoA(::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}

void Place(HWND dialog, int id, int x, int y, int width, int height) {
  ::SetWindowPos(::GetDlgItem(dialog, id), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The texts in their controls, the controls laid out around the list, the dialog sized to them
// and centred over its owner.
void Initialise(HWND dialog, HWND owner, const ListDialogContent& content) {
  ::SetWindowTextA(dialog, content.title.c_str());
  const std::string header = Joined(content.headerLines);
  ::SetDlgItemTextA(dialog, kListDialogHeaderId, header.c_str());
  ::SetDlgItemTextA(dialog, kListDialogCountId, content.countText.c_str());
  const HWND list = ::GetDlgItem(dialog, kListDialogListId);
  FillList(list, content);

  const int margin = UnitsAcross(dialog, kMarginDlu);
  const int gap = UnitsDown(dialog, kGapDlu);
  const int buttonWidth = UnitsAcross(dialog, kButtonWidthDlu);
  const int buttonHeight = UnitsDown(dialog, kButtonHeightDlu);
  const int edges = 2 * ::GetSystemMetrics(SM_CXEDGE);

  RECT frame{0, 0, 0, 0};
  ::AdjustWindowRectEx(&frame, kDialogStyle, FALSE, 0);
  const RECT work = WorkAreaNear(owner != nullptr ? owner : dialog);
  const int widest = Width(work) - Width(frame);
  const int tallest = Height(work) - Height(frame);

  const int columnsWidth = ColumnsWidth(list, content.columns.size());
  const int listWidth = std::clamp(columnsWidth + ::GetSystemMetrics(SM_CXVSCROLL) + edges,
                                   UnitsAcross(dialog, kMinimumWidthDlu) - 2 * margin, std::max(widest - 2 * margin, 1));
  const int clientWidth = listWidth + 2 * margin;

  int headerHeight = 0;
  int lineHeight = 0;
  {
    const FontDC dc(dialog);
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc.Get(), &metrics);
    lineHeight = metrics.tmHeight;
    if (!header.empty()) {
      RECT text{0, 0, listWidth, 0};
      ::DrawTextA(dc.Get(), header.c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
      headerHeight = Height(text);
    }
  }

  // The list's height: its header, the rows it shows and a scroll bar below them when the columns
  // are wider than it.
  ::SetWindowPos(list, nullptr, 0, 0, listWidth, 400, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  // The rows begin where the first one is, a little below the column header; an empty list is
  // given rows of the text's height.
  RECT headerRect{};
  ::GetWindowRect(reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0)), &headerRect);
  int rowsTop = Height(headerRect);
  int rowHeight = lineHeight + 4;
  RECT itemRect{};
  itemRect.left = LVIR_BOUNDS;
  if (!content.rows.empty() && ::SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&itemRect))) {
    rowsTop = itemRect.top;
    rowHeight = Height(itemRect);
  }
  const int horizontalBar =
      columnsWidth + ::GetSystemMetrics(SM_CXVSCROLL) + edges > listWidth ? ::GetSystemMetrics(SM_CYHSCROLL) : 0;
  const int fixedHeight = margin + (headerHeight > 0 ? headerHeight + gap : 0) + gap + buttonHeight + margin;
  const int listChrome = rowsTop + edges + horizontalBar;
  const std::size_t rowsWanted = std::clamp(content.rows.size(), kFewestRowsShown, kMostRowsShown);
  const int roomForRows = std::max((tallest - fixedHeight - listChrome) / std::max(rowHeight, 1), 1);
  const int rowsShown = std::min(static_cast<int>(rowsWanted), roomForRows);
  const int listHeight = listChrome + rowsShown * rowHeight;

  int y = margin;
  if (headerHeight > 0) {
    Place(dialog, kListDialogHeaderId, margin, y, listWidth, headerHeight);
    y += headerHeight + gap;
  } else {
    ::ShowWindow(::GetDlgItem(dialog, kListDialogHeaderId), SW_HIDE);
  }
  Place(dialog, kListDialogListId, margin, y, listWidth, listHeight);
  // The room the columns leave goes to the first, so that no empty column shows beside them.
  RECT listClient{};
  ::GetClientRect(list, &listClient);
  if (!content.columns.empty() && Width(listClient) > columnsWidth) {
    const int first = static_cast<int>(::SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0));
    ::SendMessageA(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(first + Width(listClient) - columnsWidth, 0));
  }
  y += listHeight + gap;
  const int buttonLeft = clientWidth - margin - buttonWidth;
  Place(dialog, kListDialogCountId, margin, y + (buttonHeight - lineHeight) / 2, buttonLeft - gap - margin,
        lineHeight);
  Place(dialog, IDCANCEL, buttonLeft, y, buttonWidth, buttonHeight);
  y += buttonHeight + margin;

  ::SetWindowPos(dialog, nullptr, 0, 0, clientWidth + Width(frame), y + Height(frame),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  if (owner != nullptr) {
    CentreOverWindow(dialog, owner);
  } else {
    CentreInWorkArea(dialog);
  }
}

struct DialogStart {
  HWND owner;
  const ListDialogContent* content;
};

INT_PTR CALLBACK ListDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  switch (message) {
    case WM_INITDIALOG: {
      const DialogStart& start = *reinterpret_cast<const DialogStart*>(lParam);
      // No exception may leave a dialog procedure: Wine would swallow it and carry on half done.
      try {
        Initialise(dialog, start.owner, *start.content);
      } catch (...) {
        ::EndDialog(dialog, -1);
      }
      return TRUE;  // the focus to the list, the first tab stop, so that the keys scroll it
    }
    case WM_COMMAND:
      // Close, Enter (Close is the default button) and Esc; the close box comes as IDCANCEL.
      if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)) {
        ::EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

bool ShowListDialog(HWND owner, const ListDialogContent& content) {
  const std::vector<WORD> words = ListDialogTemplate();
  const DialogStart start{owner, &content};
  const INT_PTR result = ::DialogBoxIndirectParamA(::GetModuleHandleA(nullptr),
                                                   reinterpret_cast<LPCDLGTEMPLATEA>(words.data()), owner,
                                                   ListDialogProc, reinterpret_cast<LPARAM>(&start));
  return result == IDCANCEL;
}

}  // namespace wingui
