/*
 * Runs test cases written in JSON against a headless copy of the plug-in. Each case gets a
 * temporary folder with its own SQLite database and a standalone host. The host's profile is
 * filled from the case's "settings", "temperatures" and "conditions", and a workspace is opened
 * with the case's chromatograms, which can also be written out as chromatogram files. The result
 * pages are created as tabs of a headless parent window, and the calculation runs "runs" times.
 * The "expect" object is then compared with the workspace tables, page grids, messages and boxes,
 * and the first difference ends the case as a Mismatch. RunCasesText accepts one case or a list of
 * uniquely named cases, and DriveCaseFile hands the calculation to a driver instead of comparing.
 */
#include "case_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "database/database.h"
#include "database/migrations.h"
#include "host_fixture.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/temp_dir.h"
#include "report/settings.h"
#include "resources/dialog_ids.h"
#include "standalone_host.h"
#include "toolkit/headless.h"
#include "ui/calculation_run.h"
#include "ui/dlg_gost28656.h"
#include "ui/workspace_opening.h"

namespace zeta::cases {
namespace {

using nlohmann::json;

// Set on the host API before the profile is written, so every value WriteProfile and
// WriteConditions store goes under this prefix.
constexpr const char* kProfilePrefix = "plugins\\plugZeta";
// The id of the parent dialog template that Run overrides with a single tab control (kLowerTab),
// into which every result page is created.
constexpr std::int32_t kParentTemplate = 90001;
constexpr std::int32_t kLowerTab = 1005;

// A difference found while comparing; the first one ends the case.
struct Mismatch {
  // Reported as the case's difference as it stands; RunOneCase prefixes only other exceptions with
  // the case name.
  std::string text;
};

// Compact JSON, so a text shows quoted and "1" is told apart from 1 in messages.
std::string Show(const json& value) { return value.dump(); }

[[noreturn]] void Differ(const std::string& where, const json& expected, const json& got) {
  // Example: where "rows.CH4.meanConc", expected 1.5 and got 1.6 give "rows.CH4.meanConc: expected
  // 1.5, got 1.6".
  throw Mismatch{Format("%s: expected %s, got %s", where, Show(expected), Show(got))};
}

// Reading the input of a case. Every value is read with the type of its field: a value of
// another type, a fraction where a whole number belongs or a number beyond the range of its field
// is an error naming the key ("chromatograms[0].role"), never converted.
[[noreturn]] void WrongValue(const std::string& where, const std::string& expected,
                             const json& got) {
  // A runtime_error, not a Mismatch: the input is wrong rather than the result, and RunOneCase
  // adds the case name in front.
  std::string shown = Show(got);
  if (shown.size() > 80) {  // the start tells what it is; cut between UTF-8 characters
    std::size_t cut = 80;
    while ((static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    shown = shown.substr(0, cut) + "...";
  }
  throw std::runtime_error(Format("%s: expected %s, got %s", where, expected, shown));
}

std::string KeyOf(const std::string& parent, const char* key) {
  // Example: ("", "runs") gives "runs"; ("chromatograms[0]", "role") gives
  // "chromatograms[0].role".
  return parent.empty() ? key : parent + "." + key;
}

template <typename Int>
Int WholeNumber(const json& value, const std::string& where) {
  using Limits = std::numeric_limits<Int>;
  // A non-negative integer is parsed as unsigned and checked against the upper bound only; any
  // other integer is checked against both bounds. A fraction passes neither test, so 1.0 is
  // refused where a whole number belongs. Example: for std::int32_t, 3000000000 exceeds 2147483647
  // and is refused; for std::uint16_t, -5 is below 0 and is refused.
  const bool fits = (value.is_number_unsigned() &&
                     value.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max())) ||
                    (value.is_number_integer() && !value.is_number_unsigned() &&
                     value.get<std::int64_t>() >= static_cast<std::int64_t>(Limits::min()) &&
                     value.get<std::int64_t>() <= static_cast<std::int64_t>(Limits::max()));
  if (!fits) {
    // For std::int32_t the message reads "a whole number from -2147483648 to 2147483647".
    WrongValue(where,
               Format("a whole number from %d to %d", static_cast<std::int64_t>(Limits::min()),
                      static_cast<std::int64_t>(Limits::max())),
               value);
  }
  // The range check above guarantees the conversion keeps the value.
  return value.get<Int>();
}

// Returns its argument so a check and a use can share one expression; ReadChromatogram calls it
// only for the check.
const json& ObjectValue(const json& value, const std::string& where) {
  if (!value.is_object()) WrongValue(where, "an object", value);
  return value;
}

const json& ListValue(const json& value, const std::string& where) {
  if (!value.is_array()) WrongValue(where, "a list", value);
  return value;
}

// The value of key in object (an object), or null when the key is absent.
const json* Member(const json& object, const char* key) {
  // Callers pass objects that were already checked (the case in RunOneCase and DriveCaseFile,
  // items through ObjectValue).
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

template <typename Int>
Int WholeAt(const json& object, const std::string& parent, const char* key, Int fallback) {
  const json* value = Member(object, key);
  // Only a missing key gives the fallback; a key set to null is present, so it fails the type
  // check and is refused.
  return value == nullptr ? fallback : WholeNumber<Int>(*value, KeyOf(parent, key));
}

double NumberAt(const json& object, const std::string& parent, const char* key, double fallback) {
  const json* value = Member(object, key);
  if (value == nullptr) return fallback;
  // Whole numbers are accepted too and converted to double.
  if (!value->is_number()) WrongValue(KeyOf(parent, key), "a number", *value);
  return value->get<double>();
}

bool BooleanAt(const json& object, const std::string& parent, const char* key, bool fallback) {
  const json* value = Member(object, key);
  if (value == nullptr) return fallback;
  // Only JSON true and false; 0 and 1 are refused.
  if (!value->is_boolean()) WrongValue(KeyOf(parent, key), "true or false", *value);
  return value->get<bool>();
}

std::string TextAt(const json& object, const std::string& parent, const char* key) {
  const json* value = Member(object, key);
  // No fallback parameter: an absent text reads as empty.
  if (value == nullptr) return {};
  if (!value->is_string()) WrongValue(KeyOf(parent, key), "a text", *value);
  return value->get<std::string>();
}

// The list under key, empty when the key is absent.
const json& ListAt(const json& object, const std::string& parent, const char* key) {
  // Static, so an absent key still yields a reference that outlives the call.
  static const json kNone = json::array();
  const json* value = Member(object, key);
  return value == nullptr ? kNone : ListValue(*value, KeyOf(parent, key));
}

std::string ItemOf(const std::string& list, std::size_t index) {
  // Example: ("chromatograms", 2) gives "chromatograms[2]".
  return Format("%s[%d]", list, index);
}

bool NumbersMatch(double expected, double got) {
  // Equal infinities match here, since inf == inf; a NaN never passes this test.
  if (expected == got) return true;
  // An infinity matches only itself, a non-number nothing: tolerance is for finite numbers.
  if (!std::isfinite(expected) || !std::isfinite(got)) return false;
  const double difference = std::fabs(expected - got);
  // Near zero, an absolute bound applies; otherwise expected 0 would need got exactly 0. Example:
  // expected 0, got 1e-13 gives a difference of 1e-13 <= 1e-12, so they match.
  if (std::fabs(expected) < 1e-9 && difference <= 1e-12) return true;
  // Relative bound on the larger magnitude. Example: expected 100, got 100.00000005 gives a
  // difference of 5e-8, below 1e-9 * 100.00000005 ≈ 1e-7, so they match.
  return difference <= 1e-9 * std::max(std::fabs(expected), std::fabs(got));
}

void CompareValue(const std::string& where, const json& expected, const json& got) {
  // Cells are compared before lengths so the report names the first cell that differs. A length
  // difference is reported only when the shared prefix agrees.
  if (expected.is_array() && got.is_array()) {  // name the first cell that differs
    for (std::size_t i = 0; i < std::min(expected.size(), got.size()); ++i) {
      CompareValue(Format("%s[%d]", where, i), expected[i], got[i]);
    }
    if (expected.size() != got.size()) {
      // Example: three rows expected and two equal rows got give "pages.conc: 3 items expected, 2
      // got;: expected [...], got [...]".
      Differ(Format("%s: %d items expected, %d got;", where, expected.size(), got.size()), expected,
             got);
    }
    return;
  }
  // Any two numbers compare with tolerance, so 2 matches 2.0; inside objects, == applies with no
  // tolerance.
  if (expected.is_number() && got.is_number()) {
    if (!NumbersMatch(expected.get<double>(), got.get<double>())) Differ(where, expected, got);
    return;
  }
  // Different types always differ here, for example 1 against "1".
  if (expected != got) Differ(where, expected, got);
}

// Every field of a result row by its name.
json RowAsJson(const CDataComponent& row) {
  // These keys are the field names an "expect" row may use. CompareRowsOf refuses any other name,
  // and NonFiniteFields scans exactly these values.
  return json{{"name", row.name},
              {"alias", row.alias},
              {"calibConc", row.calibConc},
              {"meanConc", row.meanConc},
              {"coef", row.coef},
              {"range", row.range},
              {"limit", row.limit},
              {"discrepancy", row.discrepancy},
              {"sigmaLimit", row.sigmaLimit},
              {"relError", row.relError},
              {"coefDiff", row.coefDiff},
              {"rejected", row.rejected},
              {"count", row.count},
              {"sumConc", row.sumConc},
              {"sumCoef", row.sumCoef},
              {"minValue", row.minValue},
              {"maxValue", row.maxValue},
              {"molPercent", row.molPercent},
              {"massPercent", row.massPercent},
              {"volPercent", row.volPercent},
              {"uncMol", row.uncMol},
              {"uncMass", row.uncMass},
              {"acceptable", row.acceptable}};
}

// Header texts in column order; only the metrics and gradinfo pages are reached through PageGrid.
json CaptionsAsJson(toolkit::CGridCtrl& grid) {
  json captions = json::array();
  for (std::int32_t c = 0; c < grid.ColumnCount(); ++c) captions.push_back(grid.GetHeaderText(c));
  return captions;
}

// Rows as arrays of the cell texts as displayed, so expected pages give texts, not numbers.
json GridAsJson(toolkit::CGridCtrl& grid) {
  json rows = json::array();
  for (std::int32_t r = 0; r < grid.RowCount(); ++r) {
    json cells = json::array();
    for (std::int32_t c = 0; c < grid.ColumnCount(); ++c) cells.push_back(grid.CellText(r, c));
    rows.push_back(cells);
  }
  return rows;
}

// RunMigrations needs a message sink; a headless case drops every message.
struct IgnoreMessages final : DataBase::IUserMessage {
  void ShowMessage(std::int32_t stringId) override { (void)stringId; }
};

// Profile values of the case under the plug-in's prefix.
void WriteProfile(const HostApi& api, const json& spec) {
  // Both sections go to kSettingsSection, so a key present in both is written twice, temperatures
  // last.
  for (const char* section : {"settings", "temperatures"}) {
    const json* values = Member(spec, section);
    if (values == nullptr) continue;
    for (const auto& [key, value] : ObjectValue(*values, section).items()) {
      const std::string where = KeyOf(section, key.c_str());
      // A JSON integer is stored as an int after an int32 range check, and any other number as a
      // double, so 5 and 5.0 are stored differently.
      if (value.is_number_integer()) {
        api.ProfileSetInt(kSettingsSection, key, WholeNumber<std::int32_t>(value, where));
      } else if (value.is_number()) {
        api.ProfileSetDouble(kSettingsSection, key, value.get<double>());
      } else {
        WrongValue(where, "a number", value);
      }
    }
  }
  // A present "conditions" list is always written, even when empty, in which case WriteConditions
  // gets no entries.
  if (spec.contains("conditions")) {
    std::vector<ConditionEntry> entries;
    const json& list = ListAt(spec, "", "conditions");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string where = ItemOf("conditions", i);
      const json& item = ObjectValue(list[i], where);
      ConditionEntry entry;
      entry.name = TextAt(item, where, "name");
      entry.conc = NumberAt(item, where, "conc", 0.0);
      entry.uncert = NumberAt(item, where, "uncert", 0.0);
      // Both precisions default to 1 when absent.
      entry.concPrec = WholeAt<std::int32_t>(item, where, "concPrec", 1);
      entry.uncertPrec = WholeAt<std::int32_t>(item, where, "uncertPrec", 1);
      entries.push_back(entry);
    }
    WriteConditions(api, entries);
  }
}

// Reads only the fields it knows; other keys of the chromatogram are not looked at, let alone
// copied.
Chromatogram ReadChromatogram(const json& item, const std::string& where) {
  ObjectValue(item, where);
  Chromatogram chromatogram;
  chromatogram.filePath = TextAt(item, where, "file");
  // An absent role reads as 1.
  chromatogram.role = static_cast<ChromatogramRole>(WholeAt<std::int32_t>(item, where, "role", 1));
  chromatogram.isCalibration = BooleanAt(item, where, "isCalibration", false);
  chromatogram.operatorName = TextAt(item, where, "operator");
  chromatogram.sample = TextAt(item, where, "sample");
  chromatogram.method = TextAt(item, where, "method");
  chromatogram.mixtureName = TextAt(item, where, "mixture");
  // Built once so peak places read like "chromatograms[0].peaks[3]".
  const std::string peaksKey = KeyOf(where, "peaks");
  const json& peaks = ListAt(item, where, "peaks");
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    const std::string at = ItemOf(peaksKey, i);
    const json& p = ObjectValue(peaks[i], at);
    ChromatogramPeak peak;
    peak.name = TextAt(p, at, "name");
    peak.area = NumberAt(p, at, "area", 0.0);
    peak.concentration = NumberAt(p, at, "concentration", 0.0);
    peak.channel = WholeAt<std::int32_t>(p, at, "channel", 0);
    peak.time = NumberAt(p, at, "time", 0.0);
    chromatogram.peaks.push_back(peak);
  }
  return chromatogram;
}

// A chromatogram file written from the case's peaks (the passport holds the operator; each peak
// goes to the peak table of its channel) in folder, under the file name of the case's "file" (the
// part after the last separator); the chromatogram's path becomes that file's. A name that would
// leave the folder, or none, is refused.
void WriteChromatogramFile(Chromatogram& chromatogram, const std::filesystem::path& folder,
                           const std::string& where) {
  const std::string name = FileNameOf(chromatogram.filePath);
  // The check stops a case from getting no file or a path that leaves folder: "." and ".." name no
  // file of their own.
  if (name.empty() || name == "." || name == "..") {
    throw std::runtime_error(where + ".file: a file name is needed to write the file");
  }
  workspace::ChromatogramFileContents contents;
  contents.sample = chromatogram.sample;
  contents.method = chromatogram.method;
  contents.mixture = chromatogram.mixtureName;
  contents.calibration = chromatogram.isCalibration;
  contents.operatorName = chromatogram.operatorName;
  for (const ChromatogramPeak& peak : chromatogram.peaks) {
    // Checked before any channel is created, so a refused peak leaves no file behind.
    if (peak.channel < 0 || peak.channel > 255) {
      throw std::runtime_error(where + ": a peak channel outside 0..255 cannot be written");
    }
    while (contents.channels.size() <= static_cast<std::size_t>(peak.channel)) {
      // Under C++17 the right side of an assignment is evaluated before the left, so size() is
      // read before emplace_back and each channel's number equals its index. Example: a first peak
      // on channel 2 creates channels 0, 1 and 2.
      contents.channels.emplace_back().number = static_cast<std::int32_t>(contents.channels.size());
    }
    ChannelPeak written;
    written.name = peak.name;
    written.area = peak.area;
    written.concent = peak.concentration;
    written.time = peak.time;
    contents.channels[static_cast<std::size_t>(peak.channel)].peaks.push_back(written);
  }
  const std::string path = (folder / name).string();
  // A non-zero return means the file was not written.
  if (workspace::WriteChromatogramFile(path, contents) != 0) {
    throw std::runtime_error(where + ": the chromatogram file " + path + " could not be written");
  }
  // The chromatogram now points at the written file, so the workspace reads that file and not the
  // case's path.
  chromatogram.filePath = path;
}

// The user's sensitivity coefficients of the case, by component key, over the loaded ones.
void ApplyCoefficients(CBaseTable& catalogue, const json& spec) {
  if (!spec.contains("coefficients")) return;
  // Maps a JSON field name to the member of CBaseComponent it sets.
  static const std::map<std::string, double CBaseComponent::*> kFields = {
      {"g33012b", &CBaseComponent::g33012b},
      {"dtp_G10679", &CBaseComponent::dtp_G10679},
      {"pid_G10679", &CBaseComponent::pid_G10679},
      {"fid_g10679_2019", &CBaseComponent::fid_g10679_2019},
      {"tcd_g10679_2019_mass", &CBaseComponent::tcd_g10679_2019_mass},
      {"tcd_g10679_2019_mm", &CBaseComponent::tcd_g10679_2019_mm}};
  for (const auto& [key, fields] : spec.at("coefficients").items()) {
    CBaseComponent* found = nullptr;
    for (CBaseComponent& component : catalogue.components) {
      // No break: with duplicate names the last matching component is set.
      if (component.name == key) found = &component;
    }
    if (found == nullptr) throw std::runtime_error("coefficients: no component " + key);
    for (const auto& [field, value] : fields.items()) {
      const auto member = kFields.find(field);
      if (member == kFields.end()) throw std::runtime_error("coefficients: no field " + field);
      // get<double> throws the library's type_error on a non-number, which RunOneCase reports like
      // any other input error.
      found->*(member->second) = value.get<double>();
    }
  }
}

// Numbers that are not finite anywhere in a table's rows; their places, empty when none.
std::string NonFiniteFields(const std::string& table, const std::vector<CDataComponent>& rows) {
  std::string places;
  for (const CDataComponent& row : rows) {
    const json fields = RowAsJson(row);
    for (const auto& [field, value] : fields.items()) {
      // Only floating values can be non-finite; integer and text fields are skipped. Example
      // place: " rows.CH4.meanConc".
      if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        places += " " + table + "." + row.name + "." + field;
      }
    }
  }
  return places;
}

// Texts that show a number that is not finite ("nan", "inf", any case).
bool ShowsNonFinite(std::string text) {
  // Lowering the case first lets "NaN", "-INF" and "Infinity" all match the two searches.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
}

// A handler with no behaviour of its own, for the headless parent window that holds the tab
// control.
class ParentWindow final : public toolkit::WindowHandler {};

// One case from start to end.
class CaseRun {
 public:
  // spec is held by reference and must outlive the run. With no driver, the case runs "runs" times
  // and is compared.
  explicit CaseRun(const json& spec, const CaseDriver* driver = nullptr)
      : spec_(spec), driver_(driver) {}

