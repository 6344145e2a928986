#pragma once
// The temperatures dialog (dialog 136, "Настройки"): the three density temperatures and the four
// saturated vapour pressure temperatures, °C, with the boxes that make the second and later ones
// take part. It opens with the stored values and stores all twelve when confirmed; a vapour
// pressure temperature must lie between -40 and 45 °C (the range of the GOST 28656-2019 fugacity
// tables), a density temperature may be any finite number. Cancel stores nothing.

#include <cstdint>

#include "plugin/host_api.h"
#include "report/settings.h"
#include "toolkit/toolkit.h"
#include "ui/dlg_gost28656.h"

namespace zeta::ui {

class CDlgSetup : public toolkit::WindowHandler, public TemperatureSettingsDialog {
 public:
  // The lowest and highest vapour pressure temperature accepted, °C.
  static constexpr double kPressureTemperatureMin = -40.0;
  static constexpr double kPressureTemperatureMax = 45.0;

  // host: the profile the temperatures are read from and stored in; it must outlive the dialog.
  explicit CDlgSetup(const HostApi& host) : host_(host) {}

  // Shows the dialog modally: kIdOk when confirmed (the temperatures are then stored), kIdCancel.
  std::int32_t ShowModal(toolkit::Toolkit& toolkit, toolkit::Window* parent);
  // The physical properties page's way of opening it.
  bool Edit(toolkit::Toolkit& toolkit, toolkit::Window& owner) override;

  void OnInit() override;
  void OnOk() override;

 private:
  const HostApi& host_;
  toolkit::Toolkit* toolkit_ = nullptr;  // while shown
};

}  // namespace zeta::ui
