// Line layout for 42-column thermal printers: centred lines, label/value lines and word wrapping.
#include <algorithm>

#include "documents/receipt_formatter.h"
#include "documents/thermal_layout.h"
#include "documents/utf8_text.h"
#include "common/text.h"

namespace {

// A value may take up to 22 columns; the label keeps at least 4 whatever the value's length.
constexpr size_t kValueColumns = 22;
constexpr size_t kMinLabelColumns = 4;
// A wrap point before this column would leave a stub of a line; cutting inside the word reads better.
constexpr size_t kFirstWrapColumn = 13;

// The 1-based column of the last space from kThermalColumns down to kFirstWrapColumn, or 0.
size_t WrapColumn(const std::string& text) {
  for (size_t column = kThermalColumns; column >= kFirstWrapColumn; --column) {
    const size_t offset = CharOffset(text, column - 1);
    if (offset < text.size() && text[offset] == ' ') return column;
  }
  return 0;
}

}  // namespace

std::string TReceiptFormatter::CenterLine(const std::string& text) {
  const std::string trimmed = Trim(text);
  const size_t length = CharCount(trimmed);
  if (length >= kThermalColumns) return CharPrefix(trimmed, kThermalColumns);
  return std::string((kThermalColumns - length) / 2, ' ') + trimmed;
}

std::string TReceiptFormatter::KeyValueLine(const std::string& label, const std::string& value) {
  const std::string shown_value = CharPrefix(Trim(value), kValueColumns);
  const size_t value_length = CharCount(shown_value);
  const std::string shown_label =
      CharPrefix(Trim(label), std::max(kMinLabelColumns, kThermalColumns - 1 - value_length));
  const size_t used = CharCount(shown_label) + value_length;
  const size_t gap = used < kThermalColumns ? kThermalColumns - used : 1;
  return CharPrefix(shown_label + std::string(gap, ' ') + shown_value, kThermalColumns);
}

void TReceiptFormatter::WrapLines(std::vector<std::string>& lines, const std::string& text, bool centered) {
  const auto add = [&](const std::string& line) {
    lines.push_back(centered ? CenterLine(line) : CharPrefix(line, kThermalColumns));
  };
  std::string rest = Trim(text);
  while (CharCount(rest) > kThermalColumns) {
    size_t cut = WrapColumn(rest);
    if (cut == 0) cut = kThermalColumns;
    add(Trim(CharPrefix(rest, cut)));
    rest = Trim(CharsAfter(rest, cut));
  }
  if (!rest.empty()) add(rest);
}
