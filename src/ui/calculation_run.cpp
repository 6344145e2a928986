#include "ui/calculation_run.h"

#include <optional>
#include <utility>
#include <vector>

#include "calc/conditional_components.h"
#include "calc/gost10679_2019.h"
#include "calc/gost10679_2019_evaluation.h"
#include "calc/gost10679_76.h"
#include "calc/gost33012.h"
#include "calc/gost_r54484.h"
#include "calc/method_view.h"
#include "calc/result_metrics.h"
#include "database/sql_exception.h"
#include "model/catalogue_lookup.h"
#include "model/reference_store.h"
#include "platform/format.h"
#include "resources/string_ids.h"
#include "ui/dlg_gost28656.h"

namespace zeta::ui {
namespace {

void CheckChromatogramCounts(Workspace& ws) {
  int calibrations = 0;
  int analyses = 0;
  for (const Chromatogram& chromatogram : ws.chromatograms) {
    if (chromatogram.role == ChromatogramRole::Calibration) ++calibrations;
    if (chromatogram.role == ChromatogramRole::Analysis) ++analyses;
  }
  const CalcMethod method = ws.catalogue.calc_type;
  if (method == CalcMethod::GostR54484Relative && calibrations < 5) {
    ws.messages.AddError(ws.strings.Load(ids::kNeedFiveCalibrations));
  }
  if (method == CalcMethod::GostR54484Calibration && calibrations < 3) {
    ws.messages.AddError(ws.strings.Load(ids::kNeedThreeCalibrations));
  }
  if (analyses == 1) ws.messages.AddWarning(ws.strings.Load(ids::kNeedTwoAnalyses));
  if (analyses == 0) ws.messages.AddError(ws.strings.Load(ids::kNeedOneAnalysis));
}

// The pages show the columns of the current method, without rows; the GOST 10679-2019 pages
// hold nothing until the evaluation fills them, so no page shows a result of an earlier run.
void PreparePages(const Workspace& ws, ResultPages& pages) {
  if (pages.conc != nullptr) pages.conc->SetupConcColumns(ws.catalogue.calc_type);
  if (pages.calib != nullptr) {
    pages.calib->SetupCalibColumns(ws.catalogue.calc_type, ws.catalogue.detect_type);
  }
  if (pages.metrics != nullptr) pages.metrics->Clear();
  if (pages.gradInfo != nullptr) pages.gradInfo->Clear();
}

// What the methods show beyond the message log: message boxes through the toolkit, and the
// pages they fill themselves.
class RunView final : public MethodView {
 public:
  RunView(ResultPages& pages, toolkit::Toolkit& toolkit, toolkit::Window* owner)
      : pages_(pages), toolkit_(toolkit), owner_(owner) {}

  void ShowExclamation(const std::string& text, const std::string& caption) override {
    toolkit_.ShowMessage(owner_, text, caption, toolkit::MessageIcon::Warning,
                         toolkit::MessageButtons::Ok);
  }
  void FillCalibTab(const Workspace& ws) override {
    if (pages_.calib == nullptr) return;
    pages_.calib->SetupCalibColumns(ws.catalogue.calc_type, ws.catalogue.detect_type);
    pages_.calib->FillCalibTab(ws);
  }
  void FillConc54484(const Workspace& ws) override {
    if (pages_.conc != nullptr) pages_.conc->FillConc54484(ws);
  }