  void Run() {
    TempDir folder("zeta-case");
    // The location must be set before the migrations so the schema is created in this case's own
    // file.
    DataBase::DataBaseConnectionBase::Instance().SetLocation(
        (folder.path() / "plugZeta.sqlite").string());
    IgnoreMessages ignore;
    DataBase::RunMigrations(ignore);

    host::HostOptions options;
    options.workspace = folder.path();
    // Defaults to 1049 and must fit 0..65535.
    options.language = WholeAt<std::uint16_t>(spec_, "", "language", 1049);
    host::StandaloneHost host(options);
    HostApi api(host.services());
    api.SetProfilePrefix(kProfilePrefix);
    // Values written inside the batch reach the store together when End is called, before
    // OpenWorkspace and ReadConditions read the profile.
    host::ProfileStore::Batch profileBatch(host.profile());  // one write for the whole profile
    WriteProfile(api, spec_);
    profileBatch.End();

    StringTable strings;
    Workspace workspace(strings);
    ui::OpenWorkspace(workspace, api, *options.language);
    // Applied after opening, so they replace the catalogue values just loaded.
    ApplyCoefficients(workspace.catalogue, spec_);
    const json& chromatograms = ListAt(spec_, "", "chromatograms");
    // "writeFiles": the chromatogram files are written from the peaks, so that the GOST
    // 10679-2019 evaluation can read them; a chromatogram's own "writeFile" overrides it.
    const bool writeFiles = BooleanAt(spec_, "", "writeFiles", false);
    const std::filesystem::path files = folder.path() / "chromatograms";
    for (std::size_t i = 0; i < chromatograms.size(); ++i) {
      const std::string where = ItemOf("chromatograms", i);
      Chromatogram chromatogram = ReadChromatogram(chromatograms[i], where);
      if (BooleanAt(chromatograms[i], where, "writeFile", writeFiles)) {
        // The folder is created only when some chromatogram is written.
        std::filesystem::create_directories(files);
        WriteChromatogramFile(chromatogram, files, where);
      }
      workspace.chromatograms.push_back(std::move(chromatogram));
    }

    toolkit::DialogTemplates templates;
    // The overridden parent is a single tab control, whose id every page's Create receives.
    templates.SetOverride({toolkit::DialogTemplate{
        kParentTemplate,
        "Zeta",
        641,
        380,
        false,
        {toolkit::ControlTemplate{
            kLowerTab, toolkit::ControlKind::TabControl, "", {7, 173, 627, 200}, 0}}}});
    toolkit::HeadlessToolkit toolkit(templates, strings);
    ParentWindow parentHandler;
    auto parent = toolkit.CreateModeless(kParentTemplate, parentHandler, nullptr);
    const toolkit::Toolkit::PageMargins margins{22, 1, 4, 2};
    ui::CDlgTabCalcConc conc(strings);
    ui::CDlgTabCalcCalib calib(strings);
    ui::CDlgMSG messagesPage(workspace.messages);
    ui::CalcMetrics metrics(strings);
    ui::GradInfo gradInfo(strings);
    conc.Create(toolkit, *parent, kLowerTab, margins);
    calib.Create(toolkit, *parent, kLowerTab, margins);
    metrics.Create(toolkit, *parent, kLowerTab, margins);
    gradInfo.Create(toolkit, *parent, kLowerTab, margins);
    // These point to locals of Run and are used only by Compare, which runs before Run returns.
    metrics_ = &metrics;
    gradInfo_ = &gradInfo;
    messagesPage.Create(toolkit, *parent, kLowerTab, margins);
    // Reads back the conditions WriteProfile stored; the physical properties page takes them in
    // its constructor, so it is built after this.
    workspace.conditions = ReadConditions(api);  // as the main window loads them
    ui::CDlgGOST28656_90 physprops(workspace, api, workspace.conditions);
    physprops.Create(toolkit, *parent, kLowerTab, margins);
    physprops_ = &physprops;
    ui::ResultPages pages{&conc, &calib, &messagesPage, &physprops};
    pages.metrics = &metrics;
    pages.gradInfo = &gradInfo;

    // Pumping after each calculation lets the headless toolkit handle what the run posted (such as
    // message boxes) before the next run or the comparison.
    const std::function<void()> runOnce = [&] {
      ui::RunCalculationFor(workspace, pages, nullptr, toolkit, parent.get());
      toolkit.Pump();
    };
    if (driver_ != nullptr) {
      (*driver_)(runOnce);
      DataBase::DataBaseConnectionBase::DeleteInstance();
      return;
    }
    // Defaults to 1; zero or a negative count runs nothing but still compares.
    const std::int32_t runs = WholeAt<std::int32_t>(spec_, "", "runs", 1);
    for (int run = 0; run < runs; ++run) runOnce();

    Compare(workspace, conc, calib, messagesPage, toolkit);
    DataBase::DataBaseConnectionBase::DeleteInstance();
  }

