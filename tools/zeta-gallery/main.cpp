// zeta-gallery: opens one window of the program with sample content on the Qt backend, for a look
// at the real widgets, or saves a picture of it.
//
//   zeta-gallery DIALOG_ID [--english] [--screenshot FILE.png]
//   zeta-gallery 102[/en] | 100[/en] [--screenshot FILE.png]
//
// DIALOG_ID is a dialog template id; the pages of template 103 come in four kinds, chosen with a
// suffix: 103 (chromatogram information), 103/mixture, 103/conc, 103/calib. Pages are shown in a
// frame with a tab control, as the main window holds them; the others open as the program opens
// them. With --english the texts and templates are the English ones of the satellite library
// (resources/strings_en.inc, dialogs_en.inc; a window without an English copy stays Russian).
// With --screenshot the window is drawn into FILE.png and the program exits. The sample data
// live in a temporary folder (a host profile and a freshly migrated reference database) that is
// removed at the end.
//
// 102 is the main window of the real plug-in library: the gallery is its host. It loads plugZeta
// by path as a host does, hands it a Qt toolkit through "Zeta/Toolkit", chooses the menu item and
// adds the demo workspace's GOST R 54484 chromatograms with the list's own button, so the window
// shows a calculated set. 102/en reports language 1033, so the texts come from plugZetaENU. 100
// and 100/en open the About box from the window's menu.

#include <QAction>
#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "calc/result_metrics.h"
#include "calc/workspace.h"
#include "database/database.h"
#include "database/migrations.h"
#include "demo_workspace.h"
#include "input/host_database.h"
#include "platform/format.h"
#include "platform/string_table.h"
#include "plugin/host_api.h"
#include "plugin_loader.h"
#include "report/settings.h"
#include "standalone_host.h"
#include "toolkit/qt/qt_toolkit.h"
#include "ui/conditions_dlg.h"
#include "ui/dlg_assay_list.h"
#include "ui/dlg_gost28656.h"
#include "ui/dlg_mixture_list.h"
#include "ui/dlg_msg.h"
#include "ui/dlg_options.h"
#include "ui/dlg_options_an.h"
#include "ui/dlg_out_table.h"
#include "ui/dlg_setup.h"
#include "ui/dlg_table.h"
#include "ui/result_pages.h"
#include "ui/workspace_opening.h"

