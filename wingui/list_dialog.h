#pragma once
// A read-only list of rows in columns, under a few lines of text, with a count line, a Copy and a
// Close button below it: a modal dialog built at run time from a template in memory, so that it
// needs nothing in the program's resources. A click on a column's title sorts the rows by it (a
// second click reverses the order); the dialog can be resized; Ctrl+C and Copy put the selected
// rows, or all when none is selected, on the clipboard as tab-separated text.
#include <windows.h>

#include <string>
#include <vector>

namespace wingui {

struct ListColumn {
  std::string title;
  bool alignRight = false;  // for numbers, which it sorts as numbers; the first column is always aligned left
  // Sorts by the rows' own order rather than by the cells' texts: for a first column whose order
  // is the content's grouping.
  bool sortsByRowOrder = false;
};

struct ListDialogContent {
  std::string title;
  std::vector<std::string> headerLines;  // above the list, each a paragraph of its own
  std::vector<ListColumn> columns;
  std::vector<std::vector<std::string>> rows;  // a row's cells, in the columns' order; missing ones empty
  std::string countText;                     // below the list
};

// The dialog's own controls, for reading it from outside. None is 0xFFFF, the id of a message
// box's text.
inline constexpr int kListDialogHeaderId = 100;
inline constexpr int kListDialogListId = 101;  // a list view in report view
inline constexpr int kListDialogCountId = 102;
inline constexpr int kListDialogCopyId = 103;
// The Close button is the default button and has the id of Esc and the close box, IDCANCEL.

// Shows the dialog modal to `owner`, centred over it, wide enough for every column's longest text
// and the line below the list where the work area allows, and returns when the user closes it:
// the Close button, Enter, Esc or the close box. False when it could not be shown.
bool ShowListDialog(HWND owner, const ListDialogContent& content);

}  // namespace wingui
