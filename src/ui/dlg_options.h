#pragma once
// The report settings dialog (dialog 138, "Настройки отчета"): the nine parts the report may hold,
// whether it is saved to a file or opened in the browser, and the instrument number printed in
// it. It opens with the stored settings and the instrument number 0; when confirmed it stores the
// ten settings. The instrument number is never stored: it travels in options() to the run that
// builds the report. Cancel stores nothing.

#include <cstdint>

#include "plugin/host_api.h"
#include "report/settings.h"
#include "toolkit/toolkit.h"

namespace zeta::ui {

class CDlgOptions : public toolkit::WindowHandler {
 public:
  // host: the profile the settings are read from and stored in; it must outlive the dialog.
  explicit CDlgOptions(const HostApi& host) : host_(host) {}

  // Shows the dialog modally: kIdOk when confirmed, kIdCancel.
  std::int32_t ShowModal(toolkit::Toolkit& toolkit, toolkit::Window* parent);
  // The confirmed options with the instrument number (after kIdOk).
  const ReportOptions& options() const { return options_; }

  void OnInit() override;
  void OnOk() override;

 private:
  const HostApi& host_;
  toolkit::Toolkit* toolkit_ = nullptr;  // while shown
  ReportOptions options_;
};

}  // namespace zeta::ui
