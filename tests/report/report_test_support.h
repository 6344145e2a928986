#pragma once
// The report tests' workspace: three components (one never found), two analysed chromatograms
// taken of three listed and one calibration chromatogram, a hostile sample name, result grids
// with recognisable cells, and physical properties that exercise every branch of pressDensity.

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "calc/workspace.h"
#include "physprops/physical_properties.h"
#include "platform/format.h"
#include "platform/string_table.h"
#include "report/report.h"
#include "support/catalogue_fixture.h"

namespace zeta::test {

// 2024-06-20 15:04:09 UTC.
inline constexpr std::int64_t kReportMoment = 1718895849;

// Local time is UTC and the user's date and time formats are those of the C locale, so the
// expected documents can be written down.
inline void UseFixedClockFormats() {
  setenv("TZ", "UTC", 1);
  tzset();
  setenv("LC_ALL", "C", 1);
}

// A grid whose cell (r, c) reads "r<r>c<c>" and whose caption c reads "cap<c>".
class FakeGrid final : public ReportGrid {
 public:
  FakeGrid(std::int32_t rows, std::int32_t columns) : rows_(rows), columns_(columns) {}
  std::int32_t RowCount() const override { return rows_; }
  std::int32_t ColumnCount() const override { return columns_; }
  std::string CellText(std::int32_t row, std::int32_t column) const override {
    return Format("r%dc%d", row, column);
  }
  std::string Caption(std::int32_t column) const override { return Format("cap%d", column); }

 private:
  std::int32_t rows_;
  std::int32_t columns_;
};

// A grid with given captions and cell texts, as the GOST 10679-2019 pages fill them.
class TextGrid final : public ReportGrid {
 public:
  TextGrid(std::vector<std::string> captions, std::vector<std::vector<std::string>> rows)
      : captions_(std::move(captions)), rows_(std::move(rows)) {}
  std::int32_t RowCount() const override { return static_cast<std::int32_t>(rows_.size()); }
  std::int32_t ColumnCount() const override { return static_cast<std::int32_t>(captions_.size()); }
  std::string CellText(std::int32_t row, std::int32_t column) const override {
    const std::vector<std::string>& cells = rows_.at(static_cast<std::size_t>(row));
    const auto at = static_cast<std::size_t>(column);
    return at < cells.size() ? cells[at] : std::string();
  }
  std::string Caption(std::int32_t column) const override {
    return captions_.at(static_cast<std::size_t>(column));
  }

