#pragma once
// What one calculation of the standalone host produced, as the plug-in's pages show it: the
// result grids with their marked rows, the physical properties with their temperatures, the
// numbered messages of the log and the calibration verdicts. Every text is taken from a page
// exactly as the user sees it; the host prints these on the terminal and writes them as JSON.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zeta::cli {

struct ResultRow {
  std::vector<std::string> cells;
  bool marked = false;  // the page shows the row on the light red background of a finding
};

// One grid of a page.
struct ResultTable {
  std::string key;    // "chromatograms", "concentrations", "calibration", ...
  std::string title;  // the page's tab caption
  std::vector<std::string> columns;
  std::vector<ResultRow> rows;
};

// One result box of the physical properties page.
struct Property {
  std::string key;    // "density", "pressure", "excess_pressure", "octane_number", "molar_mass"
  std::string label;  // what the page writes beside it
  std::optional<double> temperature;  // °C, for densities and pressures
  std::string text;                   // the box's text, e.g. "512.3 ± 0.5"
  std::optional<double> value;        // the number in the text; none for "-" or "---"
  std::optional<double> uncertainty;  // the number after "±"
  std::string unit;                   // "kg/m3", "MPa", "", "g/mol"
};

enum class MessageLevel { Error, Warning, Information };

struct LogMessage {
  std::int32_t number = 0;
  MessageLevel level = MessageLevel::Error;
  std::string levelText;  // the word the page writes for the level ("Ошибка", ...)
  std::string text;
};

struct CalibrationVerdict {
  std::string component;
  bool accepted = true;
};

// A message box the plug-in showed during the calculation (a method's notice, a failure).
struct ShownBox {
  std::string text;
  std::string icon;  // "information", "warning", "error", "question" or empty
};

struct RunResults {
  bool valid = false;  // the calculation produced results (the concentration page is filled)
  std::vector<ResultTable> tables;
  std::vector<Property> properties;
  std::vector<LogMessage> messages;
  std::string messageText;    // the messages page's text as shown
  std::string messagesTitle;  // the messages page's tab caption
  std::vector<CalibrationVerdict> verdicts;
  std::vector<ShownBox> messageBoxes;

  const ResultTable* Table(const std::string& key) const {
    for (const ResultTable& table : tables) {
      if (table.key == key) return &table;
    }
    return nullptr;
  }
};

const char* LevelName(MessageLevel level);  // "error", "warning", "information"

// The number a cell or box text starts with ("512.3 ± 0.5" gives 512.3, "±0.136" gives 0.136),
// read in the C locale; none for an empty text, "-", "---" or a text that is no number.
std::optional<double> LeadingNumber(const std::string& text);
// The number after "±", if any.
std::optional<double> UncertaintyOf(const std::string& text);

// Splits the messages page's text into numbered messages. levelWords: the words the log writes
// after the number for an error, a warning and an information ("Ошибка", ...).
std::vector<LogMessage> ParseMessageText(const std::string& text,
                                         const std::vector<std::string>& levelWords);

}  // namespace zeta::cli
