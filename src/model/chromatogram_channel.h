#pragma once
// One channel block of a chromatogram file, as the chromatogram file reader produces it. The
// reader defines its contents (samples, peaks and the block's header values); the data model
// only carries the sequence of channels of each chosen chromatogram.

namespace zeta {

struct ChromatogramChannel {};

}  // namespace zeta
