// The report step of the run over the toolkit and the pages.

#include "ui/report_output.h"

#include <ctime>
#include <filesystem>

#include "platform/shell.h"
#include "resources/string_ids.h"
#include "ui/calculation_run.h"
#include "ui/dlg_gost28656.h"

namespace zeta::ui {

// Each query is passed straight to the grid it holds by reference, so the grid must outlive this
// source. Captions come from the grid's header texts.
std::int32_t GridReportSource::RowCount() const { return grid_.RowCount(); }
std::int32_t GridReportSource::ColumnCount() const { return grid_.ColumnCount(); }
std::string GridReportSource::CellText(std::int32_t row, std::int32_t column) const {
  return grid_.CellText(row, column);
}
std::string GridReportSource::Caption(std::int32_t column) const {
  return grid_.GetHeaderText(column);
}

void ToolkitReportView::ShowNotice(const std::string& text) {
  // A notice uses the failure caption with a warning icon and a single OK button.
  toolkit_.ShowMessage(owner_, text, strings_.Load(ids::kFailureCaption),
                       toolkit::MessageIcon::Warning, toolkit::MessageButtons::Ok);
}

void ToolkitReportView::ShowFailure(const std::string& text) {
  ui::ShowFailure(strings_, toolkit_, owner_, text);
}

std::optional<std::string> ToolkitReportView::AskSavePath(const std::string& suggestedName) {
  std::optional<std::string> path =
      toolkit_.AskSaveFileName(owner_, suggestedName + ".html", "HTML (*.html)");
  // A name without an extension gets ".html", so "run1" becomes "run1.html" while "run1.htm" stays
  // as typed. A cancelled dialog's empty result passes through as is.
  if (path && std::filesystem::path(*path).extension().empty()) *path += ".html";
  return path;
}

void ToolkitReportView::Open(const std::string& path) { OpenWithShell(path); }

void BuildRunReport(const Workspace& ws, const ReportOptions& options, const ReportSources& sources,
                    ReportView& view) {
  try {
    // The context points into these optionals, which live only inside this try block. A grid that
    // was not given leaves its context pointer unset.
    std::optional<GridReportSource> conc, calib, metrics, gradInfo;
    ReportContext context;
    context.options = options;
    if (sources.concGrid != nullptr) context.concGrid = &conc.emplace(*sources.concGrid);
    if (sources.calibGrid != nullptr) context.calibGrid = &calib.emplace(*sources.calibGrid);
    if (sources.metricsGrid != nullptr) {
      context.metricsGrid = &metrics.emplace(*sources.metricsGrid);
    }
    if (sources.gradInfoGrid != nullptr) {
      context.gradInfoGrid = &gradInfo.emplace(*sources.gradInfoGrid);
    }
    context.openInBrowser = options.type_save == 1;
    if (sources.host != nullptr) {
      // Without a host the context keeps its own language and temperature defaults. A host that
      // reports no language gives Russian.
      context.languageId = sources.host->Language().value_or(kLanguageRussian);
      context.temperatures = ReadTemperatures(*sources.host);
    }
    context.stylesheetFolder =
        sources.stylesheetFolder.empty() ? ModuleFolder() : sources.stylesheetFolder;
    context.tempFolder = sources.tempFolder.empty() ? UserTempFolder() : sources.tempFolder;
    if (sources.physprops != nullptr) {
      CDlgGOST28656_90& page = *sources.physprops;
      context.properties.results = page.results();
      context.properties.octaneText = page.texts()[11];
      context.properties.molarMassText = page.texts()[12];
      // The density table is built only when the report calls for it. The lambda holds the page by
      // reference, so the page must still exist then.
      context.properties.densityTable = [&page] { return page.DensityTable(); };
    }
    context.now = static_cast<std::int64_t>(std::time(nullptr));
    BuildReport(ws, context, view);
  } catch (const std::exception& error) {
    // Any std::exception raised while the context is assembled or the report is built ends here as
    // a failure message through the view.
    view.ShowFailure(error.what());
  }
}

}  // namespace zeta::ui