 private:
  void Compare(const Workspace& ws, ui::CDlgTabCalcConc& conc, ui::CDlgTabCalcCalib& calib,
               ui::CDlgMSG& messages, const toolkit::HeadlessToolkit& toolkit) {
    // Only known keys of "expect" are read; each check runs in this order, and the first Mismatch
    // ends the case.
    if (!spec_.contains("expect")) return;
    const json& expect = spec_.at("expect");
    if (expect.contains("valid")) CompareValue("valid", expect.at("valid"), ws.concTable.valid);
    if (expect.contains("chromCount")) {
      CompareValue("chromCount", expect.at("chromCount"), ws.concTable.chromCount);
    }
    if (expect.contains("rows")) CompareRows(ws, expect.at("rows"));
    if (expect.contains("calibTable")) {
      CompareCalibTable("calibTable", ws.calibrationTable, expect.at("calibTable"));
    }
    if (expect.contains("checkTable")) {
      CompareCalibTable("checkTable", ws.checkTable, expect.at("checkTable"));
    }
    if (expect.value("allFinite", false)) CheckAllFinite(ws, conc, calib, messages, toolkit);
    if (expect.contains("messages")) {
      // Compared with the full text of the messages control.
      CompareValue("messages", expect.at("messages"), messages.window().Text(ids::kMsgText));
    }
    if (expect.contains("pages")) {
      for (const auto& [page, rows] : expect.at("pages").items()) {
        if (page == "conc") CompareValue("pages.conc", rows, GridAsJson(conc.grid()));
        else if (page == "calib") CompareValue("pages.calib", rows, GridAsJson(calib.grid()));
        else if (page == "physprops") {
          CompareValue("pages.physprops", rows, GridAsJson(physprops_->list()));
        } else if (page == "metrics") {
          CompareValue("pages.metrics", rows, GridAsJson(metrics_->grid()));
        } else if (page == "gradinfo") {
          CompareValue("pages.gradinfo", rows, GridAsJson(gradInfo_->grid()));
        } else throw Mismatch{"pages: no page named " + page};
      }
    }
    if (expect.contains("columns")) {
      for (const auto& [page, captions] : expect.at("columns").items()) {
        CompareValue("columns." + page, captions, CaptionsAsJson(PageGrid(page)));
      }
    }
    if (expect.contains("boxes")) ComparePhysPropsBoxes(expect.at("boxes"));
    if (expect.contains("messageBoxes")) {
      json shown = json::array();
      // Every box shown during all runs, in order, each as its text and caption.
      for (const auto& box : toolkit.messageBoxes()) {
        shown.push_back(json{{"text", box.text}, {"caption", box.caption}});
      }
      CompareValue("messageBoxes", expect.at("messageBoxes"), shown);
    }
  }

