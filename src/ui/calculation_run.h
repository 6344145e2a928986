#pragma once
// The calculation run: the one operation behind "calculate". It clears the message log, checks
// the numbers of chromatograms, resets the result tables, runs the method of the setting
// calc_type, completes and shows its results (for GOST 10679-2019 with the metrological evaluation,
// its two pages in place of the concentration and calibration pages, and the
// conditionally-constant components in the concentration table while the pages and the report
// are built), renders the log and, when it was started by the report settings, builds the report.
// It keeps no state between runs.

#include "calc/workspace.h"
#include "report/settings.h"
#include "toolkit/toolkit.h"
#include "ui/dlg_msg.h"
#include "ui/report_output.h"
#include "ui/result_pages.h"

namespace zeta::ui {

class CDlgGOST28656_90;

// The lower tab control's places 3 and 4 (the main window): with the flag set the result metrics
// page (CalcMetrics) and the calibration information page (GradInfo) stand there, with it clear
// the concentration and calibration pages.
class ResultPageSwap {
 public:
  virtual ~ResultPageSwap() = default;
  virtual void SwapConcentrationPage(bool metrics) = 0;
  virtual void SwapCalibrationPage(bool info) = 0;
};

// The pages a run fills; a page that is null is skipped.
struct ResultPages {
  CDlgTabCalcConc* conc = nullptr;
  CDlgTabCalcCalib* calib = nullptr;
  CDlgMSG* messages = nullptr;
  CDlgGOST28656_90* physprops = nullptr;  // density, vapour pressure, octane number, molar mass
  // What the report needs beyond these pages (the host, the stylesheets' folder, the GOST
  // 10679-2019 pages' grids); the grids of conc and calib and the physprops page are taken from
  // the pages above.
  ReportSources report{};
  CalcMetrics* metrics = nullptr;      // GOST 10679-2019 result metrics
  GradInfo* gradInfo = nullptr;        // GOST 10679-2019 calibration information
  ResultPageSwap* pageSwap = nullptr;  // none: the pages stay where they are
};

// Runs the calculation on a fresh snapshot of the reference tables (one connection). A method's
// message boxes are shown through the toolkit, owned by owner. Database failures leave as
// DataBase::SqlException.
void RunCalculation(Workspace& workspace, ResultPages& pages, const ReportOptions* reportOptions,
                    toolkit::Toolkit& toolkit, toolkit::Window* owner);

// RunCalculation for a user's action (a button, a menu command, a host callback): a failure is
// shown in a message box instead of leaving the handler. False when the run failed.
bool RunCalculationFor(Workspace& workspace, ResultPages& pages, const ReportOptions* reportOptions,
                       toolkit::Toolkit& toolkit, toolkit::Window* owner);

// The message-box text for a failure of a run: the error text, and for a database failure its
// result code and statement.
std::string DescribeFailure(const std::exception& error);
// Shows a failure of a user's action in an error message box with the program's caption.
void ShowFailure(const StringTable& strings, toolkit::Toolkit& toolkit, toolkit::Window* owner,
                 const std::string& text);

}  // namespace zeta::ui
