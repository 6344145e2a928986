#pragma once
// The settings kept in the host's profile: calculation settings, report contents, temperatures
// and the conditionally-constant values. Every key is read with its default; nothing else is
// configured. Keys are written exactly as the profile stores them.

#include <cstdint>
#include <vector>

#include "model/catalogue.h"
#include "model/conditions.h"
#include "model/reference_data.h"
#include "plugin/host_api.h"

namespace zeta {

inline constexpr const char* kSettingsSection = "settings";
inline constexpr const char* kConditionsSection = "Conditions";

// Report contents (check boxes of the report settings dialog), then the instrument number typed
// in that dialog, which is never stored.
struct ReportOptions {
  std::int32_t flag_files = 0;
  std::int32_t flag_preconc = 0;
  std::int32_t flag_conc = 0;
  std::int32_t flag_grad = 0;
  std::int32_t flag_densityTable = 0;
  std::int32_t flag_pressDensity = 0;
  std::int32_t flag_octNum = 0;
  std::int32_t flag_MM = 0;
  std::int32_t flag_msgs = 0;
  std::int32_t type_save = 0;  // 0 = save to a file, 1 = open in the browser
  std::int32_t deviceNumber = 0;
};

// Temperatures, °C, of the density (T1..T3) and vapour pressure (Temp1..Temp4) calculations;
// C2, C3, Chk2..Chk4 = 1 when that temperature takes part.
struct TemperatureSettings {
  double T1 = 20.0;
  double T2 = 25.0;
  double T3 = 30.0;
  std::int32_t C2 = 0;
  std::int32_t C3 = 0;
  double Temp1 = 45.0;
  double Temp2 = -20.0;
  double Temp3 = -35.0;
  double Temp4 = -40.0;
  std::int32_t Chk2 = 0;
  std::int32_t Chk3 = 0;
  std::int32_t Chk4 = 0;
};

// The nine calculation settings into the catalogue's fields. "Standart" is taken only when it is 0
// or more; otherwise it is -1.
void ReadCalcSettings(const HostApi& host, CBaseTable& catalogue);
// Each Write… gives whether the host stored every value (false: at least one was refused).
bool WriteCalcSettings(const HostApi& host, const CBaseTable& catalogue);

// The calculation settings, then the user's coefficients from the reference snapshot: the state
// the calculation settings dialog starts from.
void LoadSettings(const HostApi& host, CBaseTable& catalogue, const ReferenceData& reference);
// The workspace's catalogue: components, aliases and tabulated values of the reference snapshot,
// then LoadSettings. languageId chooses the alias locale (1049: "ru", otherwise "en").
CBaseTable LoadCatalogue(const HostApi& host, const ReferenceData& reference,
                         std::uint16_t languageId);

ReportOptions ReadReportOptions(const HostApi& host);  // deviceNumber is 0
bool WriteReportOptions(const HostApi& host, const ReportOptions& options);

// A stored temperature replaces its default only when the profile holds one that is a finite
// number.
TemperatureSettings ReadTemperatures(const HostApi& host);
bool WriteTemperatures(const HostApi& host, const TemperatureSettings& temperatures);

// Section "Conditions": "Count", then per position n from 0 "Name_n", "Conc_n", "Uncert_n",
// "ConcPrec_n" and "ConcUncert_n"; a missing key gives its default.
std::vector<ConditionEntry> ReadConditions(const HostApi& host);
void WriteConditions(const HostApi& host, const std::vector<ConditionEntry>& entries);

}  // namespace zeta
