#pragma once
// Result tables on the terminal: aligned columns (widths counted in characters, so Cyrillic
// names line up), numbers right-aligned, and the rows a page marks as findings visible twice over:
// a "!" in the first column always, and the page's light red background when colour is on.
// Colour is for a terminal only; the caller decides (isatty) and passes it in.

#include <string>
#include <vector>

#include "results.h"

namespace zeta::cli {

// Characters a text takes on a terminal: code points, combining marks excluded.
std::size_t DisplayWidth(const std::string& text);

struct TableStyle {
  bool colour = false;
  std::size_t maxCellWidth = 60;  // longer cells are cut with "…"
};

// The title (when there is one), a header line, a rule and one line per row; every line ends
// with "\n".
std::string RenderTable(const ResultTable& table, const TableStyle& style);

// Two columns, a label and a value, under a title; marked lines get "!" (and colour).
struct LabelledValue {
  std::string label;
  std::string value;
  bool marked = false;
};
std::string RenderPairs(const std::string& title, const std::vector<LabelledValue>& pairs,
                        const TableStyle& style);

// A heading line (bold when colour is on).
std::string RenderHeading(const std::string& text, const TableStyle& style);

}  // namespace zeta::cli
