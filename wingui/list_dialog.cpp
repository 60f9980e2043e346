#include "wingui/list_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "wingui/centre_window.h"
#include "wingui/clipboard.h"
#include "wingui/list_ctrl.h"
#include "wingui/list_sort_order.h"
#include "wingui/tab_separated_text.h"

namespace wingui {

namespace {

// The template holds the controls at no size of their own: the dialog lays them out in pixels at
// initialisation, once its font tells how large the texts are, and again whenever it is resized.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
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
// The fewest rows the list keeps when the dialog is made smaller.
constexpr int kFewestRowsAfterResize = 3;
// A header item's text needs room beside it for its dividers and margins.
constexpr int kHeaderTextPadding = 20;

// One control of the template: a system class by its atom, or another by its name.
struct TemplateItem {
  DWORD style;
  DWORD exStyle;
  WORD id;
  WORD classAtom;
  const char* className;
  const char* text;
};

// The header lines, the list, the count line, Copy and Close.
constexpr TemplateItem kListDialogItems[] = {
    {SS_LEFT | SS_NOPREFIX, 0, kListDialogHeaderId, kStaticClass, nullptr, ""},
    {WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE, kListDialogListId, 0, WC_LISTVIEWA, ""},
    {SS_LEFT | SS_NOPREFIX, 0, kListDialogCountId, kStaticClass, nullptr, ""},
    {WS_TABSTOP | BS_PUSHBUTTON, 0, kListDialogCopyId, kButtonClass, nullptr, "&Copy"},
    {WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDCANCEL, kButtonClass, nullptr, "Close"},
};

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
  void Item(const TemplateItem& item) {
    AlignToDword();
    Dword(item.style | WS_CHILD | WS_VISIBLE);
    Dword(item.exStyle);
    for (int i = 0; i < 4; ++i) Word(0);  // x, y, cx, cy
    Word(item.id);
    if (item.className != nullptr) {
      Text(item.className);
    } else {
      Word(0xFFFF);
      Word(item.classAtom);
    }
    Text(item.text);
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
  t.Word(static_cast<WORD>(std::size(kListDialogItems)));
  for (int i = 0; i < 4; ++i) t.Word(0);  // x, y, cx, cy
  t.Word(0);   // no menu
  t.Word(0);   // the dialog class
  t.Text("");  // the title, set at initialisation
  t.Word(8);
  t.Text("Tahoma");  // the program's own dialog's font
  for (const TemplateItem& item : kListDialogItems) t.Item(item);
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

int Height(const RECT& rect) { return rect.bottom - rect.top; }
int Width(const RECT& rect) { return rect.right - rect.left; }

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

// Everything the dialog keeps from its start to its end.
struct ListDialogState {
  HWND owner = nullptr;
  const ListDialogContent* content = nullptr;
  CListCtrl list;
  std::string header;
  // In pixels of the dialog's font.
  int margin = 0, gap = 0, buttonWidth = 0, buttonHeight = 0, lineHeight = 0;
  int firstColumnWidth = 0;  // as wide as its texts: the room the others leave comes on top
  SIZE minimumSize{};        // of the whole window
  int sortColumn = -1;
  bool descending = false;
};

int HeaderHeight(HWND dialog, const ListDialogState& state, int width) {
  if (state.header.empty()) return 0;
  const FontDC dc(dialog);
  RECT text{0, 0, width, 0};
  ::DrawTextA(dc.Get(), state.header.c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  return Height(text);
}

const std::string& CellOf(const ListDialogContent& content, std::size_t row, std::size_t column) {
  static const std::string kEmpty;
  const std::vector<std::string>& cells = content.rows[row];
  return column < cells.size() ? cells[column] : kEmpty;
}

void FillList(CListCtrl& list, const ListDialogContent& content) {
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  for (std::size_t c = 0; c < content.columns.size(); ++c) {
    const int format = c > 0 && content.columns[c].alignRight ? LVCFMT_RIGHT : LVCFMT_LEFT;
    list.InsertColumn(static_cast<int>(c), content.columns[c].title, format, 50);
  }
  ::SendMessageA(list.m_hWnd, WM_SETREDRAW, FALSE, 0);
  list.SetItemCount(static_cast<int>(content.rows.size()));
  for (std::size_t r = 0; r < content.rows.size(); ++r) {
    // The row's place in the content goes with it through every sort.
    const int item = list.InsertItem(static_cast<int>(r), CellOf(content, r, 0), static_cast<LPARAM>(r));
    for (std::size_t c = 1; c < content.rows[r].size() && c < content.columns.size(); ++c) {
      list.SetItemText(item, static_cast<int>(c), content.rows[r][c]);
    }
  }
  // Each column as wide as its longest text, its title's included.
  for (std::size_t c = 0; c < content.columns.size(); ++c) {
    const int column = static_cast<int>(c);
    list.SetColumnWidth(column, LVSCW_AUTOSIZE);
    const int titleWidth = list.GetStringWidth(content.columns[c].title) + kHeaderTextPadding;
    list.SetColumnWidth(column, std::max(list.GetColumnWidth(column), titleWidth));
  }
  ::SendMessageA(list.m_hWnd, WM_SETREDRAW, TRUE, 0);
}

int ColumnsWidth(const CListCtrl& list, std::size_t columns) {
  int width = 0;
  for (std::size_t c = 0; c < columns; ++c) width += list.GetColumnWidth(static_cast<int>(c));
  return width;
}

// The room the columns leave goes to the first, so that no empty column shows beside them.
void FillFirstColumn(ListDialogState& state) {
  const std::size_t columns = state.content->columns.size();
  if (columns == 0) return;
  RECT listClient{};
  ::GetClientRect(state.list.m_hWnd, &listClient);
  const int others = ColumnsWidth(state.list, columns) - state.list.GetColumnWidth(0);
  state.list.SetColumnWidth(0, std::max(state.firstColumnWidth, Width(listClient) - others));
}

// Where a control goes in the client area, in pixels.
struct Spot {
  int x, y, width, height;
};

void Place(HWND dialog, int id, const Spot& spot) {
  ::SetWindowPos(::GetDlgItem(dialog, id), nullptr, spot.x, spot.y, spot.width, spot.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Every control laid out in the dialog's client area as it is now: the header lines at the top,
// the count line and the buttons at the bottom, the list filling what lies between.
void Layout(HWND dialog, ListDialogState& state) {
  RECT client{};
  ::GetClientRect(dialog, &client);
  const int width = std::max(Width(client) - 2 * state.margin, 1);
  const int headerHeight = HeaderHeight(dialog, state, width);
  int y = state.margin;
  if (headerHeight > 0) {
    Place(dialog, kListDialogHeaderId, {state.margin, y, width, headerHeight});
    y += headerHeight + state.gap;
  }
  const int buttonsTop = Height(client) - state.margin - state.buttonHeight;
  Place(dialog, kListDialogListId, {state.margin, y, width, std::max(buttonsTop - state.gap - y, 1)});
  FillFirstColumn(state);
  const int closeLeft = Width(client) - state.margin - state.buttonWidth;
  const int copyLeft = closeLeft - state.gap - state.buttonWidth;
  Place(dialog, IDCANCEL, {closeLeft, buttonsTop, state.buttonWidth, state.buttonHeight});
  Place(dialog, kListDialogCopyId, {copyLeft, buttonsTop, state.buttonWidth, state.buttonHeight});
  Place(dialog, kListDialogCountId,
        {state.margin, buttonsTop + (state.buttonHeight - state.lineHeight) / 2,
         std::max(copyLeft - state.gap - state.margin, 1), state.lineHeight});
}

RECT WorkAreaNear(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoA(::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}

// What the window adds around its client area: its caption and sizing border.
SIZE FrameSize(HWND dialog) {
  RECT frame{0, 0, 0, 0};
  ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongA(dialog, GWL_EXSTYLE)));
  return SIZE{Width(frame), Height(frame)};
}

int Width(SIZE size) { return static_cast<int>(size.cx); }
int Height(SIZE size) { return static_cast<int>(size.cy); }

// The list's rows: where the first begins below the column titles, and how tall each is. An
// empty list is given rows of the text's height.
struct RowMetrics {
  int top;
  int height;
};
RowMetrics MeasureRows(const ListDialogState& state, int listWidth) {
  ::SetWindowPos(state.list.m_hWnd, nullptr, 0, 0, listWidth, 400, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  RECT headerRect{};
  ::GetWindowRect(state.list.GetHeaderCtrl(), &headerRect);
  RowMetrics rows{Height(headerRect), state.lineHeight + 4};
  RECT itemRect{};
  if (!state.content->rows.empty() && state.list.GetItemRect(0, itemRect)) rows = {itemRect.top, Height(itemRect)};
  return rows;
}

void MeasureFont(HWND dialog, ListDialogState& state) {
  state.margin = UnitsAcross(dialog, kMarginDlu);
  state.gap = UnitsDown(dialog, kGapDlu);
  state.buttonWidth = UnitsAcross(dialog, kButtonWidthDlu);
  state.buttonHeight = UnitsDown(dialog, kButtonHeightDlu);
  const FontDC dc(dialog);
  TEXTMETRICA metrics{};
  ::GetTextMetricsA(dc.Get(), &metrics);
  state.lineHeight = metrics.tmHeight;
}

// The narrowest client area the dialog is given: its least width, or what the line below the list
// needs, the count and both buttons, when that is more.
int FewestClientWidth(HWND dialog, const ListDialogState& state) {
  SIZE count{};
  {
    const FontDC dc(dialog);
    const std::string& text = state.content->countText;
    ::GetTextExtentPoint32A(dc.Get(), text.c_str(), static_cast<int>(text.size()), &count);
  }
  const int bottomLine = 2 * state.margin + count.cx + 2 * state.gap + 2 * state.buttonWidth;
  return std::max(UnitsAcross(dialog, kMinimumWidthDlu), bottomLine);
}

// How tall the list is in pixels: what it shows around its rows (the column titles, its edges, a
// scroll bar), and each row.
struct ListHeight {
  int chrome;
  int row;
};

// The client height that shows the header lines at `width` and `rows` rows of the list.
int ClientHeightFor(HWND dialog, const ListDialogState& state, int width, const ListHeight& list, int rows) {
  const int headerHeight = HeaderHeight(dialog, state, std::max(width - 2 * state.margin, 1));
  const int fixed = state.margin + (headerHeight > 0 ? headerHeight + state.gap : 0) + state.gap +
                    state.buttonHeight + state.margin;
  return fixed + list.chrome + rows * list.row;
}

// The dialog's first size: as wide as the columns and the line below them, as tall as its rows
// (between the fewest and the most it shows), within the work area; and the least size a user
// can make it, with a few rows.
void SizeToContent(HWND dialog, ListDialogState& state) {
  const SIZE frame = FrameSize(dialog);
  const RECT work = WorkAreaNear(state.owner != nullptr ? state.owner : dialog);
  const int widest = std::max(Width(work) - Width(frame), 2 * state.margin + 1);
  const int tallest = Height(work) - Height(frame);
  const int edges = 2 * ::GetSystemMetrics(SM_CXEDGE);
  const int columnsWidth = ColumnsWidth(state.list, state.content->columns.size());
  const int fewestWidth = std::min(FewestClientWidth(dialog, state), widest);
  const int clientWidth =
      std::min(std::max(columnsWidth + ::GetSystemMetrics(SM_CXVSCROLL) + edges + 2 * state.margin, fewestWidth), widest);
  const int listWidth = clientWidth - 2 * state.margin;

  const RowMetrics rows = MeasureRows(state, listWidth);
  // A scroll bar below the rows when the columns are wider than the list.
  const int horizontalBar =
      columnsWidth + ::GetSystemMetrics(SM_CXVSCROLL) + edges > listWidth ? ::GetSystemMetrics(SM_CYHSCROLL) : 0;
  const ListHeight list{rows.top + edges + horizontalBar, std::max(rows.height, 1)};
  const int rowsWanted = static_cast<int>(std::clamp(state.content->rows.size(), kFewestRowsShown, kMostRowsShown));
  const int roomForRows = std::max((tallest - ClientHeightFor(dialog, state, clientWidth, list, 0)) / list.row, 1);
  const int clientHeight = ClientHeightFor(dialog, state, clientWidth, list, std::min(rowsWanted, roomForRows));

  const int fewestHeight = ClientHeightFor(dialog, state, fewestWidth, list, kFewestRowsAfterResize);
  state.minimumSize = SIZE{std::min(fewestWidth, clientWidth) + frame.cx, std::min(fewestHeight, clientHeight) + frame.cy};
  ::SetWindowPos(dialog, nullptr, 0, 0, clientWidth + frame.cx, clientHeight + frame.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

// The texts in their controls, the controls laid out around the list, the dialog sized to them
// and centred over its owner.
void Initialise(HWND dialog, ListDialogState& state) {
  const ListDialogContent& content = *state.content;
  ::SetWindowTextA(dialog, content.title.c_str());
  state.header = Joined(content.headerLines);
  ::SetDlgItemTextA(dialog, kListDialogHeaderId, state.header.c_str());
  if (state.header.empty()) ::ShowWindow(::GetDlgItem(dialog, kListDialogHeaderId), SW_HIDE);
  ::SetDlgItemTextA(dialog, kListDialogCountId, content.countText.c_str());
  state.list.Attach(::GetDlgItem(dialog, kListDialogListId));
  FillList(state.list, content);
  state.firstColumnWidth = content.columns.empty() ? 0 : state.list.GetColumnWidth(0);

  MeasureFont(dialog, state);
  SizeToContent(dialog, state);
  Layout(dialog, state);
  if (state.owner != nullptr) {
    CentreOverWindow(dialog, state.owner);
  } else {
    CentreInWorkArea(dialog);
  }
}

ColumnOrder OrderOf(const ListColumn& column) {
  if (column.sortsByRowOrder) return ColumnOrder::RowOrder;
  return column.alignRight ? ColumnOrder::Number : ColumnOrder::Text;
}

// The list view hands over two rows' item data: their places in the content.
int CALLBACK CompareListRows(LPARAM first, LPARAM second, LPARAM sortState) noexcept {
  const ListDialogState& state = *reinterpret_cast<const ListDialogState*>(sortState);
  const auto column = static_cast<std::size_t>(state.sortColumn);
  const auto a = static_cast<std::size_t>(first);
  const auto b = static_cast<std::size_t>(second);
  const int result = CompareCells(OrderOf(state.content->columns[column]), {CellOf(*state.content, a, column), a},
                                  {CellOf(*state.content, b, column), b});
  return state.descending ? -result : result;
}

// A click on a column's title: sorted by it, the other way round when it was already.
void SortBy(ListDialogState& state, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= state.content->columns.size()) return;
  state.descending = column == state.sortColumn && !state.descending;
  if (state.sortColumn >= 0) state.list.SetSortMark(state.sortColumn, CListCtrl::SortMark::None);
  state.sortColumn = column;
  state.list.SortItems(CompareListRows, reinterpret_cast<LPARAM>(&state));
  state.list.SetSortMark(column, state.descending ? CListCtrl::SortMark::Down : CListCtrl::SortMark::Up);
}

// The selected rows, or every row when none is, in the order the list shows them, under the
// column titles.
void CopyRows(HWND dialog, const ListDialogState& state) {
  const ListDialogContent& content = *state.content;
  std::vector<std::string> titles;
  for (const ListColumn& column : content.columns) titles.push_back(column.title);
  const UINT which = state.list.GetSelectedCount() > 0 ? LVNI_SELECTED : LVNI_ALL;
  std::vector<std::vector<std::string>> rows;
  for (int item = state.list.GetNextItem(-1, which); item >= 0; item = state.list.GetNextItem(item, which)) {
    const auto row = static_cast<std::size_t>(state.list.GetItemData(item));
    std::vector<std::string>& cells = rows.emplace_back();
    for (std::size_t c = 0; c < content.columns.size(); ++c) cells.push_back(CellOf(content, row, c));
  }
  if (!CopyTextToClipboard(dialog, TabSeparatedText(titles, rows))) {
    ::MessageBoxA(dialog, "The rows could not be put on the clipboard: another program holds it. Try again.",
                  content.title.c_str(), MB_OK | MB_ICONWARNING);
  }
}

void OnListNotify(HWND dialog, ListDialogState& state, const NMHDR& notice) {
  if (notice.code == LVN_COLUMNCLICK) {
    SortBy(state, reinterpret_cast<const NMLISTVIEW&>(notice).iSubItem);
  } else if (notice.code == LVN_KEYDOWN && ::GetKeyState(VK_CONTROL) < 0) {
    const WORD key = reinterpret_cast<const NMLVKEYDOWN&>(notice).wVKey;
    if (key == 'C') CopyRows(dialog, state);
    if (key == 'A') state.list.SelectAll();
  }
}

// No exception may leave a dialog procedure: Wine would swallow it and carry on half done.
INT_PTR HandleMessage(HWND dialog, ListDialogState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Layout(dialog, state);
      return TRUE;
    case WM_GETMINMAXINFO:
      if (state.minimumSize.cx == 0) return FALSE;  // not sized yet
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{state.minimumSize.cx, state.minimumSize.cy};
      return TRUE;
    case WM_NOTIFY:
      if (reinterpret_cast<const NMHDR*>(lParam)->idFrom != kListDialogListId) return FALSE;
      OnListNotify(dialog, state, *reinterpret_cast<const NMHDR*>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      // Close, Enter (Close is the default button) and Esc; the close box comes as IDCANCEL.
      if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) {
        ::EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      if (LOWORD(wParam) == kListDialogCopyId) {
        CopyRows(dialog, state);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK ListDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_INITDIALOG) {
    auto* state = reinterpret_cast<ListDialogState*>(lParam);
    ::SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    try {
      Initialise(dialog, *state);
    } catch (...) {
      ::EndDialog(dialog, -1);
    }
    return TRUE;  // the focus to the list, the first tab stop, so that the keys scroll it
  }
  // The messages before WM_INITDIALOG find no state.
  auto* state = reinterpret_cast<ListDialogState*>(::GetWindowLongPtrA(dialog, DWLP_USER));
  if (state == nullptr) return FALSE;
  try {
    return HandleMessage(dialog, *state, message, wParam, lParam);
  } catch (...) {
    ::EndDialog(dialog, -1);
    return TRUE;
  }
}

}  // namespace

bool ShowListDialog(HWND owner, const ListDialogContent& content) {
  const std::vector<WORD> words = ListDialogTemplate();
  ListDialogState state;
  state.owner = owner;
  state.content = &content;
  const INT_PTR result = ::DialogBoxIndirectParamA(::GetModuleHandleA(nullptr),
                                                   reinterpret_cast<LPCDLGTEMPLATEA>(words.data()), owner,
                                                   ListDialogProc, reinterpret_cast<LPARAM>(&state));
  return result == IDCANCEL;
}

}  // namespace wingui
