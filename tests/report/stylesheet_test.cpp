// The two report stylesheets of resources/report on a full document: every section becomes its
// table, the captions follow the language, the density chart is drawn from table_density with
// gaps where no density was computed, and texts from outside stay texts.

#include <gtest/gtest.h>

#include <string>

#include "report/report.h"
#include "report/report_test_support.h"

namespace zeta {
namespace {

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

class StylesheetTest : public ::testing::Test, protected test::FullReport {
 protected:
  void SetUp() override { Prepare("Первая ошибка"); }

  std::string Html(std::uint16_t language) {
    CXMLWrapper document;
    WriteReportDocument(document, ws, context);
    return TransformToHtml(ComposeStylesheetPath(ZETA_STYLESHEETS, StylesheetName(language)),
                           document);
  }
};

TEST_F(StylesheetTest, BothLanguagesRenderEverySection) {
  struct Case {
    std::uint16_t language;
    const char* title;
    const char* concCaption;
  };
  for (const Case item : {Case{1049, "Протокол расчёта состава", "Средн конц, мол.%"},
                          Case{1033, "LPG composition calculation report", "Mean conc., mol %"}}) {
    SCOPED_TRACE(item.language);
    const std::string html = Html(item.language);
    EXPECT_NE(html.find(item.title), std::string::npos);
    EXPECT_NE(html.find(item.concCaption), std::string::npos);
    for (const char* table : {"class=\"files\"", "class=\"pre_conc\"", "class=\"conc\"",
                              "class=\"grad\"", "class=\"density\"", "class=\"pressure\"",
                              "class=\"density_table\"", "class=\"messages\""}) {
      EXPECT_EQ(Count(html, table), std::string(table) == "class=\"files\"" ? 2u : 1u) << table;
    }
    EXPECT_NE(html.find("ГОСТ 54484-2011 (относительные коэффициенты)"), std::string::npos);
    EXPECT_NE(html.find("r1c7"), std::string::npos);
    // Pressure at the fourth temperature with the uncertainty of its excess pressure (U_vo14).
    EXPECT_NE(html.find("0.050 ± 0.030"), std::string::npos);
    EXPECT_NE(html.find("512.345 ± 1.250"), std::string::npos);
    EXPECT_NE(html.find("94.1 ± 0.5"), std::string::npos);
  }
}

TEST_F(StylesheetTest, OutsideTextsStayTexts) {
  const std::string html = Html(1049);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_NE(html.find("Иванов &amp; Co &lt;ops&gt;"), std::string::npos);
}

TEST_F(StylesheetTest, DensityChartMarksComputedPointsAndLeavesGaps) {
  // Densities from 5 °C to 50 °C: ten points, nine segments; a gap in the middle breaks one more.
  struct Case {
    const char* name;
    int gapAt;  // temperature without a density, or 0 for none
    std::size_t points;
    std::size_t segments;
  };
  for (const Case item : {Case{"no gap", 0, 10, 9}, Case{"gap at 25", 25, 9, 7}}) {
    SCOPED_TRACE(item.name);
    const int gap = item.gapAt;
    context.properties.densityTable = [gap] {
      physprops::DensityTableEntries entries{};
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto t = static_cast<std::int32_t>(i) * 5 - 50;
        const bool computed = t > 0 && t != gap;
        entries[i] = {t, computed ? 500.0 + t : physprops::kNotComputed};
      }
      return entries;
    };
    const std::string html = Html(1049);
    const std::size_t begin = html.find("<svg");
    ASSERT_NE(begin, std::string::npos);
    const std::string svg = html.substr(begin, html.find("</svg>") - begin);
    EXPECT_EQ(Count(svg, "<circle"), item.points);
    EXPECT_EQ(Count(svg, "stroke=\"#1f4e9a\""), item.segments);
  }
}

TEST_F(StylesheetTest, ConcentrationCaptionsFollowTheHeadElement) {
  struct Case {
    CalcMethod method;
    const char* caption;
  };
  for (const Case item : {Case{CalcMethod::Gost33012MethodB, "Отн. погрешность, масс%"},
                          Case{CalcMethod::Gost10679_76, "Расхожд, масс.%"}}) {
    SCOPED_TRACE(item.caption);
    ws.catalogue.calc_type = item.method;
    EXPECT_NE(Html(1049).find(item.caption), std::string::npos);
  }
}

// GOST 10679-2019: the metrics page under its own captions, the calibration information under the
// stylesheet's; a row with a finding is marked, the blank row separates the sums, and a note
// explains the " *".
TEST_F(StylesheetTest, Gost10679_2019PagesKeepTheirCaptionsAndMarks) {
  ws.catalogue.calc_type = CalcMethod::Gost10679_2019Relative;
  context.metricsGrid = &test::Gost2019MetricsGrid();
  context.gradInfoGrid = &test::Gost2019GradInfoGrid();
  struct Case {
    std::uint16_t language;
    const char* gradCaption;
    const char* note;
  };
  for (const Case item : {Case{1049, "Коэф-т чувст. табл.", "превышает предел повторяемости"},
                          Case{1033, "Tabulated sensitivity coef.", "exceeds the repeatability"}}) {
    SCOPED_TRACE(item.language);
    const std::string html = Html(item.language);
    EXPECT_NE(html.find("<th>Абс. расш. неопр-ть, %масс.</th>"), std::string::npos);
    EXPECT_NE(html.find(std::string("<th>") + item.gradCaption + "</th>"), std::string::npos);
    EXPECT_NE(html.find(item.note), std::string::npos);
    // н-бутан (limit " *") in the metrics, этан ("нет", " *") in the calibration information.
    EXPECT_EQ(Count(html, "<tr class=\"marked\">"), 2u);  // the rows of н-бутан and этан
    EXPECT_EQ(Count(html, "<tr class=\"blank\">"), 1u);
    const std::size_t total = html.find("<tr class=\"total\">");
    ASSERT_NE(total, std::string::npos);
    EXPECT_EQ(html.find("<td>", total), html.find("<td>Конц., сумм.</td>"));
  }
}

}  // namespace
}  // namespace zeta
