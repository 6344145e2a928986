// The Qt windows follow the headless backend's rules: the events a window class gets from the
// controls, OK and cancel, posted messages after the handler, tab controls, message boxes, the
// save-file question, dialog units, and C-locale numbers under a Russian Qt application.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/c_locale.h"
#include "platform/format.h"
#include "qt_fixture.h"
#include "resources/dialog_ids.h"
#include "ui/dlg_out_table.h"

namespace zeta::toolkit {
namespace {

using test::ControlOf;
using test::Settle;

// Id of the dialog template that holds one control of each kind.
constexpr std::int32_t kControls = 90003;
// Control ids inside that template. OK and cancel use kIdOk and kIdCancel instead, and the command
// strings print these ids in decimal.
constexpr std::int32_t kPostButton = 1100, kCheck = 1101, kRadioA = 1102, kRadioB = 1103,
                       kRadioC = 1104, kNumber = 1105, kList = 1106, kNotes = 1107, kLabel = 1108,
                       kFrame = 1109, kHidden = 1110, kDisabled = 1111;

// The frame comes first in the list, and the test below expects its widget to lie behind the
// controls. kStyleGroupStart on the first and third radios splits them into two groups: А with Б,
// and В alone. The rectangles are in dialog units.
DialogTemplate ControlsTemplate() {
  return DialogTemplate{
      kControls,
      "Проба",
      200,
      150,
      false,
      {
          {kFrame, ControlKind::GroupBox, "Рамка", {2, 2, 196, 60}, kStyleNone},
          {kPostButton, ControlKind::Button, "Послать", {5, 12, 50, 14}, kStyleNone},
          {kCheck, ControlKind::CheckBox, "Флажок", {60, 12, 60, 10}, kStyleNone},
          {kRadioA, ControlKind::Radio, "А", {5, 30, 30, 10}, kStyleGroupStart},
          {kRadioB, ControlKind::Radio, "Б", {40, 30, 30, 10}, kStyleNone},
          {kRadioC, ControlKind::Radio, "В", {75, 30, 30, 10}, kStyleGroupStart},
          {kNumber, ControlKind::Edit, "", {5, 45, 40, 12}, kStyleNumber},
          {kList, ControlKind::ComboBox, "", {50, 45, 60, 60}, kStyleNone},
          {kNotes, ControlKind::Edit, "", {5, 65, 190, 40}, kStyleMultiLine},
          {kLabel, ControlKind::Label, "Подпись", {5, 110, 80, 10}, kStyleNone},
          {kHidden, ControlKind::Button, "Скрыта", {90, 110, 40, 14}, kStyleHidden},
          {kDisabled, ControlKind::Button, "Нельзя", {135, 110, 40, 14}, kStyleDisabled},
          {kIdOk, ControlKind::Button, "OK", {90, 130, 50, 14}, kStyleDefault},
          {kIdCancel, ControlKind::Button, "Отмена", {145, 130, 50, 14}, kStyleNone},
      }};
}

// Records what the window class is told.
class Recorder : public WindowHandler {
 public:
  // Records what the window class is told, as strings in events and as key values in keys, so a
  // test can check the order of calls.
  void OnInit() override { events.push_back("init"); }
  // Logs the control id and the numeric CommandCode. For the post button it posts a message and
  // logs "posted" after Post returns, so the order in events shows whether the message was
  // delivered inside the handler.
  void OnCommand(std::int32_t controlId, CommandCode code) override {
    events.push_back(Format("command %d %d", controlId, static_cast<int>(code)));
    if (controlId == kPostButton) {
      window().Post(0x8001, 7, 9);
      events.push_back("posted");
    }
  }
  // The message number is logged in hex, so 0x8001 reads "8001".
  void OnPosted(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam) override {
    events.push_back(Format("message %x %d %d", message, wparam, lparam));
  }
  // Logs, then lets the base class close the window: a modal run returns kIdOk, and a modeless
  // window is hidden.
  void OnOk() override {
    events.push_back("ok");
    WindowHandler::OnOk();
  }
  void OnCancel() override {
    events.push_back("cancel");
    WindowHandler::OnCancel();
  }
  // Records every key and swallows only the key in swallow. The default of -1 matches no key.
  bool OnKeyDown(std::int32_t key) override {
    keys.push_back(key);
    return key == swallow;
  }
  std::intptr_t OnNotify(const Notification& notification) override {
    events.push_back(
        Format("notify %d %d %d", notification.controlId, notification.code, notification.first));
    return 0;
  }

