// Every window class of the program opened through the Qt backend, with one behaviour of each
// clicked through the real widgets and checked in the window class, as the headless tests check it.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>

#include <QLabel>
#include <QLineEdit>

#include "calc/result_metrics.h"
#include "calc/workspace.h"
#include "qt_fixture.h"
#include "report/settings.h"
#include "resources/dialog_ids.h"
#include "support/reference_db.h"
#include "support/test_host.h"
#include "ui/conditions_dlg.h"
#include "ui/dlg_gost28656.h"
#include "ui/dlg_msg.h"
#include "ui/dlg_out_table.h"
#include "ui/result_pages.h"
#include "ui/workspace_opening.h"

namespace zeta::ui {

using toolkit::AsQtWindow;
using toolkit::CGridCtrl;
using toolkit::DialogBaseUnits;
using toolkit::FromQString;
using toolkit::kIdCancel;
using toolkit::kIdOk;
using toolkit::QtCellEditor;
using toolkit::QtGridWidget;
using toolkit::QtTabHost;
using toolkit::QtWindow;
using toolkit::Rgb;
using toolkit::SortArrow;
using toolkit::Toolkit;
using toolkit::ToQString;
using toolkit::Window;

namespace {

using test::Cell;
using test::ControlOf;
using test::Header;
using test::Settle;

// ---- messages page ------------------------------------------------------------------------------

TEST(QtMessagesPage, TickingAFilterBoxRendersTheLogAgain) {
  // The fixture supplies the toolkit, a parent window with a tab control at ui.kTab, the page
  // margins and the strings table, and every test in this file builds its window on it.
  test::QtFixture ui;
  MessageLog log{ui.strings};
  CDlgMSG page{log};
  page.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
  page.window().Show(true);
  // Settle lets Qt handle pending events, so the shown page is laid out before any text is
  // rendered into it.
  Settle();

  // Two errors and a warning, numbered 1 to 3 across both kinds; RenderText is what writes the log
  // into the read-only text control.
  log.AddError("E1");
  log.AddError("E2");
  log.AddWarning("W");
  page.RenderText();
  // ControlOf finds the Qt widget behind a dialog control id as the given widget type, so the
  // checks below look at what the screen holds.
  auto& text = ControlOf<QPlainTextEdit>(page.window(), ids::kMsgText);
  EXPECT_TRUE(text.isReadOnly());
  EXPECT_EQ(
      text.toPlainText(),
      QString::fromUtf8("1.  Ошибка! \n\tE1\n2.  Ошибка! \n\tE2\n3. Предупреждение! \n\tW\n"));
  // The program reads back the text it gave, line breaks and all.
  EXPECT_EQ(page.window().Text(ids::kMsgText),
            "1.  Ошибка! \r\n\tE1\r\n2.  Ошибка! \r\n\tE2\r\n3. Предупреждение! \r\n\tW\r\n");

  auto& errors = ControlOf<QCheckBox>(page.window(), ids::kMsgShowErrors);
  EXPECT_TRUE(errors.isChecked());
  // The click goes through the real checkbox, so the page's handler both turns the log's error
  // filter off and renders the text again.
  test::ClickButton(errors);  // untick errors
  EXPECT_FALSE(errors.isChecked());
  EXPECT_FALSE(log.showErrors());
  // With errors hidden only the warning is left, and it is numbered 1 instead of 3, so numbering
  // counts only the entries shown.
  EXPECT_EQ(page.window().Text(ids::kMsgText), "1. Предупреждение! \r\n\tW\r\n");
  EXPECT_EQ(text.toPlainText(), QString::fromUtf8("1. Предупреждение! \n\tW\n"));

  // Unticking warnings as well leaves no entry, and the rendered text is empty.
  test::ClickButton(ControlOf<QCheckBox>(page.window(), ids::kMsgShowWarnings));
  EXPECT_FALSE(log.showWarnings());
  EXPECT_EQ(page.window().Text(ids::kMsgText), "");
}

// In a dialog, Esc and Return would normally cancel or press the default button; here neither may
// close the page or its parent.
TEST(QtMessagesPage, EscAndEnterInTheTextAreSwallowed) {
  test::QtFixture ui;
  MessageLog log{ui.strings};
  CDlgMSG page{log};
  page.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
  page.window().Show(true);
  auto& text = ControlOf<QPlainTextEdit>(page.window(), ids::kMsgText);
  QTest::keyClick(&text, Qt::Key_Escape);
  QTest::keyClick(&text, Qt::Key_Return);
  EXPECT_TRUE(page.window().IsShown());
  EXPECT_TRUE(ui.parent->IsShown());
  // closedWith stays empty: no close result was recorded for the page.
  EXPECT_FALSE(AsQtWindow(page.window()).closedWith());
}

TEST(QtMessagesPage, SitsInsideTheTabControlLessTheMargins) {
  test::QtFixture ui;
  MessageLog log{ui.strings};
  CDlgMSG page{log};
  page.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
  QtTabHost& tab = ui.qtParent().TabHost(ui.kTab);
  QWidget* widget = AsQtWindow(page.window()).widget();
  EXPECT_EQ(widget->parentWidget(), &tab);
  // The expected rectangle is the tab control's own rectangle shrunk by 1 px on the left, 22 at
  // the top, 4 on the right and 2 at the bottom.
  EXPECT_EQ(widget->geometry(), tab.rect().adjusted(1, 22, -4, -2));
  EXPECT_TRUE(widget->isHidden());  // a page starts hidden; its owner shows it
  // The tab control itself has its template's rectangle in pixels of the dialog font.
  const DialogBaseUnits& units = ui.toolkit.baseUnits();
  // Width and height are each a difference of two converted edges, not a converted size, so each
  // edge is rounded on its own; the result can differ by one pixel from ToPixelsX(627).
  EXPECT_EQ(tab.geometry(), QRect(units.ToPixelsX(7), units.ToPixelsY(173),
                                  units.ToPixelsX(7 + 627) - units.ToPixelsX(7),
                                  units.ToPixelsY(173 + 200) - units.ToPixelsY(173)));
}

// ---- information pages --------------------------------------------------------------------------

std::vector<std::string> Headers(QtGridWidget& grid) {
  // Collects the caption of every model column through Header, as std::string, so it can be
  // compared with a literal vector.
  std::vector<std::string> headers;
  for (int i = 0; i < grid.gridModel().columnCount(); ++i) {
    headers.push_back(FromQString(Header(grid, i)));
  }
  return headers;
}

TEST(QtInformationPages, ColumnsWidthsAndARowClick) {
  test::QtFixture ui;
  CDlgOutTable peaks(OutTableKind::ChromatogramInfo);
  CDlgOutTable mixture(OutTableKind::MixtureInfo);
  peaks.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
  mixture.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
  QtGridWidget& peakGrid = AsQtWindow(peaks.window()).GridWidget(ids::kTablePageGrid);
  QtGridWidget& mixtureGrid = AsQtWindow(mixture.window()).GridWidget(ids::kTablePageGrid);
  EXPECT_EQ(Headers(peakGrid), (std::vector<std::string>{"№", "Пик", "Канал", "Площадь",
                                                         "Концентрация", "Время выхода, мин"}));
  EXPECT_EQ(Headers(mixtureGrid), (std::vector<std::string>{"№", "Компонент", "Концентрация, моль%",
                                                            "Неопределенность, %отн"}));
  // Widths in pixels of the classic dialog font, scaled to the screen's dialog font.
  EXPECT_EQ(peaks.grid().ColumnWidth(1), 490);
  // ToScreen scales by charWidth / 6 and rounds: with a charWidth of 7, 490 * 7 / 6 = 571.67 gives
  // 572.
  EXPECT_EQ(peakGrid.ToScreen(490),
            static_cast<int>(std::lround(490.0 * ui.toolkit.baseUnits().charWidth / 6.0)));
  // Each of the six header sections must equal the scaled width that the grid keeps for it.
  for (int column = 0; column < 6; ++column) {
    EXPECT_EQ(peakGrid.header().sectionSize(column),
              peakGrid.ToScreen(peaks.grid().ColumnWidth(column)))
        << column;
  }
  // "Канал" is sized to its caption as the screen's font measures it.
  EXPECT_GE(peakGrid.header().sectionSize(2),
            peakGrid.header().fontMetrics().horizontalAdvance(QString::fromUtf8("Канал")));

  mixture.window().Show(true);
  Settle();
  // Three rows with the numbers 1 to 3 and the values 10.0, 11.005 and 12.01 in column 2;
  // SetCellValue formats them, and the first shows as "10.00".
  for (int i = 0; i < 3; ++i) {
    const std::int32_t row = mixture.AddBlankRow();
    mixture.grid().SetRowNumber(row, row + 1);
    mixture.SetCellValue(row, 2, 10.0 + 1.005 * i);
  }
  EXPECT_EQ(Cell(mixtureGrid, 0, 2), "10.00");
  // Column 0 shows the row number set above, so row 2 reads "3".
  EXPECT_EQ(Cell(mixtureGrid, 2, 0), "3");

  // A click in the middle of cell (1, 1) must select row 1 both in the grid object and in Qt's
  // selection model, keeping the two in step.
  const QRect cell = mixtureGrid.CellRect(1, 1);
  QTest::mouseClick(mixtureGrid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  EXPECT_TRUE(mixture.grid().IsSelected(1));
  EXPECT_EQ(mixture.grid().FocusedRow(), 1);
  EXPECT_TRUE(mixtureGrid.selectionModel()->isRowSelected(1, QModelIndex()));
  EXPECT_EQ(mixtureGrid.selectionModel()->currentIndex().row(), 1);

  // The page does not sort: a header click leaves the rows and shows no arrow.
  QTest::mouseClick(mixtureGrid.header().viewport(), Qt::LeftButton, Qt::NoModifier,
                    test::SectionCenter(mixtureGrid.header(), 0));
  EXPECT_EQ(mixture.grid().sortColumn(), 0);
  EXPECT_EQ(mixture.grid().HeaderArrow(0), SortArrow::None);
  EXPECT_FALSE(mixtureGrid.header().isSortIndicatorShown());
  EXPECT_EQ(Cell(mixtureGrid, 0, 0), "1");
}

// ---- concentration and calibration pages --------------------------------------------------------

QColor PixelInCell(QtGridWidget& grid, std::int32_t row, std::int32_t column) {
  // Settle first, so pending repaints of the grid are done before it is grabbed.
  Settle();
  const QImage image = grid.grab().toImage();
  const QRect cell = grid.CellRect(row, column);
  // Near the right end of the cell, clear of its text and of the grid line.
  const QPoint spot = grid.viewport()->mapTo(&grid, QPoint(cell.right() - 4, cell.center().y()));
  // The grabbed image is in device pixels while spot is in logical ones, so it is scaled by the
  // device pixel ratio.
  return image.pixelColor(spot * image.devicePixelRatio());
}

TEST(QtResultPages, MarkedRowsShowTheirLightRedBackground) {
  test::QtFixture ui;
  Workspace workspace{ui.strings};
  // Two decimals and two chromatograms for the concentration table the page reads.
  workspace.catalogue.lenround = 2;
  workspace.concTable.chromCount = 2;
  CDataComponent propane;
  propane.alias = "Пропан";
  propane.count = 2;
  propane.massPercent = 60.0;
  propane.molPercent = 65.0;
  propane.discrepancy = 0.5;
  propane.limit = 1.0;
  propane.acceptable = true;
  // Butane is a copy of propane that differs in alias, a discrepancy of 2.0 above its limit of
  // 1.0, and acceptable false; it is the only row expected to be marked.
  CDataComponent butane = propane;
  butane.alias = "н-Бутан";
  butane.discrepancy = 2.0;
  butane.acceptable = false;
  workspace.concTable.rows = {propane, butane};

  CDlgTabCalcConc conc{ui.strings};
  conc.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
  // The columns for the method are set up before the fill that writes into them.
  conc.SetupConcColumns(CalcMethod::Gost10679_76);
  conc.FillConc10679_76(workspace);
  conc.window().Show(true);
  QtGridWidget& grid = AsQtWindow(conc.window()).GridWidget(ids::kTablePageGrid);
  ASSERT_EQ(grid.gridModel().rowCount(), 2);
  EXPECT_EQ(Cell(grid, 1, 0), QString::fromUtf8("н-Бутан"));
  EXPECT_EQ(Cell(grid, 1, 5), QString::fromUtf8("нет"));
  // The unacceptable row (row 1) is painted 255, 212, 212 behind its cells, and the acceptable row
  // is not.
  EXPECT_EQ(PixelInCell(grid, 1, 2), QColor(255, 212, 212));
  EXPECT_NE(PixelInCell(grid, 0, 2), QColor(255, 212, 212));

  CDlgTabCalcCalib calib{ui.strings};
  calib.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
  calib.SetupCalibColumns(CalcMethod::GostR54484Relative, DetectorType::Tcd);
  calib.window().Show(true);
  CGridCtrl& calibGrid = calib.grid();
  // Two rows named in column 0; row 0 is then marked by writing its colours straight into the
  // grid's row data, not through a fill.
  for (const char* name : {"Метан", "Этан"}) calibGrid.SetCellText(calibGrid.AppendRow(), 0, name);
  calibGrid.RowData(0).backColor = kMarkedRowColor;
  calibGrid.RowData(0).textColor = Rgb(0, 0, 255);
  calibGrid.SetCellText(0, 5, "нет");  // a change of the grid redraws it
  QtGridWidget& calibView = AsQtWindow(calib.window()).GridWidget(ids::kTablePageGrid);
  // kMarkedRowColor is drawn as the same 255, 212, 212 as the marked concentration row.
  EXPECT_EQ(PixelInCell(calibView, 0, 3), QColor(255, 212, 212));
  EXPECT_EQ(calibView.gridModel()
                .data(calibView.gridModel().index(0, 0), Qt::ForegroundRole)
                .value<QBrush>()
                .color(),
            QColor(0, 0, 255));
  // An unmarked row has no background role in the model, so the view's default background is used.
  EXPECT_FALSE(
      calibView.gridModel().data(calibView.gridModel().index(1, 0), Qt::BackgroundRole).isValid());
}

// ---- conditions dialog --------------------------------------------------------------------------

class QtConditionsDlgTest : public ::testing::Test {
 protected:
  // Set in the constructor, before any test body writes or loads conditions through host.api.
  QtConditionsDlgTest() { host.api.SetProfilePrefix("plugins\\plugZeta"); }

  // Opens the dialog modally and runs the script on its widgets; the script closes it.
  std::int32_t Open(const std::function<void(QtWindow&)>& script) {
    // WithModal runs the first lambda, which blocks in ShowModal, and calls the second on the
    // dialog once it is up; result receives the id the dialog closed with.
    std::int32_t result = 0;
    test::WithModal([&] { result = dialog.ShowModal(ui.toolkit, ui.parent.get()); },
                    [&](QWidget&) { script(AsQtWindow(dialog.window())); });
    return result;
  }

  // Double-clicks a cell, types a text over the selected old one and ends with a key.
  static void EditCell(QtGridWidget& grid, int row, int column, const QString& text,
                       Qt::Key end = Qt::Key_Return) {
    const QPoint spot = grid.CellRect(row, column).center();
    // A single click first makes the cell current; the double click then opens the editor on it.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, spot);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, spot);
    QtCellEditor* editor = grid.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), editor->text());  // the old text is selected
    test::TypeText(*editor, text);
    QTest::keyClick(editor, end);
    // Any end key closes the editor, whether it commits (Return) or keeps the old text (Esc).
    EXPECT_EQ(grid.editor(), nullptr);
    // Settle lets the commit's redraw reach the model before the caller reads the cells.
    Settle();
  }

