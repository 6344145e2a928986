#pragma once
// The commands of `zeta`: demo, run and batch (gui is in gui.h). Each returns the program's exit
// status: 0 valid results, 2 a calculation without valid results, 1 an error, whose reason goes
// to the error stream. A command writes its files whole or not at all.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_options.h"

namespace zeta::cli {

inline constexpr int kExitValid = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitNoValidResults = 2;

struct Console {
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  bool colour = false;       // stdout is a terminal (and NO_COLOR is not set)
  bool errTerminal = false;  // stderr is a terminal: the batch draws a progress bar
};

// The plug-in library: $ZETA_PLUGIN when set, else plugZeta.so beside the program, else the one
// of the build tree the program was built in.
std::string FindPluginLibrary();

// The demo workspace's folder: $XDG_DATA_HOME/zeta/demo, else ~/.local/share/zeta/demo.
std::filesystem::path DefaultDemoFolder();

// The demo's calculation: GOST R 54484-2011 with calibration coefficients (the demo profile's
// method), two analyses of a sample and three calibration chromatograms of the mixture
// "ГС СУГ №0415", in the order the assay dialog returns them (one "Добавить" takes at most five
// calibrations and four analyses and skips everything after either limit).
inline const std::vector<std::int32_t> kDemoAssays = {6, 7, 1, 2, 3};

int RunDemo(const Options& options, const Console& console);
int RunRun(const Options& options, const Console& console);
int RunBatch(const Options& options, const Console& console);

}  // namespace zeta::cli
