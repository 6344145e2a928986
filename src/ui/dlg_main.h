#pragma once
// The main window (dialog 102): the one modeless window of the plug-in. It owns the workspace
// (catalogue, result tables, message log, chosen chromatograms), holds the five command buttons
// and the two tab controls whose pages are the other windows, and routes the commands to the
// calculation run, the dialogs and the report. Built once, when the host's menu command is first
// chosen; closing it only hides it; it goes when the system destroys it with its parent.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "calc/workspace.h"
#include "input/host_database.h"
#include "plugin/host_api.h"
#include "report/settings.h"
#include "toolkit/toolkit.h"
#include "ui/calculation_run.h"
#include "ui/conditions_dlg.h"
#include "ui/dlg_assay_list.h"
#include "ui/dlg_gost28656.h"
#include "ui/dlg_mixture_list.h"
#include "ui/dlg_msg.h"
#include "ui/dlg_out_table.h"
#include "ui/result_pages.h"

namespace zeta::ui {

// The file version the caption and the About box show ("%d.%d.%d.%d").
struct FileVersion {
  std::int32_t major = 1;
  std::int32_t minor = 1;
  std::int32_t build = 0;
  std::int32_t revision = 15;
};
inline constexpr FileVersion kFileVersion{};
std::string FormatFileVersion(const FileVersion& version);

// The reference database below the host's data path: the path cut at its last separator, joined
// with "plugZeta/DataBase/plugZeta.sqlite" (the relative path when nothing is left).
std::string ReferenceDatabasePath(const std::string& dataPath);

class CDlgMain : public toolkit::WindowHandler, public ResultPageSwap {
 public:
  // Opens the workspace, in this order: the reference database below the host's data path (its
  // folders made when missing) becomes the database location and is migrated (a database newer
  // than the program only brings string 354 in a message box), then the catalogue with the
  // calculation settings is read and the result tables are sized to it. Database failures leave
  // as DataBase::SqlException. Everything given must outlive the window.
  CDlgMain(const HostApi& host, const StringTable& strings, std::uint16_t languageId,
           toolkit::Toolkit& toolkit, HostWindow hostWindow);
  ~CDlgMain() override;
  CDlgMain(const CDlgMain&) = delete;
  CDlgMain& operator=(const CDlgMain&) = delete;

  // Builds the window from template 102 with the host's window as parent; it starts hidden.
  void Create();
  // Shows the window in its normal state.
  void Show();

  // Called once the system has destroyed the window and the conditionally-constant values are
  // saved; the owner deletes the object there (it is the last thing the window does). When the
  // window goes while one of its handlers is still running (a modal dialog or message box of that
  // handler was open), the call waits until that handler has returned.
  void SetOnDestroyed(std::function<void()> onDestroyed) { onDestroyed_ = std::move(onDestroyed); }

  // What a run fills.
  ResultPages& resultPages() { return pages_; }
  Workspace& workspace() { return workspace_; }
  toolkit::Window& mainWindow() const { return *window_; }
  // The page at a position of the lower tab control, as it stands now.
  toolkit::WindowHandler& ResultPageAt(std::size_t position) const {
    return *lowerPages_.at(position);
  }

  // The lower tab's positions 3 and 4 (indexes 2 and 3).
  void SwapConcentrationPage(bool metrics) override;
  void SwapCalibrationPage(bool info) override;

  // The system menu's About item: the About box (dialog 100), modally.
  void ShowAboutBox();
  // The About box's texts: the version line and the information text.
  std::string AboutVersionText() const;
  std::string AboutInfoText() const;

  void OnInit() override;
  void OnCommand(std::int32_t controlId, toolkit::CommandCode code) override;
  std::intptr_t OnNotify(const toolkit::Notification& notification) override;
  void OnPosted(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam) override;
  void OnSystemCommand(std::int32_t itemId) override;
  // Enter does nothing (the window has no OK button); Esc and the close box hide the window.
  void OnOk() override {}
  void OnCancel() override;
  void OnDestroy() override;

 private:
  // Held while a handler of the toolkit runs: the object is not deleted under a handler that is
  // still on the stack (a modal loop inside it may see the window destroyed).
  class HandlerScope {
   public:
    explicit HandlerScope(CDlgMain& owner) : owner_(owner) { ++owner_.handlerDepth_; }
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

   private:
    CDlgMain& owner_;
  };

  // Calls the deletion callback; nothing of the object is touched afterwards.
  void DeleteSelf();

  void Calculate(const ReportOptions* reportOptions);
  void ShowConditions();
  void ShowComponents();
  void ShowSettings();
  void ShowReportOptions();
  // The components, calculation settings and report settings dialogs; each answers kIdOk or
  // kIdCancel (and the report settings fill options on OK).
  std::int32_t RunComponentsDialog();
  std::int32_t RunSettingsDialog();
  std::int32_t RunReportOptionsDialog(ReportOptions& options);
  void ShowSelectedPage(std::int32_t tabId);
  // Puts the page at a position of the lower tab control, hiding the one it replaces.
  void PlacePage(std::size_t position, toolkit::WindowHandler* page);
  void ShowFailureOf(const std::exception_ptr& failure);

  const HostApi& host_;
  const StringTable& strings_;
  std::uint16_t languageId_;
  toolkit::Toolkit& toolkit_;
  HostWindow hostWindow_;
  std::function<void()> onDestroyed_;
  // The handlers now running, and whether the window was destroyed under them.
  int handlerDepth_ = 0;
  bool destroyed_ = false;

  Workspace workspace_;
  MixtureCache cache_;
  ConditionsDlg conditions_;
  // The window itself. Members go in reverse order, so the pages below, whose windows live inside
  // it, go before it, and the workspace after it.
  std::unique_ptr<toolkit::Window> window_;

  // The pages; created inside the window by OnInit.
  CDlgOutTable chromatogramInfo_{OutTableKind::ChromatogramInfo};
  CDlgOutTable mixtureInfo_{OutTableKind::MixtureInfo};
  DlgMixtureList mixtureList_;
  DlgAssayList assayList_;
  CDlgTabCalcConc conc_;
  CDlgTabCalcCalib calib_;
  CalcMetrics metrics_;
  GradInfo gradInfo_;
  CDlgGOST28656_90 physprops_;
  CDlgMSG messages_;

  std::array<toolkit::WindowHandler*, 2> upperPages_{};
  std::array<toolkit::WindowHandler*, 6> lowerPages_{};
  ResultPages pages_;
};

}  // namespace zeta::ui
