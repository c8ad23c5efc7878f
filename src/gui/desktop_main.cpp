// The desktop program's executable, which `paramcurve` with no arguments starts in its place.
// argv[0] is then `paramcurve`'s own file, from which Qt names the application and the window
// class and the fault report takes its title.
#include "gui/desktop.h"

int main(int argc, char** argv) {
  if (!paramcurve::displayConfigured()) {
    paramcurve::reportNoDisplay("no display is set (neither DISPLAY nor WAYLAND_DISPLAY)");
    return paramcurve::kExitNoDisplay;
  }
  return paramcurve::runDesktop(argc, argv);
}
