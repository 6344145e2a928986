#pragma once
// zeta gui: the host's own small window on the desktop (Qt) with its menu, where the plug-in adds
// "Данные/Расчёты/Определение состава СУГ", and its assay dialog; the plug-in's main window opens
// on the Qt backend of the window toolkit. With --screenshot the host runs one calculation by
// itself (the assays given, "Добавить" pressed), draws the plug-in's window into the picture and
// exits.

#include "cli_options.h"
#include "commands.h"

namespace zeta::cli {

int RunGui(const Options& options, const Console& console, int argc, char** argv);

}  // namespace zeta::cli
