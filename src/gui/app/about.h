// "About paramcurve": the program's name, version and licence, for the plot window's context
// menu.
#pragma once

#include <QString>

class QWidget;

namespace paramcurve {

// The box's text: name and version (the project's one version, as `--version` prints it), what
// the program does, and its licence.
QString aboutText();

// Shows the About box over the given window and returns when the user closes it.
void showAboutBox(QWidget* parent);

}  // namespace paramcurve
