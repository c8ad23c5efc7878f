// The desktop program's executable, which `paramcurve` with no arguments starts in its place.
// argv[0] is then `paramcurve`'s own file, from which Qt names the application and the window
// class and the fault report takes its title.
#include <sys/prctl.h>

#include <cstring>

#include "gui/app/desktop.h"

int main(int argc, char** argv) {
  // The process keeps the name it was started by, too (ps, top, pidof and killall read it),
  // rather than this file's.
  if (argc > 0 && argv[0] != nullptr && *argv[0] != '\0') {
    const char* slash = std::strrchr(argv[0], '/');
    ::prctl(PR_SET_NAME, slash != nullptr ? slash + 1 : argv[0], 0, 0, 0);
  }
  if (!paramcurve::displayConfigured()) {
    paramcurve::reportNoDisplay("no display is set (neither DISPLAY nor WAYLAND_DISPLAY)");
    return paramcurve::kExitNoDisplay;
  }
  return paramcurve::runDesktop(argc, argv);
}
