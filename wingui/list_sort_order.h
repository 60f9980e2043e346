#pragma once
// The order a click on a list's column title sorts its rows in.
#include <cstddef>
#include <string_view>

namespace wingui {

enum class ColumnOrder {
  Text,      // the cells' texts, letters without regard to case
  Number,    // the number each cell begins with; cells without one after those with one, by text
  RowOrder,  // the rows' own order, as the content gives them
};

// One row as a column sorts it: its cell in the column and its place among the content's rows.
struct SortedCell {
  std::string_view text;
  std::size_t row;
};

// Negative, 0 or positive as `a` goes before, with or after `b` in ascending order. Rows the
// column holds equal keep their own order, so the order is the same on every sort.
int CompareCells(ColumnOrder order, const SortedCell& a, const SortedCell& b);

}  // namespace wingui
