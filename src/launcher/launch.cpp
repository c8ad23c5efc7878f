/*
 * Checks the environment for a display, tells a plot-file argument from a command by its text
 * alone, and prints the message shown when no window can be opened.
 */
#include "launcher/launch.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace paramcurve {

bool displayConfigured() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    // An empty value counts as unset.
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

bool isPlotFileArgument(const char* arg) {
  const std::string_view text(arg);
  constexpr std::string_view kExtension = ".pcurve";
  // The text must be longer than the extension, so ".pcurve" alone is not a plot file while
  // "a.pcurve" and "./render" are.
  return text.find('/') != std::string_view::npos ||
         (text.size() > kExtension.size() && text.ends_with(kExtension));
}

void reportNoDisplay(const char* detail) {
  std::fprintf(stderr,
               "paramcurve: cannot open the windows: %s.\n"
               "Run the desktop program inside an X server, for example 'xvfb-run paramcurve',\n"
               "or draw without windows: 'paramcurve render --output=plot.png'.\n",
               detail);
}

}  // namespace paramcurve
