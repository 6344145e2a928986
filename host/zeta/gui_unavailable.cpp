// zeta gui where the Qt backend of the window toolkit is not built.

#include "gui.h"

namespace zeta::cli {

int RunGui(const Options&, const Console& console, int, char**) {
  std::fprintf(console.err, "zeta: gui needs the Qt 6 desktop backend, which this build lacks\n");
  return kExitError;
}

}  // namespace zeta::cli
