/*
 * Fills the physical-properties page from the workspace's concentration table. The component list
 * marks which components have density, fugacity or octane data. The result boxes show densities at
 * three temperatures, vapour and excess pressures at four, an octane number and a molar mass.
 * Refresh clears everything, runs a PropertyCalculator in a fixed order into results_, turns the
 * results into texts_ and then writes those texts to the boxes. The temperatures are read from the
 * host's settings on every refresh and can be edited through the button, which relabels the boxes
 * and refreshes.
 */
#include "ui/dlg_gost28656.h"

#include <algorithm>

#include "platform/format.h"
#include "resources/string_ids.h"
#include "toolkit/grid_ctrl.h"
#include "ui/calculation_run.h"
#include "ui/dlg_setup.h"

namespace zeta::ui {
namespace {

using physprops::kNotComputed;
using physprops::kNoUncertainty;

// Column order fixes the cell indexes FillList writes: 0 number, 1 to 3 markers, 4 component, 5
// mol %, 6 mass %.
constexpr std::array<toolkit::StringColumn, 7> kListColumns = {{
    {ids::kPropsColumnNumber, 40},
    {ids::kPropsColumnHasDensity, 35},
    {ids::kPropsColumnHasFugacity, 35},
    {ids::kPropsColumnHasOctane, 35},
    {ids::kPropsColumnComponent, 150},
    {ids::kPropsColumnConcMole, 100},
    {ids::kPropsColumnConcMass, 100},
}};

// Positions in texts() of the boxes of each result.
constexpr std::size_t kDensityText = 0;     // 1001..1003
// The blocks are consecutive: densities take 0 to 2, pressures 3 to 6, excess pressures 7 to 10,
// so texts_ holds at least 13 entries.
constexpr std::size_t kPressureText = 3;    // 1004..1007
constexpr std::size_t kExcessText = 7;      // 1008, 1009, 1011, 1012
constexpr std::size_t kOctaneText = 11;     // 1025
constexpr std::size_t kMolarMassText = 12;  // 1027

constexpr const char* kNoResult = "-";
constexpr const char* kNoConcentration = "---";
constexpr const char* kMarker = "x";

// The decimals of densities and pressures: 1 and 2 when they are rounded as GOST 28656-2019
// demands, otherwise the lenround setting.
int DensityDecimals(const CBaseTable& settings) {
  // Example: with roundGostPD 0 and lenround 4, densities and pressures both get 4 decimals.
  return settings.roundGostPD != 0 ? 1 : settings.lenround;
}
int PressureDecimals(const CBaseTable& settings) {
  return settings.roundGostPD != 0 ? 2 : settings.lenround;
}

std::string OctaneText(const CBaseTable& settings, const physprops::PhysicalProperties& results) {
  // The negated comparison also treats NaN as no result.
  if (!(results.octaneNumber > 0.0)) return kNoResult;
  if (settings.octGost == OctaneMethod::GostEN589_2014) {
    return Format("%.1f", results.octaneNumber);
  }
  // The uncertainty keeps one significant digit: 95.27 and 0.34 give "95.3 ± 0.3".
  return Format("%.1f ± %.1g", results.octaneNumber, results.octaneUnc);
}

}  // namespace

std::string ResultText(double value, double uncertainty, int decimals) {
  std::string text = Format("%.*f", decimals, value);
  // Example: 0.5432, 0.0012 and 4 decimals give "0.5432 ± 0.0012". An uncertainty equal to
  // kNoUncertainty adds nothing.
  if (uncertainty != kNoUncertainty) text += Format(" ± %.*f", decimals, uncertainty);
  return text;
}

physprops::PropertyTemperatures ToPropertyTemperatures(const TemperatureSettings& settings) {
  physprops::PropertyTemperatures temperatures;
  temperatures.density = {settings.T1, settings.T2, settings.T3};
  // The first density and the first pressure temperature are always computed; the others only when
  // their flag is set.
  temperatures.densityCounts = {true, settings.C2 != 0, settings.C3 != 0};
  temperatures.pressure = {settings.Temp1, settings.Temp2, settings.Temp3, settings.Temp4};
  temperatures.pressureCounts = {true, settings.Chk2 != 0, settings.Chk3 != 0, settings.Chk4 != 0};
  return temperatures;
}

void CDlgGOST28656_90::Create(toolkit::Toolkit& toolkit, toolkit::Window& parent,
                              std::int32_t tabControlId, toolkit::Toolkit::PageMargins margins) {
  toolkit_ = &toolkit;
  page_ = toolkit.CreatePage(kPhysPropsTemplate, *this, parent, tabControlId, margins);
}

toolkit::CGridCtrl& CDlgGOST28656_90::list() const { return window().Grid(kPhysPropsList); }

void CDlgGOST28656_90::OnInit() {
  toolkit::CGridCtrl& grid = list();
  grid.DeleteAllColumns();
  grid.AppendColumnsFromStrings(kListColumns);
  // Labels are read from the host before Clear writes "-" into every box.
  UpdateTemperatureLabels();
  Clear();
}

void CDlgGOST28656_90::OnCommand(std::int32_t controlId, toolkit::CommandCode code) {
  // Only a click starts the temperature dialog; other codes from the button are ignored.
  if (controlId == kPhysPropsSetTemperatures && code == toolkit::CommandCode::Clicked)
    OnSetTemperatures();
}

void CDlgGOST28656_90::UpdateTemperatureLabels() {
  const TemperatureSettings settings = ReadTemperatures(host_);
  const std::array<double, 7> temperatures = {settings.T1,    settings.T2,    settings.T3,
                                              settings.Temp1, settings.Temp2, settings.Temp3,
                                              settings.Temp4};
  for (std::size_t i = 0; i < temperatures.size(); ++i) {
    // Three density temperatures, then four pressure temperatures. Example: 20 gives "20°C:" and 5
    // gives " 5°C:".
    temperatureLabels_[i] = Format("%2.0f°C:", temperatures[i]);
    window().SetText(kPhysPropsTemperatureLabels[i], temperatureLabels_[i]);
  }
}

void CDlgGOST28656_90::Clear() {
  list().DeleteAllRows();
  texts_.fill(kNoResult);
  ShowTexts();
  // Every result goes, uncertainties included, so that nothing of an earlier run survives a run
  // that stops early.
  results_ = physprops::PhysicalProperties{};
  // kNoUncertainty is the marker ResultText omits, so a value shows "±" only when the calculator
  // set an uncertainty for it.
  results_.densityUnc.fill(kNoUncertainty);
  results_.pressureUnc.fill(kNoUncertainty);
  results_.excessPressureUnc.fill(kNoUncertainty);
}

void CDlgGOST28656_90::Refresh() {
  const TemperatureSettings settings = ReadTemperatures(host_);
  Clear();
  // With an invalid table, or no component with a count, every box stays "-" from Clear.
  if (!ws_.concTable.valid) return;
  physprops::PropertyCalculator calculator(ws_, ws_.reference);
  if (FillList(calculator) == 0) return;

  const physprops::PropertyTemperatures temperatures = ToPropertyTemperatures(settings);
  // The uncertainty checks run on results_ after the densities and pressures are in it, and the
  // texts are built only once every result is computed.
  calculator.ComputeDensities(temperatures, results_);
  calculator.ComputePressures(temperatures, results_);
  calculator.CheckDensityUncertainties(results_);
  calculator.CheckPressureUncertainties(temperatures, results_);
  calculator.ComputeOctaneNumber(results_);
  calculator.ComputeMolarMass(results_);
  FormatResults(settings);
  ShowTexts();
}

std::int32_t CDlgGOST28656_90::FillList(physprops::PropertyCalculator& calculator) {
  toolkit::CGridCtrl& grid = list();
  std::int32_t number = 1;
  for (const CDataComponent& row : ws_.concTable.rows) {
    // Rows with a count of 0 are skipped, so numbers count only shown rows. Example: three rows
    // with the second at count 0 give 1 and 2, and the function returns 2.
    if (row.count == 0) continue;
    const std::int32_t item = grid.AppendRow();
    grid.SetCellText(item, 0, Format("%i", number));
    if (calculator.HasDensityRow(row.name)) grid.SetCellText(item, 1, kMarker);
    if (calculator.HasFugacityRow(row.name)) grid.SetCellText(item, 2, kMarker);
    if (calculator.HasOctaneNumber(row.name)) grid.SetCellText(item, 3, kMarker);
    grid.SetCellText(item, 4, row.alias);
    const std::vector<std::string> concentrations = ConcentrationCells(row);
    grid.SetCellText(item, 5, concentrations[0]);
    grid.SetCellText(item, 6, concentrations[1]);
    ++number;
  }
  return number - 1;
}

// Mol % and mass %. A conditionally-constant component shows only the unit it was entered in.
std::vector<std::string> CDlgGOST28656_90::ConcentrationCells(const CDataComponent& row) const {
  const int digits = ws_.catalogue.lenround;
  const auto number = [digits](double value) { return Format("%.*f", digits, value); };
  // Match is by exact alias against the conditions list the page was given.
  if (IsConditionallyConstant(row.alias)) {
    const auto numberOrDashes = [&number](double value) {
      return value > 0.0 ? number(value) : std::string(kNoConcentration);
    };
    // The catalogue's calibration unit picks the column. Any unit other than these two leaves both
    // cells empty.
    switch (ws_.catalogue.grad_units) {
      case CalibUnits::MassPercent: return {kNoConcentration, numberOrDashes(row.massPercent)};
      case CalibUnits::MolePercent: return {numberOrDashes(row.molPercent), kNoConcentration};
    }
    return {"", ""};
  }
  // A component without a positive mol % shows dashes in both columns, whatever its mass %.
  if (row.molPercent > 0.0) return {number(row.molPercent), number(row.massPercent)};
  return {kNoConcentration, kNoConcentration};
}

bool CDlgGOST28656_90::IsConditionallyConstant(const std::string& alias) const {
  return std::any_of(conditions_.begin(), conditions_.end(),
                     [&alias](const ConditionEntry& entry) { return entry.name == alias; });
}

void CDlgGOST28656_90::FormatResults(const TemperatureSettings& settings) {
  const CBaseTable& options = ws_.catalogue;
  const int densityDecimals = DensityDecimals(options);
  const int pressureDecimals = PressureDecimals(options);
  const std::array<bool, 3> densityShown = {true, settings.C2 != 0, settings.C3 != 0};
  // A value that is shown only when it was asked for and computed: "-" otherwise, never the
  // marker of a value not computed.
  for (std::size_t k = 0; k < densityShown.size(); ++k) {
    // Skipped entries keep the "-" that Clear wrote.
    if (!densityShown[k] || results_.density[k] == kNotComputed) continue;
    texts_[kDensityText + k] =
        ResultText(results_.density[k], results_.densityUnc[k], densityDecimals);
  }
  const std::array<bool, 4> pressureShown = {true, settings.Chk2 != 0, settings.Chk3 != 0,
                                             settings.Chk4 != 0};
  for (std::size_t k = 0; k < pressureShown.size(); ++k) {
    if (!pressureShown[k] || results_.pressure[k] == kNotComputed) continue;
    texts_[kPressureText + k] =
        ResultText(results_.pressure[k], results_.pressureUnc[k], pressureDecimals);
    // An excess pressure is shown under the same condition as its pressure.
    texts_[kExcessText + k] =
        ResultText(results_.excessPressure[k], results_.excessPressureUnc[k], pressureDecimals);
  }
  texts_[kOctaneText] = OctaneText(options, results_);
  // A molar mass that is not positive keeps "-".
  if (results_.molarMass > 0.0) texts_[kMolarMassText] = Format("%.3f", results_.molarMass);
}

void CDlgGOST28656_90::ShowTexts() {
  for (std::size_t i = 0; i < kPhysPropsBoxes.size(); ++i) {
    // Box i shows texts_[i], so the kDensityText..kMolarMassText positions must follow the order
    // of kPhysPropsBoxes.
    window().SetText(kPhysPropsBoxes[i], texts_[i]);
  }
}

void CDlgGOST28656_90::OnSetTemperatures() {
  // Before Create there is no toolkit to show a dialog or a failure.
  if (toolkit_ == nullptr) return;
  try {
    // The temperatures dialog of the program unless the owner gave another.
    CDlgSetup setup(host_);
    // The default dialog is constructed even when the owner supplied another.
    TemperatureSettingsDialog& dialog = temperatureDialog_ != nullptr ? *temperatureDialog_ : setup;
    // A cancelled edit leaves labels and results unchanged.
    if (!dialog.Edit(*toolkit_, window())) return;
    UpdateTemperatureLabels();
    Refresh();
  } catch (const std::exception& error) {
    ShowFailure(ws_.strings, *toolkit_, &window(), DescribeFailure(error));
  } catch (...) {
    ShowFailure(ws_.strings, *toolkit_, &window(), ws_.strings.Load(ids::kUnknownFailure));
  }
}

const physprops::DensityTableEntries& CDlgGOST28656_90::DensityTable() {
  physprops::PropertyCalculator calculator(ws_, ws_.reference);
  // The table is kept in a member so that the returned reference stays valid until the next call,
  // which replaces it.
  densityTable_ = calculator.DensityTable();
  return densityTable_;
}

}  // namespace zeta::ui
