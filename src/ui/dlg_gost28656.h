#pragma once
// The physical properties page (dialog 130, "Расчет плотности, давления, октанового числа"): the
// components found by the last run with markers for the reference data each has, and density at
// up to three temperatures, saturated vapour pressure (absolute and excess) at up to four, octane
// number and molar mass, each with its uncertainty where one exists. The page keeps the numeric
// results, which the report reads.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calc/workspace.h"
#include "model/conditions.h"
#include "physprops/physical_properties.h"
#include "plugin/host_api.h"
#include "report/settings.h"
#include "resources/dialog_ids.h"
#include "toolkit/toolkit.h"

namespace zeta::ui {

inline constexpr std::int32_t kPhysPropsTemplate = ids::kDlgPhysProps;
inline constexpr std::int32_t kPhysPropsList = ids::kPhysPropsList;
inline constexpr std::int32_t kPhysPropsSetTemperatures = ids::kPhysPropsSetTemperatures;
// The result boxes in the order of texts(): densities at t1..t3, absolute pressures at t1..t4,
// excess pressures at t1..t4, octane number, molar mass.
inline constexpr std::array<std::int32_t, 13> kPhysPropsBoxes = {
    ids::kPhysPropsDensityT1,        ids::kPhysPropsDensityT2,
    ids::kPhysPropsDensityT3,        ids::kPhysPropsPressureT1,
    ids::kPhysPropsPressureT2,       ids::kPhysPropsPressureT3,
    ids::kPhysPropsPressureT4,       ids::kPhysPropsExcessPressureT1,
    ids::kPhysPropsExcessPressureT2, ids::kPhysPropsExcessPressureT3,
    ids::kPhysPropsExcessPressureT4, ids::kPhysPropsOctaneBox,
    ids::kPhysPropsMolarMassBox};
// The temperature labels: density t1..t3, then pressure t1..t4.
inline constexpr std::array<std::int32_t, 7> kPhysPropsTemperatureLabels = {
    ids::kPhysPropsDensityLabelT1,  ids::kPhysPropsDensityLabelT2,  ids::kPhysPropsDensityLabelT3,
    ids::kPhysPropsPressureLabelT1, ids::kPhysPropsPressureLabelT2, ids::kPhysPropsPressureLabelT3,
    ids::kPhysPropsPressureLabelT4};
inline constexpr std::int32_t kPhysPropsOctaneBox = ids::kPhysPropsOctaneBox;
inline constexpr std::int32_t kPhysPropsMolarMassBox = ids::kPhysPropsMolarMassBox;

// The temperature settings dialog behind the page's button.
class TemperatureSettingsDialog {
 public:
  virtual ~TemperatureSettingsDialog() = default;
  // Shows the dialog modally over owner; true when the user confirmed it (the temperatures are
  // then stored in the profile), false when cancelled.
  virtual bool Edit(toolkit::Toolkit& toolkit, toolkit::Window& owner) = 0;
};

// "%.*f" of the value, then " ± %.*f" of the uncertainty with the same decimals unless it is
// physprops::kNoUncertainty.
std::string ResultText(double value, double uncertainty, int decimals);
// The temperatures in the form the calculations take them.
physprops::PropertyTemperatures ToPropertyTemperatures(const TemperatureSettings& settings);

class CDlgGOST28656_90 : public toolkit::WindowHandler {
 public:
  // host: the profile the temperatures are read from afresh each time; conditions: the list of
  // conditionally-constant components; temperatureDialog: the dialog behind button 1000, null for
  // the program's temperatures dialog (CDlgSetup).
  CDlgGOST28656_90(Workspace& workspace, const HostApi& host,
                   const std::vector<ConditionEntry>& conditions,
                   TemperatureSettingsDialog* temperatureDialog = nullptr)
      : ws_(workspace),
        host_(host),
        conditions_(conditions),
        temperatureDialog_(temperatureDialog) {}

  void Create(toolkit::Toolkit& toolkit, toolkit::Window& parent, std::int32_t tabControlId,
              toolkit::Toolkit::PageMargins margins);

  // Reads the temperature settings and shows each as "%2.0f°C:" in its label.
  void UpdateTemperatureLabels();
  // Empties the list, shows "-" in every box and zeroes the results.
  void Clear();
  // Rebuilds the list from the concentration table and recomputes and shows every result; the
  // warnings go to the message log, which it neither clears nor renders. Database failures leave
  // as DataBase::SqlException.
  void Refresh();
  // Behind button 1000: the temperature settings dialog (CDlgSetup unless another was given); on
  // OK the labels and the results are renewed. A failure is shown in a message box.
  void OnSetTemperatures();

  // The mixture density at -50..50 °C in steps of 5 °C, kept for the report (adds warnings 311
  // of missing data each time).
  const physprops::DensityTableEntries& DensityTable();

  const physprops::PhysicalProperties& results() const { return results_; }
  const std::array<std::string, 13>& texts() const { return texts_; }
  const std::array<std::string, 7>& temperatureLabels() const { return temperatureLabels_; }
  const physprops::DensityTableEntries& densityTable() const { return densityTable_; }
  toolkit::CGridCtrl& list() const;

  void OnInit() override;
  void OnCommand(std::int32_t controlId, toolkit::CommandCode code) override;
  void OnOk() override {}
  void OnCancel() override {}

 private:
  // Appends the list rows of the found components; the number of rows.
  std::int32_t FillList(physprops::PropertyCalculator& calculator);
  std::vector<std::string> ConcentrationCells(const CDataComponent& row) const;
  bool IsConditionallyConstant(const std::string& alias) const;
  void FormatResults(const TemperatureSettings& temperatures);
  void ShowTexts();

  Workspace& ws_;
  const HostApi& host_;
  const std::vector<ConditionEntry>& conditions_;
  TemperatureSettingsDialog* temperatureDialog_;
  toolkit::Toolkit* toolkit_ = nullptr;
  std::unique_ptr<toolkit::Window> page_;
  physprops::PhysicalProperties results_;
  std::array<std::string, 13> texts_;
  std::array<std::string, 7> temperatureLabels_;
  physprops::DensityTableEntries densityTable_{};
};

}  // namespace zeta::ui
