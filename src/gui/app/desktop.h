// The desktop program: the application object, the two windows and the event loop.
#pragma once

#include "launcher/launch.h"

namespace paramcurve {

// Settings of the application object that the windows rely on: only the plot window's
// closing ends the event loop (closing the panel merely hides it).
void configureApplication();

// Starts the two windows and runs the event loop; returns the program's exit code. argc must
// live as long as the program: the application object keeps a reference to it.
int runDesktop(int& argc, char** argv);

}  // namespace paramcurve
