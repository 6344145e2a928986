// The main window: opening the workspace, building the pages, the commands and the page swap.

#include "ui/dlg_main.h"

#include <filesystem>
#include <system_error>

#include "database/database.h"
#include "database/migrations.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "toolkit/tab_control.h"
#include "ui/dlg_options.h"
#include "ui/dlg_options_an.h"
#include "ui/dlg_table.h"
#include "ui/workspace_opening.h"

namespace zeta::ui {

using toolkit::CommandCode;
using toolkit::kIdCancel;
using toolkit::kIdOk;
using toolkit::Notification;
using toolkit::Toolkit;
using toolkit::Window;
using toolkit::WindowHandler;

namespace {

// Every page fills its tab control's client area less these pixels.
constexpr Toolkit::PageMargins kPageMargins{22, 1, 4, 2};

// The lower tab control's positions of the pages the GOST 10679-2019 run swaps.
constexpr std::size_t kConcentrationPosition = 2;
constexpr std::size_t kCalibrationPosition = 3;

// The database layer's message (a database newer than the program) in a message box; the window
// does not exist yet, so the box has no owner.
class MessageBoxMessages final : public DataBase::IUserMessage {
 public:
  MessageBoxMessages(const StringTable& strings, Toolkit& toolkit)
      : strings_(strings), toolkit_(toolkit) {}
  void ShowMessage(std::int32_t stringId) override {
    toolkit_.ShowMessage(nullptr, strings_.Load(stringId), strings_.Load(ids::kFailureCaption),
                         toolkit::MessageIcon::Warning, toolkit::MessageButtons::Ok);
  }

