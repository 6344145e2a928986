// Reading numbers and messages from the pages' texts, and the JSON made of them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "json_output.h"
#include "results.h"

namespace zeta::cli {
namespace {

// Tests how numbers and message-log entries are read from page texts, and how RunResults and
// RunInfo become the results JSON. kWords lists the level words in the order Error, Warning,
// Information, which lines up with the levels the log test expects.
const std::vector<std::string> kWords = {"Ошибка", "Предупреждение", "Информация"};

TEST(Results, NumbersOfTexts) {
  struct Case {
    const char* text;
    std::optional<double> value;
    std::optional<double> uncertainty;
  };
  // The numbers come from leading text, skipping a leading space. "1,5" stops at the comma and
  // gives 1.0. An uncertainty is only found after "±", so a bare "±0.136" gives 0.136 both as
  // value and as uncertainty.
  const Case cases[] = {
      {"512.3 ± 0.5", 512.3, 0.5},         {"-0.25", -0.25, std::nullopt},
      {"---", std::nullopt, std::nullopt}, {"-", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},    {"нет", std::nullopt, std::nullopt},
      {"1,5", 1.0, std::nullopt},  // the C locale reads up to the comma
      {" 95.10", 95.1, std::nullopt},      {"±0.136", 0.136, 0.136},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingNumber(c.text), c.value);
    EXPECT_EQ(UncertaintyOf(c.text), c.uncertainty);
  }
}

TEST(Results, MessagesOfTheLogText) {
  // An entry starts at "N. Word!" at a line's start. Its body lines lose their leading tab and
  // "\r\n" and are joined with "\n". The "3. Ошибка!" inside message 3's text is not at a line
  // start and starts no entry.
  const std::string text =
      "1.  Ошибка! \r\n\tПервая ошибка.\r\n"
      "2.  Ошибка! \r\n\tВторая,\r\n\tв две строки.\r\n"
      "3. Предупреждение! \r\n\tОсторожно: 3. Ошибка! внутри текста.\r\n"
      "4. Информация! \r\n\tСправка.\r\n";
  const std::vector<LogMessage> messages = ParseMessageText(text, kWords);
  ASSERT_EQ(messages.size(), 4U);
  EXPECT_EQ(messages[0].number, 1);
  EXPECT_EQ(messages[0].level, MessageLevel::Error);
  EXPECT_EQ(messages[0].text, "Первая ошибка.");
  EXPECT_EQ(messages[0].levelText, "Ошибка");
  EXPECT_EQ(messages[1].text, "Вторая,\nв две строки.");
  EXPECT_EQ(messages[2].level, MessageLevel::Warning);
  EXPECT_EQ(messages[2].text, "Осторожно: 3. Ошибка! внутри текста.");
  EXPECT_EQ(messages[3].level, MessageLevel::Information);
}

TEST(Results, AnEmptyLogHasNoMessages) {
  // With no "N. Word!" header, the text yields no messages.
  EXPECT_TRUE(ParseMessageText("\r\n \tПредупреждений и ошибок нет.", kWords).empty());
}

TEST(Results, JsonHoldsTextsAndTheirNumbers) {
  RunResults results;
  results.valid = true;
  results.tables.push_back(
      {"concentrations", "Концентрации", {"Компонент", "Масса, %"}, {{{"Этан", "1.18"}, true}}});
  results.properties.push_back({"density", "Плотность", 15.0, "512.3 ± 0.5", 512.3, 0.5, "kg/m3"});
  results.messages.push_back({1, MessageLevel::Warning, "Предупреждение", "Текст"});
  results.verdicts.push_back({"Этан", false});
  results.messageBoxes.push_back({"Задайте вещество-стандарт", "warning"});
  RunInfo info;
  info.workspace = "/w";
  info.assays = {1, 2};
  info.method = 6;
  // Detector 1 is written as "fid" and units 1 as "mole". The JSON holds these names, not the
  // numbers.
  info.detector = 1;
  info.units = 1;
  const nlohmann::json json = nlohmann::json::parse(ResultsToJson(results, info));
  EXPECT_EQ(json["schema"], "zeta-results/1");
  EXPECT_EQ(json["settings"]["method"], 6);
  EXPECT_EQ(json["settings"]["detector"], "fid");
  EXPECT_EQ(json["settings"]["units"], "mole");
  EXPECT_EQ(json["valid"], true);
  EXPECT_EQ(json["assays"], nlohmann::json({1, 2}));
  const nlohmann::json& row = json["tables"][0]["rows"][0];
  EXPECT_EQ(row["cells"][1], "1.18");
  EXPECT_EQ(row["values"][1], 1.18);
  // A cell that holds no number gets a null value beside its text.
  EXPECT_TRUE(row["values"][0].is_null());
  EXPECT_EQ(row["marked"], true);
  EXPECT_EQ(json["properties"][0]["value"], 512.3);
  EXPECT_EQ(json["properties"][0]["uncertainty"], 0.5);
  EXPECT_EQ(json["properties"][0]["temperature_c"], 15.0);
  EXPECT_EQ(json["messages"][0]["level"], "warning");
  EXPECT_EQ(json["calibration_verdicts"][0]["accepted"], false);
  // No report was set, so "report" is null.
  EXPECT_TRUE(json["report"].is_null());
  EXPECT_EQ(json["message_boxes"][0]["icon"], "warning");
}

}  // namespace
}  // namespace zeta::cli
