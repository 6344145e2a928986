/*
 * Reads and stores the temperature settings through the host using two tables. One maps each edit
 * field to a double member of TemperatureSettings, the other maps each check box to an int flag.
 * OnInit fills the controls from the stored settings. OnOk validates the fields in table order,
 * stops at the first refusal and stores only when every field passes. ShowModal keeps toolkit_ set
 * while the dialog runs, and Edit adapts it to TemperatureSettingsDialog.
 */
#include "ui/dlg_setup.h"

#include <array>
#include <optional>

#include "resources/dialog_ids.h"
#include "ui/dialog_data.h"

namespace zeta::ui {
namespace {

// The fields in the order they are checked (the order of the dialog), each with its setting and
// whether it is a vapour pressure temperature, which has to lie in the range of the tables.
struct TemperatureField {
  std::int32_t editId;
  // Member pointers let one loop both fill and read back every setting.
  double TemperatureSettings::*value;
  // When true, the value is checked against the vapour pressure range; when false, any number is
  // accepted.
  bool pressure;
};

constexpr std::array<TemperatureField, 7> kTemperatureFields = {{
    {ids::kSetupDensityT1, &TemperatureSettings::T1, false},
    {ids::kSetupDensityT2, &TemperatureSettings::T2, false},
    {ids::kSetupDensityT3, &TemperatureSettings::T3, false},
    {ids::kSetupPressureT1, &TemperatureSettings::Temp1, true},
    {ids::kSetupPressureT2, &TemperatureSettings::Temp2, true},
    {ids::kSetupPressureT3, &TemperatureSettings::Temp3, true},
    {ids::kSetupPressureT4, &TemperatureSettings::Temp4, true},
}};

struct TemperatureBox {
  std::int32_t boxId;
  std::int32_t TemperatureSettings::*flag;
};

// The first temperature of each set has no box; the boxes cover T2, T3 and Temp2 to Temp4.
constexpr std::array<TemperatureBox, 5> kTemperatureBoxes = {{
    {ids::kSetupDensityUseT2, &TemperatureSettings::C2},
    {ids::kSetupDensityUseT3, &TemperatureSettings::C3},
    {ids::kSetupPressureUseT2, &TemperatureSettings::Chk2},
    {ids::kSetupPressureUseT3, &TemperatureSettings::Chk3},
    {ids::kSetupPressureUseT4, &TemperatureSettings::Chk4},
}};

}  // namespace

std::int32_t CDlgSetup::ShowModal(toolkit::Toolkit& toolkit, toolkit::Window* parent) {
  toolkit_ = &toolkit;
  const std::int32_t result = toolkit.RunModal(ids::kDlgSetup, *this, parent);
  toolkit_ = nullptr;
  return result;
}

bool CDlgSetup::Edit(toolkit::Toolkit& toolkit, toolkit::Window& owner) {
  // Cancel, or any result other than kIdOk, reads as false.
  return ShowModal(toolkit, &owner) == toolkit::kIdOk;
}

void CDlgSetup::OnInit() {
  const TemperatureSettings stored = ReadTemperatures(host_);
  for (const TemperatureField& field : kTemperatureFields) {
    window().SetText(field.editId, NumberFieldText(stored.*field.value));
  }
  for (const TemperatureBox& box : kTemperatureBoxes) {
    window().SetChecked(box.boxId, stored.*box.flag != 0);
  }
}

void CDlgSetup::OnOk() {
  DialogData data(*toolkit_, window());
  // The two loops write seven temperatures and five flags into this default-constructed value
  // before it is stored.
  TemperatureSettings confirmed;
  for (const TemperatureField& field : kTemperatureFields) {
    // For example, "50" is refused in a vapour pressure field (above 45) but accepted in a density
    // field.
    const std::optional<double> value =
        field.pressure
            ? data.NumberBetween(field.editId, kPressureTemperatureMin, kPressureTemperatureMax)
            : data.Number(field.editId);
    // The first refused field ends the check, so later fields are not examined until it is
    // corrected.
    if (!value) return;  // refused: nothing stored, the dialog stays open
    confirmed.*field.value = *value;
  }
  for (const TemperatureBox& box : kTemperatureBoxes) {
    confirmed.*box.flag = window().IsChecked(box.boxId) ? 1 : 0;
  }
  if (!data.Stored(WriteTemperatures(host_, confirmed))) return;
  window().Close(toolkit::kIdOk);
}

}  // namespace zeta::ui