 private:
  const StringTable& strings_;
  Toolkit& toolkit_;
};

}  // namespace

std::string FormatFileVersion(const FileVersion& version) {
  return Format("%d.%d.%d.%d", version.major, version.minor, version.build, version.revision);
}

std::string ReferenceDatabasePath(const std::string& dataPath) {
  const std::size_t separator = dataPath.find_last_of("\\/");
  const std::string folder = separator == std::string::npos ? "" : dataPath.substr(0, separator);
  const std::string relative = JoinPath(JoinPath("plugZeta", "DataBase"), "plugZeta.sqlite");
  return folder.empty() ? relative : JoinPath(folder, relative);
}

CDlgMain::CDlgMain(const HostApi& host, const StringTable& strings, std::uint16_t languageId,
                   Toolkit& toolkit, HostWindow hostWindow)
    : host_(host),
      strings_(strings),
      languageId_(languageId),
      toolkit_(toolkit),
      hostWindow_(hostWindow),
      workspace_(strings),
      conditions_(workspace_),
      mixtureList_(strings, cache_, mixtureInfo_),
      assayList_(workspace_, host, cache_, mixtureList_, chromatogramInfo_, hostWindow),
      conc_(strings),
      calib_(strings),
      metrics_(strings),
      gradInfo_(strings),
      physprops_(workspace_, host, workspace_.conditions),
      messages_(workspace_.messages) {
  // The reference database below the host's data folder, created and migrated as needed.
  const std::string database = ReferenceDatabasePath(host_.DataPath());
  const std::filesystem::path folder = PathFromUtf8(database).parent_path();
  if (!folder.empty()) {
    std::error_code ignored;  // a folder that cannot be made shows as the database's failure
    std::filesystem::create_directories(folder, ignored);
  }
  DataBase::DataBaseConnectionBase::Instance().SetLocation(database);
  MessageBoxMessages messages(strings_, toolkit_);
  DataBase::RunMigrations(messages);
  OpenWorkspace(workspace_, host_, languageId_);

  upperPages_ = {&assayList_, &mixtureList_};
  lowerPages_ = {&chromatogramInfo_, &mixtureInfo_, &conc_, &calib_, &physprops_, &messages_};
  pages_.conc = &conc_;
  pages_.calib = &calib_;
  pages_.messages = &messages_;
  pages_.physprops = &physprops_;
  pages_.report.host = &host_;
  pages_.metrics = &metrics_;
  pages_.gradInfo = &gradInfo_;
  pages_.pageSwap = this;
}

CDlgMain::~CDlgMain() = default;

void CDlgMain::Create() { window_ = toolkit_.CreateModeless(ids::kDlgMain, *this, hostWindow_); }

void CDlgMain::Show() {
  if (window_) window_->Show(true);
}

void CDlgMain::OnInit() {
  Window& main = window();
  const std::string about = strings_.Load(ids::kAboutCaption);
  if (!about.empty()) main.AddSystemMenuItem(ids::kSystemMenuAbout, about);
  main.SetCaption(Format(strings_.Load(ids::kMainCaption), FormatFileVersion(kFileVersion)));

  // The input pages above, then the result pages below, each in its tab control in table order.
  toolkit::TabControl& upper = main.Tab(ids::kMainInputTabs);
  upper.InsertItem(0, strings_.Load(ids::kTabChromatograms));
  upper.InsertItem(1, strings_.Load(ids::kTabMixtures));
  assayList_.Create(toolkit_, main, ids::kMainInputTabs, kPageMargins);
  mixtureList_.Create(toolkit_, main, ids::kMainInputTabs, kPageMargins);

  toolkit::TabControl& lower = main.Tab(ids::kMainResultTabs);
  const std::int32_t lowerCaptions[] = {ids::kTabChromatogramInfo, ids::kTabMixtureInfo,
                                        ids::kTabConcentrations,   ids::kTabCalibrations,
                                        ids::kTabPhysProps,        ids::kTabMessages};
  for (std::int32_t i = 0; i < 6; ++i) lower.InsertItem(i, strings_.Load(lowerCaptions[i]));
  chromatogramInfo_.Create(toolkit_, main, ids::kMainResultTabs, kPageMargins);
  mixtureInfo_.Create(toolkit_, main, ids::kMainResultTabs, kPageMargins);
  conc_.Create(toolkit_, main, ids::kMainResultTabs, kPageMargins);
  calib_.Create(toolkit_, main, ids::kMainResultTabs, kPageMargins);
  physprops_.Create(toolkit_, main, ids::kMainResultTabs, kPageMargins);
  messages_.Create(toolkit_, main, ids::kMainResultTabs, kPageMargins);
  // The alternative pages stand in the same place, hidden until swapped in.
  metrics_.Create(toolkit_, main, ids::kMainResultTabs, kPageMargins);
  gradInfo_.Create(toolkit_, main, ids::kMainResultTabs, kPageMargins);
  conc_.SetupConcColumns(workspace_.catalogue.calc_type);
  pages_.report.metricsGrid = &metrics_.grid();
  pages_.report.gradInfoGrid = &gradInfo_.grid();

  upper.SetSelection(0);
  lower.SetSelection(0);
  ShowSelectedPage(ids::kMainInputTabs);
  ShowSelectedPage(ids::kMainResultTabs);

  conditions_.LoadConditions(host_);
}

CDlgMain::HandlerScope::~HandlerScope() {
  if (--owner_.handlerDepth_ == 0 && owner_.destroyed_) owner_.DeleteSelf();
}

void CDlgMain::DeleteSelf() {
  if (onDestroyed_) {
    const std::function<void()> destroyed = std::move(onDestroyed_);
    destroyed();  // deletes this object: nothing of it is touched afterwards
  }
}

void CDlgMain::OnCommand(std::int32_t controlId, CommandCode code) {
  if (code != CommandCode::Clicked) return;
  const HandlerScope scope(*this);
  switch (controlId) {
    case ids::kMainCalculate: Calculate(nullptr); break;
    case ids::kMainConditions: ShowConditions(); break;
    case ids::kMainComponents: ShowComponents(); break;
    case ids::kMainSettings: ShowSettings(); break;
    case ids::kMainReport: ShowReportOptions(); break;
    default: break;
  }
}

std::intptr_t CDlgMain::OnNotify(const Notification& notification) {
  const HandlerScope scope(*this);
  if (notification.code == toolkit::kTabSelectionChanged &&
      (notification.controlId == ids::kMainInputTabs ||
       notification.controlId == ids::kMainResultTabs)) {
    ShowSelectedPage(notification.controlId);
  }
  return 0;
}

void CDlgMain::OnPosted(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam) {
  (void)wparam;
  (void)lparam;
  const HandlerScope scope(*this);
  if (message == kRecalculateMessage) Calculate(nullptr);
}

void CDlgMain::OnSystemCommand(std::int32_t itemId) {
  const HandlerScope scope(*this);
  if (itemId == ids::kSystemMenuAbout) ShowAboutBox();
}

void CDlgMain::OnCancel() { window().Show(false); }

void CDlgMain::OnDestroy() {
  // The conditionally-constant values are stored while the window still exists; the object goes
  // with the window, the tables and the catalogue with the object.
  try {
    conditions_.SaveConditions(host_);
  } catch (...) {
    // The host's profile failed; the window goes all the same.
  }
  destroyed_ = true;
  // A handler still running (its modal dialog or message box was open) returns into this object:
  // its scope deletes it once the last one has returned.
  if (handlerDepth_ == 0) DeleteSelf();
}

void CDlgMain::ShowSelectedPage(std::int32_t tabId) {
  if (!hasWindow()) return;
  const std::int32_t selected = window().Tab(tabId).Selection();
  auto show = [selected](auto& pages) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
      WindowHandler* page = pages[i];
      if (page != nullptr && page->hasWindow()) {
        page->window().Show(static_cast<std::int32_t>(i) == selected);
      }
    }
  };
  if (tabId == ids::kMainInputTabs) {
    show(upperPages_);
  } else {
    show(lowerPages_);
  }
}