  // Members are built in declaration order: host first, then the fixture; the workspace comes
  // before the dialog that is built from it.
  test::TestHost host;
  test::QtFixture ui;
  Workspace workspace{ui.strings};
  ConditionsDlg dialog{workspace};
};

TEST_F(QtConditionsDlgTest, AddAConditionAndEditItsCells) {
  const std::int32_t result = Open([&](QtWindow& window) {
    QtGridWidget& grid = window.GridWidget(ids::kConditionsGrid);
    EXPECT_EQ(FromQString(Header(grid, 0)), "Компонент");
    EXPECT_EQ(FromQString(Header(grid, 2)), "Расшир. неопр-ть");
    // The expanded-uncertainty column is 120 classic-font pixels wide, scaled like the result
    // pages' columns.
    EXPECT_EQ(grid.header().sectionSize(2), grid.ToScreen(120));

    // Add puts a condition into workspace.conditions at once, with a default name and "0.0" in its
    // row.
    test::ClickButton(ControlOf<QPushButton>(window, ids::kConditionsAdd));
    ASSERT_EQ(workspace.conditions.size(), 1U);
    ASSERT_EQ(grid.gridModel().rowCount(), 1);
    EXPECT_EQ(FromQString(Cell(grid, 0, 0)), "Имя компонента");
    EXPECT_EQ(Cell(grid, 0, 1), "0.0");

    EditCell(grid, 0, 0, QString::fromUtf8("Азот"));
    EditCell(grid, 0, 2, QStringLiteral("0.1234"));
    // The cell keeps "1,25" as typed, but the stored number is parsed only up to the comma, giving
    // 1.0.
    EditCell(grid, 0, 1, QStringLiteral("1,25"));
    EditCell(grid, 0, 1, QStringLiteral("9.9"), Qt::Key_Escape);  // Esc keeps the cell
    EXPECT_EQ(FromQString(Cell(grid, 0, 0)), "Азот");
    EXPECT_EQ(Cell(grid, 0, 1), "1,25");
    test::ClickButton(ControlOf<QPushButton>(window, kIdOk));
  });
  EXPECT_EQ(result, kIdOk);
  ASSERT_EQ(workspace.conditions.size(), 1U);
  const ConditionEntry& entry = workspace.conditions[0];
  EXPECT_EQ(entry.name, "Азот");
  EXPECT_EQ(entry.conc, 1.0);  // the number stops at the comma
  EXPECT_EQ(entry.uncert, 0.1234);
  // Four decimals were typed in "0.1234", so the entry keeps a precision of 4.
  EXPECT_EQ(entry.uncertPrec, 4);

  Open([&](QtWindow& window) {  // shown again with its own decimals
    QtGridWidget& grid = window.GridWidget(ids::kConditionsGrid);
    // 1.0 is shown from the stored number with its own precision, not as the "1,25" that was
    // typed.
    EXPECT_EQ(Cell(grid, 0, 1), "1.0");
    EXPECT_EQ(Cell(grid, 0, 2), "0.1234");
    QTest::keyClick(&grid, Qt::Key_Escape);  // Esc cancels the dialog
  });
}

TEST_F(QtConditionsDlgTest, RemoveTheClickedRow) {
  // Three conditions are written through the host API, and LoadConditions reads them into
  // workspace.conditions before the dialog opens.
  WriteConditions(host.api, {{"A", 1, 0.1, 1, 1}, {"B", 2, 0.2, 1, 1}, {"C", 3, 0.3, 1, 1}});
  dialog.LoadConditions(host.api);
  const std::int32_t result = Open([&](QtWindow& window) {
    QtGridWidget& grid = window.GridWidget(ids::kConditionsGrid);
    // The click makes row 1 ("B") current, and Remove deletes that row, so "C" moves up to row 1.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid.CellRect(1, 2).center());
    test::ClickButton(ControlOf<QPushButton>(window, ids::kConditionsRemove));
    EXPECT_EQ(grid.gridModel().rowCount(), 2);
    EXPECT_EQ(Cell(grid, 1, 0), "C");
    window.widget()->close();  // the close box
  });
  // The close box gives kIdCancel, yet the removal already made in workspace.conditions remains.
  EXPECT_EQ(result, kIdCancel);
  ASSERT_EQ(workspace.conditions.size(), 2U);
  EXPECT_EQ(workspace.conditions[1].name, "C");
}

// ---- physical properties page -------------------------------------------------------------------

// Confirms the temperature dialog with a new first density temperature.
class FiveDegrees final : public TemperatureSettingsDialog {
 public:
  // Keeps a reference to the host API, which must outlive this object.
  explicit FiveDegrees(const HostApi& host) : host_(host) {}
  // Instead of showing a dialog, writes T1 = 5.0 into the stored temperatures, counts the call and
  // reports it as confirmed.
  bool Edit(Toolkit& toolkit, Window& owner) override {
    (void)toolkit;
    (void)owner;
    TemperatureSettings temperatures = ReadTemperatures(host_);
    temperatures.T1 = 5.0;
    WriteTemperatures(host_, temperatures);
    ++opened;
    return true;
  }
  int opened = 0;