namespace zeta::gallery {

using toolkit::AsQtWindow;
using toolkit::CGridCtrl;
using toolkit::ControlKind;
using toolkit::DialogTemplate;
using toolkit::DialogTemplates;
using toolkit::FromQString;
using toolkit::kIdCancel;
using toolkit::kStyleNone;
using toolkit::kTabSelectionChanged;
using toolkit::Notification;
using toolkit::QtToolkit;
using toolkit::TabControl;
using toolkit::Toolkit;
using toolkit::ToQString;
using toolkit::Window;
using toolkit::WindowHandler;
using ui::CDlgGOST28656_90;
using ui::CDlgMSG;
using ui::CDlgOutTable;
using ui::CDlgTabCalcCalib;
using ui::CDlgTabCalcConc;
using ui::ConditionsDlg;
using ui::DlgAssayList;
using ui::DlgMixtureList;
using ui::kMarkedRowColor;
using ui::OutTableKind;

namespace {

constexpr std::int32_t kFrameTemplate = 90100;
constexpr std::int32_t kFrameTab = 1005;
const Toolkit::PageMargins kMargins{22, 1, 4, 2};

// A temporary folder with a standalone host's profile and a migrated reference database, set as
// the current database location while it lives.
class SampleFolder {
 public:
  SampleFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("zeta-gallery-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
    host_ = std::make_unique<host::StandaloneHost>(Options(path_));
    api_ = HostApi(host_->services());
    api_.SetProfilePrefix("plugins\\plugZeta");
    DataBase::DataBaseConnectionBase::Instance().SetLocation((path_ / "plugZeta.sqlite").string());
    DataBase::RunMigrations(messages_);
  }
  ~SampleFolder() {
    DataBase::DataBaseConnectionBase::DeleteInstance();
    host_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  SampleFolder(const SampleFolder&) = delete;
  SampleFolder& operator=(const SampleFolder&) = delete;

  const HostApi& api() const { return api_; }

  // Writes the demo workspace (host database and chromatogram files) into the folder and lets
  // the host answer with its database; the demo's assays, as the generator wrote them.
  std::vector<workspace::DemoAssay> UseDemoWorkspace() {
    host_.reset();  // one standalone host at a time: the generator writes the demo's profile
    const workspace::DemoWorkspace demo = workspace::WriteDemoWorkspace(path_ / "demo");
    host::HostOptions options = Options(path_);
    options.databaseUri = demo.databasePath.string();
    host_ = std::make_unique<host::StandaloneHost>(options);
    api_ = HostApi(host_->services());
    api_.SetProfilePrefix("plugins\\plugZeta");
    return demo.assays;
  }

 private:
  // The reference database layer's messages (a database newer than the program), on stderr.
  struct ConsoleMessages final : DataBase::IUserMessage {
    void ShowMessage(std::int32_t stringId) override {
      std::fprintf(stderr, "zeta-gallery: %s\n", StringTable().Load(stringId).c_str());
    }
  };
  static host::HostOptions Options(const std::filesystem::path& folder) {
    host::HostOptions options;
    options.workspace = folder;
    return options;
  }

  std::filesystem::path path_;
  std::unique_ptr<host::StandaloneHost> host_;
  HostApi api_;
  ConsoleMessages messages_;
};

int Usage() {
  std::fputs(
      "usage: zeta-gallery DIALOG_ID [--english] [--screenshot FILE.png]\n"
      "  141          messages page with some messages\n"
      "  103          chromatogram information page\n"
      "  103/mixture  calibration mixture information page\n"
      "  103/conc     concentration page (GOST 10679-76) with a marked row\n"
      "  103/calib    calibration page (GOST R 54484-2011) with a marked row\n"
      "  130          physical properties page for a propane and butane mixture\n"
      "  150          chromatogram list with the demo workspace's GOST R 54484 set\n"
      "  152          calibration mixture list of the same chromatograms\n"
      "  216          conditionally-constant values dialog with entries\n"
      "  134          components dialog (GOST 10679-76, TCD coefficients)\n"
      "  140          calculation settings (GOST 10679-2019 relative calibration, TCD)\n"
      "  138          report settings\n"
      "  136          temperatures of density and vapour pressure\n"
      "  102          main window of the plug-in with the demo's GOST R 54484 set\n"
      "  102/en       the same in English (language 1033, the satellite library)\n"
      "  100, 100/en  the plug-in's About box, chosen from the main window's menu\n",
      stderr);
  return 2;
}

// The frame the pages live in: one tab control, as the lower part of the main window.
class Frame : public WindowHandler {
 public:
  std::vector<WindowHandler*> pages;
  // Closing the frame ends the gallery.
  void OnOk() override { OnCancel(); }
  void OnCancel() override {
    WindowHandler::OnCancel();
    QCoreApplication::quit();
  }
  std::intptr_t OnNotify(const Notification& notification) override {
    if (notification.code == kTabSelectionChanged) ShowPage(notification.first);
    return 0;
  }
  void ShowPage(std::intptr_t index) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
      pages[i]->window().Show(static_cast<std::intptr_t>(i) == index);
    }
  }
};

void FillMessages(MessageLog& log) {
  log.AddError(
      "Расхождение между результатами параллельных определений массовой доли компонента "
      "н-Бутан (0,62 %) превышает допускаемое значение 0,40 % (ГОСТ 10679-76, п. 4.3).");
  log.AddError("Компонент \"Пропен\" не найден в градуировочной смеси.");
  log.AddWarning("Сумма массовых долей компонентов 99,2 % отличается от 100 % более чем на 0,5 %.");
  log.AddWarning("Пик \"Неизвестный-1\" хроматограммы a2.chr не отнесён ни к одному компоненту.");
  log.AddInfo("Использованы условно-постоянные значения: Азот, Диоксид углерода.");
}

void FillChromatogramInfo(CDlgOutTable& page) {
  struct Peak {
    const char* name;
    double area, concentration, time;
  };
  const Peak peaks[] = {{"Этан", 1523.4, 1.82, 1.27},
                        {"Пропан", 48210.7, 58.64, 2.05},
                        {"Изобутан", 12034.2, 14.71, 3.12},
                        {"н-Бутан", 19876.0, 24.33, 3.94},
                        {"Изопентан", 402.9, 0.50, 6.48}};
  std::int32_t number = 1;
  for (const Peak& peak : peaks) {
    const std::int32_t row = page.AddBlankRow();
    page.grid().SetRowNumber(row, number++);
    page.grid().SetCellText(row, 1, peak.name);
    page.grid().SetCellText(row, 2, "1");
    page.SetCellValue(row, 3, peak.area);
    page.SetCellValue(row, 4, peak.concentration);
    page.SetCellValue(row, 5, peak.time);
  }
}

void FillMixtureInfo(CDlgOutTable& page) {
  struct Component {
    const char* name;
    double concentration, uncertainty;
  };
  const Component components[] = {{"Метан", 2.01, 1.5},
                                  {"Этан", 4.98, 1.2},
                                  {"Пропан", 60.12, 0.8},
                                  {"Изобутан", 15.03, 1.0},
                                  {"н-Бутан", 17.86, 1.0}};
  std::int32_t number = 1;
  for (const Component& component : components) {
    const std::int32_t row = page.AddBlankRow();
    page.grid().SetRowNumber(row, number++);
    page.grid().SetCellText(row, 1, component.name);
    page.SetCellValue(row, 2, component.concentration);
    page.SetCellValue(row, 3, component.uncertainty);
  }
}

void FillConcentrations(CDlgTabCalcConc& page, const StringTable& strings) {
  Workspace workspace{strings};
  workspace.catalogue.lenround = 2;
  workspace.concTable.chromCount = 2;
  struct Result {
    const char* alias;
    double mass, mole, discrepancy, limit;
  };
  const Result results[] = {{"Этан", 1.18, 1.82, 0.03, 0.10},
                            {"Пропан", 56.87, 59.32, 0.21, 0.40},
                            {"Изобутан", 16.21, 14.52, 0.12, 0.30},
                            {"н-Бутан", 25.24, 23.86, 0.62, 0.40},
                            {"Изопентан", 0.50, 0.48, 0.02, 0.05}};
  for (const Result& result : results) {
    CDataComponent row;
    row.alias = result.alias;
    row.count = 2;
    row.massPercent = result.mass;
    row.molPercent = result.mole;
    row.discrepancy = result.discrepancy;
    row.limit = result.limit;
    row.acceptable = result.discrepancy <= result.limit;
    workspace.concTable.rows.push_back(row);
  }
  page.SetupConcColumns(CalcMethod::Gost10679_76);
  page.FillConc10679_76(workspace);
}

void FillCalibration(CDlgTabCalcCalib& page) {
  page.SetupCalibColumns(CalcMethod::GostR54484Relative, DetectorType::Tcd);
  struct Point {
    const char* name;
    const char* conc;
    const char* coef;
    const char* range;
    const char* tolerance;
    bool accepted;
  };
  const Point points[] = {{"Этан", "4.980", "1.0312", "0.84", "2.00", true},
                          {"Пропан", "60.120", "1.0000", "0.35", "2.00", true},
                          {"Изобутан", "15.030", "0.9567", "2.61", "2.00", false},
                          {"н-Бутан", "17.860", "0.9781", "1.12", "2.00", true}};
  CGridCtrl& grid = page.grid();
  for (const Point& point : points) {
    const std::int32_t row = grid.AppendRow();
    const char* cells[] = {point.name,  point.conc,      point.coef,
                           point.range, point.tolerance, point.accepted ? "да" : "нет"};
    for (std::int32_t column = 0; column < 6; ++column) {
      grid.SetCellText(row, column, cells[column]);
    }
    if (!point.accepted) grid.RowData(row).backColor = kMarkedRowColor;
  }
}

void FillProperties(Workspace& workspace, CDlgGOST28656_90& page) {
  const std::pair<const char*, double> found[] = {
      {"ethane", 2.0}, {"propane", 58.0}, {"isobutane", 15.0}, {"n_butane", 25.0}};
  for (CDataComponent& row : workspace.concTable.rows) {
    for (const auto& [name, mass] : found) {
      if (row.name != name) continue;
      row.count = 2;
      row.massPercent = mass;
    }
  }
  MassToMole(workspace.concTable, workspace.reference);
  workspace.concTable.valid = true;
  page.Refresh();
}

// The demo workspace's GOST R 54484 set (five calibrations of a mixture, two analyses), read
// from its host database as "Добавить" would.
void FillLists(const HostApi& api, const std::vector<workspace::DemoAssay>& assays,
               Workspace& workspace, MixtureCache& mixtures, const StringTable& strings) {
  HostDatabaseScope scope(api, strings);
  int calibrations = 0;
  int analyses = 0;
  for (const workspace::DemoAssay& assay : assays) {
    if (assay.set != "54484") continue;
    ReadChromatogram(scope.connection(), assay.id, calibrations, analyses,
                     {workspace.chromatograms, mixtures, strings});
  }
}

bool Save(QWidget& window, const std::string& path) {
  QCoreApplication::processEvents();
  const QPixmap picture = window.grab();
  if (!picture.save(ToQString(path), "PNG")) {
    std::fprintf(stderr, "zeta-gallery: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s: %dx%d on %s\n", path.c_str(), picture.width(), picture.height(),
              FromQString(QGuiApplication::platformName()).c_str());
  return true;
}

int ShowPages(QApplication& application, const std::string& which,
              const std::optional<std::string>& screenshot) {
  SampleFolder sample;
  StringTable strings;
  DialogTemplates templates;
  templates.SetOverride(
      {DialogTemplate{kFrameTemplate,
                      "Zeta",
                      641,
                      214,
                      false,
                      {{kFrameTab, ControlKind::TabControl, "", {7, 7, 627, 200}, kStyleNone}}}});
  QtToolkit toolkit(templates, strings);
  Frame frame;
  std::unique_ptr<Window> window = toolkit.CreateModeless(kFrameTemplate, frame, nullptr);

  MessageLog log{strings};
  CDlgMSG messages{log};
  CDlgOutTable peaks(OutTableKind::ChromatogramInfo);
  CDlgOutTable mixture(OutTableKind::MixtureInfo);
  CDlgTabCalcConc conc{strings};
  CDlgTabCalcCalib calib{strings};
  const std::vector<workspace::DemoAssay> assays = sample.UseDemoWorkspace();
  Workspace workspace{strings};
  ui::OpenWorkspace(workspace, sample.api(), 1049);
  const std::vector<ConditionEntry> conditions;
  CDlgGOST28656_90 properties{workspace, sample.api(), conditions};
  MixtureCache mixtures;
  // The lists fill the information pages when a row is chosen; their own fill empties them.
  DlgMixtureList mixtureList{strings, mixtures, mixture};
  DlgAssayList assayList{workspace, sample.api(), mixtures, mixtureList, peaks};
  struct Entry {
    const char* key;
    const char* caption;
    WindowHandler* page;
  };
  const Entry entries[] = {
      {"141", "Сообщения", &messages},           {"103", "Инфо по хрм.", &peaks},
      {"103/mixture", "Инфо о смеси", &mixture}, {"103/conc", "Концентрации", &conc},
      {"103/calib", "Калибровка", &calib},       {"130", "Плотность, давление", &properties},
      {"150", "Хроматограммы", &assayList},      {"152", "Смеси", &mixtureList}};
  TabControl& tab = window->Tab(kFrameTab);
  std::int32_t chosen = -1;
  for (const Entry& entry : entries) {
    const std::int32_t index = tab.InsertItem(tab.Count(), entry.caption);
    if (which == entry.key) chosen = index;
    frame.pages.push_back(entry.page);
  }
  if (chosen < 0) return Usage();
  messages.Create(toolkit, *window, kFrameTab, kMargins);
  peaks.Create(toolkit, *window, kFrameTab, kMargins);
  mixture.Create(toolkit, *window, kFrameTab, kMargins);
  conc.Create(toolkit, *window, kFrameTab, kMargins);
  calib.Create(toolkit, *window, kFrameTab, kMargins);
  properties.Create(toolkit, *window, kFrameTab, kMargins);
  mixtureList.Create(toolkit, *window, kFrameTab, kMargins);
  assayList.Create(toolkit, *window, kFrameTab, kMargins);
  FillLists(sample.api(), assays, workspace, mixtures, strings);
  assayList.FillChromatogramGrid();
  mixtureList.FillMixtureGrid();
  FillMessages(log);
  messages.RenderText();
  FillChromatogramInfo(peaks);
  FillMixtureInfo(mixture);
  FillConcentrations(conc, strings);
  FillCalibration(calib);
  FillProperties(workspace, properties);

  window->SetCaption(Format("Zeta: %s", entries[chosen].caption));
  tab.SetSelection(chosen);
  frame.ShowPage(chosen);
  window->Show(true);
  QWidget* widget = AsQtWindow(*window).widget();
  if (screenshot) return Save(*widget, *screenshot) ? 0 : 1;
  return application.exec();
}

// The satellite library's English tables, compiled in for a look at the English windows.
constexpr StringEntry kEnglishStrings[] = {
#define ZETA_STRING(id, text) {id, text},
#include "resources/strings_en.inc"
#undef ZETA_STRING
};

std::vector<DialogTemplate> EnglishDialogs() {
  using namespace ids;
  using namespace toolkit;
  return {
#include "resources/dialogs_en.inc"
  };
}

// The texts and templates of the language chosen on the command line.
struct Resources {
  explicit Resources(bool english) {
    if (!english) return;
    strings.SetOverride(kEnglishStrings);
    templates.SetOverride(EnglishDialogs());
  }
  StringTable strings;
  DialogTemplates templates;
};

// Runs a modal dialog of the program; with a screenshot it is drawn as soon as it shows and then
// cancelled.
template <typename Dialog>
int RunModal(QtToolkit& toolkit, Dialog& dialog, const std::optional<std::string>& screenshot) {
  int status = 0;
  if (screenshot) {
    QTimer::singleShot(0, [&] {
      QWidget* shown = QApplication::activeModalWidget();
      if (shown == nullptr || !Save(*shown, *screenshot)) status = 1;
      dialog.window().Close(kIdCancel);
    });
  }
  const std::int32_t result = dialog.ShowModal(toolkit, nullptr);
  if (!screenshot) std::printf("closed with %d\n", result);
  return status;
}

// The components and settings dialogs over a workspace opened from the sample reference database.
int ShowSettingsDialog(const std::string& which, bool english,
                       const std::optional<std::string>& screenshot) {
  SampleFolder sample;
  const HostApi& api = sample.api();
  api.ProfileSetInt(kSettingsSection, "calc_type", which == "134" ? 4 : 5);
  api.ProfileSetInt(kSettingsSection, "detect_type", 0);
  api.ProfileSetInt(kSettingsSection, "grad_units", 1);
  api.ProfileSetInt(kSettingsSection, "octGost", 0);
  api.ProfileSetInt(kSettingsSection, "roundGost", 1);
  api.ProfileSetInt(kSettingsSection, "flag_conc", 1);
  api.ProfileSetInt(kSettingsSection, "flag_pressDensity", 1);
  api.ProfileSetInt(kSettingsSection, "flag_msgs", 1);
  api.ProfileSetInt(kSettingsSection, "C2", 1);
  api.ProfileSetInt(kSettingsSection, "Chk2", 1);
  Resources resources(english);
  QtToolkit toolkit(resources.templates, resources.strings);
  Workspace workspace{resources.strings};
  ui::OpenWorkspace(workspace, api, english ? 1033 : 1049);
  if (which == "134") {
    ui::CDlgTable dialog{workspace, api};
    return RunModal(toolkit, dialog, screenshot);
  }
  if (which == "140") {
    ui::CDlgOptionsAn dialog{workspace, api};
    return RunModal(toolkit, dialog, screenshot);
  }
  if (which == "138") {
    ui::CDlgOptions dialog{api};
    return RunModal(toolkit, dialog, screenshot);
  }
  ui::CDlgSetup dialog{api};
  return RunModal(toolkit, dialog, screenshot);
}

int ShowConditions(const std::optional<std::string>& screenshot) {
  SampleFolder sample;
  WriteConditions(sample.api(), {{"Азот", 0.15, 0.02, 2, 2},
                                 {"Диоксид углерода", 0.050, 0.010, 3, 3},
                                 {"Сероводород", 0.0020, 0.0005, 4, 4}});
  StringTable strings;
  DialogTemplates templates;
  QtToolkit toolkit(templates, strings);
  Workspace workspace{strings};
  ConditionsDlg dialog{workspace};
  dialog.LoadConditions(sample.api());
  return RunModal(toolkit, dialog, screenshot);
}

// The plug-in's main window, loaded from the built library with the gallery as its host.
// about: the About box from the window's menu instead of the window itself.
int ShowMainWindow(QApplication& application, bool english, bool about,
                   const std::optional<std::string>& screenshot) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zeta-gallery-main-" + std::to_string(::getpid()));
  struct Remove {
    std::filesystem::path path;
    ~Remove() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } remove{folder};
  const workspace::DemoWorkspace demo = workspace::WriteDemoWorkspace(folder / "demo");
  // The host's assay dialog answers the calibrations first, then the analyses.
  std::vector<std::vector<std::int32_t>> answers(2);
  for (const workspace::DemoAssay& assay : demo.assays) {
    if (assay.set == "54484" && !assay.hidden) {
      answers[assay.calibration ? 0 : 1].push_back(assay.id);
    }
  }

  host::HostOptions options;
  options.workspace = demo.profilePath.parent_path();  // the demo's profile: its settings
  options.language = english ? 1033 : 1049;
  options.dataPath = (folder / "data" / "host.cfg").string();
  options.databaseUri = demo.databasePath.string();
  host::StandaloneHost host(options);
  host.SetToolkitFactory([](const DialogTemplates& templates, const StringTable& strings) {
    return std::unique_ptr<Toolkit>(std::make_unique<QtToolkit>(templates, strings));
  });
  std::size_t answered = 0;
  host.SetAssayChooser([&](HostWindow) {
    return answered < answers.size() ? answers[answered++] : std::vector<std::int32_t>{};
  });

  host::PluginLibrary plugin(ZETA_PLUGIN_PATH);
  plugin.Load(host.services());
  host.FireEvent(ZETA_EVENT_MODULES_LOADED);
  host.RunCommand(ZETA_COMMAND_MENU, nullptr);

  QWidget* main = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible()) main = widget;
  }
  int status = 1;
  if (main == nullptr) {
    std::fputs("zeta-gallery: the plug-in showed no window\n", stderr);
  } else {
    // The list's "add" button, twice, and the runs it posts.
    const QString add = english ? "Add" : QString::fromUtf8("Добавить");
    for (QPushButton* button : main->findChildren<QPushButton*>()) {
      if (button->text() != add) continue;
      for (std::size_t i = 0; i < answers.size(); ++i) {
        button->click();
        QCoreApplication::processEvents();
      }
      break;
    }
    const QList<QTabBar*> bars = main->findChildren<QTabBar*>();
    if (bars.size() == 2) bars[1]->setCurrentIndex(2);  // the concentrations
    QCoreApplication::processEvents();
    if (about) {
      // The About item the window added to its menu; the box is modal.
      if (screenshot) {
        QTimer::singleShot(0, [&] {
          QWidget* shown = QApplication::activeModalWidget();
          status = shown != nullptr && Save(*shown, *screenshot) ? 0 : 1;
          if (shown != nullptr) shown->close();
        });
      }
      for (QAction* action : main->actions()) {
        if (!action->isSeparator()) action->trigger();
      }
      if (!screenshot) status = 0;
    } else {
      status = screenshot ? (Save(*main, *screenshot) ? 0 : 1) : application.exec();
    }
    // The host's window goes, and the plug-in's window with it (it saves what it keeps).
    delete main;
  }
  plugin.Unload();
  return status;
}

}  // namespace
}  // namespace zeta::gallery

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();  // Qt's own options taken out
  std::optional<std::string> screenshot;
  std::string which;
  bool english = false;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString argument = arguments[i];
    if (argument == "--screenshot" && i + 1 < arguments.size()) {
      screenshot = zeta::toolkit::FromQString(arguments[++i]);
    } else if (argument == "--english") {
      english = true;
    } else if (which.empty() && !argument.startsWith("--")) {
      which = zeta::toolkit::FromQString(argument);
    } else {
      return zeta::gallery::Usage();
    }
  }
  if (which == "216") return zeta::gallery::ShowConditions(screenshot);
  if (which == "134" || which == "136" || which == "138" || which == "140") {
    return zeta::gallery::ShowSettingsDialog(which, english, screenshot);
  }
  if (which == "102" || which == "102/en" || which == "100" || which == "100/en") {
    return zeta::gallery::ShowMainWindow(application, which.ends_with("/en"),
                                         which.starts_with("100"), screenshot);
  }
  if (which.empty()) return zeta::gallery::Usage();
  return zeta::gallery::ShowPages(application, which, screenshot);
}
