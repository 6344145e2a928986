#pragma once
// Names for the ids of the dialog templates (resources/dialogs_ru.inc) and of the controls in
// them. The templates are written with these names and the window classes address their windows
// and controls through them, so a template and the class that drives it cannot drift apart. The
// numbers are the program's established resource ids, the same in every language (a satellite
// library's templates use them too): never renumber one. The buttons that confirm and cancel a
// dialog are the toolkit's kIdOk and kIdCancel (1 and 2).

#include <cstdint>

namespace zeta::ids {

// A label or frame that no code addresses.
inline constexpr std::int32_t kNoControlId = -1;

// Table page (103): one grid. The information pages (the chromatogram's peaks, the mixture's
// components) and the result pages (concentrations, calibration) are all built from it.
inline constexpr std::int32_t kDlgTablePage = 103;
inline constexpr std::int32_t kTablePageGrid = 1001;

// Messages page (141): the rendered message log and the three kinds it may show.
inline constexpr std::int32_t kDlgMessages = 141;
inline constexpr std::int32_t kMsgShowErrors = 1007;
inline constexpr std::int32_t kMsgShowWarnings = 1012;
inline constexpr std::int32_t kMsgShowInfo = 1015;
inline constexpr std::int32_t kMsgText = 1031;

// Physical properties page (130): the component list, then density at t1..t3, saturated vapour
// pressure (absolute and excess) at t1..t4, octane number and molar mass in read-only boxes.
inline constexpr std::int32_t kDlgPhysProps = 130;
inline constexpr std::int32_t kPhysPropsSetTemperatures = 1000;
inline constexpr std::int32_t kPhysPropsList = 1010;
inline constexpr std::int32_t kPhysPropsDensityHeading = 1015;
inline constexpr std::int32_t kPhysPropsPressureHeading = 1016;
inline constexpr std::int32_t kPhysPropsDensityT1 = 1001;
inline constexpr std::int32_t kPhysPropsDensityT2 = 1002;
inline constexpr std::int32_t kPhysPropsDensityT3 = 1003;
inline constexpr std::int32_t kPhysPropsPressureT1 = 1004;
inline constexpr std::int32_t kPhysPropsPressureT2 = 1005;
inline constexpr std::int32_t kPhysPropsPressureT3 = 1006;
inline constexpr std::int32_t kPhysPropsPressureT4 = 1007;
inline constexpr std::int32_t kPhysPropsExcessPressureT1 = 1008;
inline constexpr std::int32_t kPhysPropsExcessPressureT2 = 1009;
inline constexpr std::int32_t kPhysPropsExcessPressureT3 = 1011;
inline constexpr std::int32_t kPhysPropsExcessPressureT4 = 1012;
inline constexpr std::int32_t kPhysPropsDensityLabelT1 = 1017;
inline constexpr std::int32_t kPhysPropsDensityLabelT2 = 1018;
inline constexpr std::int32_t kPhysPropsDensityLabelT3 = 1019;
inline constexpr std::int32_t kPhysPropsPressureLabelT1 = 1020;
inline constexpr std::int32_t kPhysPropsPressureLabelT2 = 1021;
inline constexpr std::int32_t kPhysPropsPressureLabelT3 = 1022;
inline constexpr std::int32_t kPhysPropsPressureLabelT4 = 1023;
inline constexpr std::int32_t kPhysPropsOctaneHeading = 1024;
inline constexpr std::int32_t kPhysPropsOctaneBox = 1025;
inline constexpr std::int32_t kPhysPropsMolarMassHeading = 1026;
inline constexpr std::int32_t kPhysPropsMolarMassBox = 1027;

// Conditionally-constant values dialog (216): the list and its two buttons, then OK (kIdOk).
inline constexpr std::int32_t kDlgConditions = 216;
inline constexpr std::int32_t kConditionsGrid = 1017;
inline constexpr std::int32_t kConditionsAdd = 1019;
inline constexpr std::int32_t kConditionsRemove = 1020;

// Chromatogram list page (150, tab "Хроматограммы"): the command buttons, the calibration
// mixture box nothing uses (shown disabled and empty), and the chromatogram grid.
inline constexpr std::int32_t kDlgAssayList = 150;
inline constexpr std::int32_t kAssayListOpenInHost = 1000;
inline constexpr std::int32_t kAssayListRemoveAll = 1003;
inline constexpr std::int32_t kAssayListGrid = 1006;
inline constexpr std::int32_t kAssayListAdd = 1007;
inline constexpr std::int32_t kAssayListRemove = 1010;
inline constexpr std::int32_t kAssayListCalibrationMixture = 1059;

// Mixture list page (152, tab "Смеси"): the grid of the calibration mixtures.
inline constexpr std::int32_t kDlgMixtureList = 152;
inline constexpr std::int32_t kMixtureListGrid = 1057;

// About box (100): the version line and the information text, then OK (kIdOk).
inline constexpr std::int32_t kDlgAbout = 100;
inline constexpr std::int32_t kAboutVersionText = 400;
inline constexpr std::int32_t kAboutInfoText = 1053;

// Main window (102): the five command buttons and the two tab controls, the input pages above
// (chromatograms, mixtures) and the result pages below.
inline constexpr std::int32_t kDlgMain = 102;
inline constexpr std::int32_t kMainCalculate = 1012;
inline constexpr std::int32_t kMainConditions = 1016;
inline constexpr std::int32_t kMainComponents = 1007;
inline constexpr std::int32_t kMainSettings = 1014;
inline constexpr std::int32_t kMainReport = 1011;
inline constexpr std::int32_t kMainInputTabs = 1002;
inline constexpr std::int32_t kMainResultTabs = 1005;
// The item the main window adds to its system menu: the About box.
inline constexpr std::int32_t kSystemMenuAbout = 16;

}  // namespace zeta::ids
