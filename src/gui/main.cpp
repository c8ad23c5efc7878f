// With arguments, the headless command line; without, the desktop program. The command line
// never creates a Qt application object, so it pays nothing for Qt's start-up.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "gui/desktop.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return paramcurve::runCli(args, std::cout, std::cerr);
  }
  if (!paramcurve::displayConfigured()) {
    paramcurve::reportNoDisplay("no display is set (neither DISPLAY nor WAYLAND_DISPLAY)");
    return paramcurve::kExitNoDisplay;
  }
  return paramcurve::runDesktop(argc, argv);
}
