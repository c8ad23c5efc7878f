// The panel's aids around its edits, beside the Draw command: after a failed Draw (once its box
// is closed) the place where it failed is focused, selected and explained in the edit's
// tooltip; Return in an edit runs "Draw".
#pragma once

#include "panel/control_panel.h"
#include "panel/draw_diagnosis.h"

class QString;

namespace paramcurve {

class TPanelControls;

// Return as "Draw", and a tooltip that goes once its edit is changed.
void prepareEdits(TPanelControls& panel);

// Takes down the explanation a previous failure left on the edits.
void clearErrorPlaces(TPanelControls& panel);

// Shows where the Draw command failed.
void showErrorPlace(TPanelControls& panel, const TDrawDiagnosis& d);

// The position in a QString (UTF-16 units) of its character number codePoint.
int utf16Position(const QString& text, int codePoint);

}  // namespace paramcurve
