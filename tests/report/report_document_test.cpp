// The report document: whole documents against expected XML written by hand from the rules
// (tests/report/fixtures), then the rules one at a time as tables of cases.

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "report/report.h"
#include "report/report_test_support.h"

namespace zeta {
namespace {

// A missing fixture records a failure and returns an empty string, which Canonical then reports as
// not well-formed.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(ZETA_REPORT_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// next is saved before the child may be unlinked and freed, because child->next cannot be read
// after xmlFreeNode; elements are walked recursively so nested comments are dropped too.
void DropComments(xmlNodePtr node) {
  for (xmlNodePtr child = node->children; child != nullptr;) {
    xmlNodePtr next = child->next;
    if (child->type == XML_COMMENT_NODE) {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    } else {
      DropComments(child);
    }
    child = next;
  }
}

// The XML text in one form: blanks between elements and comments dropped, indented alike.
std::string Canonical(const std::string& xml) {
  // The unique_ptr frees the document on every return path. XML_PARSE_NOBLANKS drops
  // whitespace-only text between elements, so the hand-written indentation of the fixtures does
  // not count, and XML_PARSE_NONET keeps the parser off the network.
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "x.xml", "UTF-8",
                    XML_PARSE_NOBLANKS | XML_PARSE_NONET),
      &xmlFreeDoc);
  // An unparsable text is returned with a marker and the raw XML, so the failing EXPECT_EQ shows
  // what was produced.
  if (!doc) return "<not well-formed>\n" + xml;
  DropComments(reinterpret_cast<xmlNodePtr>(doc.get()));
  xmlChar* bytes = nullptr;
  int size = 0;
  // Format flag 1 re-indents both sides the same way before they are compared as strings.
  xmlDocDumpFormatMemoryEnc(doc.get(), &bytes, &size, "UTF-8", 1);
  std::string text(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  xmlFree(bytes);
  return text;
}

class ReportDocumentTest : public ::testing::Test {
 protected:
  // The grids are members and the context keeps only pointers to them, so a test that reassigns a
  // grid member changes what the next Document call copies.
  void SetUp() override {
    test::UseFixedClockFormats();
    test::FillReportWorkspace(ws);
    context.concGrid = &concGrid;
    context.calibGrid = &calibGrid;
    context.metricsGrid = &metricsGrid;
    context.gradInfoGrid = &gradInfoGrid;
    context.temperatures = test::MakeReportTemperatures();
    context.properties = test::MakeReportProperties();
    context.now = test::kReportMoment;
  }

  std::string Document() {
    CXMLWrapper document;
    WriteReportDocument(document, ws, context);
    return document.Serialize();
  }

