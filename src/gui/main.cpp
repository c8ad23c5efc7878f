// With arguments, the headless command line; without, the desktop program.
//
// The desktop program lives in a module that is loaded only when the windows are to be opened:
// linked into this executable, Qt's libraries would be loaded, relocated and initialised by every
// command-line run too, several times over what `render` itself costs.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli.h"
#include "gui/launch.h"

namespace {

using DesktopMain = int (*)(int*, char**);

// The module lies beside the executable in the build tree, and at a fixed place relative to
// it once installed.
void* loadDesktopModule(std::string& error) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    error = "cannot find the program's own file: " + ec.message();
    return nullptr;
  }
  const std::filesystem::path dir = self.parent_path();
  for (const std::filesystem::path& candidate :
       {dir / PARAMCURVE_DESKTOP_MODULE_NAME, dir / PARAMCURVE_DESKTOP_MODULE_FROM_BIN}) {
    if (!std::filesystem::exists(candidate, ec)) continue;
    if (void* module = dlopen(candidate.c_str(), RTLD_LAZY | RTLD_LOCAL)) return module;
    const char* why = dlerror();
    error = why != nullptr ? why : candidate.string();
    return nullptr;
  }
  error = std::string(PARAMCURVE_DESKTOP_MODULE_NAME) + " is neither in " + dir.string() +
          " nor in " + (dir / PARAMCURVE_DESKTOP_MODULE_FROM_BIN).parent_path().string();
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    paramcurve::exitWhenOutOfMemory();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return paramcurve::runCli(args, std::cout, std::cerr);
  }
  if (!paramcurve::displayConfigured()) {
    paramcurve::reportNoDisplay("no display is set (neither DISPLAY nor WAYLAND_DISPLAY)");
    return paramcurve::kExitNoDisplay;
  }
  std::string error;
  void* module = loadDesktopModule(error);
  auto run = module != nullptr
                 ? reinterpret_cast<DesktopMain>(dlsym(module, "paramcurve_desktop_main"))
                 : nullptr;
  if (run == nullptr) {
    if (module != nullptr) error = "the desktop module has no entry point";
    std::fprintf(stderr,
                 "paramcurve: the desktop program is not installed completely: %s.\n"
                 "The command line still works, for example "
                 "'paramcurve render --output=plot.png'.\n",
                 error.c_str());
    return paramcurve::kExitNoDisplay;
  }
  // The module stays loaded until the process ends; Qt's libraries are not made to unload.
  return run(&argc, argv);
}
