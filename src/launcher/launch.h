// What `paramcurve` does before the desktop program's code is loaded at all: whether there is
// a display to open the windows on, and what to tell the user when there is none. Free of Qt,
// so that the command line, which shares the executable, never loads Qt's libraries.
#pragma once

namespace paramcurve {

// Exit code when the windows cannot be opened (EX_UNAVAILABLE).
inline constexpr int kExitNoDisplay = 69;

// True when a display can be looked for: DISPLAY or WAYLAND_DISPLAY is set, or QT_QPA_PLATFORM
// names a platform explicitly.
bool displayConfigured();

// `paramcurve ARG` opens the windows with a plot file, rather than running a command, when ARG
// ends in ".pcurve" or holds a "/" (`paramcurve ./render` opens a file named render). The
// desktop program is then started with that name as its first argument (after the program's
// own name), which it opens at start-up.
bool isPlotFileArgument(const char* arg);

// Tells the user that the windows cannot be opened, why, and what to run instead.
void reportNoDisplay(const char* detail);

}  // namespace paramcurve
