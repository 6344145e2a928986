// zeta: the standalone host. It loads the plug-in plugZeta through its exported entry points and
// runs its main job from the command line (demo, run, batch) or in a small desktop window (gui).
// See docs/zeta-cli.md for the commands, their files and exit status.

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli_options.h"
#include "commands.h"
#include "gui.h"

int main(int argc, char** argv) {
  using namespace zeta::cli;
  // The user's locale, as a desktop program takes it: the plug-in shows dates in the user's short
  // form. Numbers stay C-locale: the program formats and reads them with a point of its own.
  std::setlocale(LC_ALL, "");
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto parsed = ParseArguments(arguments);
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    std::fprintf(stderr, "zeta: %s\n%s", error->reason.c_str(), UsageText().c_str());
    return kExitError;
  }
  const Options& options = std::get<Options>(parsed);
  Console console;
  const char* noColour = std::getenv("NO_COLOR");
  console.colour = ::isatty(STDOUT_FILENO) != 0 && (noColour == nullptr || *noColour == '\0');
  console.errTerminal = ::isatty(STDERR_FILENO) != 0;
  switch (options.command) {
    case Command::Help: std::fputs(UsageText().c_str(), stdout); return kExitValid;
    case Command::Demo: return RunDemo(options, console);
    case Command::Run: return RunRun(options, console);
    case Command::Batch: return RunBatch(options, console);
    case Command::Gui: return RunGui(options, console, argc, argv);
  }
  return kExitError;
}
