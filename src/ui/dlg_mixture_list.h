#pragma once
// The mixture list page (dialog 152, tab "Смеси"): the calibration mixtures the listed
// chromatograms refer to, as the mixture cache holds them, and the composition of the selected
// one on the mixture information page. The chromatogram list (DlgAssayList) changes the cache and
// asks this page to show it again.

#include <cstdint>
#include <memory>

#include "input/host_database.h"
#include "platform/string_table.h"
#include "toolkit/grid_ctrl.h"
#include "toolkit/toolkit.h"
#include "ui/dlg_out_table.h"

namespace zeta::ui {

class DlgMixtureList : public toolkit::WindowHandler {
 public:
  // cache: the mixtures shown; info: the mixture information page. Both must outlive the page.
  DlgMixtureList(const StringTable& strings, MixtureCache& cache, CDlgOutTable& info)
      : strings_(strings), cache_(cache), info_(info) {}

  void Create(toolkit::Toolkit& toolkit, toolkit::Window& parent, std::int32_t tabControlId,
              toolkit::Toolkit::PageMargins margins);

  toolkit::CGridCtrl& grid() { return window().Grid(ids::kMixtureListGrid); }
  CDlgOutTable& info() { return info_; }
  // Empties the grid and the information page, then one row per cached mixture in id order.
  void FillMixtureGrid();
  // The components of the cached mixture with this id on the information page (appended; nothing
  // for an id not cached).
  void ShowMixtureComposition(std::int32_t id);

  void OnInit() override;
  std::intptr_t OnNotify(const toolkit::Notification& notification) override;
  void OnOk() override {}
  void OnCancel() override {}

 private:
  const StringTable& strings_;
  MixtureCache& cache_;
  CDlgOutTable& info_;
  std::unique_ptr<toolkit::Window> page_;
};

}  // namespace zeta::ui
