// The window classes and the built-in dialog templates (resources/dialogs_ru.inc) agree on the
// ids: every control a window class addresses is in its template with the kind the class drives,
// and no template gives one id to two controls.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/dialog_ids.h"
#include "toolkit/dialog_template.h"
#include "toolkit/toolkit.h"
#include "ui/dlg_gost28656.h"

namespace zeta::ui {
namespace {

using toolkit::ControlKind;
using toolkit::ControlTemplate;
using toolkit::DialogTemplate;
using toolkit::DialogTemplates;

// One expectation: the control id a window class uses, the dialog template it must appear in and
// the kind it must have; the name labels failures.
struct ControlCase {
  std::string name;
  std::int32_t dialogId;
  std::int32_t controlId;
  ControlKind kind;
};

// Lists the controls the window classes address. The physical-properties page's edit boxes and
// temperature labels come from its own id arrays, so ids added there are checked too.
std::vector<ControlCase> ControlsTheWindowClassesAddress() {
  std::vector<ControlCase> cases = {
      {"table page grid", ids::kDlgTablePage, ids::kTablePageGrid, ControlKind::Grid},
      {"messages text", ids::kDlgMessages, ids::kMsgText, ControlKind::Edit},
      {"messages errors box", ids::kDlgMessages, ids::kMsgShowErrors, ControlKind::CheckBox},
      {"messages warnings box", ids::kDlgMessages, ids::kMsgShowWarnings, ControlKind::CheckBox},
      {"messages information box", ids::kDlgMessages, ids::kMsgShowInfo, ControlKind::CheckBox},
      {"conditions grid", ids::kDlgConditions, ids::kConditionsGrid, ControlKind::Grid},
      {"conditions add", ids::kDlgConditions, ids::kConditionsAdd, ControlKind::Button},
      {"conditions remove", ids::kDlgConditions, ids::kConditionsRemove, ControlKind::Button},
      {"conditions OK", ids::kDlgConditions, toolkit::kIdOk, ControlKind::Button},
      {"properties list", kPhysPropsTemplate, kPhysPropsList, ControlKind::Grid},
      {"chromatogram list grid", ids::kDlgAssayList, ids::kAssayListGrid, ControlKind::Grid},
      {"chromatogram list add", ids::kDlgAssayList, ids::kAssayListAdd, ControlKind::Button},
      {"chromatogram list remove", ids::kDlgAssayList, ids::kAssayListRemove, ControlKind::Button},
      {"chromatogram list remove all", ids::kDlgAssayList, ids::kAssayListRemoveAll,
       ControlKind::Button},
      {"chromatogram list open", ids::kDlgAssayList, ids::kAssayListOpenInHost,
       ControlKind::Button},
      {"chromatogram list mixture box", ids::kDlgAssayList, ids::kAssayListCalibrationMixture,
       ControlKind::ComboBox},
      {"mixture list grid", ids::kDlgMixtureList, ids::kMixtureListGrid, ControlKind::Grid},
      {"properties temperatures button", kPhysPropsTemplate, kPhysPropsSetTemperatures,
       ControlKind::Button},
  };
  for (const std::int32_t box : kPhysPropsBoxes) {
    // Each box id is named by its number, since the array gives no other name.
    cases.push_back(
        {"properties box " + std::to_string(box), kPhysPropsTemplate, box, ControlKind::Edit});
  }
  for (const std::int32_t label : kPhysPropsTemperatureLabels) {
    cases.push_back({"properties label " + std::to_string(label), kPhysPropsTemplate, label,
                     ControlKind::Label});
  }
  return cases;
}

// Looks up each expected control in its template through the toolkit's DialogTemplates.
TEST(DialogIds, EveryControlAWindowClassAddressesIsInItsTemplate) {
  const DialogTemplates templates;
  for (const ControlCase& c : ControlsTheWindowClassesAddress()) {
    SCOPED_TRACE(c.name);
    const ControlTemplate* control = templates.Get(c.dialogId).Find(c.controlId);
    // ASSERT returns from the whole test, so a missing control ends the checks of the remaining
    // cases; it also keeps a null control from being read.
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->kind, c.kind);
  }
}

TEST(DialogIds, NoTemplateGivesOneIdToTwoControls) {
  // Walks every built-in dialog, each with its own set of seen ids.
  for (const DialogTemplate& dialog : toolkit::BuiltInDialogs()) {
    SCOPED_TRACE(dialog.id);
    std::set<std::int32_t> seen;
    for (const ControlTemplate& control : dialog.controls) {
      // Unnamed labels and frames all share kNoControlId, so they are not counted as duplicates.
      if (control.id == ids::kNoControlId) continue;
      // insert's second member is false when the id was already seen in this dialog.
      EXPECT_TRUE(seen.insert(control.id).second) << "control " << control.id;
    }
  }
}

}  // namespace
}  // namespace zeta::ui
