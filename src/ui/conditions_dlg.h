#pragma once
// The conditionally-constant values dialog (dialog 216): the components the chromatograph does not
// measure, each with a fixed concentration and its expanded uncertainty. The list is read from the
// host's profile when the main window opens and written back when it closes; edits apply at once.

#include <cstdint>
#include <vector>

#include "model/conditions.h"
#include "platform/string_table.h"
#include "plugin/host_api.h"
#include "resources/dialog_ids.h"
#include "toolkit/toolkit.h"

namespace zeta::ui {

class ConditionsDlg : public toolkit::WindowHandler {
 public:
  explicit ConditionsDlg(const StringTable& strings) : strings_(strings) {}

  // The process's single list, created on first use.
  static ConditionsDlg& Instance(const StringTable& strings);

  const std::vector<ConditionEntry>& conditions() const { return conditions_; }

  void LoadConditions(const HostApi& host);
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

  const StringTable& strings_;
  std::vector<ConditionEntry> conditions_;
};

}  // namespace zeta::ui
