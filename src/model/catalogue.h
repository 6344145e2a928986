#pragma once
// The component catalogue together with the calculation settings. Its component order (ascending
// reference-table id) is the row order of every result table.

#include <cstdint>
#include <string>
#include <vector>

#include "model/enums.h"

namespace zeta {

// One catalogue entry. The six sensitivity coefficients are the user's values; the four limits
// are copied from the reference table. -1 = the standard gives no value.
struct CBaseComponent {
  std::string name;   // component key
  std::string alias;  // display name in the current alias locale
  double g33012b = -1.0;
  double dtp_G10679 = -1.0;
  double pid_G10679 = -1.0;
  double fid_g10679_2019 = -1.0;
  double tcd_g10679_2019_mass = -1.0;
  double tcd_g10679_2019_mm = -1.0;
  double minConc_G10679_19_mass = -1.0;
  double maxConc_G10679_19_mass = -1.0;
  double minConc_G10679_19_MM = -1.0;
  double maxConc_G10679_19_MM = -1.0;
};

// The tabulated values of one component as the reference table stores them; used to compare
// calculated against tabulated coefficients.
struct ComponentReference {
  std::string name;
  double k_G33012_Tbl9 = -1.0;
  double k_G10679_Tbl3 = -1.0;
  double k_G10679_Tbl4 = -1.0;
  double k_G10679_19_FID = -1.0;
  double k_G10679_19_TCD_mass = -1.0;
  double k_G10679_19_TCD_MM = -1.0;
  double minConc_G10679_19_mass = -1.0;
  double maxConc_G10679_19_mass = -1.0;
  double minConc_G10679_19_MM = -1.0;
  double maxConc_G10679_19_MM = -1.0;
};

// Field names follow the settings keys they are stored under.
struct CBaseTable {
  // Once loaded, the entries stay where they are for the life of the workspace: result rows refer
  // to them. Reloading settings or coefficients updates them in place.
  std::vector<CBaseComponent> components;
  std::int32_t Standart = -1;  // index of the standard substance in components; -1 = none
  CalcMethod calc_type = CalcMethod::GostR54484Relative;
  DetectorType detect_type = DetectorType::Tcd;
  CalibUnits grad_units = CalibUnits::MassPercent;
  std::int32_t roundGost = 0;    // bool: results rounded by their uncertainty
  std::int32_t roundGostPD = 0;  // bool: density and pressure rounded likewise
  std::int32_t lenround = 3;     // decimals shown for results
  OctaneMethod octGost = OctaneMethod::GostEN589_2014;
  OctaneType octType = OctaneType::Molar;
  std::vector<ComponentReference> references;  // same order as components
  std::string aliasLocale = "ru";              // "ru" or "en"
};

}  // namespace zeta
