#include "ui/dlg_options.h"

#include <array>
#include <optional>

#include "resources/dialog_ids.h"
#include "ui/dialog_data.h"

namespace zeta::ui {
namespace {

struct ContentsBox {
  std::int32_t boxId;
  std::int32_t ReportOptions::*flag;
};

// In the order of the dialog.
constexpr std::array<ContentsBox, 9> kContentsBoxes = {{
    {ids::kOptionsFiles, &ReportOptions::flag_files},
    {ids::kOptionsPreconc, &ReportOptions::flag_preconc},
    {ids::kOptionsConc, &ReportOptions::flag_conc},
    {ids::kOptionsGrad, &ReportOptions::flag_grad},
    {ids::kOptionsDensityTable, &ReportOptions::flag_densityTable},
    {ids::kOptionsPressDensity, &ReportOptions::flag_pressDensity},
    {ids::kOptionsOctNum, &ReportOptions::flag_octNum},
    {ids::kOptionsMolarMass, &ReportOptions::flag_MM},
    {ids::kOptionsMessages, &ReportOptions::flag_msgs},
}};

// "type_save": 0 saves the report to a file, 1 opens it in the browser.
constexpr std::array<std::int32_t, 2> kSaveRadios = {ids::kOptionsSaveToFile,
                                                     ids::kOptionsOpenInBrowser};

}  // namespace

std::int32_t CDlgOptions::ShowModal(toolkit::Toolkit& toolkit, toolkit::Window* parent) {
  toolkit_ = &toolkit;
  const std::int32_t result = toolkit.RunModal(ids::kDlgOptions, *this, parent);
  toolkit_ = nullptr;
  return result;
}

void CDlgOptions::OnInit() {
  options_ = ReadReportOptions(host_);
  options_.deviceNumber = 0;
  for (const ContentsBox& box : kContentsBoxes) {
    window().SetChecked(box.boxId, options_.*box.flag != 0);
  }
  // A stored value that names neither radio leaves both clear.
  for (std::size_t value = 0; value < kSaveRadios.size(); ++value) {
    window().SetChecked(kSaveRadios[value], options_.type_save == static_cast<std::int32_t>(value));
  }
  window().SetText(ids::kOptionsDeviceNumber, "0");
}

void CDlgOptions::OnOk() {
  DialogData data(*toolkit_, window());
  const std::optional<std::int32_t> deviceNumber = data.Integer(ids::kOptionsDeviceNumber);
  if (!deviceNumber) return;  // refused: nothing stored, the dialog stays open

  ReportOptions confirmed = options_;
  for (const ContentsBox& box : kContentsBoxes) {
    confirmed.*box.flag = window().IsChecked(box.boxId) ? 1 : 0;
  }
  // With neither radio set the stored value stays as it was read.
  for (std::size_t value = 0; value < kSaveRadios.size(); ++value) {
    if (window().IsChecked(kSaveRadios[value])) {
      confirmed.type_save = static_cast<std::int32_t>(value);
    }
  }
  confirmed.deviceNumber = *deviceNumber;
  if (!data.Stored(WriteReportOptions(host_, confirmed))) return;
  options_ = confirmed;
  window().Close(toolkit::kIdOk);
}

}  // namespace zeta::ui
