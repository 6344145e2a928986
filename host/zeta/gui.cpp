/*
 * Runs the host as a Qt desktop program. It prepares the workspace, writing the demo one when the
 * database is missing. It reads the host's assays, rejects unknown command-line ids and starts a
 * PluginSession on the Qt toolkit. The host window shows the assay list and builds nested menus
 * from the plug-in's menu path; its last item opens the plug-in's main window under the host
 * window's native handle. With a screenshot path, a chain of timers opens the menus, captures the
 * host, triggers the item, presses "Добавить", selects a result tab, saves the plug-in's window
 * and quits. On exit the host window is destroyed inside a profile batch before the session goes.
 */
#include "gui.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

#include "demo_workspace.h"
#include "host_assays.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "plugin_session.h"
#include "resources/dialog_ids.h"
#include "standalone_host.h"
#include "toolkit/qt/qt_toolkit.h"

namespace zeta::cli {
namespace {

using toolkit::FromQString;
using toolkit::ToQString;

// The host's list of the assays of its database it offers (hidden and deleted ones left out);
// ids receives the id of each row.
QTableWidget* AssayTable(QWidget* parent, const std::vector<HostAssay>& assays,
                         std::vector<std::int32_t>& ids) {
  // The table is parented, so Qt deletes it with its parent.
  auto* table = new QTableWidget(parent);
  table->setColumnCount(5);
  table->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("Проба"),
                                    QStringLiteral("Метод"), QStringLiteral("Тип"),
                                    QStringLiteral("Файл")});
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
  for (const HostAssay& assay : assays) {
    // Hidden rows are skipped and ids grows only with the rows, so row n of the table always maps
    // to ids[n]. With assays 1 (hidden), 2 and 3, rows 0 and 1 map to ids 2 and 3.
    if (assay.hidden) continue;
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, 0, new QTableWidgetItem(QString::number(assay.id)));
    table->setItem(row, 1, new QTableWidgetItem(ToQString(assay.sample)));
    table->setItem(row, 2, new QTableWidgetItem(ToQString(assay.method)));
    table->setItem(row, 3,
                   new QTableWidgetItem(assay.calibration ? QStringLiteral("градуировка")
                                                          : QStringLiteral("анализ")));
    table->setItem(row, 4, new QTableWidgetItem(ToQString(FileNameOf(assay.fileName))));
    ids.push_back(assay.id);
  }
  table->resizeColumnsToContents();
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

// The host's assay dialog: several assays may be chosen; they go to the plug-in in the order of
// the list.
std::vector<std::int32_t> ChooseAssaysInDialog(QWidget* owner,
                                               const std::vector<HostAssay>& assays) {
  QDialog dialog(owner);
  dialog.setWindowTitle(QStringLiteral("Выбор хроматограмм"));
  auto* layout = new QVBoxLayout(&dialog);
  std::vector<std::int32_t> ids;
  QTableWidget* table = AssayTable(&dialog, assays, ids);
  layout->addWidget(table);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(720, 480);
  // Cancel or closing the dialog returns no assays.
  if (dialog.exec() != QDialog::Accepted) return {};
  std::vector<std::int32_t> chosen;
  for (const QModelIndex& index : table->selectionModel()->selectedRows()) {
    // at() throws if a selected row has no id, instead of reading past the vector.
    chosen.push_back(ids.at(static_cast<std::size_t>(index.row())));
  }
  return chosen;
}

// The plug-in's button with the text, inside its window.
QPushButton* FindButton(QWidget& window, const QString& text) {
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    // Only a visible button counts; the first match in findChildren order is returned.
    if (button->text() == text && button->isVisible()) return button;
  }
  return nullptr;
}

bool SavePicture(QWidget& widget, const std::string& path, const Console& console) {
  // Pending events are handled first so layout and paint are up to date before the grab.
  QCoreApplication::processEvents();
  const QPixmap picture = widget.grab();
  if (!picture.save(ToQString(path), "PNG")) {
    std::fprintf(console.err, "zeta: cannot write %s\n", path.c_str());
    return false;
  }
  std::fprintf(console.out, "%s: %dx%d\n", path.c_str(), picture.width(), picture.height());
  return true;
}

