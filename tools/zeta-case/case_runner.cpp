#include "case_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "database/database.h"
#include "database/migrations.h"
#include "platform/format.h"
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

constexpr const char* kProfilePrefix = "plugins\\plugZeta";
constexpr std::int32_t kParentTemplate = 90001;
constexpr std::int32_t kLowerTab = 1005;

// A difference found while comparing; the first one ends the case.
struct Mismatch {
  std::string text;
};

std::string Show(const json& value) { return value.dump(); }

[[noreturn]] void Differ(const std::string& where, const json& expected, const json& got) {
  throw Mismatch{Format("%s: expected %s, got %s", where, Show(expected), Show(got))};
}

bool NumbersMatch(double expected, double got) {
  if (expected == got) return true;
  // An infinity matches only itself, a non-number nothing: tolerance is for finite numbers.
  if (!std::isfinite(expected) || !std::isfinite(got)) return false;
  const double difference = std::fabs(expected - got);
  if (std::fabs(expected) < 1e-9 && difference <= 1e-12) return true;
  return difference <= 1e-9 * std::max(std::fabs(expected), std::fabs(got));
}

void CompareValue(const std::string& where, const json& expected, const json& got) {
  if (expected.is_array() && got.is_array()) {  // name the first cell that differs
    for (std::size_t i = 0; i < std::min(expected.size(), got.size()); ++i) {
      CompareValue(Format("%s[%d]", where, i), expected[i], got[i]);
    }
    if (expected.size() != got.size()) {
      Differ(Format("%s: %d items expected, %d got;", where, expected.size(), got.size()), expected,
             got);
    }
    return;
  }
  if (expected.is_number() && got.is_number()) {
    if (!NumbersMatch(expected.get<double>(), got.get<double>())) Differ(where, expected, got);
    return;
  }
  if (expected != got) Differ(where, expected, got);
}

// Every field of a result row by its name.
json RowAsJson(const CDataComponent& row) {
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

json GridAsJson(toolkit::CGridCtrl& grid) {
  json rows = json::array();
  for (std::int32_t r = 0; r < grid.RowCount(); ++r) {
    json cells = json::array();
    for (std::int32_t c = 0; c < grid.ColumnCount(); ++c) cells.push_back(grid.CellText(r, c));
    rows.push_back(cells);
  }
  return rows;
}

struct IgnoreMessages final : DataBase::IUserMessage {
  void ShowMessage(std::int32_t stringId) override { (void)stringId; }
};

// Profile values of the case under the plug-in's prefix.
void WriteProfile(const HostApi& api, const json& spec) {
  for (const char* section : {"settings", "temperatures"}) {
    if (!spec.contains(section)) continue;
    for (const auto& [key, value] : spec.at(section).items()) {
      if (value.is_number_integer()) {
        api.ProfileSetInt(kSettingsSection, key, value.get<std::int32_t>());
      } else {
        api.ProfileSetDouble(kSettingsSection, key, value.get<double>());
      }
    }
  }
  if (spec.contains("conditions")) {
    std::vector<ConditionEntry> entries;
    for (const json& item : spec.at("conditions")) {
      ConditionEntry entry;
      entry.name = item.value("name", "");
      entry.conc = item.value("conc", 0.0);
      entry.uncert = item.value("uncert", 0.0);
      entry.concPrec = item.value("concPrec", 1);
      entry.uncertPrec = item.value("uncertPrec", 1);
      entries.push_back(entry);
    }
    WriteConditions(api, entries);
  }
}

Chromatogram ReadChromatogram(const json& item) {
  Chromatogram chromatogram;
  chromatogram.filePath = item.value("file", "");
  chromatogram.role = static_cast<ChromatogramRole>(item.value("role", 1));
  chromatogram.isCalibration = item.value("isCalibration", false);
  chromatogram.operatorName = item.value("operator", "");
  chromatogram.sample = item.value("sample", "");
  chromatogram.method = item.value("method", "");
  chromatogram.mixtureName = item.value("mixture", "");
  for (const json& p : item.value("peaks", json::array())) {
    ChromatogramPeak peak;
    peak.name = p.value("name", "");
    peak.area = p.value("area", 0.0);
    peak.concentration = p.value("concentration", 0.0);
    peak.channel = p.value("channel", 0);
    peak.time = p.value("time", 0.0);
    chromatogram.peaks.push_back(peak);
  }
  return chromatogram;
}

// The user's sensitivity coefficients of the case, by component key, over the loaded ones.
void ApplyCoefficients(CBaseTable& catalogue, const json& spec) {
  if (!spec.contains("coefficients")) return;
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
      if (component.name == key) found = &component;
    }
    if (found == nullptr) throw std::runtime_error("coefficients: no component " + key);
    for (const auto& [field, value] : fields.items()) {
      const auto member = kFields.find(field);
      if (member == kFields.end()) throw std::runtime_error("coefficients: no field " + field);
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
      if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        places += " " + table + "." + row.name + "." + field;
      }
    }
  }
  return places;
}

