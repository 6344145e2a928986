#pragma once
// The skeleton the normalising methods share when they enter analysed chromatograms into the
// concentration table's slots (take the chromatograms, enter their peaks, finalise and normalise),
// with the choices in which they differ, and the finite-number guard every method applies to a
// peak's product.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "calc/workspace.h"

namespace zeta {

// False, with an error naming the peak and the chromatogram, when the peak's product cannot join
// the slot without leaving the finite numbers: an area that is not a number, or one so large that
// the slot's sum, or that sum times 100 in the normalisation, overflows. Such a peak is left out,
// so that no non-number can reach a result.
bool FitsInSlot(Workspace& workspace, const ChromResult& slot, double product,
                const ChromatogramPeak& peak);

// False, with an error naming the file, the peak and its component, when the peak's area is
// below zero: no method can use a negative area (an area of 0 is a peak that adds nothing, and
// stays allowed). Every method asks this of every peak it resolved, before it uses the area.
bool AreaNotNegative(Workspace& workspace, const ChromatogramPeak& peak, std::string_view alias,
                     std::string_view fileName);

// What a normalising method (GOST 10679-76, GOST 33012) decides while its analysed chromatograms
// are entered; everything else of the entry is the same for both.
struct AnalysisEntryRules {
  // The number of analysed chromatograms the method takes, and the lead text of the warning that
  // names them when more were given.
  std::size_t maxChromatograms = 0;
  std::int32_t tooManyLeadTextId = 0;
  // A peak whose name is no catalogue component: an error naming it, or skipped in silence.
  bool unknownPeakIsError = false;
  // Whether the peaks' areas are added up into the slot (for the page's area columns).
  bool sumAreas = false;
  // The product coefficient × area that a peak of catalogue row i contributes; none when the
  // method refuses the peak (the rule adds its own message).
  std::function<std::optional<double>(std::size_t i, const ChromatogramPeak& peak)> product;
};

// Enters the workspace's analysed chromatograms (calibration ones ignored) into the concentration
// table: up to maxChromatograms of them, each in the next slot named after its file, every peak
// resolved to its catalogue row and its product added (peaks of one component under several
// aliases add up, the component counts once per chromatogram and is reported once), an error for
// a chromatogram none of whose peaks had a usable coefficient, each slot finalised. Then the
// taken slots are normalised to mass fractions: raw × 100 / rawSum for every component found at
// all (0 in a slot whose products sum to 0), added to the rows' sumConc. False when no
// chromatogram was taken.
bool EnterAnalyses(Workspace& workspace, const AnalysisEntryRules& rules);

}  // namespace zeta
