#include "wingui/list_sort_order.h"

#include <charconv>
#include <optional>

namespace wingui {

namespace {

int Sign(auto difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int CompareTexts(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const int difference = static_cast<unsigned char>(LowerAscii(a[i])) - static_cast<unsigned char>(LowerAscii(b[i]));
    if (difference != 0) return Sign(difference);
  }
  return Sign(static_cast<long long>(a.size()) - static_cast<long long>(b.size()));
}

// The number a cell begins with, after blanks: "65535", "-3", "0.15", "12 %".
std::optional<double> LeadingNumber(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  return value;
}

int CompareNumbers(std::string_view a, std::string_view b) {
  const std::optional<double> x = LeadingNumber(a);
  const std::optional<double> y = LeadingNumber(b);
  if (x && y) return Sign(*x - *y);
  if (x || y) return x ? -1 : 1;
  return CompareTexts(a, b);
}

}  // namespace

int CompareCells(ColumnOrder order, const SortedCell& a, const SortedCell& b) {
  int result = 0;
  switch (order) {
    case ColumnOrder::Text: result = CompareTexts(a.text, b.text); break;
    case ColumnOrder::Number: result = CompareNumbers(a.text, b.text); break;
    case ColumnOrder::RowOrder: break;
  }
  if (result != 0) return result;
  return a.row < b.row ? -1 : a.row > b.row ? 1 : 0;
}

}  // namespace wingui