// Texts that show a number that is not finite ("nan", "inf", any case).
bool ShowsNonFinite(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
}

class ParentWindow final : public toolkit::WindowHandler {};

// One case from start to end.
class CaseRun {
 public:
  explicit CaseRun(const json& spec, const CaseDriver* driver = nullptr)
      : spec_(spec), driver_(driver) {}

  void Run() {
    TempDir folder("zeta-case");
    DataBase::DataBaseConnectionBase::Instance().SetLocation(
        (folder.path() / "plugZeta.sqlite").string());
    IgnoreMessages ignore;
    DataBase::RunMigrations(ignore);

    host::HostOptions options;
    options.workspace = folder.path();
    options.language = spec_.value("language", 1049);
    host::StandaloneHost host(options);
    HostApi api(host.services());
    api.SetProfilePrefix(kProfilePrefix);
    host::ProfileStore::Batch profileBatch(host.profile());  // one write for the whole profile
    WriteProfile(api, spec_);
    profileBatch.End();

    StringTable strings;
    Workspace workspace(strings);
    ui::OpenWorkspace(workspace, api, *options.language);
    ApplyCoefficients(workspace.catalogue, spec_);
    for (const json& item : spec_.value("chromatograms", json::array())) {
      workspace.chromatograms.push_back(ReadChromatogram(item));
    }

    toolkit::DialogTemplates templates;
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
    conc.Create(toolkit, *parent, kLowerTab, margins);
    calib.Create(toolkit, *parent, kLowerTab, margins);
    messagesPage.Create(toolkit, *parent, kLowerTab, margins);
    const std::vector<ConditionEntry> conditions = ReadConditions(api);
    ui::CDlgGOST28656_90 physprops(workspace, api, conditions);
    physprops.Create(toolkit, *parent, kLowerTab, margins);
    physprops_ = &physprops;
    ui::ResultPages pages{&conc, &calib, &messagesPage, &physprops};

    const std::function<void()> runOnce = [&] {
      ui::RunCalculationFor(workspace, pages, nullptr, toolkit, parent.get());
      toolkit.Pump();
    };
    if (driver_ != nullptr) {
      (*driver_)(runOnce);
      DataBase::DataBaseConnectionBase::DeleteInstance();
      return;
    }
    const int runs = spec_.value("runs", 1);
    for (int run = 0; run < runs; ++run) runOnce();

    Compare(workspace, conc, calib, messagesPage, toolkit);
    DataBase::DataBaseConnectionBase::DeleteInstance();
  }

