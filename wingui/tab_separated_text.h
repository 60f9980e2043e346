#pragma once
// Rows of a table as text a spreadsheet or an editor takes from the clipboard.
#include <string>
#include <vector>

namespace wingui {

// One line per row, the titles' first, each cell ended by a tab but the last, each line by a
// carriage return and a line feed. A tab or line break inside a cell becomes a blank, so that no
// cell spills into the next.
std::string TabSeparatedText(const std::vector<std::string>& titles,
                             const std::vector<std::vector<std::string>>& rows);

}  // namespace wingui
