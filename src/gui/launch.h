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

// Tells the user that the windows cannot be opened, why, and what to run instead.
void reportNoDisplay(const char* detail);

}  // namespace paramcurve