  std::vector<std::string> events;
  std::vector<std::int32_t> keys;
  std::int32_t swallow = -1;
};

// One Recorder serves all modal runs of a test, so its events and keys build up across RunControls
// calls.
class QtToolkitTest : public ::testing::Test {
 protected:
  // Runs the controls dialog modal over the parent, and runs the script on its Qt window once the
  // dialog is up. Returns the value the run closed with.
  std::int32_t RunControls(const std::function<void(QtWindow&)>& script) {
    std::int32_t result = 0;
    test::WithModal([&] { result = ui.toolkit.RunModal(kControls, recorder, ui.parent.get()); },
                    [&](QWidget&) { script(AsQtWindow(recorder.window())); });
    return result;
  }

  test::QtFixture ui{{ControlsTemplate()}};
  Recorder recorder;
};

TEST_F(QtToolkitTest, ControlsAreBuiltFromTheTemplateInDialogUnits) {
  // Created without Show: OnInit has run, but the window stays hidden until the window class shows
  // it.
  std::unique_ptr<Window> window = ui.toolkit.CreateModeless(kControls, recorder, nullptr);
  QtWindow& qt = AsQtWindow(*window);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"init"}));
  EXPECT_FALSE(window->IsShown());  // shown by the window class
  EXPECT_EQ(window->Caption(), "Проба");
  const DialogBaseUnits& units = ui.toolkit.baseUnits();
  // The window size and the control geometry are the template's dialog units converted with the
  // toolkit's base units.
  EXPECT_EQ(qt.widget()->size(), QSize(units.ToPixelsX(200), units.ToPixelsY(150)));
  const Rect button = units.ToPixels(Rect{5, 12, 50, 14});
  EXPECT_EQ(qt.ControlWidget(kPostButton)->geometry(),
            QRect(button.x, button.y, button.width, button.height));
  EXPECT_EQ(ControlOf<QPushButton>(*window, kPostButton).text(), QString::fromUtf8("Послать"));
  EXPECT_EQ(ControlOf<QGroupBox>(*window, kFrame).title(), QString::fromUtf8("Рамка"));
  EXPECT_EQ(ControlOf<QLabel>(*window, kLabel).text(), QString::fromUtf8("Подпись"));
  EXPECT_TRUE(ControlOf<QPushButton>(*window, kIdOk).isDefault());
  EXPECT_FALSE(window->IsControlVisible(kHidden));
  EXPECT_TRUE(window->IsControlVisible(kDisabled));
  EXPECT_FALSE(window->IsEnabled(kDisabled));
  // Asking for an unknown control id, or for a grid on a control that is no grid, throws
  // std::out_of_range.
  EXPECT_THROW(window->Text(4242), std::out_of_range);
  EXPECT_THROW(window->Grid(kList), std::out_of_range);

  window->Enable(kDisabled, true);
  EXPECT_TRUE(qt.ControlWidget(kDisabled)->isEnabled());
  window->ShowControl(kHidden, true);
  EXPECT_FALSE(qt.ControlWidget(kHidden)->isHidden());
  window->SetCaption("Другое");
  EXPECT_EQ(qt.widget()->windowTitle(), QString::fromUtf8("Другое"));
  // A frame lies behind the controls it surrounds.
  EXPECT_EQ(qt.widget()->children().indexOf(qt.ControlWidget(kFrame)) <
                qt.widget()->children().indexOf(qt.ControlWidget(kPostButton)),
            true);
}

