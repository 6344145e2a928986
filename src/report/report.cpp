// The report document's fixed sections and its output. The element tree, its order and its texts
// are the contract with plugZeta.xsl and plugZetaENU.xsl; docs/report.md lists them.

#include "report/report.h"

#include <cmath>
#include <ctime>
#include <exception>

#include "platform/dates.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "resources/string_ids.h"

namespace zeta {
namespace {

using Element = CXMLWrapper::Element;

// A report flag counts as set when it is 1 or more.
bool IsSet(std::int32_t flag) { return flag >= 1; }

// Chooses a string id from the calculation method. For GOST 10679-76 and the 2019 relative method
// the detector also matters: the Tcd text when detect_type is Tcd, and the Fid text for any other
// detector. A method outside the switch returns an empty string without loading anything, which
// AddMethod takes as no name.
std::string MethodName(const Workspace& ws) {
  const CBaseTable& settings = ws.catalogue;
  const bool tcd = settings.detect_type == DetectorType::Tcd;
  std::int32_t id = 0;
  switch (settings.calc_type) {
    case CalcMethod::GostR54484Relative: id = ids::kReportMethod54484Rel; break;
    case CalcMethod::GostR54484Calibration: id = ids::kReportMethod54484Abs; break;
    case CalcMethod::Gost33012MethodB: id = ids::kReportMethod33012; break;
    case CalcMethod::Gost10679_76:
      id = tcd ? ids::kReportMethod10679_76Tcd : ids::kReportMethod10679_76Fid;
      break;
    case CalcMethod::Gost10679_2019Relative:
      // For the 2019 relative method the text also depends on whether the calibration table holds
      // chromatograms. A chromCount of 0 or less picks the kReportMethod2019None strings.
      if (ws.calibrationTable.chromCount > 0) {
        id = tcd ? ids::kReportMethod2019RelTcd : ids::kReportMethod2019RelFid;
      } else {
        id = tcd ? ids::kReportMethod2019NoneTcd : ids::kReportMethod2019NoneFid;
      }
      break;
    case CalcMethod::Gost10679_2019Absolute: id = ids::kReportMethod2019Abs; break;
    default: return {};
  }
  return ws.strings.Load(id);
}

// The method element is written even when the name is empty. Only GOST R 54484 relative gets a std
// element. Standart indexes catalogue.components, and an index that is negative or not below the
// component count gives kReportNoStandard instead; with two components, an index of 2 or -1 shows
// that text.
void AddMethod(CXMLWrapper& doc, const Workspace& ws) {
  const Element method = doc.AddElement("method");
  const std::string name = MethodName(ws);
  if (!name.empty()) doc.AddText("method_name", name, method);
  if (ws.catalogue.calc_type == CalcMethod::GostR54484Relative) {
    const Element standard = doc.AddElement("std", method);
    const std::int32_t index = ws.catalogue.Standart;
    const bool known =
        index >= 0 && static_cast<std::size_t>(index) < ws.catalogue.components.size();
    doc.AddText("std_name",
                known ? ws.catalogue.components[static_cast<std::size_t>(index)].alias
                      : ws.strings.Load(ids::kReportNoStandard),
                standard);
  }
}

// oct_GOST is added before the switch. An octane method outside the three known ones therefore
// leaves an empty oct_GOST element with no DocName.
void AddOctaneGost(CXMLWrapper& doc, const Workspace& ws) {
  const Element gost = doc.AddElement("oct_GOST");
  std::int32_t id = 0;
  switch (ws.catalogue.octGost) {
    case OctaneMethod::GostEN589_2014: id = ids::kReportOctaneEN589; break;
    case OctaneMethod::GostR52087_2018: id = ids::kReportOctane52087; break;
    case OctaneMethod::Gost34858_2022: id = ids::kReportOctane34858; break;
    default: return;
  }
  doc.AddText("DocName", ws.strings.Load(id), gost);
}

// One onefile element per chromatogram, holding its sample text, its date in the user's format and
// FileNameOf its path.
void AddFile(CXMLWrapper& doc, Element list, const Chromatogram& chromatogram) {
  const Element file = doc.AddElement("onefile", list);
  doc.AddText("proba", chromatogram.sample, file);
  doc.AddText("analise_time", FormatUserDateTime(chromatogram.date), file);
  doc.AddText("filename", FileNameOf(chromatogram.filePath), file);
}

// The analysed chromatograms up to the concentration table's count (all when it is 0).
void AddConcFiles(CXMLWrapper& doc, const Workspace& ws) {
  // Only analysis chromatograms are written and counted. The limit is checked before each write,
  // so with chromCount 2 and analyses A, B, C in that order only A and B appear. Calibration
  // chromatograms between them don't use up the limit.
  const Element list = doc.AddElement("conc_files");
  const std::int32_t limit = ws.concTable.chromCount;
  std::int32_t written = 0;
  for (const Chromatogram& chromatogram : ws.chromatograms) {
    if (chromatogram.role != ChromatogramRole::Analysis) continue;
    if (limit > 0 && written >= limit) break;
    AddFile(doc, list, chromatogram);
    ++written;
  }
}

// Every calibration chromatogram, in workspace order, with no count limit.
void AddGradFiles(CXMLWrapper& doc, const Workspace& ws) {
  const Element list = doc.AddElement("grad_files");
  for (const Chromatogram& chromatogram : ws.chromatograms) {
    if (chromatogram.role == ChromatogramRole::Calibration) AddFile(doc, list, chromatogram);
  }
}

// Digits after the decimal point for densities and for pressures.
struct Precisions {
  int density;
  int pressure;
};

// A non-zero roundGostPD fixes 1 digit for densities and 2 for pressures; otherwise both take the
// catalogue's lenround.
Precisions PropertyPrecisions(const CBaseTable& settings) {
  if (settings.roundGostPD != 0) return {1, 2};
  return {settings.lenround, settings.lenround};
}

// The density table callback is called only when set. Without it the section stays empty. All temp
// elements come first and all density elements after them, so entries are paired only by their
// position in each run.
void AddDensityTable(CXMLWrapper& doc, const ReportContext& context, int precision) {
  const Element table = doc.AddElement("table_density");
  physprops::DensityTableEntries entries{};
  if (context.properties.densityTable) entries = context.properties.densityTable();
  for (const physprops::DensityTableEntry& entry : entries) {
    doc.AddInteger("_temp", entry.temperature, doc.AddElement("temp", table));
  }
  for (const physprops::DensityTableEntry& entry : entries) {
    doc.AddFixed("_density", entry.density, precision, doc.AddElement("density", table));
  }
}

// Whole degrees towards zero.
std::int64_t WholeDegrees(double temperature) {
  // trunc drops the fraction: 15.9 gives 15 and -0.7 gives 0.
  return static_cast<std::int64_t>(std::trunc(temperature));
}

// Densities become g1, g2 and so on. A density equal to kNotComputed becomes "-" and gets no
// uncertainty. An uncertainty is written only when above zero, as a U_gN element holding _U_g. T1
// to T3 follow as whole degrees.
void AddPressDensity(CXMLWrapper& doc, const ReportContext& context, Precisions precisions) {
  const physprops::PhysicalProperties& p = context.properties.results;
  const Element section = doc.AddElement("pressDensity");
  for (std::size_t i = 0; i < p.density.size(); ++i) {
    const std::string name = Format("g%d", static_cast<int>(i + 1));
    if (p.density[i] == physprops::kNotComputed) {
      doc.AddText(name, "-", section);
      continue;
    }
    doc.AddFixed(name, p.density[i], precisions.density, section);
    if (p.densityUnc[i] > 0) {
      doc.AddFixed("_U_g", p.densityUnc[i], precisions.density,
                   doc.AddElement(Format("U_g%d", static_cast<int>(i + 1)), section));
    }
  }
  const TemperatureSettings& t = context.temperatures;
  doc.AddInteger("tg1", WholeDegrees(t.T1), section);
  doc.AddInteger("tg2", WholeDegrees(t.T2), section);
  doc.AddInteger("tg3", WholeDegrees(t.T3), section);
  // The excess pressure's uncertainty of the fourth temperature is named U_vo14: the
  // stylesheets read it under that name.
  static constexpr const char* kExcessUncertainty[] = {"U_vo1", "U_vo2", "U_vo3", "U_vo14"};
  // Each pressure writes vN and voN. When the pressure is kNotComputed both become "-", and the
  // excess pressure and its uncertainty are not read. Uncertainties again appear only when above
  // zero.
  for (std::size_t i = 0; i < p.pressure.size(); ++i) {
    const int n = static_cast<int>(i + 1);
    if (p.pressure[i] == physprops::kNotComputed) {
      doc.AddText(Format("v%d", n), "-", section);
      doc.AddText(Format("vo%d", n), "-", section);
      continue;
    }
    doc.AddFixed(Format("v%d", n), p.pressure[i], precisions.pressure, section);
    if (p.pressureUnc[i] > 0) {
      doc.AddFixed("_U_v", p.pressureUnc[i], precisions.pressure,
                   doc.AddElement(Format("U_v%d", n), section));
    }
    doc.AddFixed(Format("vo%d", n), p.excessPressure[i], precisions.pressure, section);
    if (p.excessPressureUnc[i] > 0) {
      doc.AddFixed("_U_vo", p.excessPressureUnc[i], precisions.pressure,
                   doc.AddElement(kExcessUncertainty[i], section));
    }
  }
  doc.AddGeneral("t1", t.Temp1, 3, section);
  doc.AddGeneral("t2", t.Temp2, 3, section);
  doc.AddGeneral("t3", t.Temp3, 3, section);
  doc.AddGeneral("t4", t.Temp4, 3, section);
}

void AddMessages(CXMLWrapper& doc, const Workspace& ws) {
  // FormatErrorForReport returns an empty text past the last message. An empty first text means no
  // msg_head element at all.
  if (ws.messages.FormatErrorForReport(0).empty()) return;
  const Element head = doc.AddElement("msg_head");
  // One table_msg per message until the first empty text, numbered from 1 in num.
  for (std::size_t i = 0;; ++i) {
    const std::string text = ws.messages.FormatErrorForReport(i);
    if (text.empty()) break;
    const Element row = doc.AddElement("table_msg", head);
    doc.AddInteger("num", static_cast<std::int64_t>(i + 1), row);
    doc.AddText("msg_str", text, row);
  }
}

std::tm LocalTime(std::int64_t now) { return LocalCalendarTime(now); }

}  // namespace

std::string StylesheetName(std::uint16_t languageId) {
  return languageId == kLanguageRussian ? kStylesheetRussian : kStylesheetEnglish;
}

std::string ComposeStylesheetPath(const std::string& folder, const std::string& stylesheetName) {
  return JoinPath(folder, stylesheetName);
}

std::string DefaultReportName(std::int64_t now) {
  // tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900. The day is not padded,
  // while the month, hours, minutes and seconds are padded to two digits.
  const std::tm t = LocalTime(now);
  return "ReportZeta_" + Format("%d%02d%d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900) + "_" +
         Format("%02d%02d%02d", t.tm_hour, t.tm_min, t.tm_sec);
}

// Sections follow a fixed order that the stylesheets read: date, device number, method, standards,
// file lists, the three result tables, density table, pressure and density, octane number, molar
// mass, messages. The operator is always written last.
void WriteReportDocument(CXMLWrapper& doc, const Workspace& ws, const ReportContext& context) {
  const ReportOptions& options = context.options;
  const Precisions precisions = PropertyPrecisions(ws.catalogue);
  doc.AddText("reportdate", FormatUserDateTime(context.now));
  doc.AddInteger("num_device", options.deviceNumber);
  AddMethod(doc, ws);
  // The GOST 28656 reference is written when either the pressure-and-density section or the
  // density table is asked for.
  if (IsSet(options.flag_pressDensity) || IsSet(options.flag_densityTable)) {
    doc.AddText("DocName", ws.strings.Load(ids::kReportGost28656),
                doc.AddElement("PressDensity_GOST"));
  }
  if (IsSet(options.flag_octNum)) AddOctaneGost(doc, ws);
  // The file lists test flag_files against zero rather than with IsSet, so any non-zero value
  // turns them on. Each list also needs its table to be valid or computed.
  if (options.flag_files != 0 && ws.concTable.valid) AddConcFiles(doc, ws);
  if (options.flag_files != 0 && ws.calibrationTable.computed) AddGradFiles(doc, ws);
  if (IsSet(options.flag_preconc)) AddPreliminaryConcentrations(doc, ws);
  if (IsSet(options.flag_conc)) AddConcentrations(doc, ws, context);
  if (IsSet(options.flag_grad)) AddCalibrations(doc, ws, context);
  if (IsSet(options.flag_densityTable)) AddDensityTable(doc, context, precisions.density);
  if (IsSet(options.flag_pressDensity)) AddPressDensity(doc, context, precisions);
  if (IsSet(options.flag_octNum)) {
    doc.AddText("MON", context.properties.octaneText, doc.AddElement("octNum"));
  }
  if (IsSet(options.flag_MM)) {
    doc.AddText("MM", context.properties.molarMassText, doc.AddElement("MM"));
  }
  if (IsSet(options.flag_msgs)) AddMessages(doc, ws);
  doc.AddText("operator", ws.concTable.operatorName, doc.AddElement("operator_str"));
}

// The transform runs before anything is written, so a stylesheet failure leaves no file. The file
// is opened only after it has been written.
void TransformAndSave(const std::string& stylesheetPath, const std::string& outputPath,
                      const CXMLWrapper& document, bool open, ReportView& view) {
  const std::string html = TransformToHtml(stylesheetPath, document);
  WriteFileAtomically(outputPath, html);
  if (open) view.Open(outputPath);
}

void BuildReport(const Workspace& ws, ReportContext& context, ReportView& view) {
  try {
    // The stylesheet name is stored in context before the validity check, so it is filled even
    // when the report stops for lack of results.
    context.stylesheetName = StylesheetName(context.languageId);
    if (!ws.concTable.valid) {
      view.ShowNotice(ws.strings.Load(ids::kReportNeedsResults));
      return;
    }
    // The document is built before the save dialog, so an XML failure is shown before the user is
    // asked for a path.
    CXMLWrapper document;
    WriteReportDocument(document, ws, context);
    const std::string stylesheet =
        ComposeStylesheetPath(context.stylesheetFolder, context.stylesheetName);
    if (context.openInBrowser) {
      // The empty file reserves the unique name; the report goes beside it with ".html".
      const std::string reserved = CreateUniqueFile(context.tempFolder, kTempReportPrefix);
      TransformAndSave(stylesheet, reserved + ".html", document, true, view);
      return;
    }
    const std::optional<std::string> path = view.AskSavePath(DefaultReportName(context.now));
    // A cancelled dialog ends the report with no message.
    if (!path) return;
    TransformAndSave(stylesheet, *path, document, false, view);
  } catch (const std::exception& error) {
    view.ShowFailure(Format(ws.strings.Load(ids::kReportFailed), std::string(error.what())));
  } catch (...) {
    view.ShowFailure(
        Format(ws.strings.Load(ids::kReportFailed), ws.strings.Load(ids::kUnknownFailure)));
  }
}

}  // namespace zeta
