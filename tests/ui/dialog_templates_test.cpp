// The templates of the components and settings dialogs: every control their window classes
// address is there with the kind the class drives. (The English copies are checked against these
// through the satellite library, tests/plugin.)

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "resources/dialog_ids.h"
#include "toolkit/dialog_template.h"
#include "toolkit/toolkit.h"
#include "ui/dlg_options_an.h"

namespace zeta::ui {
namespace {

using toolkit::ControlKind;
using toolkit::DialogTemplate;

// The templates' unnamed labels and frames are the toolkit's unnamed controls.
static_assert(ids::kNoControlId == toolkit::kUnnamedControlId);

// One expected control: the dialog template id, the control id and the kind the dialog's class
// drives.
struct Control {
  std::int32_t dialog;
  std::int32_t id;
  ControlKind kind;
};

// Gathers the controls of the table, analysis-options, options and setup dialogs. Groups that
// share a dialog and a kind are added in loops.
std::vector<Control> ControlsTheDialogsAddress() {
  std::vector<Control> controls = {
      {ids::kDlgTable, ids::kTableGrid, ControlKind::Grid},
      {ids::kDlgOptionsAn, ids::kOptionsAnStandard, ControlKind::ComboBox},
      {ids::kDlgOptionsAn, ids::kOptionsAnRoundTo, ControlKind::Edit},
      {ids::kDlgOptionsAn, ids::kOptionsAnRoundGost, ControlKind::CheckBox},
      {ids::kDlgOptionsAn, ids::kOptionsAnRoundGostPD, ControlKind::CheckBox},
      {ids::kDlgOptions, ids::kOptionsDeviceNumber, ControlKind::Edit},
      {ids::kDlgOptions, ids::kOptionsSaveToFile, ControlKind::Radio},
      {ids::kDlgOptions, ids::kOptionsOpenInBrowser, ControlKind::Radio},
  };
  // The method radios come from the array the options class uses, so every method radio it knows
  // is checked.
  for (const std::int32_t radio : kOptionsAnMethodRadios) {
    controls.push_back({ids::kDlgOptionsAn, radio, ControlKind::Radio});
  }
  for (const std::int32_t radio :
       {ids::kOptionsAnTcd, ids::kOptionsAnFid, ids::kOptionsAnMassPercent,
        ids::kOptionsAnMolePercent, ids::kOptionsAnOctaneEN589, ids::kOptionsAnOctaneR52087,
        ids::kOptionsAnOctane34858, ids::kOptionsAnOctaneMass, ids::kOptionsAnOctaneMolar}) {
    controls.push_back({ids::kDlgOptionsAn, radio, ControlKind::Radio});
  }
  // The options dialog's check boxes, one per listed id.
  for (const std::int32_t box :
       {ids::kOptionsFiles, ids::kOptionsPreconc, ids::kOptionsConc, ids::kOptionsGrad,
        ids::kOptionsDensityTable, ids::kOptionsPressDensity, ids::kOptionsOctNum,
        ids::kOptionsMolarMass, ids::kOptionsMessages}) {
    controls.push_back({ids::kDlgOptions, box, ControlKind::CheckBox});
  }
  for (const std::int32_t edit :
       {ids::kSetupDensityT1, ids::kSetupDensityT2, ids::kSetupDensityT3, ids::kSetupPressureT1,
        ids::kSetupPressureT2, ids::kSetupPressureT3, ids::kSetupPressureT4}) {
    // Seven edits of the setup dialog, followed by its five check boxes in the next loop.
    controls.push_back({ids::kDlgSetup, edit, ControlKind::Edit});
  }
  for (const std::int32_t box :
       {ids::kSetupDensityUseT2, ids::kSetupDensityUseT3, ids::kSetupPressureUseT2,
        ids::kSetupPressureUseT3, ids::kSetupPressureUseT4}) {
    controls.push_back({ids::kDlgSetup, box, ControlKind::CheckBox});
  }
  // Each of the four dialogs must have both an OK and a Cancel button.
  for (const std::int32_t dialog :
       {ids::kDlgTable, ids::kDlgOptionsAn, ids::kDlgOptions, ids::kDlgSetup}) {
    controls.push_back({dialog, toolkit::kIdOk, ControlKind::Button});
    controls.push_back({dialog, toolkit::kIdCancel, ControlKind::Button});
  }
  return controls;
}

// Besides the per-control checks, the GOST 33012 method A radio must carry the disabled style and
// the analysis-options caption must match exactly, letter by letter.
TEST(SettingsDialogTemplates, EveryAddressedControlIsThereWithItsKind) {
  const toolkit::DialogTemplates templates;
  for (const Control& c : ControlsTheDialogsAddress()) {
    // The trace gives the dialog and control ids as numbers, the list having no names.
    SCOPED_TRACE(std::to_string(c.dialog) + "/" + std::to_string(c.id));
    const toolkit::ControlTemplate* control = templates.Get(c.dialog).Find(c.id);
    // A missing control ends the whole test at this ASSERT, leaving later entries unchecked, and
    // keeps a null pointer from being read.
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->kind, c.kind);
  }
  // Method A of GOST 33012-2014 is never chosen.
  EXPECT_NE(templates.Get(ids::kDlgOptionsAn).Find(ids::kOptionsAnMethodGost33012A)->style &
                toolkit::kStyleDisabled,
            0U);
  // The caption's last letter of its first word is a Latin "a".
  EXPECT_EQ(templates.Get(ids::kDlgOptionsAn).caption, "Настройкa расчета");
}

}  // namespace
}  // namespace zeta::ui