  StringTable strings;
  Workspace ws{strings};
  test::FakeGrid concGrid{2, 9};  // one column more than any method copies
  test::FakeGrid calibGrid{1, 7};
  test::FakeGrid metricsGrid{2, 3};
  test::FakeGrid gradInfoGrid{1, 2};
  ReportContext context;
};

// Sets all nine report flags to 1.
ReportOptions AllFlags() {
  ReportOptions options;
  options.flag_files = options.flag_preconc = options.flag_conc = options.flag_grad = 1;
  options.flag_densityTable = options.flag_pressDensity = options.flag_octNum = 1;
  options.flag_MM = options.flag_msgs = 1;
  return options;
}

TEST_F(ReportDocumentTest, WholeDocumentOfEachMethodMatchesItsFixture) {
  struct Case {
    const char* fixture;
    std::int32_t concRows;  // rows of the concentration page
    void (*prepare)(Workspace&, ReportContext&);
  };
  const Case cases[] = {
      {"gost_r54484.xml", 2,
       [](Workspace& w, ReportContext& c) {
         w.catalogue.calc_type = CalcMethod::GostR54484Relative;
         w.catalogue.Standart = 1;
         w.catalogue.roundGost = 1;
         w.catalogue.octGost = OctaneMethod::GostR52087_2018;
         w.calibrationTable.computed = true;
         w.messages.AddError("Первая ошибка");
         w.messages.AddWarning("Предупреждение");
         w.messages.AddError("Вторая <ошибка>");
         c.options = AllFlags();
         c.options.deviceNumber = 7;
       }},
      {"gost33012.xml", 1,
       [](Workspace& w, ReportContext& c) {
         w.catalogue.calc_type = CalcMethod::Gost33012MethodB;
         w.catalogue.lenround = 2;
         w.catalogue.octGost = OctaneMethod::Gost34858_2022;
         w.messages.AddWarning("Только предупреждение");
         c.options = ReportOptions{};
         c.options.flag_files = -1;  // any value but 0
         c.options.flag_preconc = c.options.flag_conc = c.options.flag_grad = 1;
         c.options.flag_octNum = c.options.flag_msgs = 2;
         c.options.flag_MM = 0;
         c.options.deviceNumber = 12;
       }},
      {"gost10679_76.xml", 1,
       [](Workspace& w, ReportContext& c) {
         w.catalogue.calc_type = CalcMethod::Gost10679_76;
         w.catalogue.detect_type = DetectorType::Fid;
         w.catalogue.roundGostPD = 1;
         w.calibrationTable.computed = true;
         c.options = ReportOptions{};
         c.options.flag_densityTable = 1;
         c.options.flag_conc = 1;
         c.options.flag_files = 0;
       }},
      {"gost10679_2019.xml", 2,
       [](Workspace& w, ReportContext& c) {
         // The conc and grad sections are the metrics and calibration-information pages.
         w.catalogue.calc_type = CalcMethod::Gost10679_2019Relative;
         w.catalogue.detect_type = DetectorType::Tcd;
         w.calibrationTable.chromCount = 3;
         w.messages.AddError("Градуировочный коэффициент для компонента этан неприемлем");
         w.messages.AddWarning("Предупреждение");
         c.metricsGrid = &test::Gost2019MetricsGrid();
         c.gradInfoGrid = &test::Gost2019GradInfoGrid();
         c.options = ReportOptions{};
         c.options.flag_files = c.options.flag_preconc = 1;
         c.options.flag_conc = c.options.flag_grad = c.options.flag_msgs = 1;
         c.options.flag_MM = 1;
         c.options.deviceNumber = 3;
       }},
  };
  // SetUp runs again for each case to refill the workspace and rebind the grids.
  for (const Case& item : cases) {
    SCOPED_TRACE(item.fixture);
    SetUp();
    // Messages are cleared explicitly so one case's errors and warnings do not reach the next
    // case's document.
    ws.messages.Clear();
    // Only the row count is replaced; context.concGrid still points at this member, so the
    // document uses the new rows.
    concGrid = test::FakeGrid{item.concRows, 9};
    item.prepare(ws, context);
    EXPECT_EQ(Canonical(Document()), Canonical(ReadFixture(item.fixture)));
  }
}

// Only the method block of a document.
std::string MethodBlock(const std::string& xml) {
  const std::size_t begin = xml.find("<method>");
  const std::size_t end = xml.find("</method>");
  if (begin == std::string::npos) return {};
  return xml.substr(begin, end + 9 - begin);
}

// The method name depends on the method, and for the 2019 relative method also on the detector and
// on whether any calibration chromatograms exist; method A and a value outside the enumeration
// have no method_name element.
TEST_F(ReportDocumentTest, MethodNameByMethodDetectorAndCalibrations) {
  struct Case {
    const char* name;
    CalcMethod method;
    DetectorType detector;
    std::int32_t calibrations;
    const char* expected;  // the method_name text; empty when there is none
  };
  const Case cases[] = {
      {"54484 calibration", CalcMethod::GostR54484Calibration, DetectorType::Tcd, 0,
       "ГОСТ 54484-2011 (абсолютные коэффициенты)"},
      {"10679-76 TCD", CalcMethod::Gost10679_76, DetectorType::Tcd, 0, "ГОСТ 10679-76 (ДТП)"},
      {"2019 relative TCD, no calibration", CalcMethod::Gost10679_2019Relative, DetectorType::Tcd,
       0, "ГОСТ 10679-2019 (ДТП) без град."},
      {"2019 relative FID, no calibration", CalcMethod::Gost10679_2019Relative, DetectorType::Fid,
       0, "ГОСТ 10679-2019 (ПИД) без град."},
      {"2019 relative TCD", CalcMethod::Gost10679_2019Relative, DetectorType::Tcd, 3,
       "ГОСТ 10679-2019 (ДТП) относительная град."},
      {"2019 relative FID", CalcMethod::Gost10679_2019Relative, DetectorType::Fid, 1,
       "ГОСТ 10679-2019 (ПИД) относительная град."},
      {"2019 absolute", CalcMethod::Gost10679_2019Absolute, DetectorType::Fid, 0,
       "ГОСТ 10679-2019 абс. град"},
      {"method A", CalcMethod::Gost33012MethodA, DetectorType::Tcd, 0, ""},
      {"out of range", static_cast<CalcMethod>(9), DetectorType::Tcd, 0, ""},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    ws.catalogue.calc_type = item.method;
    ws.catalogue.detect_type = item.detector;
    ws.calibrationTable.chromCount = item.calibrations;
    const std::string block = MethodBlock(Document());
    if (*item.expected == '\0') {
      EXPECT_EQ(block.find("method_name"), std::string::npos) << block;
    } else {
      // The search includes '>' and the closing tag, so the whole text must match, not just a
      // prefix of it.
      EXPECT_NE(block.find(std::string(">") + item.expected + "</method_name>"), std::string::npos)
          << block;
    }
    EXPECT_EQ(block.find("<std>"), std::string::npos) << "std only under method 0";
  }
}

TEST_F(ReportDocumentTest, StandardSubstanceNotSetReadsItsPlaceholder) {
  ws.catalogue.calc_type = CalcMethod::GostR54484Relative;
  ws.catalogue.Standart = -1;
  // The placeholder's angle brackets must come out as &lt; and &gt; in the serialized text.
  EXPECT_NE(Document().find("<std_name dt:dt=\"string\">&lt; КОМПОНЕНТ НЕ ЗАДАН! &gt;</std_name>"),
            std::string::npos);
}

TEST_F(ReportDocumentTest, Gost10679_76HasNoGradSectionEvenWithItsFlag) {
  ws.catalogue.calc_type = CalcMethod::Gost10679_76;
  context.options.flag_grad = 1;
  context.options.flag_conc = 1;
  const std::string xml = Document();
  // Neither an open nor an empty grad element may appear, while head_3 must still be present.
  EXPECT_EQ(xml.find("<grad>"), std::string::npos);
  EXPECT_EQ(xml.find("<grad/>"), std::string::npos);
  EXPECT_NE(xml.find("<head_3/>"), std::string::npos);
}

// The section writers are called directly, so the document holds only these sections. The expected
// text contains no pre-concentration element even with flag_preconc set. The 2 by 3 metrics grid
// gives cap0 to cap2 and two rows, the 1 by 2 information grid gives one row, and the grad head is
// head_2 for the relative method and head_3 for the absolute one.
TEST_F(ReportDocumentTest, Gost10679_2019CopiesTheMetricsAndCalibrationInformationGrids) {
  for (const CalcMethod method :
       {CalcMethod::Gost10679_2019Relative, CalcMethod::Gost10679_2019Absolute}) {
    SCOPED_TRACE(static_cast<int>(method));
    ws.catalogue.calc_type = method;
    context.options = ReportOptions{};
    context.options.flag_conc = context.options.flag_grad = context.options.flag_preconc = 1;
    CXMLWrapper document;
    AddPreliminaryConcentrations(document, ws);
    AddConcentrations(document, ws, context);
    AddCalibrations(document, ws, context);
    const std::string head =
        method == CalcMethod::Gost10679_2019Relative ? "<head_2/>" : "<head_3/>";
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Document xmlns:dt=\"urn:schemas-microsoft-com:datatypes\"><conc>"
        "<gost10679_2019_col_cell><val dt:dt=\"string\">cap0</val></gost10679_2019_col_cell>"
        "<gost10679_2019_col_cell><val dt:dt=\"string\">cap1</val></gost10679_2019_col_cell>"
        "<gost10679_2019_col_cell><val dt:dt=\"string\">cap2</val></gost10679_2019_col_cell>"
        "<row><col><val dt:dt=\"string\">r0c0</val></col><col><val dt:dt=\"string\">r0c1</val>"
        "</col><col><val dt:dt=\"string\">r0c2</val></col></row>"
        "<row><col><val dt:dt=\"string\">r1c0</val></col><col><val dt:dt=\"string\">r1c1</val>"
        "</col><col><val dt:dt=\"string\">r1c2</val></col></row></conc>"
        "<grad>" +
        head +
        "<row><col><val dt:dt=\"string\">r0c0</val></col><col><val dt:dt=\"string\">r0c1</val>"
        "</col></row></grad></Document>";
    EXPECT_EQ(Canonical(document.Serialize()), Canonical(expected));
  }
}

TEST_F(ReportDocumentTest, EmptyGridsGiveTheirHeadElementAndNoRows) {
  // A grid with no rows still writes its head element (head_1 for the 54484 calibration method)
  // and no row elements.
  const test::FakeGrid empty{0, 9};
  context.concGrid = context.calibGrid = &empty;
  ws.catalogue.calc_type = CalcMethod::GostR54484Calibration;
  CXMLWrapper document;
  AddConcentrations(document, ws, context);
  AddCalibrations(document, ws, context);
  EXPECT_EQ(Canonical(document.Serialize()),
            Canonical("<Document xmlns:dt=\"urn:schemas-microsoft-com:datatypes\"><conc><head_1/>"
                      "</conc><grad><head_1/></grad></Document>"));
}

TEST_F(ReportDocumentTest, ConcFilesStopAtTheConcentrationTablesCount) {
  struct Case {
    std::int32_t chromCount;
    std::size_t files;
  };
  // Per these cases, the count of onefile elements follows chromCount for 1 and 2, and is 3 for 0
  // and for 4.
  for (const Case item : {Case{1, 1}, Case{2, 2}, Case{0, 3}, Case{4, 3}}) {
    SCOPED_TRACE(item.chromCount);
    ws.concTable.chromCount = item.chromCount;
    context.options.flag_files = 1;
    CXMLWrapper document;
    WriteReportDocument(document, ws, context);
    std::size_t files = 0;
    const std::string xml = document.Serialize();
    const std::size_t end = xml.find("</conc_files>");
    // Only onefile elements before the first "</conc_files>" are counted; when there is none, find
    // returns npos and the loop does not run.
    for (std::size_t at = xml.find("<onefile>"); at < end; at = xml.find("<onefile>", at + 1)) {
      ++files;
    }
    EXPECT_EQ(files, item.files);
  }
}

TEST_F(ReportDocumentTest, NoMessagesSectionWithoutErrors) {
  // A warning alone gives no messages section; an error adds it, and clearing the flag removes it
  // again.
  context.options.flag_msgs = 1;
  ws.messages.AddWarning("w");
  EXPECT_EQ(Document().find("msg_head"), std::string::npos);
  ws.messages.AddError("e");
  EXPECT_NE(Document().find("<msg_head>"), std::string::npos);
  context.options.flag_msgs = 0;
  EXPECT_EQ(Document().find("msg_head"), std::string::npos);
}

TEST_F(ReportDocumentTest, PressureWithoutUncertaintyHasNoUncertaintyElement) {
  context.options.flag_pressDensity = 1;
  // With this pressure uncertainty and an all-zero excess uncertainty, the document must leave out
  // every U_v element but keep vo4.
  context.properties.results.pressureUnc = {0.0, 0.0, 0.0, -1.0};
  context.properties.results.excessPressureUnc = {0.0, 0.0, 0.0, 0.0};
  const std::string xml = Document();
  EXPECT_EQ(xml.find("<U_v"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<vo4 "), std::string::npos) << xml;
}

TEST_F(ReportDocumentTest, DensityAndPressurePrecisionsFollowRoundGostPD) {
  struct Case {
    std::int32_t roundGostPD;
    std::int32_t lenround;
    const char* density;   // g1
    const char* pressure;  // v1
  };
  // With roundGostPD set, density has one decimal and pressure two, whatever lenround is.
  // Otherwise both use lenround decimals: 4 gives "512.3450" and "1.2346", 1 gives "512.3" and
  // "1.2".
  for (const Case item : {Case{1, 4, "512.3", "1.23"}, Case{0, 4, "512.3450", "1.2346"},
                          Case{0, 1, "512.3", "1.2"}}) {
    SCOPED_TRACE(testing::Message() << item.roundGostPD << " " << item.lenround);
    ws.catalogue.roundGostPD = item.roundGostPD;
    ws.catalogue.lenround = item.lenround;
    context.options.flag_pressDensity = 1;
    const std::string xml = Document();
    EXPECT_NE(xml.find(std::string("<g1 dt:dt=\"string\">") + item.density + "</g1>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find(std::string("<v1 dt:dt=\"string\">") + item.pressure + "</v1>"),
              std::string::npos)
        << xml;
  }
}

TEST(ReportNames, StylesheetByLanguage) {
  struct Case {
    std::uint16_t language;
    const char* stylesheet;
  };
  // Only 1049 gets the Russian stylesheet; every other language, including 0, gets the ENU one.
  for (const Case item : {Case{1049, "plugZeta.xsl"}, Case{1033, "plugZetaENU.xsl"},
                          Case{1031, "plugZetaENU.xsl"}, Case{0, "plugZetaENU.xsl"}}) {
    SCOPED_TRACE(item.language);
    EXPECT_EQ(StylesheetName(item.language), item.stylesheet);
  }
  EXPECT_EQ(ComposeStylesheetPath("/opt/zeta/lib", "plugZeta.xsl"), "/opt/zeta/lib/plugZeta.xsl");
}

TEST(ReportNames, DefaultFileNameInLocalTime) {
  test::UseFixedClockFormats();
  struct Case {
    std::int64_t moment;
    const char* name;
  };
  // The names show the form "ReportZeta_", then the day without a leading zero, a two-digit month
  // and a four-digit year, then "_" and HHMMSS; for example, "5032024" is day 5, month 03.
  for (const Case item : {Case{1718895849, "ReportZeta_20062024_150409"},
                          Case{1709651049, "ReportZeta_5032024_150409"},
                          Case{1704067200, "ReportZeta_1012024_000000"}}) {
    SCOPED_TRACE(item.name);
    EXPECT_EQ(DefaultReportName(item.moment), item.name);
  }
}

}  // namespace
}  // namespace zeta