 private:
  std::vector<std::string> captions_;
  std::vector<std::vector<std::string>> rows_;
};

// The metrics and calibration-information pages of a GOST 10679-2019 run with relative
// calibration, two analyses and one conditionally-constant component.
inline const TextGrid& Gost2019MetricsGrid() {
  static const TextGrid grid(
      {"Компонент", "Конц., %масс.", "Конц., %мол.", "Конц., %об", "Расхожд., %масс.",
       "Предел повтор., %масс.", "Абс. расш. неопр-ть, %масс.", "Конц. X1, %масс.",
       "Конц. X2, %масс.", "Конц. X1, %мол.", "Конц. X2, %мол."},
      {{"пропан", "59.775", "66.112", "62.801", "0.250", "0.816", "1.106", "59.900", "59.650",
        "66.230", "65.994"},
       {"н-бутан", "35.225", "33.888", "37.199", "0.250", "0.964 *", "1.533", "35.100", "35.350",
        "33.770", "34.006"},
       {"Изопентан", "5.0", "", "", "", "", "0.20", "", "", "", ""},
       {},
       {"Конц., сумм.", "100.000", "100.000", "100.000", "", "", "", "95.000", "95.000", "100.000",
        "100.000"}});
  return grid;
}

inline const TextGrid& Gost2019GradInfoGrid() {
  static const TextGrid grid(
      {"Компонент", "Коэф-т чувст.", "Приемлемость", "Коэф-т чувст. табл.", "Расхождение"},
      {{"пропан", "1.012", "да", "1.010", "0.002"},
       {"н-бутан", "1.000", "да", "---", "---"},
       {"этан", "1.450", "нет", "1.030", "0.420 *"}});
  return grid;
}

inline Chromatogram MakeChromatogram(ChromatogramRole role, std::string sample,
                                     std::string filePath, std::int64_t date) {
  Chromatogram chromatogram;
  chromatogram.role = role;
  chromatogram.sample = std::move(sample);
  chromatogram.filePath = std::move(filePath);
  chromatogram.date = date;
  return chromatogram;
}

// The catalogue is methane (never found), propane, n-butane.
inline void FillReportWorkspace(Workspace& ws) {
  CBaseTable catalogue = SmallCatalogue({"methane", "propane", "n_butane"});
  catalogue.components[0].alias = "Метан";
  catalogue.components[1].alias = "Пропан";
  catalogue.components[2].alias = "н-Бутан";
  catalogue.lenround = 3;
  ws.OpenCatalogue(catalogue);
  CDataTable& table = ws.concTable;
  table.valid = true;
  table.chromCount = 2;
  table.operatorName = "Иванов & Co <ops>";
  struct Values {
    std::size_t row;
    double uncMol;
    double value[2];
    double normalized[2];
  };
  for (const Values& v : {Values{1, 0.5, {60.1234, 59.8766}, {60.5, 59.5}},
                          Values{2, 0.0, {39.5, 40.25}, {39.5, 40.5}}}) {
    table.rows[v.row].count = 2;
    table.rows[v.row].alias = catalogue.components[v.row].alias;
    table.rows[v.row].uncMol = v.uncMol;
    for (std::size_t slot = 0; slot < 2; ++slot) {
      table.chroms[slot].used = true;
      table.chroms[slot].values[v.row].value = v.value[slot];
      table.chroms[slot].values[v.row].normalized = v.normalized[slot];
    }
  }
  ws.chromatograms = {
      MakeChromatogram(ChromatogramRole::Calibration, "ПГС-1", "C:\\data\\cal1.chr", 1718870400),
      MakeChromatogram(ChromatogramRole::Analysis, "<script>alert(1)</script>",
                       "C:\\data\\an 1.chr", 1718870460),
      MakeChromatogram(ChromatogramRole::None, "ignored", "x.chr", 0),
      MakeChromatogram(ChromatogramRole::Analysis, "Проба 2", "/home/lab/an2.chr", 1718870520),
      MakeChromatogram(ChromatogramRole::Analysis, "Проба 3", "an3.chr", 1718870580),
  };
}

inline ReportProperties MakeReportProperties() {
  ReportProperties properties;
  physprops::PhysicalProperties& p = properties.results;
  p.density = {512.345, physprops::kNotComputed, 505.1};
  p.densityUnc = {1.25, physprops::kNoUncertainty, 0.0};
  p.pressure = {1.23456, physprops::kNotComputed, 0.2, 0.15};
  p.excessPressure = {1.13456, physprops::kNotComputed, 0.1, 0.05};
  p.pressureUnc = {0.0123, 0.0, 0.01, 0.02};
  p.excessPressureUnc = {0.0223, 0.0, -1.0, 0.03};
  properties.octaneText = "94.1 ± 0.5";
  properties.molarMassText = "50.123";
  // Below 5 °C no density; from 5 °C 500 + t.
  properties.densityTable = [] {
    physprops::DensityTableEntries entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto t = static_cast<std::int32_t>(i) * 5 - 50;
      entries[i] = {t, t > 0 ? 500.0 + t : physprops::kNotComputed};
    }
    return entries;
  };
  return properties;
}

inline TemperatureSettings MakeReportTemperatures() {
  TemperatureSettings t;
  t.T1 = 22.7;
  t.T2 = -22.7;
  t.T3 = 30.0;
  t.Temp1 = -20.5;
  t.Temp2 = 45.0;
  t.Temp3 = 123.45;
  t.Temp4 = -40.0;
  return t;
}

// A context for a report with every section: the two result grids given, the fixed moment, the
// sample temperatures and properties, and every section flag set.
inline void UseFullReportContext(ReportContext& context, const ReportGrid& concGrid,
                                 const ReportGrid& calibGrid) {
  context.concGrid = &concGrid;
  context.calibGrid = &calibGrid;
  context.temperatures = MakeReportTemperatures();
  context.properties = MakeReportProperties();
  context.now = kReportMoment;
  ReportOptions& o = context.options;
  o.flag_files = o.flag_preconc = o.flag_conc = o.flag_grad = o.flag_densityTable = 1;
  o.flag_pressDensity = o.flag_octNum = o.flag_MM = o.flag_msgs = 1;
}

// A full GOST R 54484 report: the workspace with its tables and one error, the two result grids
// and a context that asks for every section (what the stylesheet and rendering tests start from).
struct FullReport {
  void Prepare(const std::string& error) {
    UseFixedClockFormats();
    FillReportWorkspace(ws);
    ws.catalogue.calc_type = CalcMethod::GostR54484Relative;
    ws.catalogue.Standart = 1;
    ws.calibrationTable.computed = true;
    ws.messages.AddError(error);
    UseFullReportContext(context, concGrid, calibGrid);
  }

  StringTable strings;
  Workspace ws{strings};
  FakeGrid concGrid{2, 8};
  FakeGrid calibGrid{1, 6};
  ReportContext context;
};

}  // namespace zeta::test
