/*
 * Edits the calculation settings held in the workspace catalogue. It loads them afresh from the
 * host profile and the reference database, mirrors them into a list and six radio groups, and
 * keeps the groups' checked and enabled states consistent while the user clicks. On OK it writes a
 * copy back through the host. Each radio group is an array indexed by the setting's integer value,
 * and CheckValue and CheckedValue convert between a value and a radio. ApplyMethodRule runs on
 * opening and on method clicks. The detector and octane rules run only on clicks in their own
 * groups.
 */
#include "ui/dlg_options_an.h"

#include <optional>

#include "model/reference_store.h"
#include "platform/format.h"
#include "report/settings.h"
#include "resources/string_ids.h"
#include "ui/calculation_run.h"
#include "ui/dialog_data.h"

namespace zeta::ui {
namespace {

// The other radio groups, by the value of their setting.
constexpr std::array<std::int32_t, 2> kDetectorRadios = {ids::kOptionsAnTcd, ids::kOptionsAnFid};
constexpr std::array<std::int32_t, 2> kUnitRadios = {ids::kOptionsAnMassPercent,
                                                     ids::kOptionsAnMolePercent};
// Index i of each array is the radio for setting value i. Reordering an array changes which stored
// value each radio shows and stores.
constexpr std::array<std::int32_t, 3> kOctaneMethodRadios = {
    ids::kOptionsAnOctaneEN589, ids::kOptionsAnOctaneR52087, ids::kOptionsAnOctane34858};
constexpr std::array<std::int32_t, 2> kOctaneTypeRadios = {ids::kOptionsAnOctaneMass,
                                                           ids::kOptionsAnOctaneMolar};

// True when controlId is the radio standing for value. A value whose index is N or more gives
// false instead of reading past the array.
template <typename Enum, std::size_t N>
bool IsRadioOf(std::int32_t controlId, const std::array<std::int32_t, N>& radios, Enum value) {
  const auto index = static_cast<std::size_t>(ToInt(value));
  return index < N && radios[index] == controlId;
}

}  // namespace

// Scans in array order and returns the index of the first checked radio. With nothing checked it
// returns none: OnOk then keeps the stored value, and the rule methods compare none as unequal to
// every value.
template <std::size_t N>
std::optional<std::int32_t> CDlgOptionsAn::CheckedValue(
    const std::array<std::int32_t, N>& radios) const {
  for (std::size_t value = 0; value < N; ++value) {
    if (window().IsChecked(radios[value])) return static_cast<std::int32_t>(value);
  }
  return std::nullopt;
}

// For example, value 1 in a two-radio group clears radio 0 and checks radio 1, while value 2 or -1
// clears both.
template <std::size_t N>
void CDlgOptionsAn::CheckValue(const std::array<std::int32_t, N>& radios, std::int32_t value) {
  // A value that names no radio of the group leaves them all clear.
  for (std::size_t i = 0; i < N; ++i) {
    window().SetChecked(radios[i], static_cast<std::int32_t>(i) == value);
  }
}

void CDlgOptionsAn::EnableAll(std::initializer_list<std::int32_t> controls, bool enabled) {
  for (const std::int32_t control : controls) window().Enable(control, enabled);
}

std::int32_t CDlgOptionsAn::ShowModal(toolkit::Toolkit& toolkit, toolkit::Window* parent) {
  // Both reads happen before the dialog exists. If either throws, toolkit_ stays null and the
  // dialog is never shown.
  try {
    // The dialog starts from the stored values: the settings from the profile, the coefficients
    // from the reference database (a snapshot read earlier may predate a save of the components
    // dialog).
    ws_.reference = ReadReferenceData();
    LoadSettings(host_, ws_.catalogue, ws_.reference);
  } catch (const std::exception& error) {
    ShowFailure(ws_.strings, toolkit, parent, DescribeFailure(error));
    return toolkit::kIdCancel;
  }
  // toolkit_ is set only around RunModal. OnOk dereferences it, so OnOk is meaningful only while
  // the dialog runs.
  toolkit_ = &toolkit;
  const std::int32_t result = toolkit.RunModal(ids::kDlgOptionsAn, *this, parent);
  toolkit_ = nullptr;
  return result;
}

void CDlgOptionsAn::OnInit() {
  const CBaseTable& catalogue = ws_.catalogue;
  // The list is filled in catalogue order, so a list index is a component index. That index is the
  // value Standart holds.
  window().ClearList(ids::kOptionsAnStandard);
  for (const CBaseComponent& component : catalogue.components) {
    window().AddListItem(ids::kOptionsAnStandard, component.alias);
  }
  // An out-of-range Standart, such as -1 or the component count, leaves the list without a
  // selection.
  if (catalogue.Standart >= 0 &&
      static_cast<std::size_t>(catalogue.Standart) < catalogue.components.size()) {
    window().SetListSelection(ids::kOptionsAnStandard, catalogue.Standart);
  }
  CheckValue(kOptionsAnMethodRadios, ToInt(catalogue.calc_type));
  CheckValue(kDetectorRadios, ToInt(catalogue.detect_type));
  CheckValue(kUnitRadios, ToInt(catalogue.grad_units));
  window().SetText(ids::kOptionsAnRoundTo, Format("%d", catalogue.lenround));
  window().SetChecked(ids::kOptionsAnRoundGost, catalogue.roundGost != 0);
  window().SetChecked(ids::kOptionsAnRoundGostPD, catalogue.roundGostPD != 0);
  CheckValue(kOctaneMethodRadios, ToInt(catalogue.octGost));
  CheckValue(kOctaneTypeRadios, ToInt(catalogue.octType));
  // Applied last, so the enabled states and any forced unit follow the stored method and detector.
  // The octane type radios are not touched here.
  ApplyMethodRule();
}

void CDlgOptionsAn::OnCommand(std::int32_t controlId, toolkit::CommandCode code) {
  // Only clicks matter. Unit radios, octane type radios and other controls trigger no rule.
  if (code != toolkit::CommandCode::Clicked) return;
  for (const std::int32_t radio : kOptionsAnMethodRadios) {
    if (controlId == radio) return ApplyMethodRule();
  }
  for (const std::int32_t radio : kDetectorRadios) {
    if (controlId == radio) return ApplyDetectorRule();
  }
  for (const std::int32_t radio : kOctaneMethodRadios) {
    // The clicked id is passed because the octane rule depends on which standard was just chosen.
    if (controlId == radio) return ApplyOctaneRule(controlId);
  }
}

// Reads the radios, not the catalogue, so it works both on opening and after a click. For example,
// GOST 10679-2019 relative with a FID enables the detector radios, disables the unit radios and
// checks mass %.
void CDlgOptionsAn::ApplyMethodRule() {
  const std::optional<std::int32_t> method = CheckedValue(kOptionsAnMethodRadios);
  const std::optional<std::int32_t> detector = CheckedValue(kDetectorRadios);
  // An empty optional never equals an int, so with no method checked every is() is false and all
  // three groups are disabled.
  const auto is = [&](CalcMethod m) { return method == ToInt(m); };
  const bool tcd = detector == ToInt(DetectorType::Tcd);
  const bool fid = detector == ToInt(DetectorType::Fid);

  window().Enable(ids::kOptionsAnStandard, is(CalcMethod::GostR54484Relative));
  EnableAll({ids::kOptionsAnTcd, ids::kOptionsAnFid},
            is(CalcMethod::Gost10679_76) || is(CalcMethod::Gost10679_2019Relative));
  EnableAll({ids::kOptionsAnMassPercent, ids::kOptionsAnMolePercent},
            is(CalcMethod::Gost10679_2019Relative) && tcd);
  // The unit is forced after the radios are disabled, so a disabled group still carries the value
  // OnOk stores.
  if (is(CalcMethod::Gost10679_2019Relative) && fid) {
    CheckValue(kUnitRadios, ToInt(CalibUnits::MassPercent));
  }
  if (is(CalcMethod::Gost10679_2019Absolute)) {
    CheckValue(kUnitRadios, ToInt(CalibUnits::MolePercent));
  }
}

// For example, 2019 relative with a TCD enables the unit radios and keeps their choice, and with a
// FID it checks mass % and disables them. Under any other method the radios are disabled but their
// check is left as it was.
void CDlgOptionsAn::ApplyDetectorRule() {
  const bool relative2019 =
      CheckedValue(kOptionsAnMethodRadios) == ToInt(CalcMethod::Gost10679_2019Relative);
  const std::optional<std::int32_t> detector = CheckedValue(kDetectorRadios);
  bool unitsEnabled = false;
  if (relative2019 && detector == ToInt(DetectorType::Tcd)) unitsEnabled = true;
  if (relative2019 && detector == ToInt(DetectorType::Fid)) {
    CheckValue(kUnitRadios, ToInt(CalibUnits::MassPercent));
  }
  EnableAll({ids::kOptionsAnMassPercent, ids::kOptionsAnMolePercent}, unitsEnabled);
}

// Uses the clicked id rather than the checked radio. Clicking one of the other two standards
// re-enables the type radios but keeps whichever type is checked.
void CDlgOptionsAn::ApplyOctaneRule(std::int32_t clickedRadio) {
  // GOST R 52087-2018 gives the octane number of the mass fractions only.
  const bool typeFixed =
      IsRadioOf(clickedRadio, kOctaneMethodRadios, OctaneMethod::GostR52087_2018);
  if (typeFixed) CheckValue(kOctaneTypeRadios, ToInt(OctaneType::Mass));
  EnableAll({ids::kOptionsAnOctaneMass, ids::kOptionsAnOctaneMolar}, !typeFixed);
}

void CDlgOptionsAn::OnOk() {
  DialogData data(*toolkit_, window());
  const std::optional<std::int32_t> lenround = data.UnsignedInteger(ids::kOptionsAnRoundTo);
  // The rounding length must read as an unsigned integer before anything else is taken.
  if (!lenround) return;  // refused: nothing stored, the dialog stays open

  // A group with no radio checked keeps the value that was stored. The catalogue takes the values
  // only once the host has stored them all.
  CBaseTable catalogue = ws_.catalogue;
  // Taken even when the list is disabled, so the stored standard is whatever the list reports as
  // selected.
  catalogue.Standart = window().ListSelection(ids::kOptionsAnStandard);
  if (const auto v = CheckedValue(kOptionsAnMethodRadios)) catalogue.calc_type = CalcMethod{*v};
  if (const auto v = CheckedValue(kDetectorRadios)) catalogue.detect_type = DetectorType{*v};
  if (const auto v = CheckedValue(kUnitRadios)) catalogue.grad_units = CalibUnits{*v};
  catalogue.roundGost = window().IsChecked(ids::kOptionsAnRoundGost) ? 1 : 0;
  catalogue.roundGostPD = window().IsChecked(ids::kOptionsAnRoundGostPD) ? 1 : 0;
  catalogue.lenround = *lenround;
  if (const auto v = CheckedValue(kOctaneMethodRadios)) catalogue.octGost = OctaneMethod{*v};
  if (const auto v = CheckedValue(kOctaneTypeRadios)) catalogue.octType = OctaneType{*v};
  // All changes were made on a copy, so a refused store leaves ws_.catalogue exactly as it was
  // opened.
  if (!data.Stored(WriteCalcSettings(host_, catalogue))) return;
  // The catalogue holds what was stored (the coefficients from the snapshot read on opening).
  LoadSettings(host_, catalogue, ws_.reference);
  // The workspace takes the copy only after the host has stored it and it has been reloaded.
  ws_.catalogue = std::move(catalogue);
  window().Close(toolkit::kIdOk);
}

}  // namespace zeta::ui