// The part of the screen the window and its open menus cover.
bool SaveScreen(QWidget& window, const std::string& path, const Console& console) {
  QCoreApplication::processEvents();
  // The area is in global coordinates and grows with every visible top-level QMenu, so open
  // submenus are in the picture.
  QRect area = window.frameGeometry();
  for (QWidget* popup : QApplication::topLevelWidgets()) {
    if (popup->isVisible() && qobject_cast<QMenu*>(popup) != nullptr) {
      area = area.united(popup->frameGeometry());
    }
  }
  QScreen* screen = window.screen();
  // grabWindow with window id 0 grabs that rectangle of the screen itself, with whatever lies on
  // top.
  const QPixmap picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  if (!picture.save(ToQString(path), "PNG")) {
    std::fprintf(console.err, "zeta: cannot write %s\n", path.c_str());
    return false;
  }
  std::fprintf(console.out, "%s: %dx%d\n", path.c_str(), picture.width(), picture.height());
  return true;
}

}  // namespace

int RunGui(const Options& options, const Console& console, int argc, char** argv) {
  QApplication application(argc, argv);
  HostWorkspace workspace;
  std::vector<HostAssay> assays;
  std::unique_ptr<PluginSession> session;
  // The host's window; the plug-in's main window is its child and goes with it.
  auto hostWindowOwner = std::make_unique<QMainWindow>();
  QMainWindow& hostWindow = *hostWindowOwner;
  try {
    workspace.folder =
        options.workspace.empty() ? DefaultDemoFolder() : std::filesystem::path(options.workspace);
    // The demo workspace is written only when the database file is absent; an existing one is left
    // as it is.
    if (!std::filesystem::exists(workspace.database())) {
      workspace::WriteDemoWorkspace(workspace.folder);
    }
    assays = ListHostAssays(workspace.database());
    const std::vector<std::int32_t> unknown = UnknownAssays(assays, options.assays);
    // Any unknown id stops the run before the plug-in is loaded.
    if (!unknown.empty()) throw std::runtime_error("some assays are not in the host database");
    SessionSettings settings;
    settings.workspace = workspace;
    settings.pluginPath = FindPluginLibrary();
    settings.calc = options.calc;
    // A picture taken by the program leaves the workspace's profile as it was; a user's session
    // keeps what the user sets, as the host's profile does.
    settings.privateProfile = !options.screenshot.empty();
    settings.makeToolkit = [](const toolkit::DialogTemplates& templates,
                              const StringTable& strings) -> std::unique_ptr<toolkit::Toolkit> {
      return std::make_unique<toolkit::QtToolkit>(templates, strings);
    };
    session = std::make_unique<PluginSession>(std::move(settings));
  } catch (const std::exception& error) {
    // Setup failures end the run with kExitError before any window is shown.
    std::fprintf(console.err, "zeta: %s\n", error.what());
    return kExitError;
  }

  hostWindow.setWindowTitle(
      ToQString(Format("Zeta — %s", std::filesystem::absolute(workspace.folder).string())));
  auto* central = new QWidget(&hostWindow);
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(new QLabel(
      ToQString(Format("Рабочая папка: %s. Расчёт состава СУГ: меню «%s».",
                       std::filesystem::absolute(workspace.folder).string(), session->menuPath())),
      central));
  std::vector<std::int32_t> listed;
  layout->addWidget(AssayTable(central, assays, listed));
  hostWindow.setCentralWidget(central);

  // The menu item the plug-in asked for: "Данные/Расчёты/Определение состава СУГ".
  const QStringList parts = ToQString(session->menuPath()).split('/');
  QMenu* menu = nullptr;
  std::vector<QMenu*> menus;
  // Every part but the last becomes a nested menu, and the last becomes the action.
  // "Данные/Расчёты/Определение состава СУГ" gives the menus Данные and Расчёты and the item. A
  // path without '/' puts the action straight on the menu bar.
  for (int i = 0; i + 1 < parts.size(); ++i) {
    menu = menu == nullptr ? hostWindow.menuBar()->addMenu(parts[i]) : menu->addMenu(parts[i]);
    menus.push_back(menu);
  }
  QAction* item = menu == nullptr ? hostWindow.menuBar()->addAction(parts.last())
                                  : menu->addAction(parts.last());
  PluginSession* plugin = session.get();
  // winId gives the host window a native handle, which the plug-in gets as its parent.
  const auto parent = reinterpret_cast<HostWindow>(hostWindow.winId());
  QObject::connect(item, &QAction::triggered, [plugin, parent, &console] {
    // Errors are caught here so that no exception leaves the Qt slot; they are only printed.
    try {
      plugin->OpenMainWindow(parent);
    } catch (const std::exception& error) {
      std::fprintf(console.err, "zeta: %s\n", error.what());
    }
  });
  if (options.screenshot.empty()) {
    plugin->host().SetAssayChooser(
        [&hostWindow, &assays](HostWindow) { return ChooseAssaysInDialog(&hostWindow, assays); });
  } else {
    // For a screenshot, the command-line assays are chosen without any dialog.
    plugin->host().SetAssayChooser([&options](HostWindow) { return options.assays; });
  }
  hostWindow.resize(900, 520);
  hostWindow.show();

  int status = kExitValid;
  // The user's steps once the plug-in's window is open: "Добавить" on the chromatogram list (the
  // assays given), then the concentrations tab once the posted calculation has run; then the
  // picture of the plug-in's window.
  const std::function<void()> RunAndShoot = [&] {
    toolkit::Window* main = plugin->MainWindow();
    QWidget* widget = main == nullptr ? nullptr : toolkit::AsQtWindow(*main).widget();
    QPushButton* add = widget == nullptr ? nullptr : FindButton(*widget, "Добавить");
    if (add == nullptr) {
      std::fprintf(console.err, "zeta: the plug-in's window or its \"Добавить\" is missing\n");
      status = kExitError;
      // The loop is ended at once, so a missing window still ends the run with an error status.
      QApplication::exit(0);
      return;
    }
    add->click();
    // Each 200 ms delay gives the posted calculation, then the tab switch, time to run before the
    // next step.
    QTimer::singleShot(200, [&, main, widget] {
      main->Tab(ids::kMainResultTabs).OnUserSelect(2);
      QTimer::singleShot(200, [&, widget] {
        if (!SavePicture(*widget, options.screenshot, console)) status = kExitError;
        QApplication::exit(0);
      });
    });
  };
  if (!options.screenshot.empty()) {
    // First the host's window with its menu opened down to the plug-in's item, then the item.
    QTimer::singleShot(300, [&] {
      if (!menus.empty()) {
        // Each submenu is made active in its parent and popped up at the top-right corner of its
        // entry, as a user's hover would open it.
        hostWindow.menuBar()->setActiveAction(menus.front()->menuAction());
        for (std::size_t i = 0; i + 1 < menus.size(); ++i) {
          menus[i]->setActiveAction(menus[i + 1]->menuAction());
          menus[i + 1]->popup(menus[i]->mapToGlobal(
              menus[i]->actionGeometry(menus[i + 1]->menuAction()).topRight()));
        }
        menus.back()->setActiveAction(item);
      }
      QTimer::singleShot(300, [&] {
        const std::filesystem::path picture(options.screenshot);
        const std::string hostPicture =
            (picture.parent_path() / (picture.stem().string() + "-host.png")).string();
        if (!SaveScreen(hostWindow, hostPicture, console)) status = kExitError;
        // The menus are closed deepest first before the item is triggered.
        for (auto it = menus.rbegin(); it != menus.rend(); ++it) (*it)->hide();
        // The triggered slot opens the plug-in's main window, which RunAndShoot then looks up.
        item->trigger();
        RunAndShoot();
      });
    });
  }
  const int result = application.exec();
  // As the host ends: its window goes and with it the plug-in's windows, which save what they
  // keep (the conditionally-constant values) into the profile; then Unload.
  try {
    // The host window's destruction also takes down the plug-in's windows. What they save goes
    // into this batch, and End finishes it.
    host::ProfileStore::Batch batch(plugin->host().profile());
    hostWindowOwner.reset();
    batch.End();
  } catch (const std::exception& error) {
    std::fprintf(console.err, "zeta: %s\n", error.what());
    status = kExitError;
  }
  // The session goes only after every plug-in window is gone.
  session.reset();
  // An error status wins; otherwise a non-zero result from the event loop is an error too.
  return status != kExitValid ? status : (result == 0 ? kExitValid : kExitError);
}

}  // namespace zeta::cli