  toolkit::CGridCtrl& PageGrid(const std::string& page) const {
    if (page == "metrics") return metrics_->grid();
    if (page == "gradinfo") return gradInfo_->grid();
    throw Mismatch{"columns: no page named " + page};
  }

  // Result boxes of the physical properties page by control id ("1001" ... "1027").
  void ComparePhysPropsBoxes(const json& boxes) const {
    for (const auto& [id, text] : boxes.items()) {
      const auto& ids = ui::kPhysPropsBoxes;
      // atoi reads leading digits only: "1001abc" reads as 1001, and a non-numeric id reads as 0,
      // which matches no box.
      const std::int32_t controlId = std::atoi(id.c_str());
      if (std::find(ids.begin(), ids.end(), controlId) == ids.end()) {
        throw Mismatch{"boxes: no result box " + id};
      }
      CompareValue("boxes." + id, text, physprops_->window().Text(controlId));
    }
  }

  static void CompareCalibTable(const std::string& where, const CDataCalibTable& table,
                                const json& expected) {
    if (expected.contains("chromCount")) {
      // Each key of the expected table is optional; absent ones are not checked.
      CompareValue(where + ".chromCount", expected.at("chromCount"), table.chromCount);
    }
    if (expected.contains("computed")) {
      CompareValue(where + ".computed", expected.at("computed"), table.computed);
    }
    if (expected.contains("rows")) CompareRowsOf(where, table.rows, expected.at("rows"));
  }

