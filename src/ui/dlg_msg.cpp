/*
 * Shows the message log as text in the page's edit box and keeps it in step with the three check
 * boxes that choose which kinds are shown. OnInit copies the log's current filters into the boxes,
 * empties the log and renders it. Each later click on a box reads all three boxes back into the
 * log's filters and renders again.
 */
#include "ui/dlg_msg.h"
#include "resources/dialog_ids.h"

namespace zeta::ui {

using toolkit::CommandCode;
using toolkit::kKeyEnter;
using toolkit::kKeyEscape;
using toolkit::Toolkit;
using toolkit::Window;

void CDlgMSG::Create(Toolkit& toolkit, Window& parent, std::int32_t tabControlId,
                     Toolkit::PageMargins margins) {
  page_ = toolkit.CreatePage(ids::kDlgMessages, *this, parent, tabControlId, margins);
}

void CDlgMSG::OnInit() {
  window().SetChecked(ids::kMsgShowErrors, log_.showErrors());
  window().SetChecked(ids::kMsgShowWarnings, log_.showWarnings());
  window().SetChecked(ids::kMsgShowInfo, log_.showInfo());
  log_.Clear();
  RenderText();
}

void CDlgMSG::RenderText() { window().SetText(ids::kMsgText, log_.RenderText()); }

void CDlgMSG::OnFilterChanged() {
  log_.SetFilters(window().IsChecked(ids::kMsgShowErrors),
                  window().IsChecked(ids::kMsgShowWarnings), window().IsChecked(ids::kMsgShowInfo));
  RenderText();
}

void CDlgMSG::OnCommand(std::int32_t controlId, CommandCode code) {
  (void)code;
  // Any command from one of the three boxes reapplies all three filters, whatever its code.
  // Commands from other controls change nothing.
  if (controlId == ids::kMsgShowErrors || controlId == ids::kMsgShowWarnings ||
      controlId == ids::kMsgShowInfo) {
    OnFilterChanged();
  }
}

bool CDlgMSG::OnKeyDown(std::int32_t key) { return key == kKeyEscape || key == kKeyEnter; }

}  // namespace zeta::ui