 private:
  const HostApi& host_;
};

TEST(QtPhysPropsPage, TheTemperatureButtonRenewsTheLabelsAndTheBoxes) {
  test::ReferenceDatabase reference;
  test::TestHost host;
  test::QtFixture ui;
  Workspace workspace{ui.strings};
  // Opens the workspace and its reference data through the host API; the rows edited below come
  // from it.
  OpenWorkspace(workspace, host.api, 1049);
  // Only propane (60 %) and n-butane (40 %) get a count and a mass share; the other rows are left
  // as opened.
  for (CDataComponent& row : workspace.concTable.rows) {
    if (row.name == "propane" || row.name == "n_butane") {
      row.count = 1;
      row.massPercent = row.name == "propane" ? 60.0 : 40.0;
    }
  }
  // Mole fractions are derived from the mass shares, and valid marks the table as computed so the
  // page will use it.
  MassToMole(workspace.concTable, workspace.reference);
  workspace.concTable.valid = true;
  std::vector<ConditionEntry> conditions;
  FiveDegrees temperatures(host.api);
  // The page gets an empty conditions list and the scripted temperature dialog in place of the
  // real one.
  CDlgGOST28656_90 page{workspace, host.api, conditions, &temperatures};
  page.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
  page.window().Show(true);
  page.Refresh();

  QtGridWidget& list = AsQtWindow(page.window()).GridWidget(kPhysPropsList);
  // Only the two components given a share above are expected in the list.
  ASSERT_EQ(list.gridModel().rowCount(), 2);
  EXPECT_EQ(FromQString(Cell(list, 1, 4)), "н-бутан");
  auto& firstDensity = ControlOf<QLineEdit>(page.window(), ids::kPhysPropsDensityT1);
  EXPECT_EQ(FromQString(firstDensity.text()), "529.565 ± 1.098");
  EXPECT_TRUE(firstDensity.isReadOnly());
  auto& firstLabel = ControlOf<QLabel>(page.window(), kPhysPropsTemperatureLabels[0]);
  EXPECT_EQ(FromQString(firstLabel.text()), "20°C:");

  // The button calls FiveDegrees::Edit once; the page then rereads the temperatures and renews the
  // labels (" 5°C:", padded to the width of "20°C:") and the computed boxes.
  test::ClickButton(ControlOf<QPushButton>(page.window(), kPhysPropsSetTemperatures));
  EXPECT_EQ(temperatures.opened, 1);
  EXPECT_EQ(FromQString(firstLabel.text()), " 5°C:");
  // The first box shows the page's recomputed first text, which is no longer the 20 °C value.
  EXPECT_EQ(firstDensity.text(), ToQString(page.texts()[0]));
  EXPECT_NE(page.texts()[0], "529.565 ± 1.098");
}

}  // namespace
}  // namespace zeta::ui
