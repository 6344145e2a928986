#pragma once
// The chromatogram list page (dialog 150, tab "Хроматограммы"): the chromatograms every
// calculation takes (Workspace::chromatograms, in the order they were added), with the commands
// that add them from the host, remove them and open them in the host, and the peaks of the
// selected one on the chromatogram information page. Every change of the list refreshes both
// lists and posts kRecalculateMessage to the owner window (the main window), so the calculation
// runs again after the command has returned. A failure of a command is shown in a message box;
// no exception leaves a handler.

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "calc/workspace.h"
#include "input/host_database.h"
#include "plugin/host_api.h"
#include "toolkit/grid_ctrl.h"
#include "toolkit/toolkit.h"
#include "ui/dlg_mixture_list.h"
#include "ui/dlg_out_table.h"

namespace zeta::ui {

// Posted to the owner window after every change of the chromatogram list (WM_USER + 11).
inline constexpr std::uint32_t kRecalculateMessage = 0x0400 + 11;

class DlgAssayList : public toolkit::WindowHandler {
 public:
  // Everything given must outlive the page. hostWindow: the host's window that owns the host's
  // assay dialog.
  DlgAssayList(Workspace& workspace, const HostApi& host, MixtureCache& cache,
               DlgMixtureList& mixtureList, CDlgOutTable& info, HostWindow hostWindow = nullptr)
      : workspace_(workspace),
        host_(host),
        cache_(cache),
        mixtureList_(mixtureList),
        info_(info),
        hostWindow_(hostWindow) {}

  // A page inside the tab control of owner; owner receives kRecalculateMessage.
  void Create(toolkit::Toolkit& toolkit, toolkit::Window& owner, std::int32_t tabControlId,
              toolkit::Toolkit::PageMargins margins);

  toolkit::CGridCtrl& grid() { return window().Grid(ids::kAssayListGrid); }

  // Both grids shown again (emptying both information pages), then kRecalculateMessage posted.
  void RefreshLists();
  // Empties the grid and the chromatogram information page; one row per listed chromatogram.
  void FillChromatogramGrid();
  // The peaks of the listed chromatogram with this id on the information page.
  void ShowChromatogramPeaks(std::int32_t id);
  // Removes every chromatogram (all), or those of the selected rows; the number removed.
  int RemoveChromatograms(bool all);
  // The ids of the selected rows, top to bottom.
  std::vector<std::int32_t> SelectedIds();

  void OnInit() override;
  void OnCommand(std::int32_t controlId, toolkit::CommandCode code) override;
  std::intptr_t OnNotify(const toolkit::Notification& notification) override;
  void OnOk() override {}
  void OnCancel() override {}

 private:
  void Add();
  void OpenSelectedInHost();
  // The rows in the order of the analysis dates (the column shows a date and a time in a fixed
  // form the user's date format need not read).
  void SortByDate(bool ascending);
  void AppendRow(std::size_t index);
  void ShowFailureOf(const std::exception_ptr& failure);

  Workspace& workspace_;
  const HostApi& host_;
  MixtureCache& cache_;
  DlgMixtureList& mixtureList_;
  CDlgOutTable& info_;
  HostWindow hostWindow_;
  toolkit::Toolkit* toolkit_ = nullptr;
  toolkit::Window* owner_ = nullptr;
  std::unique_ptr<toolkit::Window> page_;
};

}  // namespace zeta::ui