 private:
  ResultPages& pages_;
  toolkit::Toolkit& toolkit_;
  toolkit::Window* owner_;
};

void RunMethod(Workspace& ws, ResultPages& pages, MethodView& view) {
  switch (ws.catalogue.calc_type) {
    case CalcMethod::GostR54484Relative:
    case CalcMethod::GostR54484Calibration:
      CalcGostR54484(ws, view);  // fills its pages itself
      break;
    case CalcMethod::Gost33012MethodB:
      CalcGost33012(ws);
      if (ws.concTable.valid) {
        MassToMole(ws.concTable, ws.reference);
        if (pages.conc != nullptr) pages.conc->FillConc33012(ws);
      }
      break;
    case CalcMethod::Gost10679_76:
      CalcGost10679_76(ws);
      if (ws.concTable.valid) {
        MassToMole(ws.concTable, ws.reference);
        if (pages.conc != nullptr) pages.conc->FillConc10679_76(ws);
      }
      break;
    case CalcMethod::Gost10679_2019Relative:
    case CalcMethod::Gost10679_2019Absolute:
      CalcGost10679_2019(ws, view);  // fills the calibration page itself
      if (ws.concTable.valid && pages.conc != nullptr) pages.conc->FillConc10679_2019(ws);
      break;
    default:  // no method for this setting
      break;
  }
}

bool Is2019(CalcMethod method) {
  return method == CalcMethod::Gost10679_2019Relative ||
         method == CalcMethod::Gost10679_2019Absolute;
}

// The GOST 10679-2019 evaluation of the chromatograms after the method: its pages, its fractions
// in the concentration table, and the conditionally-constant components entered there. Returns
// the rows entered, for LeaveConditionalComponents once the pages and the report are built.
std::vector<std::size_t> Evaluate2019(Workspace& ws, ResultPages& pages,
                                      Gost10679Evaluation& evaluation) {
  const CBaseTable& settings = ws.catalogue;
  const bool absolute = settings.calc_type == CalcMethod::Gost10679_2019Absolute;
  const bool moleUnits = settings.grad_units != CalibUnits::MassPercent;
  evaluation.Setup(absolute ? 1 : 0, moleUnits, settings.detect_type, ws.conditions);
  // The conditionally-constant components are given in the calibration units; when the results
  // come in the other unit (the FID calibrated in mole %, absolute calibration in mass %), their
  // shares cannot be set beside the results: they are left out, and the user is told.
  const bool conditionsFit = evaluation.MoleResults() == moleUnits;
  if (!conditionsFit && !ws.conditions.empty()) {
    const std::string mass = ws.strings.Load(ids::kMetricsUnitMass);
    const std::string mole = ws.strings.Load(ids::kMetricsUnitMole);
    ws.messages.AddError(Format(ws.strings.Load(ids::kConditionsUnitMismatch),
                                moleUnits ? mole : mass, moleUnits ? mass : mole));
    evaluation.Setup(absolute ? 1 : 0, moleUnits, settings.detect_type, {});
  }
  evaluation.Run(ws.chromatograms);
  for (const UnreadableFile& file : evaluation.unreadableFiles) {
    ws.messages.AddWarning(
        Format(ws.strings.Load(ids::kEvaluationFileUnreadable), file.path, file.detail));
  }
  if (pages.gradInfo != nullptr) {
    if (absolute) {
      pages.gradInfo->FillAbsoluteCoefficients(ws, evaluation);
    } else {
      pages.gradInfo->FillGradInfo(ws, evaluation);
    }
  }
  if (pages.metrics != nullptr) pages.metrics->FillMetrics(ws, evaluation);
  // The evaluation's fractions stand for the physical properties and the report; a fraction it
  // could not convert stays -1, which no property sum takes in.
  for (const ComponentResult& result : evaluation.results) {
    const auto index =
        static_cast<std::size_t>(ComponentIndexById(settings, ws.reference, result.componentId));
    if (index >= ws.concTable.rows.size()) continue;
    ws.concTable.rows[index].massPercent = result.massFraction;
    ws.concTable.rows[index].molPercent = result.moleFraction;
  }
  if (!conditionsFit) return {};
  return EnterConditionalComponents(ws);
}

// The conditionally-constant components leave the concentration table when the run ends, also
// when a later step fails.
class ConditionRows {
 public:
  explicit ConditionRows(Workspace& ws) : ws_(ws) {}
  ConditionRows(const ConditionRows&) = delete;
  ConditionRows& operator=(const ConditionRows&) = delete;
  ~ConditionRows() { LeaveConditionalComponents(ws_, rows_); }
  void Set(std::vector<std::size_t> rows) { rows_ = std::move(rows); }

