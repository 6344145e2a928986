#pragma once
// Everything a calculation reads and writes, owned in one place instead of globals: the component
// catalogue with the calculation settings, the reference data snapshot, the three result tables,
// the message log and the chosen chromatograms. The main window owns the workspace; calculations
// receive it by reference and never reach the database themselves.

#include <vector>

#include "calc/message_log.h"
#include "model/catalogue.h"
#include "model/chromatogram.h"
#include "model/conditions.h"
#include "model/reference_data.h"
#include "model/result_tables.h"
#include "platform/string_table.h"

namespace zeta {

class Workspace {
 public:
  // strings: the resource source's string table; it must outlive the workspace.
  explicit Workspace(const StringTable& stringTable);
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // Takes the loaded catalogue and sizes the three result tables to it. The catalogue's entries
  // must not be added or removed afterwards: result rows refer to them.
  void OpenCatalogue(CBaseTable loaded);

  const StringTable& strings;
  CBaseTable catalogue;
  // The reference tables as the last operation read them (the opening of the workspace, then
  // every calculation run, so that a change saved in between is seen by the next run).
  ReferenceData reference;
  CDataTable concTable;
  CDataCalibTable calibrationTable;  // calibration chromatograms
  CDataCalibTable checkTable;        // check chromatograms
  MessageLog messages;
  std::vector<Chromatogram> chromatograms;  // the chosen chromatograms, in list order
  std::vector<ConditionEntry> conditions;   // the conditionally-constant components
};

}  // namespace zeta