  static void CheckAllFinite(const Workspace& ws, ui::CDlgTabCalcConc& conc,
                             ui::CDlgTabCalcCalib& calib, ui::CDlgMSG& messages,
                             const toolkit::HeadlessToolkit& toolkit) {
    // Places are collected rather than thrown at the first one, so the message lists them all, for
    // example " rows.CH4.meanConc pages.conc".
    std::string places = NonFiniteFields("rows", ws.concTable.rows) +
                         NonFiniteFields("calibTable", ws.calibrationTable.rows) +
                         NonFiniteFields("checkTable", ws.checkTable.rows);
    for (const auto& [page, grid] :
         {std::pair<const char*, toolkit::CGridCtrl*>{"conc", &conc.grid()},
          {"calib", &calib.grid()}}) {
      // The grid's texts are searched through its JSON dump.
      if (ShowsNonFinite(GridAsJson(*grid).dump())) places += std::string(" pages.") + page;
    }
    if (ShowsNonFinite(messages.window().Text(ids::kMsgText))) places += " messages";
    for (const auto& box : toolkit.messageBoxes()) {
      // Each offending box adds one " messageBoxes".
      if (ShowsNonFinite(box.text)) places += " messageBoxes";
    }
    if (!places.empty()) throw Mismatch{"allFinite: not a finite number in" + places};
  }

