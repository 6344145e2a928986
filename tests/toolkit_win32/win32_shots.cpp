// zeta-win32-shots: a window of the program on the Win32 backend, drawn into a BMP picture, for a
// look at the native windows under Wine (tests/toolkit_win32/screenshots.sh turns the pictures
// into PNG files). The windows come from the built-in templates with sample content put in
// through the toolkit interface (lists of a propane and butane mixture, one marked row); the
// settings dialogs of the report and of the temperatures are the real window classes with their
// defaults.
//
//   zeta-win32-shots main-conc|main-physprops|134|140|138|136 OUT.bmp

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/string_table.h"
#include "plugin/host_api.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "toolkit/grid_ctrl.h"
#include "toolkit/tab_control.h"
#include "toolkit/win32/win32_toolkit.h"
#include "ui/dlg_options.h"
#include "ui/dlg_setup.h"
#include "window_capture.h"

namespace zeta {
namespace {

using toolkit::CGridCtrl;
using toolkit::Win32Toolkit;
using toolkit::Win32Window;
using toolkit::Window;
using toolkit::WindowHandler;

// Called after Show and before Capture on every path that captures a modeless window, so that
// messages queued for the new windows are handled before the picture is taken.
void Pump() { test::PumpWindowMessages(40); }

// The window as it is on the screen, frame included, into a 24-bit BMP file.
bool Capture(HWND hwnd, const char* path) {
  // Gives false when the helper fails; every caller turns that into exit code 1.
  return test::SaveWindowBitmap(hwnd, std::filesystem::path(path), 40);
}

// A handler with no overrides, for windows whose content is set only from outside through the
// toolkit interface.
class Plain : public WindowHandler {};

// Texts of one sample row; the fractions stay strings because the grid cells take text and nothing
// is computed from them.
struct Component {
  const char* name;
  const char* mole;
  const char* mass;
};
// Eight components in a fixed order: FillComposition marks row 7, the last one, and the 134 window
// indexes its aliases and factors arrays by the same positions.
constexpr Component kMixture[] = {
    {"Метан", "0.05", "0.02"},      {"Этан", "1.92", "1.06"},      {"Пропан", "61.84", "50.08"},
    {"Изобутан", "12.37", "13.18"}, {"Н-бутан", "21.46", "22.87"}, {"Изопентан", "1.18", "1.56"},
    {"Н-пентан", "0.62", "0.82"},   {"Пропилен", "0.56", "0.43"},
};

// One row per component of the sample mixture: number, name, mole and mass fraction.
void AddMixtureRows(CGridCtrl& grid) {
  for (const Component& component : kMixture) {
    // AppendRow returns the new row's zero-based index, so the shown number is one more: the first
    // component gets number 1, the eighth number 8.
    const std::int32_t row = grid.AppendRow();
    grid.SetRowNumber(row, row + 1);
    grid.SetCellText(row, 1, component.name);
    grid.SetCellText(row, 2, component.mole);
    grid.SetCellText(row, 3, component.mass);
  }
}

// The four columns must exist before AddMixtureRows fills cells 1 to 3. The first two captions are
// given to the grid as string ids, and the fraction captions are loaded here and right-aligned.
void FillComposition(CGridCtrl& grid, const StringTable& strings) {
  grid.InsertColumnFromString(0, ids::kTableColumnNumber, 30);
  grid.InsertColumnFromString(1, ids::kTableColumnComponent, 200);
  grid.InsertColumn(2, strings.Load(ids::kPropsColumnConcMole), 120, toolkit::ColumnAlign::Right);
  grid.InsertColumn(3, strings.Load(ids::kPropsColumnConcMass), 120, toolkit::ColumnAlign::Right);
  AddMixtureRows(grid);
  // A marked row, light red as the result pages mark a component out of its limits.
  grid.RowData(7).backColor = toolkit::Rgb(255, 200, 200);
}

// Builds the main window with both tab controls captioned, then docks one input page and one
// result page into them, shows everything and saves the picture. physprops selects the
// physical-properties page and tab 4 instead of the composition table and tab 2. The unique_ptrs
// keep every window alive until the capture has returned.
int MainWindow(Win32Toolkit& kit, const StringTable& strings, bool physprops, const char* out) {
  Plain mainHandler;
  auto main = kit.CreateModeless(ids::kDlgMain, mainHandler, nullptr);
  toolkit::TabControl& input = main->Tab(ids::kMainInputTabs);
  input.InsertItem(0, strings.Load(ids::kTabChromatograms));
  input.InsertItem(1, strings.Load(ids::kTabMixtures));
  input.SetSelection(0);
  toolkit::TabControl& results = main->Tab(ids::kMainResultTabs);
  // The order matters: the selection indexes below, 2 and 4, are positions in this array.
  const std::int32_t captions[] = {ids::kTabChromatogramInfo, ids::kTabMixtureInfo,
                                   ids::kTabConcentrations,   ids::kTabCalibrations,
                                   ids::kTabPhysProps,        ids::kTabMessages};
  // The 6 is this array's length, so a new caption needs the count changed too.
  for (std::int32_t i = 0; i < 6; ++i) results.InsertItem(i, strings.Load(captions[i]));
  results.SetSelection(physprops ? 4 : 2);
  // Both pages get the same margins, so they sit alike inside their tab controls.
  const toolkit::Toolkit::PageMargins margins{22, 1, 4, 2};

  Plain assaysHandler;
  auto assays =
      kit.CreatePage(ids::kDlgAssayList, assaysHandler, *main, ids::kMainInputTabs, margins);
  assays->Show(true);
  Plain pageHandler;
  std::unique_ptr<Window> page;
  if (physprops) {
    page = kit.CreatePage(ids::kDlgPhysProps, pageHandler, *main, ids::kMainResultTabs, margins);
    CGridCtrl& list = page->Grid(ids::kPhysPropsList);
    list.InsertColumnFromString(0, ids::kPropsColumnNumber, 30);
    list.InsertColumnFromString(1, ids::kPropsColumnComponent, 120);
    list.InsertColumn(2, strings.Load(ids::kPropsColumnConcMole), 80, toolkit::ColumnAlign::Right);
    list.InsertColumn(3, strings.Load(ids::kPropsColumnConcMass), 80, toolkit::ColumnAlign::Right);
    AddMixtureRows(list);
    // Sample texts for the page's edit boxes, set by control id and shown exactly as given.
    const std::pair<std::int32_t, const char*> boxes[] = {
        {ids::kPhysPropsDensityT1, "528.4"},        {ids::kPhysPropsDensityT2, "515.9"},
        {ids::kPhysPropsDensityT3, "548.0"},        {ids::kPhysPropsPressureT1, "0.742"},
        {ids::kPhysPropsExcessPressureT1, "0.641"}, {ids::kPhysPropsPressureT2, "0.868"},
        {ids::kPhysPropsExcessPressureT2, "0.767"}, {ids::kPhysPropsOctaneBox, "94.2"},
        {ids::kPhysPropsMolarMassBox, "50.17"}};
    for (const auto& [id, text] : boxes) page->SetText(id, text);
  } else {
    page = kit.CreatePage(ids::kDlgTablePage, pageHandler, *main, ids::kMainResultTabs, margins);
    FillComposition(page->Grid(ids::kTablePageGrid), strings);
  }
  // The pages and the main window are shown only once they are filled, so the capture sees their
  // final content.
  page->Show(true);
  main->Show(true);
  Pump();
  // Exit code 0 when the picture was saved, 1 otherwise.
  return Capture(toolkit::AsWin32Window(*main).hwnd(), out) ? 0 : 1;
}

// A modal dialog: captured once its loop runs, then cancelled.
const char* modalOut = nullptr;
// State for the timer callback, which receives no user data; Modal sets all of it before the
// dialog loop starts.
Win32Toolkit* modalKit = nullptr;
std::int32_t modalTemplate = 0;
// Stays false when no dialog was found or the save failed, and Modal reports that as exit code 1.
bool captured = false;
// A thread timer with no window has its callback run when a message loop dispatches its WM_TIMER,
// so this runs inside RunModal's loop. Killing the timer first makes it fire once. If no top-level
// window of the template exists yet, it returns without a capture.
void CALLBACK CaptureModal(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  Win32Window* dialog = modalKit->FindTopLevel(modalTemplate);
  if (dialog == nullptr) return;
  captured = Capture(dialog->hwnd(), modalOut);
  // Closing with Cancel ends RunModal, so that Modal can return.
  dialog->Close(toolkit::kIdCancel);
}

int Modal(Win32Toolkit& kit, std::int32_t templateId, WindowHandler& handler, const char* out) {
  modalOut = out;
  modalKit = &kit;
  modalTemplate = templateId;
  // Armed before RunModal blocks. The 300 ms delay gives the dialog time to be created before the
  // callback looks for it.
  SetTimer(nullptr, 0, 300, CaptureModal);
  // Blocks until CaptureModal closes the dialog; its result is not used.
  kit.RunModal(templateId, handler, nullptr);
  return captured ? 0 : 1;
}

// Exit code 2 means wrong arguments or an unknown window name. Codes 0 and 1 come from the
// capture.
int Run(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: zeta-win32-shots main-conc|main-physprops|134|140|138|136 OUT.bmp\n",
               stderr);
    return 2;
  }
  const std::string what = argv[1];
  const StringTable strings;
  const toolkit::DialogTemplates templates;
  Win32Toolkit kit(templates, strings);
  // The main-window cases need no HostApi; only the dialog classes of 138 and 136 get one, built
  // below.
  if (what == "main-conc" || what == "main-physprops") {
    return MainWindow(kit, strings, what == "main-physprops", argv[2]);
  }
  const HostApi host;
  if (what == "138") {
    ui::CDlgOptions dialog(host);
    return Modal(kit, ids::kDlgOptions, dialog, argv[2]);
  }
  if (what == "136") {
    ui::CDlgSetup dialog(host);
    return Modal(kit, ids::kDlgSetup, dialog, argv[2]);
  }
  // One plain handler serves whichever of the two modeless windows below gets built.
  Plain plain;
  if (what == "134") {
    auto window = kit.CreateModeless(ids::kDlgTable, plain, nullptr);
    // The components dialog's columns: number, component, alternative name, a coefficient.
    CGridCtrl& grid = window->Grid(ids::kTableGrid);
    grid.InsertColumnFromString(0, ids::kTableColumnNumber, 40);
    grid.InsertColumnFromString(1, ids::kTableColumnComponent, 200);
    grid.InsertColumnFromString(2, ids::kTableColumnAlias, 200);
    grid.InsertColumnFromString(3, ids::kTableColumnTcdMass, 180);
    const char* const aliases[] = {"CH4",     "C2H6",    "C3H8",    "i-C4H10",
                                   "n-C4H10", "i-C5H12", "n-C5H12", "C3H6"};
    const char* const factors[] = {"1.000", "1.012", "1.021", "1.034",
                                   "1.029", "1.041", "1.045", "0.998"};
    // std::size(kMixture) bounds the loop, so aliases and factors must hold at least as many
    // entries as the mixture.
    for (std::size_t i = 0; i < std::size(kMixture); ++i) {
      const std::int32_t row = grid.AppendRow();
      grid.SetRowNumber(row, row + 1);
      grid.SetCellText(row, 1, kMixture[i].name);
      grid.SetCellText(row, 2, aliases[i]);
      grid.SetCellText(row, 3, factors[i]);
    }
    window->Show(true);
    Pump();
    return Capture(toolkit::AsWin32Window(*window).hwnd(), argv[2]) ? 0 : 1;
  }
  if (what == "140") {
    auto window = kit.CreateModeless(ids::kDlgOptionsAn, plain, nullptr);
    // Checked before showing, so the picture shows one option of the analysis method selected.
    window->SetChecked(ids::kOptionsAnMethodGostR54484Relative, true);
    window->Show(true);
    Pump();
    return Capture(toolkit::AsWin32Window(*window).hwnd(), argv[2]) ? 0 : 1;
  }
  // Any name not matched above falls through to here, with the same code as a usage error.
  std::fprintf(stderr, "zeta-win32-shots: no window %s\n", what.c_str());
  return 2;
}

}  // namespace
}  // namespace zeta

// Exceptions from building the toolkit or the windows end in a message and code 1, which is kept
// apart from usage code 2.
int main(int argc, char** argv) {
  try {
    return zeta::Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zeta-win32-shots: %s\n", error.what());
    return 1;
  }
}
