// The desktop program's entry, kept free of Qt headers so that main() can decide between the
// windows and the command line before any of Qt is touched.
#pragma once

namespace paramcurve {

// Exit code when there is no display to open the windows on (EX_UNAVAILABLE).
inline constexpr int kExitNoDisplay = 69;

// True when a display can be looked for: DISPLAY or WAYLAND_DISPLAY is set, or QT_QPA_PLATFORM
// names a platform explicitly.
bool displayConfigured();

// Tells the user that the windows cannot be shown, and what to run instead.
void reportNoDisplay(const char* detail);

// Settings of the application object that the windows rely on: only the plot window's
// closing ends the event loop (closing the panel merely hides it).
void configureApplication();

// Starts the two windows and runs the event loop; returns the program's exit code.
int runDesktop(int& argc, char** argv);

}  // namespace paramcurve