TEST_F(QtToolkitTest, AMessagePostedInAHandlerArrivesAfterItReturned) {
  std::unique_ptr<Window> window = ui.toolkit.CreateModeless(kControls, recorder, nullptr);
  window->Show(true);
  test::ClickButton(ControlOf<QPushButton>(*window, kPostButton));
  // The message is still queued when the click returns and is delivered only when the event loop
  // runs.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"init", "command 1100 0", "posted"}));
  Settle();
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"init", "command 1100 0", "posted", "message 8001 7 9"}));
}

TEST_F(QtToolkitTest, AMessagePostedToADestroyedWindowIsDropped) {
  auto window = ui.toolkit.CreateModeless(kControls, recorder, nullptr);
  // The message is posted and the window destroyed before the loop runs, so nothing arrives after
  // "init".
  window->Post(1, 2, 3);
  window.reset();
  Settle();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"init"}));
}

TEST_F(QtToolkitTest, ChecksRadiosEditsAndListsTellTheWindowClass) {
  std::unique_ptr<Window> window = ui.toolkit.CreateModeless(kControls, recorder, nullptr);
  window->Show(true);
  // Events from creating and showing the window are cleared, so the list at the end counts only
  // the steps below.
  recorder.events.clear();

  test::ClickButton(ControlOf<QCheckBox>(*window, kCheck));
  EXPECT_TRUE(window->IsChecked(kCheck));
  // Changes made by the program send no command. Only the clicks, the keys typed and the list key
  // below appear at the end.
  window->SetChecked(kCheck, false);  // the program's change is no command
  EXPECT_FALSE(ControlOf<QCheckBox>(*window, kCheck).isChecked());

  window->SetChecked(kRadioA, true);
  window->SetChecked(kRadioC, true);  // another group
  // Clicking Б unchecks А in its group but leaves В in the other group checked. A second click on
  // the checked Б still sends a command.
  test::ClickButton(ControlOf<QRadioButton>(*window, kRadioB));
  EXPECT_FALSE(window->IsChecked(kRadioA));
  EXPECT_TRUE(window->IsChecked(kRadioB));
  EXPECT_TRUE(window->IsChecked(kRadioC));
  test::ClickButton(ControlOf<QRadioButton>(*window, kRadioB));  // a checked radio stays so
  EXPECT_TRUE(window->IsChecked(kRadioB));

  auto& number = ControlOf<QLineEdit>(*window, kNumber);
  // Of the five characters, only the letter is refused, and each of the four accepted ones sends a
  // command, so 1105 appears four times.
  test::TypeText(number, QStringLiteral("-12a3"));  // a number edit takes a signed integer
  EXPECT_EQ(window->Text(kNumber), "-123");
  window->SetText(kNumber, "5");

  auto& notes = ControlOf<QPlainTextEdit>(*window, kNotes);
  // CRLF becomes LF in the widget and comes back as CRLF from Text.
  window->SetText(kNotes, "один\r\nдва\r\n");
  EXPECT_EQ(notes.toPlainText(), QString::fromUtf8("один\nдва\n"));
  EXPECT_EQ(window->Text(kNotes), "один\r\nдва\r\n");
  window->SetText(kNotes, "a\nb");  // a bare line feed comes back as given
  EXPECT_EQ(window->Text(kNotes), "a\nb");
  notes.moveCursor(QTextCursor::End);
  test::TypeText(notes, QStringLiteral("c"));
  QTest::keyClick(&notes, Qt::Key_Return);  // a multi-line edit that takes typing breaks the line
  test::TypeText(notes, QStringLiteral("d"));
  EXPECT_TRUE(window->IsShown());
  // Once the user has typed, every line break comes back as CRLF, including the bare LF set
  // before. The three keys give three commands for 1107.
  EXPECT_EQ(window->Text(kNotes), "a\r\nbc\r\nd");

  window->AddListItem(kList, "первый");
  window->AddListItem(kList, "второй");
  // Adding items sends no command. The Down key gives the one list command, and selecting index 5
  // in a two-item list leaves no selection (-1).
  EXPECT_EQ(window->ListSelection(kList), -1);  // adding selects nothing
  auto& list = ControlOf<QComboBox>(*window, kList);
  list.setFocus();
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(window->ListSelection(kList), 0);
  window->SetListSelection(kList, 1);
  EXPECT_EQ(list.currentText(), QString::fromUtf8("второй"));
  window->SetListSelection(kList, 5);
  EXPECT_EQ(window->ListSelection(kList), -1);
  window->ClearList(kList);
  EXPECT_EQ(list.count(), 0);

  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"command 1101 0", "command 1103 0", "command 1103 0",
                                      "command 1105 1", "command 1105 1", "command 1105 1",
                                      "command 1105 1", "command 1107 1", "command 1107 1",
                                      "command 1107 1", "command 1106 2"}));
}

