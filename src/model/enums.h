#pragma once
// Enumerations of the calculation. Their numbers are stored in the settings and compared in code;
// each is a 32-bit integer type, so a setting outside the named values (say a future method or a
// hand-edited profile) is still held as it was read.

#include <cstdint>

namespace zeta {

// Setting "calc_type": the calculation method.
enum class CalcMethod : std::int32_t {
  GostR54484Relative = 0,      // GOST R 54484-2011, relative coefficients
  GostR54484Calibration = 1,   // GOST R 54484-2011, calibration coefficients
  Gost33012MethodA = 2,        // GOST 33012-2014 method A: never selectable, nothing calculated
  Gost33012MethodB = 3,        // GOST 33012-2014 method B
  Gost10679_76 = 4,            // GOST 10679-76
  Gost10679_2019Relative = 5,  // GOST 10679-2019, relative calibration (or none)
  Gost10679_2019Absolute = 6,  // GOST 10679-2019, absolute calibration
};

// Setting "detect_type".
enum class DetectorType : std::int32_t {
  Tcd = 0,  // thermal conductivity detector
  Fid = 1,  // flame ionisation detector
};

// Setting "grad_units": units of the calibration mixture's concentrations.
enum class CalibUnits : std::int32_t {
  MassPercent = 0,
  MolePercent = 1,
};

// Setting "octGost": the standard the octane number is computed by.
enum class OctaneMethod : std::int32_t {
  GostEN589_2014 = 0,
  GostR52087_2018 = 1,
  Gost34858_2022 = 2,
};

// Setting "octType".
enum class OctaneType : std::int32_t {
  Mass = 0,
  Molar = 1,
};

// How the calculation uses a chromatogram.
enum class ChromatogramRole : std::int32_t {
  None = 0,
  Analysis = 1,
  Calibration = 2,
  Check = 3,  // recognised everywhere, never assigned by the chromatogram list
};

// Type of a calibration mixture, read from its sample name.
enum class MixtureType : std::int32_t {
  Undetermined = 0,
  Gs = 1,  // "ГС"
  Gd = 2,  // "ГД"
  Dk = 3,  // "ДК"
};

template <typename Enum>
constexpr std::int32_t ToInt(Enum value) {
  return static_cast<std::int32_t>(value);
}

// String-table ids of the texts that name a value; 0 for a value shown empty.
std::int32_t RoleTextId(ChromatogramRole role);
std::int32_t MixtureTypeTextId(MixtureType type);

}  // namespace zeta
