/*
 * Reads the reference snapshot, builds the catalogue from it, and only then moves the snapshot
 * into the workspace.
 */
#include "ui/workspace_opening.h"

#include "model/reference_store.h"
#include "report/settings.h"

namespace zeta::ui {

void OpenWorkspace(Workspace& workspace, const HostApi& host, std::uint16_t languageId) {
  ReferenceData reference = ReadReferenceData();
  workspace.OpenCatalogue(LoadCatalogue(host, reference, languageId));
  // Moved last: LoadCatalogue has already read the local snapshot, so moving it earlier would hand
  // it a moved-from object.
  workspace.reference = std::move(reference);
}

}  // namespace zeta::ui
