#pragma once
// The components dialog (dialog 134, "Компоненты"): every catalogue component with its position,
// key, alias and the sensitivity coefficient the current method uses (by "calc_type",
// "detect_type" and "grad_units"). The alias and, where the method has one, the coefficient are
// edited in place; an edit goes into the in-memory catalogue at once (an alias lower-cased, and
// copied into the calibration table's row). OK also writes the catalogue back to the reference
// database; Cancel closes and leaves the edits in memory only.

#include <cstdint>
#include <string>

#include "calc/workspace.h"
#include "plugin/host_api.h"
#include "toolkit/toolkit.h"

namespace zeta::ui {

// The coefficient column of the components dialog for the current settings.
struct CoefficientColumn {
  bool shown = true;                        // false: the grid has no coefficient column
  std::int32_t captionId = 0;               // string-table id of its caption
  double CBaseComponent::*field = nullptr;  // null: the method has none, cells show "---"
};
CoefficientColumn CoefficientColumnFor(const CBaseTable& catalogue);

class CDlgTable : public toolkit::WindowHandler {
 public:
  // Works on workspace.catalogue and the aliases of workspace.calibrationTable; the workspace
  // must outlive the dialog. The host is not needed: the aliases are saved in the locale the
  // catalogue was loaded with.
  CDlgTable(Workspace& workspace, const HostApi& host) : ws_(workspace) { (void)host; }

  // Shows the dialog modally: kIdOk when confirmed (the catalogue was saved), kIdCancel.
  std::int32_t ShowModal(toolkit::Toolkit& toolkit, toolkit::Window* parent);

  void OnInit() override;
  std::intptr_t OnNotify(const toolkit::Notification& notification) override;
  void OnOk() override;

  // Empties the grid and fills one row per catalogue component.
  void FillComponentGrid();

 private:
  bool GridBeginEdit(std::int32_t row, std::int32_t column) const;
  void GridCellEdited(std::int32_t row, std::int32_t column);
  std::string CoefficientText(double value) const;

  Workspace& ws_;
  CoefficientColumn coefficient_;
  toolkit::Toolkit* toolkit_ = nullptr;  // while shown
};

}  // namespace zeta::ui
