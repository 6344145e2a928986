/*
 * Turns one calculation's RunResults into terminal text: every non-empty result table in turn,
 * then the physical properties under the composition table's heading, then the message log.
 * PropertyTables sorts the properties by key into three groups. Densities go into a table with one
 * row per temperature. Absolute and excess pressures are paired into one pressure table. The rest
 * become label/value pairs. ParenthesisedWords turns the bracketed words of the pressure heading
 * into that table's two pressure captions. RenderMessageBoxes puts each message box on one line.
 */
#include "console_output.h"

#include "platform/format.h"

namespace zeta::cli {
namespace {

// "Давление насыщенных паров (нормальное, избыточное), МПа" gives "нормальное" and "избыточное".
std::vector<std::string> ParenthesisedWords(const std::string& heading) {
  // The search for ')' starts at the '(' so that a ')' earlier in the heading is not taken;
  // without any '(' the next line returns before close is used.
  const std::size_t open = heading.find('(');
  const std::size_t close = heading.find(')', open == std::string::npos ? 0 : open);
  // A heading without both brackets gives no words, so PropertyTables keeps its empty pressure
  // captions.
  if (open == std::string::npos || close == std::string::npos) return {};
  std::vector<std::string> words;
  std::string inside = heading.substr(open + 1, close - open - 1);
  std::size_t start = 0;
  // The `<=` lets a trailing comma yield a last empty word: "(a,)" gives "a" and "". Empty
  // brackets give one empty word.
  while (start <= inside.size()) {
    const std::size_t comma = inside.find(',', start);
    std::string word =
        inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    while (!word.empty() && word.front() == ' ') word.erase(word.begin());
    words.push_back(word);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return words;
}

std::string TemperatureText(const Property& property) {
  // With %g, 20.0 prints as "20"; a property without a temperature gets an empty cell.
  return property.temperature ? Format("%g", *property.temperature) : std::string();
}

std::string PropertyTables(const std::vector<Property>& properties, const TableStyle& style) {
  std::string out;
  // Densities: one row a temperature.
  ResultTable density{"density", "", {"t, °C", ""}, {}};
  // Pressures: one row a temperature, the absolute and the excess pressure side by side.
  ResultTable pressure{"pressure", "", {"t, °C", "", ""}, {}};
  std::vector<LabelledValue> others;
  for (const Property& property : properties) {
    if (property.key == "density") {
      // Each density overwrites the caption, so the last density's label names the column.
      density.columns[1] = property.label;
      density.rows.push_back({{TemperatureText(property), property.text}, false});
    } else if (property.key == "pressure") {
      // Every pressure overwrites the title; only its bracketed words are used further on.
      pressure.title = property.label;
      pressure.rows.push_back({{TemperatureText(property), property.text, ""}, false});
    } else if (property.key == "excess_pressure") {
      pressure.title = property.label;
      // An excess pressure fills the third cell of the last row only when that row has the same
      // temperature text, so it relies on each excess coming right after its absolute pressure.
      // Pressure at 20 then excess at 20 gives one row {"20", p, e}; an excess alone gives {"20",
      // "", e}.
      if (!pressure.rows.empty() && pressure.rows.back().cells[0] == TemperatureText(property)) {
        pressure.rows.back().cells[2] = property.text;
      } else {
        pressure.rows.push_back({{TemperatureText(property), "", property.text}, false});
      }
    } else {
      others.push_back({property.label, property.text, false});
    }
  }
  if (!density.rows.empty()) out += "\n" + RenderTable(density, style);
  if (!pressure.rows.empty()) {
    const std::vector<std::string> words = ParenthesisedWords(pressure.title);
    // Any count of words but two leaves both pressure captions empty. The heading in the example
    // above makes them "нормальное" and "избыточное".
    if (words.size() == 2) {
      pressure.columns[1] = words[0];
      pressure.columns[2] = words[1];
    }
    out += "\n" + RenderTable(pressure, style);
  }
  // The first character of the pairs text is cut off and the "\n" added here begins the section
  // instead.
  if (!others.empty()) out += "\n" + RenderPairs("", others, style).substr(1);
  return out;
}

std::string MessageList(const RunResults& results, const std::string& title,
                        const TableStyle& style) {
  std::vector<LabelledValue> lines;
  for (const LogMessage& message : results.messages) {
    // The text's lines after the first are indented under it.
    std::string text = message.text;
    // Six spaces go after each newline. The search resumes after that newline, and the inserted
    // spaces hold none, so the loop ends. "a\nb" becomes "a\n      b".
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
      text.insert(at + 1, "      ");
    }
    // The third field flags error messages for the renderer.
    lines.push_back({Format("%d. %s", message.number, message.levelText), text,
                     message.level == MessageLevel::Error});
  }
  // With no structured messages, the raw message text is shown after the heading with its leading
  // blanks and line breaks removed.
  if (lines.empty()) {
    std::string text = results.messageText;
    while (!text.empty() && (text.front() == '\r' || text.front() == '\n' || text.front() == ' ' ||
                             text.front() == '\t')) {
      text.erase(text.begin());
    }
    return RenderHeading(title, style) + "  " + text + "\n";
  }
  return RenderPairs(title, lines, style);
}

}  // namespace

std::string RenderResults(const RunResults& results, const TableStyle& style) {
  std::string out;
  for (const ResultTable& table : results.tables) {
    // The list beside the properties repeats the composition.
    if (table.key == "property_components") continue;
    // Empty tables are skipped, except concentrations, which is printed even with no rows.
    if (table.rows.empty() && table.key != "concentrations") continue;
    out += "\n" + RenderTable(table, style);
  }
  if (const ResultTable* components = results.Table("property_components")) {
    // Here properties is non-empty, so PropertyTables fills at least one group and its text starts
    // with "\n"; substr(1) removes that, as the heading already began the section.
    if (!results.properties.empty()) {
      out += "\n" + RenderHeading(components->title, style);
      out += PropertyTables(results.properties, style).substr(1);
    }
  }
  // The message list always comes last, even when it is empty.
  out += "\n" + MessageList(results, results.messagesTitle, style);
  return out;
}

std::string RenderMessageBoxes(const std::vector<ShownMessage>& boxes) {
  std::string out;
  for (const ShownMessage& box : boxes) {
    std::string text = box.text;
    for (char& c : text) {
      // "\r\n" turns into two spaces, keeping each box on one line.
      if (c == '\r' || c == '\n') c = ' ';
    }
    out += "zeta: the plug-in showed a message box: " + text + "\n";
  }
  return out;
}

}  // namespace zeta::cli
