#pragma once
// The Qt toolkit with the built-in texts and templates, a shown parent window with a tab control
// to put pages in (as the headless fixture has), and helpers that act on real widgets as a user
// does: mouse clicks at the spot a user would hit, typed text, running a modal dialog with a
// script.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "platform/string_table.h"
#include "toolkit/qt/qt_grid.h"
#include "toolkit/qt/qt_tab.h"
#include "toolkit/qt/qt_toolkit.h"

namespace zeta::test {

class QtTestParent : public toolkit::WindowHandler {};

struct QtFixture {
  static constexpr std::int32_t kParentTemplate = 90001;
  static constexpr std::int32_t kTab = 1005;

  QtFixture() {
    templates.SetOverride(std::move(extraTemplates));
    parent = toolkit.CreateModeless(kParentTemplate, parentHandler, nullptr);
    parent->Show(true);
  }
  explicit QtFixture(std::vector<toolkit::DialogTemplate> more) : extraTemplates(std::move(more)) {
    extraTemplates.push_back(ParentTemplate());
    templates.SetOverride(std::move(extraTemplates));
    parent = toolkit.CreateModeless(kParentTemplate, parentHandler, nullptr);
    parent->Show(true);
  }

  static toolkit::DialogTemplate ParentTemplate() {
    return toolkit::DialogTemplate{
        kParentTemplate,
        "parent",
        641,
        380,
        false,
        {toolkit::ControlTemplate{
            kTab, toolkit::ControlKind::TabControl, "", {7, 173, 627, 200}, 0}}};
  }

  toolkit::QtWindow& qtParent() { return toolkit::AsQtWindow(*parent); }

  std::vector<toolkit::DialogTemplate> extraTemplates{ParentTemplate()};
  StringTable strings;
  toolkit::DialogTemplates templates;
  toolkit::QtToolkit toolkit{templates, strings};
  QtTestParent parentHandler;
  std::unique_ptr<toolkit::Window> parent;
  toolkit::Toolkit::PageMargins margins{22, 1, 4, 2};
};

// Lets Qt deliver what is queued: layouts, posted messages, deferred deletions.
inline void Settle() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

template <typename Widget>
Widget& ControlOf(toolkit::Window& window, std::int32_t controlId) {
  auto* widget = qobject_cast<Widget*>(toolkit::AsQtWindow(window).ControlWidget(controlId));
  if (widget == nullptr) throw std::logic_error("the control is not of the expected widget class");
  return *widget;
}

// A left click where a user hits a button: on a check box or radio, its indicator.
inline void ClickButton(QAbstractButton& button) {
  QPoint spot = button.rect().center();
  if (qobject_cast<QCheckBox*>(&button) != nullptr || button.inherits("QRadioButton")) {
    QStyleOptionButton option;
    option.initFrom(&button);
    const auto element = button.inherits("QRadioButton") ? QStyle::SE_RadioButtonIndicator
                                                         : QStyle::SE_CheckBoxIndicator;
    spot = button.style()->subElementRect(element, &option, &button).center();
  }
  QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, spot);
}

// Typed text, one character a key, as a keyboard in any layout delivers it.
inline void TypeText(QWidget& widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&widget, &release);
  }
}

// Runs open() (which shows a modal dialog and returns when it closes) with script acting on the
// dialog once it is up. A script that leaves the dialog open fails the test and the dialog is
// closed, so that a faulty test cannot hang.
inline void WithModal(const std::function<void()>& open,
                      const std::function<void(QWidget& dialog)>& script) {
  bool ran = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr) << "no modal dialog is up";
    ran = true;
    script(*dialog);
    Settle();
    if (QWidget* still = QApplication::activeModalWidget(); still == dialog) {
      ADD_FAILURE() << "the script left the modal dialog open";
      if (auto* modal = qobject_cast<QDialog*>(still)) modal->done(QDialog::Rejected);
    }
  });
  open();
  EXPECT_TRUE(ran) << "the modal dialog never ran its event loop";
}

inline QPoint SectionCenter(const QHeaderView& header, int column) {
  return QPoint(header.sectionViewportPosition(column) + header.sectionSize(column) / 2,
                header.height() / 2);
}

inline QString Cell(const toolkit::QtGridWidget& grid, int row, int column) {
  return grid.gridModel().data(grid.gridModel().index(row, column), Qt::DisplayRole).toString();
}

inline QString Header(const toolkit::QtGridWidget& grid, int column) {
  return grid.gridModel().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

}  // namespace zeta::test
