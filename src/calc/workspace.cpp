/*
 * Opening a catalogue moves it into the workspace first, so all three result tables are sized from
 * the stored copy.
 */
#include "calc/workspace.h"

#include <utility>

namespace zeta {

Workspace::Workspace(const StringTable& stringTable)
    : strings(stringTable), messages(stringTable) {}

void Workspace::OpenCatalogue(CBaseTable loaded) {
  catalogue = std::move(loaded);
  concTable.InitFromCatalogue(catalogue);
  calibrationTable.InitFromCatalogue(catalogue);
  checkTable.InitFromCatalogue(catalogue);
}

}  // namespace zeta
