// Reading the plug-in's windows as the host does: the toolkit it hands over records which window
// was made from which template and in which tab control; a grid reads as shown (hidden columns
// left out, marked rows kept as marked); the physical properties page's boxes read with the
// temperatures of their labels; message boxes are kept for the command line.

#include <gtest/gtest.h>

#include "page_reader.h"
#include "recording_toolkit.h"
#include "resources/dialog_ids.h"
#include "support/headless_fixture.h"
#include "toolkit/headless.h"

namespace zeta::cli {
namespace {

// Tests the layer the host puts between the plug-in and a headless toolkit, and the readers that
// turn the plug-in's pages into result tables and properties. Each test builds a Recorded, whose
// recording toolkit owns the headless one and already holds a modeless parent window. Pages are
// made under that parent with id 1005, then looked up, filled or read back. Page is an empty
// window handler, so its windows show only what a test writes into them. Message boxes and armed
// answers pass through the recording layer on their way to the headless toolkit, which tests
// script and inspect through the pointer Recorded keeps.
class Page : public toolkit::WindowHandler {};

struct Recorded {
  // The headless toolkit's raw pointer is taken before the unique_ptr is moved into the recording
  // toolkit. Tests can then script and inspect it while every call still goes through the
  // recording layer. The parent is made last because it needs both the recording toolkit and
  // parentHandler.
  Recorded() {
    auto inner = std::make_unique<toolkit::HeadlessToolkit>(ui.templates, ui.strings);
    headless = inner.get();
    recording = std::make_unique<RecordingToolkit>(std::move(inner));
    parent =
        recording->CreateModeless(test::HeadlessFixture::kParentTemplate, parentHandler, nullptr);
  }
  test::HeadlessFixture ui;
  toolkit::HeadlessToolkit* headless = nullptr;
  std::unique_ptr<RecordingToolkit> recording;
  test::TestParent parentHandler;
  // Declared last, so it is destroyed first, before the handler and toolkits it was made with;
  // members are destroyed in reverse order of declaration.
  std::unique_ptr<toolkit::Window> parent;
};

TEST(RecordingToolkit, FindsWindowsByTemplateAndTabInTheOrderMade) {
  Recorded r;
  Page first;
  Page second;
  Page third;
  // The two pages of the same template are made on either side of the other page. PagesOf must
  // therefore keep the order of making, not group the pages by template.
  auto a = r.recording->CreatePage(ids::kDlgTablePage, first, *r.parent, 1005, r.ui.margins);
  auto b = r.recording->CreatePage(ids::kDlgPhysProps, second, *r.parent, 1005, r.ui.margins);
  auto c = r.recording->CreatePage(ids::kDlgTablePage, third, *r.parent, 1005, r.ui.margins);
  EXPECT_EQ(r.recording->TopLevel(test::HeadlessFixture::kParentTemplate), r.parent.get());
  EXPECT_EQ(r.recording->TopLevel(ids::kDlgTablePage), nullptr) << "a page is no top-level window";
  const std::vector<CreatedWindow> pages = r.recording->PagesOf(*r.parent, 1005);
  ASSERT_EQ(pages.size(), 3U);
  EXPECT_EQ(pages[0].window, a.get());
  EXPECT_EQ(pages[1].templateId, ids::kDlgPhysProps);
  EXPECT_EQ(pages[2].window, c.get());
  // A different id under the same parent finds none of the three pages.
  EXPECT_TRUE(r.recording->PagesOf(*r.parent, 1006).empty());
  // Page finds a page by its template alone; here only one page has that template.
  EXPECT_EQ(r.recording->Page(ids::kDlgPhysProps), b.get());
}

TEST(RecordingToolkit, KeepsTheMessageBoxesAndPassesThemOn) {
  Recorded r;
  // The answer is queued on the headless toolkit. The recording layer must return the headless
  // answer, not one of its own.
  r.headless->AnswerMessageBox(toolkit::MessageAnswer::Cancel);
  EXPECT_EQ(
      r.recording->ShowMessage(r.parent.get(), "Ошибка базы данных", "Zeta",
                               toolkit::MessageIcon::Error, toolkit::MessageButtons::OkCancel),
      toolkit::MessageAnswer::Cancel);
  // The box reached the headless toolkit, and the recording layer also kept its own copy.
  ASSERT_EQ(r.headless->messageBoxes().size(), 1U);
  const std::vector<ShownMessage> shown = r.recording->TakeMessages();
  ASSERT_EQ(shown.size(), 1U);
  EXPECT_EQ(shown[0].text, "Ошибка базы данных");
  EXPECT_EQ(shown[0].icon, toolkit::MessageIcon::Error);
  // TakeMessages empties the kept list, so a second call returns nothing.
  EXPECT_TRUE(r.recording->TakeMessages().empty());
}

TEST(RecordingToolkit, ArmedAnswersServeOnlyTheDialogAskedFor) {
  Recorded r;
  Page dialog;
  int scripted = 0;
  // The script runs in place of a user. It clicks OK, which is why RunModal returns kIdOk, and it
  // counts its calls so the later refused RunModal can be shown not to reach it.
  r.recording->ArmModal(ids::kDlgConditions,
                        [&scripted](toolkit::Window& window, std::int32_t templateId) {
                          EXPECT_EQ(templateId, ids::kDlgConditions);
                          ++scripted;
                          toolkit::driver::Click(window, toolkit::kIdOk);
                        });
  r.recording->ArmSaveAnswer("/tmp/report.html");
  EXPECT_EQ(r.recording->RunModal(ids::kDlgConditions, dialog, r.parent.get()), toolkit::kIdOk);
  EXPECT_EQ(scripted, 1);
  EXPECT_EQ(r.recording->AskSaveFileName(r.parent.get(), "r", "HTML (*.html)"),
            std::optional<std::string>("/tmp/report.html"));
  // Both armed answers, the modal script and the save name, have been consumed.
  EXPECT_EQ(r.recording->armedUsed(), 2);
  // Used once: the next question goes to the toolkit, which cancels it.
  EXPECT_EQ(r.recording->AskSaveFileName(r.parent.get(), "r", "HTML (*.html)"), std::nullopt);
  // An answer the plug-in never asked for is dropped, not left for a later dialog.
  r.recording->ArmSaveAnswer("/tmp/stale.html");
  // Disarm drops the stale save answer, so the headless toolkit cancels the question.
  r.recording->Disarm();
  EXPECT_EQ(r.recording->AskSaveFileName(r.parent.get(), "r", "HTML (*.html)"), std::nullopt);
  // A script armed for any template is dropped by Disarm just the same. The RunModal below finds
  // no script at all.
  r.recording->ArmModal(RecordingToolkit::kAnyTemplate, [](toolkit::Window&, std::int32_t) {});
  r.recording->Disarm();
  EXPECT_THROW(r.recording->RunModal(ids::kDlgConditions, dialog, r.parent.get()),
               std::logic_error);  // no script: the headless toolkit refuses
  EXPECT_EQ(scripted, 1);
}

TEST(PageReader, AGridReadsAsShown) {
  Recorded r;
  Page page;
  auto window = r.recording->CreatePage(ids::kDlgTablePage, page, *r.parent, 1005, r.ui.margins);
  toolkit::CGridCtrl& grid = window->Grid(ids::kTablePageGrid);
  // Column 1 has width 0 and is the hidden column that ReadGrid leaves out.
  grid.InsertColumn(0, "Компонент", 100);
  grid.InsertColumn(1, "Скрытый", 0);
  grid.InsertColumn(2, "Конц, масс.%", 80);
  const char* cells[][3] = {{"этан", "x", "1.50"}, {"пропан", "y", "52.00"}};
  for (const auto& line : cells) {
    const std::int32_t row = grid.AppendRow();
    for (std::int32_t column = 0; column < 3; ++column) grid.SetCellText(row, column, line[column]);
  }
  // Only row 1 gets a back colour. That makes it read as marked, and VerdictsOf turns it into a
  // rejected verdict.
  grid.RowData(1).backColor = toolkit::Rgb(255, 212, 212);
  const ResultTable table = ReadGrid(grid, "concentrations", "Концентрации");
  EXPECT_EQ(table.columns, (std::vector<std::string>{"Компонент", "Конц, масс.%"}));
  ASSERT_EQ(table.rows.size(), 2U);
  EXPECT_EQ(table.rows[0].cells, (std::vector<std::string>{"этан", "1.50"}));
  EXPECT_FALSE(table.rows[0].marked);
  EXPECT_TRUE(table.rows[1].marked);
  EXPECT_TRUE(HoldsNumbers(table));
  const std::vector<CalibrationVerdict> verdicts = VerdictsOf(table);
  ASSERT_EQ(verdicts.size(), 2U);
  EXPECT_TRUE(verdicts[0].accepted);
  EXPECT_FALSE(verdicts[1].accepted);
}

TEST(PageReader, AnEmptyOrTextOnlyPageHoldsNoResults) {
  // With no rows, there is nothing numeric.
  ResultTable table{"concentrations", "", {"Компонент", "Вывод"}, {}};
  EXPECT_FALSE(HoldsNumbers(table));
  table.rows.push_back({{"этан", "---"}, false});
  // Both rows have only text or "---" outside the first column, so HoldsNumbers stays false.
  table.rows.push_back({{"12", "нет"}, false});  // a number in the name column does not count
  EXPECT_FALSE(HoldsNumbers(table));
}

TEST(PageReader, PropertiesReadWithTheTemperaturesOfTheirLabels) {
  Recorded r;
  Page page;
  auto window = r.recording->CreatePage(ids::kDlgPhysProps, page, *r.parent, 1005, r.ui.margins);
  // Each temperature comes from the label's text: "15°C:" reads as 15.0 and "-20°C:" as -20.0.
  window->SetText(ids::kPhysPropsDensityLabelT1, "15°C:");
  window->SetText(ids::kPhysPropsDensityT1, "540.1 ± 1.3");
  window->SetText(ids::kPhysPropsDensityLabelT2, "25°C:");
  // A box showing "-" holds no number and is dropped, which leaves five properties.
  window->SetText(ids::kPhysPropsDensityT2, "-");
  window->SetText(ids::kPhysPropsPressureLabelT1, "-20°C:");
  window->SetText(ids::kPhysPropsPressureT1, "0.245 ± 0.012");
  window->SetText(ids::kPhysPropsExcessPressureT1, "0.144 ± 0.012");
  window->SetText(ids::kPhysPropsOctaneBox, "95.3");
  window->SetText(ids::kPhysPropsMolarMassBox, "50.12");
  const std::vector<Property> properties = ReadPhysicalProperties(*window);
  ASSERT_EQ(properties.size(), 5U);  // the box showing "-" is left out
  EXPECT_EQ(properties[0].key, "density");
  EXPECT_EQ(properties[0].temperature, 15.0);
  EXPECT_EQ(properties[0].value, 540.1);
  EXPECT_EQ(properties[0].uncertainty, 1.3);
  // The label and the unit come from the reader, not from the window texts the test set.
  EXPECT_EQ(properties[0].label, "Плотность(кг/м3)");
  EXPECT_EQ(properties[1].key, "pressure");
  EXPECT_EQ(properties[1].temperature, -20.0);
  EXPECT_EQ(properties[2].key, "excess_pressure");
  EXPECT_EQ(properties[2].value, 0.144);
  EXPECT_EQ(properties[3].key, "octane_number");
  EXPECT_FALSE(properties[3].temperature);
  EXPECT_FALSE(properties[3].uncertainty);
  EXPECT_EQ(properties[4].key, "molar_mass");
  EXPECT_EQ(properties[4].unit, "g/mol");
}

}  // namespace
}  // namespace zeta::cli
