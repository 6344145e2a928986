// The report's three result-table sections: pre_conc from the concentration table itself, conc
// and grad copied from the result grids the user sees, so that the report shows exactly what the
// pages show. The column captions are the stylesheet's, chosen by the head element.

#include "calc/result_metrics.h"
#include "platform/format.h"
#include "report/report.h"
#include "resources/string_ids.h"

namespace zeta {
namespace {

using Element = CXMLWrapper::Element;

bool Is2019(CalcMethod method) {
  return method == CalcMethod::Gost10679_2019Relative ||
         method == CalcMethod::Gost10679_2019Absolute;
}

bool Is54484(CalcMethod method) {
  return method == CalcMethod::GostR54484Relative || method == CalcMethod::GostR54484Calibration;
}

// A null grid counts as zero rows. The row loops in CopyRows and CopyNumberedRows therefore never
// call ColumnCount or CellText through a null pointer.
std::int32_t Rows(const ReportGrid* grid) { return grid != nullptr ? grid->RowCount() : 0; }

// Every row of the grid: one col per column with the cell's text.
void CopyRows(CXMLWrapper& doc, Element section, const ReportGrid* grid) {
  for (std::int32_t row = 0; row < Rows(grid); ++row) {
    const Element line = doc.AddElement("row", section);
    for (std::int32_t column = 0; column < grid->ColumnCount(); ++column) {
      doc.AddText("val", grid->CellText(row, column), doc.AddElement("col", line));
    }
  }
}

// Every row of the grid: its number from 1, then the texts of columns 0 to textColumns - 1.
void CopyNumberedRows(CXMLWrapper& doc, Element section, const ReportGrid* grid,
                      std::int32_t textColumns) {
  for (std::int32_t row = 0; row < Rows(grid); ++row) {
    const Element line = doc.AddElement("row", section);
    // The first col of every row holds the row number, counted from 1.
    doc.AddInteger("val", row + 1, doc.AddElement("col", line));
    for (std::int32_t column = 0; column < textColumns; ++column) {
      doc.AddText("val", grid->CellText(row, column), doc.AddElement("col", line));
    }
  }
}

}  // namespace

// Nothing is written for the 2019 methods. The GOST R 54484 methods get two blocks of n columns,
// in mole units, with two head_col labels over the blocks: values as computed, then normalized
// ones. The other methods get one block in mass units.
void AddPreliminaryConcentrations(CXMLWrapper& doc, const Workspace& ws) {
  const CalcMethod method = ws.catalogue.calc_type;
  if (Is2019(method)) return;
  const Element section = doc.AddElement("pre_conc");
  const CDataTable& table = ws.concTable;
  const int n = table.chromCount;
  const bool twoBlocks = Is54484(method);
  const std::string units =
      ws.strings.Load(twoBlocks ? ids::kReportUnitsMole : ids::kReportUnitsMass);
  const int blocks = twoBlocks ? 2 : 1;
  if (twoBlocks) {
    const Element raw = doc.AddElement("head_col", section);
    doc.AddText("label", ws.strings.Load(ids::kReportNotNormalized), raw);
    doc.AddInteger("col_len", n, raw);
    const Element normalized = doc.AddElement("head_col", section);
    doc.AddText("label", ws.strings.Load(ids::kReportNormalized), normalized);
    doc.AddInteger("col_len", n, normalized);
  }
  doc.AddInteger("row_len", blocks, section);
  doc.AddInteger("row_len", blocks, section);
  const std::string format = ws.strings.Load(ids::kReportAnalysisColumn);
  // One column label per chromatogram and block, built from the kReportAnalysisColumn format with
  // the column number from 1 and the units. With two blocks these go in head_col2, while head_col
  // holds the two block labels.
  for (int block = 0; block < blocks; ++block) {
    for (int j = 1; j <= n; ++j) {
      doc.AddText("label", Format(format, j, units),
                  doc.AddElement(twoBlocks ? "head_col2" : "head_col", section));
    }
  }
  std::int64_t number = 0;
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const CDataComponent& row = table.rows[i];
    // Components with a count of 0 or less are skipped and take no number, so the numbers stay
    // consecutive.
    if (row.count <= 0) continue;
    const Element line = doc.AddElement("row", section);
    doc.AddInteger("num", ++number, line);
    doc.AddText("name", row.alias, line);
    // j % n picks the chromatogram and j < n picks the block: with n = 3, j = 4 reads chromatogram
    // 1's normalized value. at() throws when chroms or a chromatogram's values are shorter than
    // needed, and BuildReport shows that as a failure.
    for (int j = 0; j < blocks * n; ++j) {
      const ChromResult& slot = table.chroms.at(static_cast<std::size_t>(j % n));
      const ComponentValue& cell = slot.values.at(i);
      const double value = j < n ? cell.value : cell.normalized;
      // The 54484 methods round each value with FormatRounded using the component's uncMol. The
      // other methods show lenround digits.
      const std::string text = twoBlocks ? FormatRounded(ws.catalogue, value, row.uncMol)
                                         : Format("%.*f", ws.catalogue.lenround, value);
      doc.AddText("val", text, doc.AddElement("col", line));
    }
  }
}