  static void CompareRows(const Workspace& ws, const json& rows) {
    CompareRowsOf("rows", ws.concTable.rows, rows);
  }

  static void CompareRowsOf(const std::string& where, const std::vector<CDataComponent>& table,
                            const json& rows) {
    for (const auto& [key, fields] : rows.items()) {
      const CDataComponent* found = nullptr;
      for (const CDataComponent& row : table) {
        // No break: with duplicate names the last row is compared.
        if (row.name == key) found = &row;
      }
      if (found == nullptr) throw Mismatch{where + ": no component " + key};
      const json actual = RowAsJson(*found);
      for (const auto& [field, value] : fields.items()) {
        // Unknown fields are refused, so a misspelled field cannot pass unchecked.
        if (!actual.contains(field)) throw Mismatch{where + "." + key + ": no field " + field};
        CompareValue(where + "." + key + "." + field, value, actual.at(field));
      }
    }
  }

  const json& spec_;
  const CaseDriver* driver_;                   // null: run and compare as the case says
  // Null outside a run.
  ui::CDlgGOST28656_90* physprops_ = nullptr;  // the page of the run under way
  ui::CalcMetrics* metrics_ = nullptr;
  ui::GradInfo* gradInfo_ = nullptr;
};

// The deepest nesting a case file may have. Cases need six levels ("expect", "pages", "conc", a
// row, a cell); deeper texts are refused while parsing, before anything recursive (copying,
// comparing, printing a value) can run out of stack on them.
constexpr std::size_t kMaxNesting = 64;

// Parses a case file's text, refusing nesting deeper than kMaxNesting; the error names the place
// ("chromatograms[0].unused[0]").
json ParseCaseText(const std::string& text) {
  // One entry per open object or list.
  struct Level {
    bool list = false;
    // Also the index of the value being read, which place() shows.
    std::size_t items = 0;  // of a list: values read so far
    std::string key;        // of an object: the key being read
  };
  std::vector<Level> open;
  // Joins the open levels into a key path. Example: object key "chromatograms", list at item 0,
  // object key "unused", list at item 0 give "chromatograms[0].unused[0]".
  const auto place = [&open] {
    std::string where;
    for (const Level& level : open) {
      if (level.list) {
        where += Format("[%d]", level.items);
      } else {
        where += where.empty() ? level.key : "." + level.key;
      }
      // Stops after more than 120 characters so a deep path does not flood the message.
      if (where.size() > 120) return where + "...";
    }
    return where;
  };
  // A finished value inside a list moves that list's index on, so the next value is named [n+1].
  const auto valueRead = [&open] {
    if (!open.empty() && open.back().list) ++open.back().items;
  };
  // The callback keeps its own stack rather than using the depth argument; returning true keeps
  // every value.
  return json::parse(text, [&](int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        // Checked before pushing, so at most kMaxNesting levels are open and the next opening
        // throws out of json::parse.
        if (open.size() == kMaxNesting) {
          throw std::runtime_error(
              Format("nested deeper than %d levels at %s", kMaxNesting, place()));
        }
        open.push_back(Level{event == json::parse_event_t::array_start, 0, ""});
        break;
      // A key event carries the key as a string value.
      case json::parse_event_t::key: open.back().key = parsed.get<std::string>(); break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        // The closed object or list counts as one value of its parent.
        open.pop_back();
        valueRead();
        break;
      case json::parse_event_t::value: valueRead(); break;
    }
    return true;
  });
}