// Enter in the number edit confirms the dialog, and the window class receives the key once as
// kKeyEnter.
TEST_F(QtToolkitTest, EnterConfirmsAndEscCancelsAModalDialog) {
  EXPECT_EQ(RunControls([](QtWindow& window) {
              QTest::keyClick(window.ControlWidget(kNumber), Qt::Key_Return);
            }),
            kIdOk);
  EXPECT_EQ(recorder.events.back(), "ok");
  EXPECT_EQ(recorder.keys, (std::vector<std::int32_t>{kKeyEnter}));

  // Escape, the cancel button and closing the window all end the run with kIdCancel. Close(77)
  // returns its own value.
  EXPECT_EQ(RunControls([](QtWindow& window) {
              QTest::keyClick(window.ControlWidget(kCheck), Qt::Key_Escape);
            }),
            kIdCancel);
  EXPECT_EQ(recorder.events.back(), "cancel");

  EXPECT_EQ(RunControls([](QtWindow& window) {
              test::ClickButton(ControlOf<QPushButton>(window, kIdCancel));
            }),
            kIdCancel);
  EXPECT_EQ(RunControls([](QtWindow& window) { window.widget()->close(); }), kIdCancel);
  EXPECT_EQ(RunControls([](QtWindow& window) { window.Close(77); }), 77);
}

TEST_F(QtToolkitTest, AKeySwallowedByTheWindowClassNeitherConfirmsNorCancels) {
  recorder.swallow = kKeyEscape;
  // The swallowed Escape leaves the dialog open, and closedWith holds no value yet. The later OK
  // click ends the run.
  EXPECT_EQ(RunControls([&](QtWindow& window) {
              QTest::keyClick(window.ControlWidget(kNumber), Qt::Key_Escape);
              EXPECT_TRUE(window.IsShown());
              EXPECT_FALSE(window.closedWith());
              QTest::keyClick(window.ControlWidget(kNumber), Qt::Key_Delete);
              QTest::keyClick(window.ControlWidget(kNumber), Qt::Key_F5);  // the edit passes it on
              test::ClickButton(ControlOf<QPushButton>(window, kIdOk));
            }),
            kIdOk);
  // Each key reaches the window class once, though its control passes it on to the window.
  EXPECT_EQ(recorder.keys, (std::vector<std::int32_t>{kKeyEscape, kKeyDelete, 0x74}));
}

// Enter on a focused button presses it and does not confirm: the command follows "init" at index
// 1, and the window stays shown.
TEST_F(QtToolkitTest, EnterOnAFocusedButtonPressesIt) {
  std::unique_ptr<Window> window = ui.toolkit.CreateModeless(kControls, recorder, nullptr);
  window->Show(true);
  QTest::keyClick(AsQtWindow(*window).ControlWidget(kPostButton), Qt::Key_Return);
  EXPECT_EQ(recorder.events[1], "command 1100 0");
  EXPECT_TRUE(window->IsShown());
}

// Escape on a modeless window hides it rather than destroying it, and the window keeps kIdCancel
// as the value it closed with.
TEST_F(QtToolkitTest, AModelessWindowIsHiddenByOkAndCancel) {
  std::unique_ptr<Window> window = ui.toolkit.CreateModeless(kControls, recorder, nullptr);
  window->Show(true);
  EXPECT_TRUE(window->IsShown());
  QTest::keyClick(AsQtWindow(*window).ControlWidget(kCheck), Qt::Key_Escape);
  EXPECT_FALSE(window->IsShown());
  EXPECT_EQ(AsQtWindow(*window).closedWith(), kIdCancel);
}

