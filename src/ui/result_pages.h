#pragma once
// The concentration and calibration pages of the main window (dialog 103, one grid each): column
// sets by method, and the rows each method fills after a run. Rows with a finding are marked with
// a light red background.

#include <cstdint>
#include <memory>

#include "calc/gost10679_2019_evaluation.h"
#include "calc/workspace.h"
#include "resources/dialog_ids.h"
#include "toolkit/grid_ctrl.h"
#include "toolkit/toolkit.h"

namespace zeta::ui {

inline constexpr std::uint32_t kMarkedRowColor = toolkit::Rgb(255, 212, 212);

// A page of the lower tab control that holds one grid (dialog 103).
class GridPage : public toolkit::WindowHandler {
 public:
  explicit GridPage(const StringTable& strings) : strings_(strings) {}

  void Create(toolkit::Toolkit& toolkit, toolkit::Window& parent, std::int32_t tabControlId,
              toolkit::Toolkit::PageMargins margins);
  toolkit::CGridCtrl& grid() const;
  // Removes every row and column.
  void Clear();
  // Appends an empty row with the grid's default colours; its index.
  std::int32_t AddBlankRow();

  void OnOk() override {}
  void OnCancel() override {}

 protected:
  // Appends columns after the existing ones.
  void AddColumns(std::initializer_list<toolkit::StringColumn> columns) {
    grid().AppendColumnsFromStrings(columns);
  }
  // Appends a column with a caption of its own after the existing ones.
  void AddColumn(std::string caption, std::int32_t width);
  // Appends a row of texts; marked rows get the light red background.
  std::int32_t AddRow(const std::vector<std::string>& cells, bool marked = false);
  std::string Text(std::int32_t id) const { return strings_.Load(id); }

 private:
  const StringTable& strings_;
  std::unique_ptr<toolkit::Window> page_;
};

class CDlgTabCalcCalib : public GridPage {
 public:
  using GridPage::GridPage;
  // The columns for the method; removes all rows and columns first.
  void SetupCalibColumns(CalcMethod method, DetectorType detector);
  // One row per calibration table row that a chromatogram yielded, in catalogue order; a
  // rejected coefficient reads "нет" and its row is marked.
  void FillCalibTab(const Workspace& workspace);
};

class CDlgTabCalcConc : public GridPage {
 public:
  using GridPage::GridPage;
  // The columns for the method; removes all rows and columns first.
  void SetupConcColumns(CalcMethod method);
  void FillConc54484(const Workspace& workspace);
  // Ends with a blank row and the sums of the mass and mole fractions when the mass fractions
  // shown add up to more than 0.
  void FillConc33012(const Workspace& workspace);
  void FillConc10679_76(const Workspace& workspace);
  // GOST 10679-2019: mass, mole and volume fractions rounded by their uncertainties, the
  // repeatability of two or more analyses, then a blank row and the sums of the three fractions
  // when the mass fractions add up to more than 0. A fraction that is not known (no molar mass,
  // no density) reads "---"; a row with neither a mass nor a mole fraction shows only its name.
  void FillConc10679_2019(const Workspace& workspace);
};

// GOST 10679-2019: the result metrics page, which takes the concentration page's place in the
// lower tab control after a run of that method.
class CalcMetrics : public GridPage {
 public:
  using GridPage::GridPage;
  // Removes all rows and columns, then shows the evaluation's per-component results (mass, mole
  // and volume fractions, the discrepancy against the repeatability limit or the critical range,
  // the table 7 uncertainty, and with parallel analyses the fractions of every analysed
  // chromatogram), one row per usable conditionally-constant component, a blank row and the sums.
  // A value the evaluation could not compute reads "---"; a limit or critical range that the
  // discrepancy exceeds is marked " *" and its row is marked.
  void FillMetrics(const Workspace& workspace, const Gost10679Evaluation& evaluation);
};

// GOST 10679-2019: the calibration information page, which takes the calibration page's place in
// the lower tab control after a run of that method.
class GradInfo : public GridPage {
 public:
  using GridPage::GridPage;
  // Relative calibration: removes all rows and columns, sets up the five columns and, when the
  // evaluation calibrated, one row per calibrated component (coefficient, verdict, tabulated
  // coefficient and difference, "---" without a tabulated one; a difference above 0.05 is marked
  // " *"). A coefficient that fails either check marks its row.
  void FillGradInfo(const Workspace& workspace, const Gost10679Evaluation& evaluation);
  // Absolute calibration: removes all rows and columns, then the component and its coefficient.
  void FillAbsoluteCoefficients(const Workspace& workspace, const Gost10679Evaluation& evaluation);
};

}  // namespace zeta::ui
