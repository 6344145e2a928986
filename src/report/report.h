#pragma once
// The report of a calculation run: an XML document built from the workspace, the result pages'
// texts and the physical properties, rendered into an HTML page by the stylesheet that lies
// beside the plug-in ("plugZeta.xsl" in Russian, "plugZetaENU.xsl" otherwise), then saved where
// the user says or opened in the browser.
//
// The document carries no layout; its element names, their nesting and order and the texts of
// their values are the contract with the stylesheets (docs/report.md lists them). The report
// computes nothing again: it reads what the run left in the workspace and on the pages.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "calc/workspace.h"
#include "physprops/physical_properties.h"
#include "platform/xml_document.h"
#include "report/settings.h"

namespace zeta {

inline constexpr const char* kStylesheetRussian = "plugZeta.xsl";
inline constexpr const char* kStylesheetEnglish = "plugZetaENU.xsl";
inline constexpr std::uint16_t kLanguageRussian = 1049;
// Prefix of the temporary file an opened report is written beside.
inline constexpr const char* kTempReportPrefix = "zrp";

// A result grid as the user sees it on its page; the report copies its texts.
class ReportGrid {
 public:
  virtual ~ReportGrid() = default;
  virtual std::int32_t RowCount() const = 0;
  virtual std::int32_t ColumnCount() const = 0;
  virtual std::string CellText(std::int32_t row, std::int32_t column) const = 0;
  virtual std::string Caption(std::int32_t column) const = 0;
};

// What the physical properties page holds after the run: the numbers, the texts of the octane
// number and molar mass boxes, and the density table (computed when asked, as it adds warnings).
struct ReportProperties {
  physprops::PhysicalProperties results;
  std::string octaneText;
  std::string molarMassText;
  std::function<physprops::DensityTableEntries()> densityTable;
};

// What BuildReport asks of the user and the desktop.
class ReportView {
 public:
  virtual ~ReportView() = default;
  // The report cannot be built (no results): string 327.
  virtual void ShowNotice(const std::string& text) = 0;
  // The report failed (XML platform, stylesheet, writing or opening the file): the reason.
  virtual void ShowFailure(const std::string& text) = 0;
  // The save-file dialog with a suggested name, extension "html"; none when cancelled.
  virtual std::optional<std::string> AskSavePath(const std::string& suggestedName) = 0;
  // Opens a written report in the browser.
  virtual void Open(const std::string& path) = 0;
};

struct ReportContext {
  ReportOptions options;
  // The pages' grids; a null grid counts as an empty one. concGrid and calibGrid are those of
  // the concentration and calibration pages, metricsGrid of the result metrics page
  // (CalcMetrics) and gradInfoGrid of the calibration information page (GradInfo).
  const ReportGrid* concGrid = nullptr;
  const ReportGrid* calibGrid = nullptr;
  const ReportGrid* metricsGrid = nullptr;
  const ReportGrid* gradInfoGrid = nullptr;
  bool openInBrowser = false;  // type_save is 1
  std::string stylesheetName;  // filled by BuildReport
  std::uint16_t languageId = kLanguageRussian;
  std::string stylesheetFolder;  // the folder of the plug-in's module file
  std::string tempFolder;        // the user's temporary folder
  TemperatureSettings temperatures;
  ReportProperties properties;
  std::int64_t now = 0;  // seconds since 1970-01-01 UTC; the moment the report is started
};

// "plugZeta.xsl" for 1049, "plugZetaENU.xsl" for every other language.
std::string StylesheetName(std::uint16_t languageId);
// The stylesheet's full path: folder joined with the name.
std::string ComposeStylesheetPath(const std::string& folder, const std::string& stylesheetName);
// "ReportZeta_" + day (no leading zero), two-digit month, year + "_" + hhmmss, in local time.
std::string DefaultReportName(std::int64_t now);

// Every element of the document, in order, for the run in ws. XmlError when the XML platform
// fails.
void WriteReportDocument(CXMLWrapper& document, const Workspace& ws, const ReportContext& context);

// The three result-table sections.
void AddPreliminaryConcentrations(CXMLWrapper& document, const Workspace& ws);
void AddConcentrations(CXMLWrapper& document, const Workspace& ws, const ReportContext& context);
void AddCalibrations(CXMLWrapper& document, const Workspace& ws, const ReportContext& context);

// Transforms the document with the stylesheet and writes the HTML to outputPath atomically;
// opens it through view when open is set. Failures leave as exceptions with their reason.
void TransformAndSave(const std::string& stylesheetPath, const std::string& outputPath,
                      const CXMLWrapper& document, bool open, ReportView& view);

// The last step of a run started by the report settings: builds the document, transforms it and
// saves or opens it. Without valid results it shows string 327 and stops. Every failure is shown
// through view; nothing leaves the function and the run's results stay.
void BuildReport(const Workspace& ws, ReportContext& context, ReportView& view);

}  // namespace zeta
