/*
 * Copies settings between the host profile's "settings" and "Conditions" sections and in-memory
 * structures. Each Read starts from the structure's defaults and takes the stored value of each
 * key. Each Write sets every key. The settings Writes report whether the host accepted all of
 * them; WriteConditions reports nothing. For report options and temperatures, tables pair each
 * profile key with a member pointer, and both directions walk the same table, so reads and writes
 * always cover the same keys. LoadCatalogue fills the components first, then the calculation
 * settings, then the coefficients, through LoadSettings.
 */
#include "report/settings.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "model/catalogue_lookup.h"
#include "platform/format.h"

namespace zeta {
namespace {

// Reads an enum-valued setting as an integer, with the default passed through ToInt, and casts the
// stored integer back to Enum as it stands.
template <typename Enum>
Enum ReadEnum(const HostApi& host, const char* key, Enum defaultValue) {
  return static_cast<Enum>(host.ProfileGetInt(kSettingsSection, key, ToInt(defaultValue)));
}

// Pairs a profile key with the int32 member of ReportOptions it fills, so one loop can read or
// write every report option through options.*field.
struct IntKey {
  const char* key;
  std::int32_t ReportOptions::*field;
};

// Drives both ReadReportOptions and WriteReportOptions. deviceNumber has no entry, so it is
// neither read nor written; a new option needs an entry here to be kept.
constexpr IntKey kReportKeys[] = {
    {"flag_files", &ReportOptions::flag_files},
    {"flag_preconc", &ReportOptions::flag_preconc},
    {"flag_conc", &ReportOptions::flag_conc},
    {"flag_grad", &ReportOptions::flag_grad},
    {"flag_densityTable", &ReportOptions::flag_densityTable},
    {"flag_pressDensity", &ReportOptions::flag_pressDensity},
    {"flag_octNum", &ReportOptions::flag_octNum},
    {"flag_MM", &ReportOptions::flag_MM},
    {"flag_msgs", &ReportOptions::flag_msgs},
    {"type_save", &ReportOptions::type_save},
};

// Like IntKey, but for the double temperatures of TemperatureSettings.
struct TemperatureKey {
  const char* key;
  double TemperatureSettings::*field;
};

constexpr TemperatureKey kTemperatureKeys[] = {
    {"T1", &TemperatureSettings::T1},       {"T2", &TemperatureSettings::T2},
    {"T3", &TemperatureSettings::T3},       {"Temp1", &TemperatureSettings::Temp1},
    {"Temp2", &TemperatureSettings::Temp2}, {"Temp3", &TemperatureSettings::Temp3},
    {"Temp4", &TemperatureSettings::Temp4},
};

// The int32 participation flags of TemperatureSettings, kept apart from the doubles because they
// go through the integer profile calls.
struct TemperatureFlagKey {
  const char* key;
  std::int32_t TemperatureSettings::*field;
};

constexpr TemperatureFlagKey kTemperatureFlagKeys[] = {
    {"C2", &TemperatureSettings::C2},     {"C3", &TemperatureSettings::C3},
    {"Chk2", &TemperatureSettings::Chk2}, {"Chk3", &TemperatureSettings::Chk3},
    {"Chk4", &TemperatureSettings::Chk4},
};

// Forms the per-position key of the Conditions section, e.g. "Conc" and 2 give "Conc_2".
std::string IndexedKey(const char* name, std::size_t index) { return Format("%s_%d", name, index); }

}  // namespace

// The defaults come from a default-constructed CBaseTable, so a key absent from the profile leaves
// the field at the type's own default, not at its current value in catalogue.
void ReadCalcSettings(const HostApi& host, CBaseTable& catalogue) {
  const CBaseTable defaults;
  const std::int32_t standard = host.ProfileGetInt(kSettingsSection, "Standart", -1);
  // Any negative stored value, and a missing key, both end as -1; e.g. a stored -5 gives -1 and a
  // stored 3 gives 3.
  catalogue.Standart = standard >= 0 ? standard : -1;
  catalogue.calc_type = ReadEnum(host, "calc_type", defaults.calc_type);
  catalogue.detect_type = ReadEnum(host, "detect_type", defaults.detect_type);
  catalogue.grad_units = ReadEnum(host, "grad_units", defaults.grad_units);
  catalogue.roundGost = host.ProfileGetInt(kSettingsSection, "roundGost", defaults.roundGost);
  catalogue.roundGostPD = host.ProfileGetInt(kSettingsSection, "roundGostPD", defaults.roundGostPD);
  catalogue.lenround = host.ProfileGetInt(kSettingsSection, "lenround", defaults.lenround);
  catalogue.octGost = ReadEnum(host, "octGost", defaults.octGost);
  catalogue.octType = ReadEnum(host, "octType", defaults.octType);
}

bool WriteCalcSettings(const HostApi& host, const CBaseTable& catalogue) {
  const std::pair<const char*, std::int32_t> values[] = {
      {"Standart", catalogue.Standart},
      {"calc_type", ToInt(catalogue.calc_type)},
      {"detect_type", ToInt(catalogue.detect_type)},
      {"grad_units", ToInt(catalogue.grad_units)},
      {"roundGost", catalogue.roundGost},
      {"roundGostPD", catalogue.roundGostPD},
      {"lenround", catalogue.lenround},
      {"octGost", ToInt(catalogue.octGost)},
      {"octType", ToInt(catalogue.octType)}};
  // Each ProfileSetInt is evaluated before "&& stored", so a refused key does not short-circuit
  // the loop and every later key is still written; swapping the operands would skip the remaining
  // writes after the first failure.
  bool stored = true;
  for (const auto& [key, value] : values) {
    stored = host.ProfileSetInt(kSettingsSection, key, value) && stored;
  }
  return stored;
}

// Settings are read into catalogue before the coefficients are loaded into it from the reference
// snapshot.
void LoadSettings(const HostApi& host, CBaseTable& catalogue, const ReferenceData& reference) {
  ReadCalcSettings(host, catalogue);
  LoadCoefficients(catalogue, reference);
}

// Starts from a default CBaseTable, so any setting missing from the profile keeps the default that
// ReadCalcSettings takes from a fresh table.
CBaseTable LoadCatalogue(const HostApi& host, const ReferenceData& reference,
                         std::uint16_t languageId) {
  CBaseTable catalogue;
  LoadCatalogueComponents(catalogue, reference, languageId);
  LoadSettings(host, catalogue, reference);
  return catalogue;
}

ReportOptions ReadReportOptions(const HostApi& host) {
  ReportOptions options;
  for (const IntKey& k : kReportKeys) {
    // The current field value, the struct default, serves as the profile default, so a missing key
    // leaves it unchanged.
    options.*k.field = host.ProfileGetInt(kSettingsSection, k.key, options.*k.field);
  }
  return options;
}

// As in WriteCalcSettings, every key is attempted even after one is refused.
bool WriteReportOptions(const HostApi& host, const ReportOptions& options) {
  bool stored = true;
  for (const IntKey& k : kReportKeys) {
    stored = host.ProfileSetInt(kSettingsSection, k.key, options.*k.field) && stored;
  }
  return stored;
}

TemperatureSettings ReadTemperatures(const HostApi& host) {
  TemperatureSettings temperatures;
  for (const TemperatureKey& k : kTemperatureKeys) {
    // The largest double marks "not stored", so that any stored finite value wins. A stored NaN
    // or infinity is no temperature: it counts as absent and the default stays.
    const double stored = host.ProfileGetDouble(kSettingsSection, k.key, DBL_MAX);
    // A stored value equal to DBL_MAX itself is also taken as absent, so that value can never
    // replace a default.
    if (stored != DBL_MAX && std::isfinite(stored)) temperatures.*k.field = stored;
  }
  // Flags are read as plain integers with their defaults; unlike the temperatures, any stored
  // value is taken.
  for (const TemperatureFlagKey& k : kTemperatureFlagKeys) {
    temperatures.*k.field = host.ProfileGetInt(kSettingsSection, k.key, temperatures.*k.field);
  }
  return temperatures;
}

// Doubles first, then flags; the result is false when any single write was refused, but no write
// is skipped.
bool WriteTemperatures(const HostApi& host, const TemperatureSettings& temperatures) {
  bool stored = true;
  for (const TemperatureKey& k : kTemperatureKeys) {
    stored = host.ProfileSetDouble(kSettingsSection, k.key, temperatures.*k.field) && stored;
  }
  for (const TemperatureFlagKey& k : kTemperatureFlagKeys) {
    stored = host.ProfileSetInt(kSettingsSection, k.key, temperatures.*k.field) && stored;
  }
  return stored;
}

std::vector<ConditionEntry> ReadConditions(const HostApi& host) {
  // A missing or non-positive Count gives an empty list, because the loop never runs.
  const std::int32_t count = host.ProfileGetInt(kConditionsSection, "Count", 0);
  std::vector<ConditionEntry> entries;
  // Each position is read on its own: a missing key gives an empty name, 0.0 for the two values
  // and 1 for the two precisions, and the entry is still added.
  for (std::int32_t i = 0; i < count; ++i) {
    const auto n = static_cast<std::size_t>(i);
    ConditionEntry entry;
    entry.name = host.ProfileGetString(kConditionsSection, IndexedKey("Name", n), "");
    entry.conc = host.ProfileGetDouble(kConditionsSection, IndexedKey("Conc", n), 0.0);
    entry.uncert = host.ProfileGetDouble(kConditionsSection, IndexedKey("Uncert", n), 0.0);
    entry.concPrec = host.ProfileGetInt(kConditionsSection, IndexedKey("ConcPrec", n), 1);
    entry.uncertPrec = host.ProfileGetInt(kConditionsSection, IndexedKey("ConcUncert", n), 1);
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Count is written first, then every entry at positions 0..size-1; keys of higher positions from
// an earlier, longer list are not removed here, but ReadConditions never reads past Count. The
// host's answers are not checked.
void WriteConditions(const HostApi& host, const std::vector<ConditionEntry>& entries) {
  host.ProfileSetInt(kConditionsSection, "Count", static_cast<std::int32_t>(entries.size()));
  for (std::size_t n = 0; n < entries.size(); ++n) {
    const ConditionEntry& entry = entries[n];
    host.ProfileSetString(kConditionsSection, IndexedKey("Name", n), entry.name);
    host.ProfileSetDouble(kConditionsSection, IndexedKey("Conc", n), entry.conc);
    host.ProfileSetDouble(kConditionsSection, IndexedKey("Uncert", n), entry.uncert);
    host.ProfileSetInt(kConditionsSection, IndexedKey("ConcPrec", n), entry.concPrec);
    host.ProfileSetInt(kConditionsSection, IndexedKey("ConcUncert", n), entry.uncertPrec);
  }
}

}  // namespace zeta
