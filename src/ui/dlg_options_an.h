#pragma once
// The calculation settings dialog (dialog 140, "Настройкa расчета"): the method, the standard
// substance (GOST R 54484-2011 with relative coefficients only), the detector (GOST 10679), the
// units of the calibration mixture (GOST 10679-2019 with a TCD), the rounding and the octane
// number's standard and type. It opens with the stored settings (read afresh, with the
// coefficients of the reference database, into the catalogue) and, when confirmed, stores the
// nine settings and reads them back into the catalogue. Cancel stores nothing and leaves the
// settings in the catalogue as they were stored.
//
// The rules between the controls:
// - method: the standard list is enabled for GOST R 54484-2011 relative coefficients only, the
//   detector radios for GOST 10679-76 and GOST 10679-2019 relative calibration only, the unit
//   radios for GOST 10679-2019 relative calibration with a TCD only; that method with a FID
//   takes mass %, GOST 10679-2019 absolute calibration mol %;
// - detector: with GOST 10679-2019 relative calibration a TCD enables the units, a FID takes
//   mass % and disables them; with any other method they are disabled;
// - octane number: GOST R 52087-2018 takes the mass octane number and disables the choice of
//   type, the other two standards enable it (it starts enabled whatever is stored).

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "calc/workspace.h"
#include "plugin/host_api.h"
#include "resources/dialog_ids.h"
#include "toolkit/toolkit.h"

namespace zeta::ui {

// The method radios by the value of "calc_type" (0 to 6).
inline constexpr std::array<std::int32_t, 7> kOptionsAnMethodRadios = {
    ids::kOptionsAnMethodGostR54484Relative,
    ids::kOptionsAnMethodGostR54484Calibration,
    ids::kOptionsAnMethodGost33012A,
    ids::kOptionsAnMethodGost33012B,
    ids::kOptionsAnMethodGost10679_76,
    ids::kOptionsAnMethodGost10679_2019Relative,
    ids::kOptionsAnMethodGost10679_2019Absolute,
};

class CDlgOptionsAn : public toolkit::WindowHandler {
 public:
  // Works on workspace.catalogue (and renews workspace.reference); host: the profile. Both must
  // outlive the dialog.
  CDlgOptionsAn(Workspace& workspace, const HostApi& host) : ws_(workspace), host_(host) {}

  // Reads the stored settings and the reference database's coefficients into the catalogue, then
  // shows the dialog modally: kIdOk when confirmed, kIdCancel. A database failure while reading is
  // shown in a message box and answers kIdCancel without showing the dialog.
  std::int32_t ShowModal(toolkit::Toolkit& toolkit, toolkit::Window* parent);

  void OnInit() override;
  void OnCommand(std::int32_t controlId, toolkit::CommandCode code) override;
  void OnOk() override;

 private:
  void ApplyMethodRule();
  void ApplyDetectorRule();
  void ApplyOctaneRule(std::int32_t clickedRadio);
  // The value of the checked radio of a group, none when no radio of it is checked.
  template <std::size_t N>
  std::optional<std::int32_t> CheckedValue(const std::array<std::int32_t, N>& radios) const;
  template <std::size_t N>
  void CheckValue(const std::array<std::int32_t, N>& radios, std::int32_t value);
  void EnableAll(std::initializer_list<std::int32_t> controls, bool enabled);

  Workspace& ws_;
  const HostApi& host_;
  toolkit::Toolkit* toolkit_ = nullptr;  // while shown
};

}  // namespace zeta::ui
