// Where the focus goes when a dialog closes: back to the control that had it before the dialog
// opened (an open, a save, a save as, the animation's settings, the question about unsaved
// changes, About), in whichever window that control is. Without it the window manager hands the
// focus to the dialog's parent, the plot window, or to nothing, and a user who cannot see the
// screen no longer knows where the keys go.
#pragma once

class QWidget;

namespace paramcurve {

// Watches every dialog of the program from now on (once; later calls do nothing). Needs the
// application object.
void installFocusReturn();

// A dialog after which the focus goes where its caller puts it instead (the Draw command's
// error box, after which the field that failed takes it). Set before the dialog is shown.
void leaveFocusToCaller(QWidget* dialog);

}  // namespace paramcurve
