// How the windows present themselves to a screen reader where Qt's own choice says too little:
// the windows as frames, the plot's picture as an image, one notification, headings, and each
// edit labelled by the visible label of its row (a label of two or three edits, which a buddy
// cannot express). One factory of accessible interfaces does it all, from properties that the
// windows set on their widgets; it must be installed before any widget is shown.
#pragma once

#include <QAccessible>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace paramcurve {

// Installs the factory (once; later calls do nothing). Needs the application object.
void installAccessibility();

// The role a widget presents (set before the widget is first shown).
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

// The label that a screen reader reads for the edit; the label tells it labels the edit.
void setAccessibleLabel(QLineEdit* edit, QLabel* label);
// The label set for the edit, if any.
QLabel* accessibleLabel(const QLineEdit* edit);

// A combo box (not editable) whose value a screen reader reads: Orca 43 reads a combo box's
// value from its text, or from the selected item of its list, neither of which Qt 6.4 gives,
// and so it said only "Field combo box". The box presents its current text as its text, and
// tells of a new one as a change of that text, selected whole.
void readComboValue(QComboBox* box);

}  // namespace paramcurve