std::string ReadCaseText(const std::string& path) {
  // A folder is refused by name before any attempt to open it.
  if (std::filesystem::is_directory(path)) {
    throw std::runtime_error(path + " is a folder, not a case file");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::ostringstream text;
  // The whole file is read as bytes, without text conversion.
  text << in.rdbuf();
  return text.str();
}

}  // namespace

namespace {

CaseResult RunOneCase(const json& spec, const std::string& name) {
  CaseResult result;
  result.name = name;
  try {
    // The refused value is shown in full as JSON.
    if (!spec.is_object()) throw std::runtime_error("a case is a JSON object, not " + spec.dump());
    CaseRun(spec).Run();
    result.passed = true;
  } catch (const Mismatch& mismatch) {
    result.difference = mismatch.text;
  } catch (const std::exception& error) {
    // Prefixed with the name so an input error says which case it belongs to.
    result.difference = Format("%s: %s", name, error.what());
  }
  // Deleted whether the case passed, differed or threw, so the next case's SetLocation starts from
  // a fresh connection.
  DataBase::DataBaseConnectionBase::DeleteInstance();
  return result;
}

// A case's "name", or fallback when it has none (or is not an object); a name that is not a text
// throws.
std::string CaseName(const json& spec, const std::string& fallback) {
  // The fallback is the source or a list position such as "cases.json[2]".
  if (!spec.is_object() || !spec.contains("name")) return fallback;
  const json& name = spec.at("name");
  if (!name.is_string()) WrongValue(fallback + ": name", "a text", name);
  return name.get<std::string>();
}

}  // namespace

