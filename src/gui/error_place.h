// The panel's aids around its edits, beside the Draw command: after a failed Draw (once its box
// is closed) the place where it failed is focused, selected and explained in the edit's
// tooltip; Return in an edit runs "Draw"; each edit carries an accessible name from its label.
#pragma once

#include "panel/control_panel.h"
#include "panel/draw_diagnosis.h"

class QLineEdit;
class QString;

namespace paramcurve {

class TControlPanelWindow;

// The accessible names, Return as "Draw", and a tooltip that goes once its edit is changed.
void prepareEdits(TControlPanelWindow& panel);

// Takes down the explanation a previous failure left on the edits.
void clearErrorPlaces(TControlPanelWindow& panel);

// Shows where the Draw command failed.
void showErrorPlace(TControlPanelWindow& panel, const TDrawDiagnosis& d);

// The edit of a field; nullptr for TPanelField::None.
QLineEdit* fieldEdit(TControlPanelWindow& panel, TPanelField field);

// The position in a QString (UTF-16 units) of its character number codePoint.
int utf16Position(const QString& text, int codePoint);

}  // namespace paramcurve