void AddConcentrations(CXMLWrapper& doc, const Workspace& ws, const ReportContext& context) {
  const Element section = doc.AddElement("conc");
  // The head element tells the stylesheet which column set to draw. The numbered methods copy the
  // row number and then the first 8, 7 or 6 columns of the concentration grid.
  switch (ws.catalogue.calc_type) {
    case CalcMethod::GostR54484Relative:
    case CalcMethod::GostR54484Calibration:
      doc.AddElement("head_1", section);
      CopyNumberedRows(doc, section, context.concGrid, 8);
      break;
    case CalcMethod::Gost33012MethodB:
      doc.AddElement("head_2", section);
      CopyNumberedRows(doc, section, context.concGrid, 7);
      break;
    case CalcMethod::Gost10679_76:
      doc.AddElement("head_3", section);
      CopyNumberedRows(doc, section, context.concGrid, 6);
      break;
    case CalcMethod::Gost10679_2019Relative:
    case CalcMethod::Gost10679_2019Absolute: {
      // The result metrics page (CalcMetrics): its captions, then its rows without numbers.
      const ReportGrid* grid = context.metricsGrid;
      // The 2019 methods write the metrics grid's captions as gost10679_2019_col_cell elements,
      // then its rows without numbers. A null grid gives neither.
      const std::int32_t columns = grid != nullptr ? grid->ColumnCount() : 0;
      for (std::int32_t column = 0; column < columns; ++column) {
        doc.AddText("val", grid->Caption(column),
                    doc.AddElement("gost10679_2019_col_cell", section));
      }
      CopyRows(doc, section, grid);
      break;
    }
    default:  // no method ran: the section stays empty
      break;
  }
}

void AddCalibrations(CXMLWrapper& doc, const Workspace& ws, const ReportContext& context) {
  const CalcMethod method = ws.catalogue.calc_type;
  // GOST 33012 method B and GOST 10679-76 get no grad element at all, while a method outside the
  // switch gets an empty one. Both 2019 methods copy the calibration information grid and differ
  // only in their head element.
  if (method == CalcMethod::Gost33012MethodB || method == CalcMethod::Gost10679_76) return;
  const Element section = doc.AddElement("grad");
  switch (method) {
    case CalcMethod::GostR54484Relative:
    case CalcMethod::GostR54484Calibration:
      doc.AddElement("head_1", section);
      CopyNumberedRows(doc, section, context.calibGrid, 6);
      break;
    case CalcMethod::Gost10679_2019Relative:
      doc.AddElement("head_2", section);
      CopyRows(doc, section, context.gradInfoGrid);
      break;
    case CalcMethod::Gost10679_2019Absolute:
      doc.AddElement("head_3", section);
      CopyRows(doc, section, context.gradInfoGrid);
      break;
    default: break;
  }
}

}  // namespace zeta
