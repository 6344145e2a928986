#pragma once
// The conditionally-constant values dialog (dialog 216): the components the chromatograph does not
// measure, each with a fixed concentration and its expanded uncertainty. The list belongs to the
// workspace (Workspace::conditions); the dialog shows and edits it there, and edits apply at once.
// The list is read from the host's profile when the main window opens and written back when it
// closes.

#include <cstdint>
#include <vector>

#include "calc/workspace.h"
#include "model/conditions.h"
#include "plugin/host_api.h"
#include "resources/dialog_ids.h"
#include "toolkit/toolkit.h"

namespace zeta::ui {

class ConditionsDlg : public toolkit::WindowHandler {
 public:
  // Works on workspace.conditions; the workspace must outlive the dialog.
  explicit ConditionsDlg(Workspace& workspace) : workspace_(workspace) {}

  // Replaces the workspace's list with the one stored in the host's profile.
  void LoadConditions(const HostApi& host);
  // Stores the workspace's list in the host's profile.
  void SaveConditions(const HostApi& host) const;

  // Shows the dialog modally; the list is up to date when it returns.
  std::int32_t ShowModal(toolkit::Toolkit& toolkit, toolkit::Window* parent);

  void OnInit() override;
  void OnCommand(std::int32_t controlId, toolkit::CommandCode code) override;
  std::intptr_t OnNotify(const toolkit::Notification& notification) override;

  // Rebuilds an entry from the texts of its grid row: a text that is not a number reads 0, the
  // number of decimals is the count of characters after the first ".", 1 when there is none.
  static ConditionEntry ParseRow(const std::string& name, const std::string& concText,
                                 const std::string& uncertText);

 private:
  void Fill();
  void AddEntry();
  void RemoveSelected();

  std::vector<ConditionEntry>& list() const { return workspace_.conditions; }

  Workspace& workspace_;
};

}  // namespace zeta::ui
