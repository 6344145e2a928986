#pragma once
// Steps the methods share when they enter analysed chromatograms into the concentration table's
// slots: taking a slot, counting each component once per chromatogram, normalising the slots to
// mass fractions, and the warning that names the chromatograms used.

#include <cstdint>
#include <string>
#include <vector>

#include "calc/workspace.h"

namespace zeta {

// The next slot (index chromCount) for an analysed chromatogram: counted, named after its file,
// and its operator kept when it names one.
ChromResult& TakeAnalysisSlot(CDataTable& table, const Chromatogram& chromatogram);

// The components met in one chromatogram. The first peak of a component raises its count; peaks
// of the same component under other aliases are added up by the method and reported once.
class ComponentsInChromatogram {
 public:
  ComponentsInChromatogram(Workspace& workspace, const ChromResult& slot);
  // Records a peak of component i.
  void Enter(std::size_t i);

 private:
  Workspace& ws_;
  const ChromResult& slot_;
  std::vector<bool> seen_;
  std::vector<bool> reportedTwice_;
};

// False, with an error naming the peak and the chromatogram, when the peak's product cannot join
// the slot without leaving the finite numbers: an area that is not a number, or one so large that
// the slot's sum, or that sum times 100 in the normalisation, overflows. Such a peak is left out,
// so that no non-number can reach a result.
bool FitsInSlot(Workspace& workspace, const ChromResult& slot, double product,
                const ChromatogramPeak& peak);

// Mass fractions of the taken slots: raw × 100 / rawSum for every component found at all (0 in a
// slot whose products sum to 0), added to the rows' sumConc.
void NormaliseTakenSlots(CDataTable& table);

// The warning for chromatograms beyond the method's number: the method's lead text, then the file
// names of the first `taken` slots.
std::string UsedChromatogramsWarning(const StringTable& strings, std::int32_t leadTextId,
                                     const CDataTable& table, std::size_t taken);

}  // namespace zeta