TEST_F(QtToolkitTest, TabControlsShowTheirCaptionsAndTellTheUsersChoice) {
  // The parent's tab control: an item set by the program shows in the bar, but sends no
  // notification.
  TabControl& tab = ui.parent->Tab(ui.kTab);
  QTabBar& bar = ui.qtParent().TabHost(ui.kTab).bar();
  tab.InsertItem(0, "Сообщения");
  tab.InsertItem(1, "Концентрации");
  ASSERT_EQ(bar.count(), 2);
  EXPECT_EQ(bar.tabText(1), QString::fromUtf8("Концентрации"));
  EXPECT_EQ(bar.currentIndex(), 0);
  tab.SetSelection(1);  // the program's selection: shown, not notified
  EXPECT_EQ(bar.currentIndex(), 1);

  // A second window from the parent template, with this owner, receives the notification that the
  // fixture parent's plain handler would not record.
  class Owner : public WindowHandler {
   public:
    std::intptr_t OnNotify(const Notification& notification) override {
      if (notification.code == kTabSelectionChanged) selected.push_back(notification.first);
      return 0;
    }
    std::vector<std::intptr_t> selected;
  };
  Owner owner;
  std::unique_ptr<Window> window =
      ui.toolkit.CreateModeless(test::QtFixture::kParentTemplate, owner, nullptr);
  window->Show(true);
  TabControl& ownTab = window->Tab(ui.kTab);
  ownTab.InsertItem(0, "Один");
  ownTab.InsertItem(1, "Два");
  QTabBar& ownBar = AsQtWindow(*window).TabHost(ui.kTab).bar();
  // Queued layout runs so tabRect gives the real position of the second tab before it is clicked.
  Settle();
  QTest::mouseClick(&ownBar, Qt::LeftButton, Qt::NoModifier, ownBar.tabRect(1).center());
  EXPECT_EQ(ownTab.Selection(), 1);
  // A user's click notifies once, with the new index in first.
  EXPECT_EQ(owner.selected, (std::vector<std::intptr_t>{1}));
}

