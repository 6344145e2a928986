#include "ui/dlg_msg.h"

namespace zeta::ui {

using toolkit::CommandCode;
using toolkit::Toolkit;
using toolkit::Window;
using toolkit::kKeyEnter;
using toolkit::kKeyEscape;

void CDlgMSG::Create(Toolkit& toolkit, Window& parent, std::int32_t tabControlId,
                     Toolkit::PageMargins margins) {
  page_ = toolkit.CreatePage(kDlgMsgTemplate, *this, parent, tabControlId, margins);
}

void CDlgMSG::OnInit() {
  window().SetChecked(kMsgShowErrors, log_.showErrors());
  window().SetChecked(kMsgShowWarnings, log_.showWarnings());
  window().SetChecked(kMsgShowInfo, log_.showInfo());
  log_.Clear();
  RenderText();
}

void CDlgMSG::RenderText() { window().SetText(kMsgText, log_.RenderText()); }

void CDlgMSG::OnFilterChanged() {
  log_.SetFilters(window().IsChecked(kMsgShowErrors), window().IsChecked(kMsgShowWarnings),
                  window().IsChecked(kMsgShowInfo));
  RenderText();
}

void CDlgMSG::OnCommand(std::int32_t controlId, CommandCode code) {
  (void)code;
  if (controlId == kMsgShowErrors || controlId == kMsgShowWarnings || controlId == kMsgShowInfo) {
    OnFilterChanged();
  }
}

bool CDlgMSG::OnKeyDown(std::int32_t key) { return key == kKeyEscape || key == kKeyEnter; }

}  // namespace zeta::ui
