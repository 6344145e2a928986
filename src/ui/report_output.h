#pragma once
// The report step of a calculation run: the ReportContext made of the report options, the pages'
// grids and the physical properties page, and what the report asks of the user and the desktop
// (message boxes and the save-file dialog through the toolkit, the browser through the
// platform's shell).

#include <cstdint>
#include <string>

#include "calc/workspace.h"
#include "plugin/host_api.h"
#include "report/report.h"
#include "report/settings.h"
#include "toolkit/grid_ctrl.h"
#include "toolkit/toolkit.h"

namespace zeta::ui {

class CDlgGOST28656_90;

// A result grid of a page as the report reads it.
class GridReportSource final : public ReportGrid {
 public:
  explicit GridReportSource(const toolkit::CGridCtrl& grid) : grid_(grid) {}
  std::int32_t RowCount() const override;
  std::int32_t ColumnCount() const override;
  std::string CellText(std::int32_t row, std::int32_t column) const override;
  std::string Caption(std::int32_t column) const override;

 private:
  const toolkit::CGridCtrl& grid_;
};

// Message boxes and the save-file dialog through the toolkit, owned by owner; opening through
// OpenWithShell.
class ToolkitReportView final : public ReportView {
 public:
  ToolkitReportView(const StringTable& strings, toolkit::Toolkit& toolkit, toolkit::Window* owner)
      : strings_(strings), toolkit_(toolkit), owner_(owner) {}
  void ShowNotice(const std::string& text) override;
  void ShowFailure(const std::string& text) override;
  // A chosen name without an extension gets ".html".
  std::optional<std::string> AskSavePath(const std::string& suggestedName) override;
  void Open(const std::string& path) override;

 private:
  const StringTable& strings_;
  toolkit::Toolkit& toolkit_;
  toolkit::Window* owner_;
};

// Where the report step finds what lies outside the workspace.
struct ReportSources {
  const toolkit::CGridCtrl* concGrid = nullptr;
  const toolkit::CGridCtrl* calibGrid = nullptr;
  const toolkit::CGridCtrl* metricsGrid = nullptr;   // result metrics page (GOST 10679-2019)
  const toolkit::CGridCtrl* gradInfoGrid = nullptr;  // calibration information page
  CDlgGOST28656_90* physprops = nullptr;
  const HostApi* host = nullptr;  // language and temperature settings; none: Russian, defaults
  std::string stylesheetFolder;   // empty: the folder of the program's module
  std::string tempFolder;         // empty: the user's temporary folder
};

// Builds the report of the run just finished with the confirmed options. Every failure is shown
// in a message box; nothing leaves the function.
void BuildRunReport(const Workspace& ws, const ReportOptions& options, const ReportSources& sources,
                    ReportView& view);

}  // namespace zeta::ui