TEST_F(QtToolkitTest, MessageBoxesShowTheTextAndAnswerWithTheButtonPressed) {
  MessageAnswer answer = MessageAnswer::Ok;
  test::WithModal(
      [&] {
        // The CRLF in the text reaches the box as LF. With Yes, No and Cancel, Yes is the default,
        // and the No click answers No.
        answer = ui.toolkit.ShowMessage(ui.parent.get(), "Строка 1\r\nСтрока 2", "Zeta",
                                        MessageIcon::Question, MessageButtons::YesNoCancel);
      },
      [](QWidget& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8("Строка 1\nСтрока 2"));
        EXPECT_EQ(box->windowTitle(), "Zeta");
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
        test::ClickButton(*box->button(QMessageBox::No));
      });
  EXPECT_EQ(answer, MessageAnswer::No);

  test::WithModal(
      [&] {
        // A null parent is accepted, and Escape answers Cancel.
        answer = ui.toolkit.ShowMessage(nullptr, "Ошибка", "Zeta", MessageIcon::Error,
                                        MessageButtons::OkCancel);
      },
      [](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
  EXPECT_EQ(answer, MessageAnswer::Cancel);
}

TEST_F(QtToolkitTest, TheSaveFileQuestionGivesThePathOrNone) {
  std::optional<std::string> path;
  // Accepting the save dialog returns the selected path, and rejecting it returns std::nullopt.
  test::WithModal(
      [&] { path = ui.toolkit.AskSaveFileName(ui.parent.get(), "отчёт.html", "HTML (*.html)"); },
      [](QWidget& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(files->nameFilters().contains("HTML (*.html)"));
        files->selectFile(QStringLiteral("/tmp/zeta-отчёт.html"));
        static_cast<QDialog*>(files)->accept();  // the Save button
      });
  EXPECT_EQ(path, "/tmp/zeta-отчёт.html");

  test::WithModal([&] { path = ui.toolkit.AskSaveFileName(nullptr, "a.html", "HTML (*.html)"); },
                  [](QWidget& dialog) { qobject_cast<QDialog*>(&dialog)->reject(); });
  EXPECT_EQ(path, std::nullopt);
}

// With base units 6 and 13, x pixels are units × 6 / 4 and y pixels are units × 13 / 8, rounded to
// the nearest. For example, 620 gives 930, and 175 gives 284.375, shown as 284.
TEST(QtDialogUnits, TheClassicConversion) {
  const DialogBaseUnits units{6, 13};
  EXPECT_EQ(units.ToPixelsX(4), 6);
  EXPECT_EQ(units.ToPixelsX(620), 930);
  EXPECT_EQ(units.ToPixelsY(8), 13);
  EXPECT_EQ(units.ToPixelsY(175), 284);                // 284.375
  EXPECT_EQ(units.ToPixelsX(1), 2);                    // 1.5 rounds up
  EXPECT_EQ(units.ToPixelsY(-3), -5);                  // -4.875
  // The edges are converted, not the size. x runs from 1 to 2, giving 2 to 3 pixels, a width of 1.
  // y runs from 1 to 2, giving 1.625 to 3.25, rounded to 2 and 3, a height of 1.
  const Rect rect = units.ToPixels(Rect{1, 1, 1, 1});  // edges map, then the size follows
  EXPECT_EQ(rect.x, 2);
  EXPECT_EQ(rect.width, 1);
  EXPECT_EQ(rect.y, 2);
  EXPECT_EQ(rect.height, 1);
  EXPECT_EQ(DialogBaseUnits::AverageWidth(312), 6);  // 12 per two letters
  EXPECT_EQ(DialogBaseUnits::AverageWidth(338), 7);  // 13 per two letters: 6.5 rounds up
}

// The exact base units depend on the installed fonts, so only the point size and the bounds are
// checked.
TEST(QtDialogUnits, TheToolkitMeasuresAnEightPointDialogFont) {
  StringTable strings;
  DialogTemplates templates;
  QtToolkit toolkit(templates, strings);
  EXPECT_EQ(toolkit.dialogFont().pointSize(), 8);
  EXPECT_GT(toolkit.baseUnits().charWidth, 3);
  EXPECT_GT(toolkit.baseUnits().charHeight, toolkit.baseUnits().charWidth);
}

TEST(QtLocale, NumbersStayCLocaleUnderARussianQtApplication) {
  // main() created the QApplication under LANG=ru_RU.UTF-8, and Qt set the process locale from
  // it: the C library now writes a decimal comma.
  ASSERT_NE(qApp, nullptr);
  // These checks first prove that the C library really uses the Russian numeric locale, so the
  // checks on Format and ParseDouble below test something.
  const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_NE(numeric, nullptr);
  ASSERT_EQ(std::string(numeric).rfind("ru_RU", 0), 0U)
      << "the ru_RU.UTF-8 locale is missing (tools/setup-debian.sh generates it): " << numeric;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
  ASSERT_EQ(std::string(buffer), "1,5");

  // Format writes a decimal point, and ParseDouble reads only the point: "1,25" stops at the comma
  // and gives 1.0.
  EXPECT_EQ(Format("%.1f", 1.5), "1.5");
  EXPECT_EQ(ParseDouble("2.25"), 2.25);
  EXPECT_EQ(ParseDouble("1,25"), 1.0);
}

TEST(QtLocale, AWindowClassFillsItsGridWithCLocaleNumbers) {
  test::QtFixture ui;
  ui::CDlgOutTable page(ui::OutTableKind::MixtureInfo);
  page.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
  // AddBlankRow returns row 0 here, and 12.345 reaches the grid's column 2 as "12.35", with a
  // point and two decimals.
  page.SetCellValue(page.AddBlankRow(), 2, 12.345);
  EXPECT_EQ(test::Cell(AsQtWindow(page.window()).GridWidget(ids::kTablePageGrid), 0, 2), "12.35");
}

}  // namespace
}  // namespace zeta::toolkit