 private:
  Workspace& ws_;
  std::vector<std::size_t> rows_;
};

}  // namespace

void RunCalculation(Workspace& workspace, ResultPages& pages, const ReportOptions* reportOptions,
                    toolkit::Toolkit& toolkit, toolkit::Window* owner) {
  // The run is the operation: the reference tables are read once, through one connection, and
  // every step below works on that snapshot.
  workspace.reference = ReadReferenceData();
  workspace.messages.Clear();
  CheckChromatogramCounts(workspace);
  PreparePages(workspace, pages);
  workspace.concTable.Reset();
  workspace.calibrationTable.Reset();
  workspace.checkTable.Reset();
  RunView view(pages, toolkit, owner);
  RunMethod(workspace, pages, view);
  std::optional<Gost10679Evaluation> evaluation;
  ConditionRows conditionRows(workspace);
  if (Is2019(workspace.catalogue.calc_type)) {
    conditionRows.Set(Evaluate2019(workspace, pages,
                                   evaluation.emplace(workspace.catalogue, workspace.reference)));
  }
  if (pages.pageSwap != nullptr) {
    pages.pageSwap->SwapConcentrationPage(evaluation.has_value());
    pages.pageSwap->SwapCalibrationPage(evaluation.has_value());
  }
  if (pages.physprops != nullptr) pages.physprops->Refresh();
  if (pages.messages != nullptr) {
    pages.messages->RenderText();
  } else {
    workspace.messages.RenderText();
  }
  if (reportOptions != nullptr) {
    ReportSources sources = pages.report;
    if (pages.conc != nullptr) sources.concGrid = &pages.conc->grid();
    if (pages.calib != nullptr) sources.calibGrid = &pages.calib->grid();
    if (pages.metrics != nullptr) sources.metricsGrid = &pages.metrics->grid();
    if (pages.gradInfo != nullptr) sources.gradInfoGrid = &pages.gradInfo->grid();
    sources.physprops = pages.physprops;
    ToolkitReportView reportView(workspace.strings, toolkit, owner);
    BuildRunReport(workspace, *reportOptions, sources, reportView);
  }
  // Here the conditionally-constant components leave the concentration table (they count only
  // while the pages and the report are built) and the evaluation is released.
}

void ShowFailure(const StringTable& strings, toolkit::Toolkit& toolkit, toolkit::Window* owner,
                 const std::string& text) {
  toolkit.ShowMessage(owner, text, strings.Load(ids::kFailureCaption), toolkit::MessageIcon::Error,
                      toolkit::MessageButtons::Ok);
}

std::string DescribeFailure(const std::exception& error) {
  if (const auto* sql = dynamic_cast<const DataBase::SqlException*>(&error)) {
    std::string text = Format("%s\r\n(%d)", sql->what(), sql->code());
    if (sql->sql() && !sql->sql()->empty()) text += "\r\n" + *sql->sql();
    if (!sql->attempted().empty()) text += "\r\n" + sql->attempted();
    return text;
  }
  return error.what();
}

bool RunCalculationFor(Workspace& workspace, ResultPages& pages, const ReportOptions* reportOptions,
                       toolkit::Toolkit& toolkit, toolkit::Window* owner) {
  try {
    RunCalculation(workspace, pages, reportOptions, toolkit, owner);
    return true;
  } catch (const std::exception& error) {
    ShowFailure(workspace.strings, toolkit, owner, DescribeFailure(error));
  } catch (...) {
    ShowFailure(workspace.strings, toolkit, owner, workspace.strings.Load(ids::kUnknownFailure));
  }
  return false;
}

}  // namespace zeta::ui
