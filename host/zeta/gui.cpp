#include "gui.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "demo_workspace.h"
#include "host_assays.h"
#include "platform/format.h"
#include "plugin_session.h"
#include "resources/dialog_ids.h"
#include "standalone_host.h"
#include "toolkit/qt/qt_toolkit.h"

namespace zeta::cli {
namespace {

using toolkit::FromQString;
using toolkit::ToQString;

// The host's assay dialog: every assay of the database the host offers (hidden and deleted ones
// left out), several may be chosen.
std::vector<std::int32_t> ChooseAssaysInDialog(QWidget* owner,
                                               const std::vector<HostAssay>& assays) {
  QDialog dialog(owner);
  dialog.setWindowTitle(QStringLiteral("Выбор хроматограмм"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* table = new QTableWidget(&dialog);
  table->setColumnCount(4);
  table->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("Проба"),
                                    QStringLiteral("Метод"), QStringLiteral("Тип")});
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  std::vector<std::int32_t> ids;
  for (const HostAssay& assay : assays) {
    if (assay.hidden) continue;
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, 0, new QTableWidgetItem(QString::number(assay.id)));
    table->setItem(row, 1, new QTableWidgetItem(ToQString(assay.sample)));
    table->setItem(row, 2, new QTableWidgetItem(ToQString(assay.method)));
    table->setItem(row, 3,
                   new QTableWidgetItem(assay.calibration ? QStringLiteral("градуировка")
                                                          : QStringLiteral("анализ")));
    ids.push_back(assay.id);
  }
  table->resizeColumnsToContents();
  layout->addWidget(table);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(640, 480);
  if (dialog.exec() != QDialog::Accepted) return {};
  std::vector<std::int32_t> chosen;
  for (const QModelIndex& index : table->selectionModel()->selectedRows()) {
    chosen.push_back(ids.at(static_cast<std::size_t>(index.row())));
  }
  return chosen;
}

// The plug-in's button with the text, inside its window.
QPushButton* FindButton(QWidget& window, const QString& text) {
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    if (button->text() == text && button->isVisible()) return button;
  }
  return nullptr;
}

bool SavePicture(QWidget& widget, const std::string& path, const Console& console) {
  QCoreApplication::processEvents();
  const QPixmap picture = widget.grab();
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
  QMainWindow hostWindow;
  try {
    workspace.folder =
        options.workspace.empty() ? DefaultDemoFolder() : std::filesystem::path(options.workspace);
    if (!std::filesystem::exists(workspace.database())) {
      workspace::WriteDemoWorkspace(workspace.folder);
    }
    assays = ListHostAssays(workspace.database());
    const std::vector<std::int32_t> unknown = UnknownAssays(assays, options.assays);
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
    std::fprintf(console.err, "zeta: %s\n", error.what());
    return kExitError;
  }

  hostWindow.setWindowTitle(
      ToQString(Format("Zeta — %s", std::filesystem::absolute(workspace.folder).string())));
  auto* central = new QLabel(
      ToQString(Format("Рабочая папка: %s\nХроматограмм в базе: %d\n\nРасчёт: меню «%s».",
                       std::filesystem::absolute(workspace.folder).string(),
                       static_cast<int>(assays.size()), session->menuPath())),
      &hostWindow);
  central->setMargin(16);
  hostWindow.setCentralWidget(central);

  // The menu item the plug-in asked for: "Данные/Расчёты/Определение состава СУГ".
  const QStringList parts = ToQString(session->menuPath()).split('/');
  QMenu* menu = nullptr;
  for (int i = 0; i + 1 < parts.size(); ++i) {
    menu = menu == nullptr ? hostWindow.menuBar()->addMenu(parts[i]) : menu->addMenu(parts[i]);
  }
  QAction* item = menu == nullptr ? hostWindow.menuBar()->addAction(parts.last())
                                  : menu->addAction(parts.last());
  PluginSession* plugin = session.get();
  const auto parent = reinterpret_cast<HostWindow>(hostWindow.winId());
  QObject::connect(item, &QAction::triggered, [plugin, parent, &console] {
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
    plugin->host().SetAssayChooser([&options](HostWindow) { return options.assays; });
  }
  hostWindow.resize(720, 360);
  hostWindow.show();

  int status = kExitValid;
  if (!options.screenshot.empty()) {
    // The user's steps: the menu item, "Добавить" on the chromatogram list (the assays given),
    // then the concentrations tab once the posted calculation has run.
    QTimer::singleShot(0, [&] {
      item->trigger();
      toolkit::Window* main = plugin->MainWindow();
      QWidget* widget = main == nullptr ? nullptr : toolkit::AsQtWindow(*main).widget();
      QPushButton* add = widget == nullptr ? nullptr : FindButton(*widget, "Добавить");
      if (add == nullptr) {
        std::fprintf(console.err, "zeta: the plug-in's window or its \"Добавить\" is missing\n");
        status = kExitError;
        QApplication::quit();
        return;
      }
      add->click();
      QTimer::singleShot(200, [&, main, widget] {
        main->Tab(ids::kMainResultTabs).OnUserSelect(2);
        QTimer::singleShot(200, [&, widget] {
          const std::filesystem::path picture(options.screenshot);
          const std::string hostPicture =
              (picture.parent_path() / (picture.stem().string() + "-host.png")).string();
          if (!SavePicture(*widget, options.screenshot, console) ||
              !SavePicture(hostWindow, hostPicture, console)) {
            status = kExitError;
          }
          QApplication::quit();
        });
      });
    });
  }
  const int result = application.exec();
  session.reset();
  return status != kExitValid ? status : (result == 0 ? kExitValid : kExitError);
}

}  // namespace zeta::cli
