// The temperatures dialog on the Qt backend: every label and frame of its template is built (a
// template holds many without an id of their own), and a field the dialog marks takes the focus
// with its text selected.

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "qt_fixture.h"
#include "resources/dialog_ids.h"
#include "support/test_host.h"
#include "ui/dlg_setup.h"

namespace zeta::toolkit {
namespace {

using test::ControlOf;

QStringList Texts(const QList<QLabel*>& labels) {
  QStringList texts;
  for (const QLabel* label : labels) texts << label->text();
  return texts;
}

TEST(QtSettingsDialogs, TemperaturesDialogShowsEveryLabelAndMarksAField) {
  test::QtFixture ui;
  test::TestHost host;
  ui::CDlgSetup dialog{host.api};
  test::WithModal([&] { dialog.ShowModal(ui.toolkit, ui.parent.get()); },
                  [&](QWidget& shown) {
                    const QStringList labels = Texts(shown.findChildren<QLabel*>());
                    EXPECT_EQ(labels.count("°C"), 7);
                    for (const char* name :
                         {"Температура 1", "Температура 2", "Температура 3", "Температура 4"}) {
                      EXPECT_GE(labels.count(QString::fromUtf8(name)), 1) << name;
                    }
                    EXPECT_EQ(labels.count(QString::fromUtf8("Температура 4")), 1);
                    EXPECT_EQ(shown.findChildren<QGroupBox*>().size(), 2);

                    QLineEdit& edit = ControlOf<QLineEdit>(dialog.window(), ids::kSetupPressureT3);
                    EXPECT_EQ(edit.text(), "-35");
                    dialog.window().FocusControl(ids::kSetupPressureT3);
                    test::Settle();
                    EXPECT_EQ(edit.selectedText(), "-35");
                    EXPECT_TRUE(edit.hasFocus());
                    dialog.window().Close(kIdCancel);
                  });
}

}  // namespace
}  // namespace zeta::toolkit
