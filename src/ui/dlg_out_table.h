#pragma once
// An information page (dialog 103): the peaks of the chromatogram or the components of the
// calibration mixture selected in the input lists, in one grid.

#include <cstdint>
#include <memory>

#include "resources/dialog_ids.h"
#include "toolkit/grid_ctrl.h"
#include "toolkit/toolkit.h"

namespace zeta::ui {

enum class OutTableKind {
  ChromatogramInfo,  // "Инфо по хрм."
  MixtureInfo,       // "Инфо о смеси"
};

class CDlgOutTable : public toolkit::WindowHandler {
 public:
  explicit CDlgOutTable(OutTableKind kind) : kind_(kind) {}

  void Create(toolkit::Toolkit& toolkit, toolkit::Window& parent, std::int32_t tabControlId,
              toolkit::Toolkit::PageMargins margins);

  toolkit::CGridCtrl& grid() { return window().Grid(ids::kTablePageGrid); }
  // Writes a number with two decimals; the lowest double stands for a missing value and leaves
  // the cell empty, the largest finite double is written "---".
  void SetCellValue(std::int32_t row, std::int32_t column, double value);
  // Empties the grid (the columns stay).
  void Clear() { grid().DeleteAllRows(); }
  // Appends an empty row with the grid's default colours; its index.
  std::int32_t AddBlankRow();

  void OnInit() override;
  void OnOk() override {}
  void OnCancel() override {}

 private:
  void SetupColumns();

  OutTableKind kind_;
  std::unique_ptr<toolkit::Window> page_;
};

}  // namespace zeta::ui
