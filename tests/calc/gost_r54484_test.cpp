/*
 * Checks the GOST R 54484 calibration check and the relative calculation against a fake view. The
 * view records message boxes and table fills instead of showing them. CheckCalibration writes its
 * rejections into the workspace message log and marks each calibration row acceptable or not.
 */
#include "calc/gost_r54484.h"

#include <gtest/gtest.h>

#include "support/catalogue_fixture.h"

namespace zeta {
namespace {

// Records what the method shows instead of showing it.
class RecordingView final : public MethodView {
 public:
  // Text and caption are joined with "|", so one string comparison checks both.
  void ShowExclamation(const std::string& text, const std::string& caption) override {
    boxes.push_back(text + "|" + caption);
  }
  // Only the number of fills is kept; the table contents are not looked at.
  void FillCalibTab(const Workspace&) override { ++calibFills; }
  void FillConc54484(const Workspace&) override { ++concFills; }

  std::vector<std::string> boxes;
  int calibFills = 0;
  int concFills = 0;
};

class CheckCalibrationTest : public ::testing::Test {
 protected:
  // Ethane gets three results with one rejected, a range of 12.345 and a limit of 6.5. With
  // lenround 2 these print as "12.35" and "6.50" in the expected messages.
  CheckCalibrationTest() {
    workspace.OpenCatalogue(test::SmallCatalogue({"methane", "ethane", "propane"}));
    // The expected message names the component "этан", the alias given here, and not its catalogue
    // name.
    workspace.catalogue.components[1].alias = "этан";
    workspace.catalogue.lenround = 2;
    CDataComponent& ethane = workspace.calibrationTable.rows[1];
    ethane.alias = "этан";
    ethane.count = 3;
    ethane.rejected = 1;
    ethane.range = 12.345;
    ethane.limit = 6.5;
    // Propane has three results and none rejected, so it must stay acceptable in both variants.
    workspace.calibrationTable.rows[2].count = 3;  // propane, accepted
  }

  StringTable strings;
  Workspace workspace{strings};
  RecordingView view;
};

TEST_F(CheckCalibrationTest, RejectedCoefficientsAreReportedInTheWordsOfTheirVariant) {
  struct Case {
    CalcMethod method;
    const char* text;
  };
  const Case cases[] = {
      {CalcMethod::GostR54484Relative,
       "Относительный градуировочный коэффициент для компонента этан неприемлем по ГОСТ Р "
       "54484-2011 п9.5.2.4: \r\n\t\tотносительный размах: 12.35 \r\n\t\tдопустимое значение: "
       "6.50 \r\n"},
      {CalcMethod::GostR54484Calibration,
       "Градуировочный коэффициент для компонента этан неприемлем по ГОСТ Р 54484-2011 "
       "п9.5.3.3: \r\n\t\tотносительный размах: 12.35 \r\n\t\tдопустимое значение: 6.50 \r\n"},
  };
  // The log is cleared before each variant, so exactly one error is expected each time.
  for (const Case& c : cases) {
    workspace.messages.Clear();
    workspace.catalogue.calc_type = c.method;
    CheckCalibration(workspace, view);
    ASSERT_EQ(workspace.messages.errors().size(), 1U);
    EXPECT_EQ(workspace.messages.errors()[0], c.text);
    EXPECT_FALSE(workspace.calibrationTable.rows[1].acceptable);
    EXPECT_TRUE(workspace.calibrationTable.rows[2].acceptable);
  }
  // One fill of the calibration table for each of the two CheckCalibration calls.
  EXPECT_EQ(view.calibFills, 2);
}

// With Standart at -1 the relative variant shows one box and stops: it fills neither table and
// leaves the concentration table invalid.
TEST(GostR54484, WithoutAStandardTheRelativeVariantEndsAtTheMessageBox) {
  StringTable strings;
  Workspace workspace(strings);
  workspace.OpenCatalogue(test::SmallCatalogue());
  workspace.catalogue.calc_type = CalcMethod::GostR54484Relative;
  workspace.catalogue.Standart = -1;
  RecordingView view;
  CalcGostR54484(workspace, view);
  ASSERT_EQ(view.boxes.size(), 1U);
  EXPECT_EQ(
      view.boxes[0],
      "Задайте вещество-стандарт \n Кнопка \"Компоненты\"|ГОСТ Р 54484-2011 (состав СУГ)\r\n");
  EXPECT_EQ(view.calibFills, 0);
  EXPECT_EQ(view.concFills, 0);
  EXPECT_FALSE(workspace.concTable.valid);
}

}  // namespace
}  // namespace zeta
