// With arguments, the headless command line; without, the desktop program.
//
// The desktop program is a separate executable that this one replaces itself with (exec) when
// the windows are to be opened: linked in here, Qt's libraries and the shared C++ runtime would
// be loaded, relocated and initialised by every command-line run too, several times over what
// `render` itself costs.
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "launcher/launch.h"

namespace {

// This executable's own file, symbolic links resolved; empty when it cannot be had.
std::string ownFile() {
  char buffer[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0) return {};
  if (static_cast<std::size_t>(length) >= sizeof buffer) {
    errno = ENAMETOOLONG;
    return {};
  }
  return std::string(buffer, static_cast<std::size_t>(length));
}

// Starts the desktop program in this process's place. It is looked for only relative to this
// executable's own file, never on the PATH or through the environment: installed, at
// PARAMCURVE_DESKTOP_FROM_BIN; in the build tree, beside it. Returns only on failure, with the
// reason in `error`. A plot file, when given, is passed on as the desktop program's first
// argument.
void execDesktop(std::string& error, char* plotFile) {
  const std::string self = ownFile();
  if (self.empty()) {
    error = std::string("cannot find the program's own file: ") + std::strerror(errno);
    return;
  }
  const std::string dir = self.substr(0, self.rfind('/') + 1);
  // The windows take their names from argv[0] (the application's and the window class's) and
  // the fault report its title: they stay those of this program's file.
  char* const argv[] = {const_cast<char*>(self.c_str()), plotFile, nullptr};
  const std::string installed = dir + PARAMCURVE_DESKTOP_FROM_BIN;
  for (const std::string& candidate : {installed, dir + PARAMCURVE_DESKTOP_NAME}) {
    ::execv(candidate.c_str(), argv);
    if (errno != ENOENT && errno != ENOTDIR) {
      error = candidate + ": " + std::strerror(errno);
      return;
    }
  }
  error = std::string(PARAMCURVE_DESKTOP_NAME) + " is neither at " + installed + " nor in " + dir;
}

}  // namespace

int main(int argc, char** argv) {
  char* plotFile = argc == 2 && paramcurve::isPlotFileArgument(argv[1]) ? argv[1] : nullptr;
  if (argc > 1 && plotFile == nullptr) {
    paramcurve::exitWhenOutOfMemory();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return paramcurve::runCli(args, std::cout, std::cerr);
  }
  if (!paramcurve::displayConfigured()) {
    paramcurve::reportNoDisplay("no display is set (neither DISPLAY nor WAYLAND_DISPLAY)");
    return paramcurve::kExitNoDisplay;
  }
  std::string error;
  execDesktop(error, plotFile);
  std::fprintf(stderr,
               "paramcurve: the desktop program is not installed completely: %s.\n"
               "The command line still works, for example "
               "'paramcurve render --output=plot.png'.\n",
               error.c_str());
  return paramcurve::kExitNoDisplay;
}
