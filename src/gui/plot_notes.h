// The small labels over the plot window: the pointer's coordinates, and the notes that say why
// something asked for did not happen (a refused view change, an animation that stopped, a sound
// that could not play). They show plain text and let the pointer through to the plot.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace paramcurve {

// A hidden label over the window with this object name and style sheet.
QLabel* overlayLabel(QWidget& window, const char* name, const char* style);
// A hidden note over the plot: red on pale red, wrapping its words.
QLabel* plotNote(QWidget& plot, const char* name);
// Shows the note with this text across the plot's width, at its top or its bottom edge.
enum class TNoteEdge { Top, Bottom };
void showPlotNote(QLabel& note, const QString& text, TNoteEdge edge);

}  // namespace paramcurve