 private:
  void Compare(const Workspace& ws, ui::CDlgTabCalcConc& conc, ui::CDlgTabCalcCalib& calib,
               ui::CDlgMSG& messages, const toolkit::HeadlessToolkit& toolkit) {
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
      CompareValue("messages", expect.at("messages"), messages.window().Text(ids::kMsgText));
    }
    if (expect.contains("pages")) {
      for (const auto& [page, rows] : expect.at("pages").items()) {
        if (page == "conc") CompareValue("pages.conc", rows, GridAsJson(conc.grid()));
        else if (page == "calib") CompareValue("pages.calib", rows, GridAsJson(calib.grid()));
        else if (page == "physprops") {
          CompareValue("pages.physprops", rows, GridAsJson(physprops_->list()));
        } else throw Mismatch{"pages: no page named " + page};
      }
    }
    if (expect.contains("boxes")) ComparePhysPropsBoxes(expect.at("boxes"));
    if (expect.contains("messageBoxes")) {
      json shown = json::array();
      for (const auto& box : toolkit.messageBoxes()) {
        shown.push_back(json{{"text", box.text}, {"caption", box.caption}});
      }
      CompareValue("messageBoxes", expect.at("messageBoxes"), shown);
    }
  }

  // Result boxes of the physical properties page by control id ("1001" ... "1027").
  void ComparePhysPropsBoxes(const json& boxes) const {
    for (const auto& [id, text] : boxes.items()) {
      const auto& ids = ui::kPhysPropsBoxes;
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
    std::string places = NonFiniteFields("rows", ws.concTable.rows) +
                         NonFiniteFields("calibTable", ws.calibrationTable.rows) +
                         NonFiniteFields("checkTable", ws.checkTable.rows);
    for (const auto& [page, grid] :
         {std::pair<const char*, toolkit::CGridCtrl*>{"conc", &conc.grid()},
          {"calib", &calib.grid()}}) {
      if (ShowsNonFinite(GridAsJson(*grid).dump())) places += std::string(" pages.") + page;
    }
    if (ShowsNonFinite(messages.window().Text(ids::kMsgText))) places += " messages";
    for (const auto& box : toolkit.messageBoxes()) {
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
        if (row.name == key) found = &row;
      }
      if (found == nullptr) throw Mismatch{where + ": no component " + key};
      const json actual = RowAsJson(*found);
      for (const auto& [field, value] : fields.items()) {
        if (!actual.contains(field)) throw Mismatch{where + "." + key + ": no field " + field};
        CompareValue(where + "." + key + "." + field, value, actual.at(field));
      }
    }
  }

  const json& spec_;
  const CaseDriver* driver_;                   // null: run and compare as the case says
  ui::CDlgGOST28656_90* physprops_ = nullptr;  // the page of the run under way
};

std::string ReadCaseText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

namespace {

CaseResult RunOneCase(const json& spec, const std::string& name) {
  CaseResult result;
  result.name = name;
  try {
    if (!spec.is_object()) throw std::runtime_error("a case is a JSON object, not " + spec.dump());
    CaseRun(spec).Run();
    result.passed = true;
  } catch (const Mismatch& mismatch) {
    result.difference = mismatch.text;
  } catch (const std::exception& error) {
    result.difference = Format("%s: %s", name, error.what());
  }
  DataBase::DataBaseConnectionBase::DeleteInstance();
  return result;
}

}  // namespace

std::vector<CaseResult> RunCasesText(const std::string& text, const std::string& source) {
  json document;
  try {
    document = json::parse(text);
  } catch (const std::exception& error) {
    return {CaseResult{source, false, Format("%s: %s", source, error.what())}};
  }
  if (!document.is_array()) {
    const std::string name = document.is_object() ? document.value("name", source) : source;
    return {RunOneCase(document, name)};
  }
  if (document.empty()) return {CaseResult{source, false, source + ": an empty list of cases"}};
  std::vector<CaseResult> results;
  for (std::size_t i = 0; i < document.size(); ++i) {
    const json& spec = document[i];
    const std::string position = Format("%s[%d]", source, i);
    const std::string name = spec.is_object() ? spec.value("name", position) : position;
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
  std::ifstream in(path, std::ios::binary);
  if (!in) return {CaseResult{path, false, "cannot open " + path}};
  std::ostringstream text;
  text << in.rdbuf();
  return RunCasesText(text.str(), path);
}

void DriveCaseFile(const std::string& path, const CaseDriver& driver) {
  const json spec = json::parse(ReadCaseText(path));
  if (!spec.is_object()) throw std::runtime_error(path + ": a driven case file holds one case");
  CaseRun(spec, &driver).Run();
}

}  // namespace zeta::cases