std::vector<CaseResult> RunCasesText(const std::string& text, const std::string& source) {
  json document;
  try {
    document = ParseCaseText(text);
  } catch (const std::exception& error) {
    // A text that does not parse gives one failed result named after the source.
    return {CaseResult{source, false, Format("%s: %s", source, error.what())}};
  }
  if (!document.is_array()) {
    try {
      return {RunOneCase(document, CaseName(document, source))};
    } catch (const std::exception& error) {
      // Catches a non-text "name", which CaseName throws before the case runs.
      return {CaseResult{source, false, error.what()}};
    }
  }
  // An empty list is a failure rather than zero passing cases.
  if (document.empty()) return {CaseResult{source, false, source + ": an empty list of cases"}};
  std::vector<CaseResult> results;
  for (std::size_t i = 0; i < document.size(); ++i) {
    const json& spec = document[i];
    const std::string position = Format("%s[%d]", source, i);
    std::string name;
    try {
      name = CaseName(spec, position);
    } catch (const std::exception& error) {
      results.push_back(CaseResult{position, false, error.what()});
      continue;
    }
    // Compared with every earlier result, failed ones included; a case without a name is known by
    // its position. Example: a second case named "air" is reported failed with "cases.json[1]:
    // another case of cases.json has the same name" and is not run, while the first still runs.
    const bool repeated = std::any_of(results.begin(), results.end(),
                                      [&](const CaseResult& r) { return r.name == name; });
    if (repeated) {
      results.push_back(
          CaseResult{name, false, position + ": another case of " + source + " has the same name"});
      continue;
    }
    results.push_back(RunOneCase(spec, name));
  }
  return results;
}

std::vector<CaseResult> RunCaseFile(const std::string& path) {
  std::string text;
  try {
    text = ReadCaseText(path);
  } catch (const std::exception& error) {
    // A file that cannot be read gives one failed result named by its path.
    return {CaseResult{path, false, error.what()}};
  }
  return RunCasesText(text, path);
}

void DriveCaseFile(const std::string& path, const CaseDriver& driver) {
  // Unlike RunCaseFile, errors reach the caller as exceptions rather than as results.
  const json spec = ParseCaseText(ReadCaseText(path));
  // A list of cases is refused; a driven file holds exactly one object.
  if (!spec.is_object()) throw std::runtime_error(path + ": a driven case file holds one case");
  CaseRun(spec, &driver).Run();
}

}  // namespace zeta::cases
