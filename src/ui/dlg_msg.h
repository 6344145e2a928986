#pragma once
// The messages page (dialog 141): the message log of the last run as one numbered text in a
// read-only edit box, with three check boxes that choose the kinds shown.

#include "calc/message_log.h"
#include "resources/dialog_ids.h"
#include "toolkit/toolkit.h"

namespace zeta::ui {

class CDlgMSG : public toolkit::WindowHandler {
 public:
  explicit CDlgMSG(MessageLog& log) : log_(log) {}

  // Builds the page inside a tab control of the main window.
  void Create(toolkit::Toolkit& toolkit, toolkit::Window& parent, std::int32_t tabControlId,
              toolkit::Toolkit::PageMargins margins);

  // Renders the log and shows the text.
  void RenderText();
  // Behind each of the three check boxes: take the boxes as filters, then render.
  void OnFilterChanged();

  void OnInit() override;
  void OnCommand(std::int32_t controlId, toolkit::CommandCode code) override;
  // Esc and Enter are swallowed: they neither close nor confirm anything.
  bool OnKeyDown(std::int32_t key) override;
  void OnOk() override {}
  void OnCancel() override {}

 private:
  MessageLog& log_;
  std::unique_ptr<toolkit::Window> page_;
};

}  // namespace zeta::ui
