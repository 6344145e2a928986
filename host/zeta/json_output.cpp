/*
 * Builds one nlohmann JSON document from the run's results and the RunInfo describing the request.
 * Tables keep their texts and carry a parallel "values" array with each cell's leading number or
 * null. Properties, messages, calibration verdicts and message boxes are each an array of objects.
 * The whole document is printed with two-space indentation.
 */
#include "json_output.h"

#include <nlohmann/json.hpp>

namespace zeta::cli {
namespace {

using nlohmann::json;

// An empty optional becomes JSON null.
json Optional(const std::optional<double>& value) { return value ? json(*value) : json(nullptr); }

json TableJson(const ResultTable& table) {
  json rows = json::array();
  for (const ResultRow& row : table.rows) {
    json values = json::array();
    // "values" has one entry per cell, in the same order, so a reader can pair them by index.
    for (const std::string& cell : row.cells) values.push_back(Optional(LeadingNumber(cell)));
    rows.push_back({{"cells", row.cells}, {"values", values}, {"marked", row.marked}});
  }
  return {{"key", table.key}, {"title", table.title}, {"columns", table.columns}, {"rows", rows}};
}

}  // namespace

std::string ResultsToJson(const RunResults& results, const RunInfo& info) {
  json tables = json::array();
  for (const ResultTable& table : results.tables) tables.push_back(TableJson(table));
  json properties = json::array();
  for (const Property& property : results.properties) {
    properties.push_back({{"key", property.key},
                          {"label", property.label},
                          {"temperature_c", Optional(property.temperature)},
                          {"text", property.text},
                          {"value", Optional(property.value)},
                          {"uncertainty", Optional(property.uncertainty)},
                          {"unit", property.unit}});
  }
  json messages = json::array();
  for (const LogMessage& message : results.messages) {
    messages.push_back(
        {{"number", message.number}, {"level", LevelName(message.level)}, {"text", message.text}});
  }
  json verdicts = json::array();
  for (const CalibrationVerdict& verdict : results.verdicts) {
    verdicts.push_back({{"component", verdict.component}, {"accepted", verdict.accepted}});
  }
  json boxes = json::array();
  for (const ShownBox& box : results.messageBoxes) {
    boxes.push_back({{"text", box.text}, {"icon", box.icon}});
  }
  static constexpr const char* kDetectors[] = {"tcd", "fid"};
  static constexpr const char* kUnits[] = {"mass", "mole"};
  const json settings = {
      {"method", info.method},
      {"detector", info.detector == 1 ? kDetectors[1] : kDetectors[0]},
      {"units", info.units == 1 ? kUnits[1] : kUnits[0]},
  };
  const json document = {
      {"schema", "zeta-results/1"},
      {"workspace", info.workspace},
      {"assays", info.assays},
      {"settings", settings},
      {"valid", results.valid},
      {"tables", tables},
      {"calibration_verdicts", verdicts},
      {"properties", properties},
      {"messages", messages},
      {"message_text", results.messageText},
      {"message_boxes", boxes},
      {"report", info.report.empty() ? json(nullptr) : json(info.report)},
  };
  // Invalid UTF-8 from a page becomes U+FFFD instead of failing the whole document.
  return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace zeta::cli
