/*
 * Turns result grids and label/value lists into plain terminal text. Widths are counted in code
 * points by DisplayWidth, and cells are cut by Fit before they are measured and padded.
 * RenderTable sizes each column from its fitted cells, right-aligns columns that IsNumericColumn
 * accepts, and writes the header, a rule and the rows through Line. Line puts the "!" marker and
 * the optional colour on each line.
 */
#include "text_table.h"

#include <algorithm>

namespace zeta::cli {
namespace {

// The page's light red (255, 212, 212) as a 256-colour background, with black text on it.
constexpr const char* kMarkedOn = "\x1b[48;5;224m\x1b[30m";
constexpr const char* kBoldOn = "\x1b[1m";
constexpr const char* kReset = "\x1b[0m";
constexpr const char* kMarker = "!";

// UTF-8 bytes of the form 10xxxxxx never start a code point, so width counting skips them.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// U+0300..U+036F combining diacritical marks: two bytes, 0xCC 0x80 .. 0xCD 0xAF.
bool IsCombiningMark(const std::string& text, std::size_t at) {
  const auto first = static_cast<unsigned char>(text[at]);
  if (at + 1 >= text.size()) return false;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  // Only the lead byte needs rejecting here, since IsContinuation already skips the second byte; a
  // combining mark thus adds nothing to the width.
  return (first == 0xCC && second >= 0x80) || (first == 0xCD && second <= 0xAF);
}

// Cuts a text to at most width characters, the last one "…" when anything was cut.
std::string Fit(const std::string& text, std::size_t width) {
  // A width of 0 means no limit. Example: a 12-character text at width 5 keeps 4 characters,
  // breaks when the 5th would start, and adds "…" to make 5.
  if (DisplayWidth(text) <= width || width == 0) return text;
  std::string result;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The break is tested only at the start of a counted character, so a kept character's
    // continuation bytes and any combining marks after it stay with it.
    if (!IsContinuation(byte) && !IsCombiningMark(text, i)) {
      if (shown + 1 == width) break;
      ++shown;
    }
    result += text[i];
  }
  return result + "…";
}

std::string Pad(const std::string& text, std::size_t width, bool right) {
  const std::size_t used = DisplayWidth(text);
  // A text already wider than the column gets no fill; it is never cut here.
  const std::string fill(used < width ? width - used : 0, ' ');
  return right ? fill + text : text + fill;
}

// A column is right-aligned when every non-empty cell is a number or a placeholder ("-", "---").
bool IsNumericColumn(const ResultTable& table, std::size_t column) {
  bool anyNumber = false;
  for (const ResultRow& row : table.rows) {
    // Rows shorter than the column are skipped rather than treated as text.
    if (column >= row.cells.size()) continue;
    const std::string& cell = row.cells[column];
    if (cell.empty() || cell == "-" || cell == "---") continue;
    if (!LeadingNumber(cell)) return false;
    anyNumber = true;
  }
  // A column holding only empty cells or placeholders stays left-aligned.
  return anyNumber;
}

std::string Line(const std::string& body, bool marked, const TableStyle& style) {
  // Unmarked lines get a space in place of "!", so all bodies start in the same column.
  const std::string text = std::string(marked ? kMarker : " ") + " " + body;
  if (marked && style.colour) return kMarkedOn + text + kReset + "\n";
  return text + "\n";
}

}  // namespace

std::size_t DisplayWidth(const std::string& text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (IsContinuation(byte) || IsCombiningMark(text, i)) continue;
    ++width;
  }
  return width;
}

std::string RenderHeading(const std::string& text, const TableStyle& style) {
  if (style.colour) return std::string(kBoldOn) + text + kReset + "\n";
  return text + "\n";
}

std::string RenderTable(const ResultTable& table, const TableStyle& style) {
  std::size_t columns = table.columns.size();
  // Rows longer than the header widen the table; their extra header cells print blank.
  for (const ResultRow& row : table.rows) columns = std::max(columns, row.cells.size());
  std::vector<std::size_t> widths(columns, 0);
  std::vector<bool> right(columns, false);
  auto cell = [&](const std::vector<std::string>& cells, std::size_t column) {
    return column < cells.size() ? Fit(cells[column], style.maxCellWidth) : std::string();
  };
  for (std::size_t column = 0; column < columns; ++column) {
    // Widths are measured on the fitted text, so they match what join prints.
    widths[column] = DisplayWidth(cell(table.columns, column));
    for (const ResultRow& row : table.rows) {
      widths[column] = std::max(widths[column], DisplayWidth(cell(row.cells, column)));
    }
    right[column] = IsNumericColumn(table, column);
  }
  auto join = [&](const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t column = 0; column < columns; ++column) {
      if (column > 0) line += "  ";
      line += Pad(cell(cells, column), widths[column], right[column]);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  };
  std::string out = table.title.empty() ? std::string() : RenderHeading(table.title, style);
  if (columns == 0) return out;
  // The two-space indent matches the "! " or "  " prefix that Line gives each row.
  out += "  " + join(table.columns) + "\n";
  std::size_t ruleWidth = 0;
  // Example: widths 5 and 8 give ruleWidth 17, so 15 dashes, the width of 5 + 2 + 8 in a joined
  // row.
  for (std::size_t column = 0; column < columns; ++column) ruleWidth += widths[column] + 2;
  std::string rule = "  ";
  for (std::size_t i = 2; i < ruleWidth; ++i) rule += "─";
  out += rule + "\n";
  for (const ResultRow& row : table.rows) out += Line(join(row.cells), row.marked, style);
  return out;
}

std::string RenderPairs(const std::string& title, const std::vector<LabelledValue>& pairs,
                        const TableStyle& style) {
  std::size_t labelWidth = 0;
  for (const LabelledValue& pair : pairs) {
    // Only labels are fitted and aligned; values are printed whole.
    labelWidth = std::max(labelWidth, DisplayWidth(Fit(pair.label, style.maxCellWidth)));
  }
  std::string out = RenderHeading(title, style);
  for (const LabelledValue& pair : pairs) {
    std::string body =
        Pad(Fit(pair.label, style.maxCellWidth), labelWidth, false) + "  " + pair.value;
    out += Line(body, pair.marked, style);
  }
  return out;
}

}  // namespace zeta::cli