void CDlgMain::SwapConcentrationPage(bool metrics) {
  PlacePage(kConcentrationPosition, metrics ? static_cast<WindowHandler*>(&metrics_) : &conc_);
}

void CDlgMain::SwapCalibrationPage(bool info) {
  PlacePage(kCalibrationPosition, info ? static_cast<WindowHandler*>(&gradInfo_) : &calib_);
}

void CDlgMain::PlacePage(std::size_t position, WindowHandler* wanted) {
  WindowHandler*& place = lowerPages_[position];
  if (place != wanted && place->hasWindow()) place->window().Show(false);
  place = wanted;
  ShowSelectedPage(ids::kMainResultTabs);
}

void CDlgMain::Calculate(const ReportOptions* reportOptions) {
  RunCalculationFor(workspace_, pages_, reportOptions, toolkit_, window_.get());
}

void CDlgMain::ShowConditions() {
  try {
    conditions_.ShowModal(toolkit_, window_.get());
  } catch (...) {
    ShowFailureOf(std::current_exception());
  }
}

void CDlgMain::ShowComponents() {
  try {
    RunComponentsDialog();
  } catch (...) {
    ShowFailureOf(std::current_exception());
  }
  // Whatever the answer, the result rows take their catalogue entries' aliases again.
  const auto& components = workspace_.catalogue.components;
  auto& rows = workspace_.concTable.rows;
  for (std::size_t i = 0; i < rows.size() && i < components.size(); ++i) {
    rows[i].alias = components[i].alias;
  }
}

void CDlgMain::ShowSettings() {
  try {
    if (RunSettingsDialog() != kIdOk) return;
  } catch (...) {
    ShowFailureOf(std::current_exception());
    return;
  }
  if (destroyed_) return;  // the window went while the dialog was open
  Calculate(nullptr);
}

void CDlgMain::ShowReportOptions() {
  ReportOptions options;
  try {
    if (RunReportOptionsDialog(options) != kIdOk) return;
  } catch (...) {
    ShowFailureOf(std::current_exception());
    return;
  }
  if (destroyed_) return;  // the window went while the dialog was open
  Calculate(&options);
}

std::int32_t CDlgMain::RunComponentsDialog() {
  CDlgTable dialog(workspace_, host_);
  return dialog.ShowModal(toolkit_, window_.get());
}

std::int32_t CDlgMain::RunSettingsDialog() {
  CDlgOptionsAn dialog(workspace_, host_);
  return dialog.ShowModal(toolkit_, window_.get());
}

std::int32_t CDlgMain::RunReportOptionsDialog(ReportOptions& options) {
  CDlgOptions dialog(host_);
  const std::int32_t answer = dialog.ShowModal(toolkit_, window_.get());
  if (answer == kIdOk) options = dialog.options();
  return answer;
}

std::string CDlgMain::AboutVersionText() const {
  return Format(strings_.Load(ids::kAboutVersion), FormatFileVersion(kFileVersion));
}

std::string CDlgMain::AboutInfoText() const {
  std::string text = strings_.Load(ids::kAboutTextFirst) + "\r\n";
  for (std::int32_t id = ids::kAboutTextFirst + 1; id <= ids::kAboutTextLast; ++id) {
    if (id > ids::kAboutTextFirst + 1) text += "\t--\r\n";
    text += strings_.Load(id);
  }
  return text;
}

namespace {

// The About box: its caption and two texts, then OK.
class AboutBox final : public WindowHandler {
 public:
  AboutBox(std::string caption, std::string version, std::string info)
      : caption_(std::move(caption)), version_(std::move(version)), info_(std::move(info)) {}
  void OnInit() override {
    window().SetCaption(caption_);
    window().SetText(ids::kAboutVersionText, version_);
    window().SetText(ids::kAboutInfoText, info_);
  }

 private:
  std::string caption_;
  std::string version_;
  std::string info_;
};

}  // namespace

void CDlgMain::ShowAboutBox() {
  AboutBox about(strings_.Load(ids::kAboutCaption), AboutVersionText(), AboutInfoText());
  try {
    toolkit_.RunModal(ids::kDlgAbout, about, window_.get());
  } catch (...) {
    ShowFailureOf(std::current_exception());
  }
}

void CDlgMain::ShowFailureOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    ShowFailure(strings_, toolkit_, window_.get(), DescribeFailure(error));
  } catch (...) {
    ShowFailure(strings_, toolkit_, window_.get(), strings_.Load(ids::kUnknownFailure));
  }
}

}  // namespace zeta::ui
