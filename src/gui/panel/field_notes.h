// What the panel tells about its fields beside the Draw command: the program's own writes into
// an edit (one step of the edit's undo, shown from the start), the whole text of an edit too
// narrow for it, the fields whose number text is not well formed, and one small area below the
// controls that keeps the explanations of the last Draw until their field is edited.
#pragma once

#include <QString>
#include <string_view>

#include "panel/control_panel.h"

class QLineEdit;

namespace paramcurve {

class TPanelControls;

// Puts a text into an edit as the program does: Ctrl+Z in the edit takes it back, and the edit
// shows the text from its start. During the write isProgramWrite(edit) holds, so that the
// edit's "edited" signal (which Qt also sends for such a write) can be told from typing.
void writeEditText(QLineEdit* edit, const QString& text);
// The same, where the program's last write is still the edit's text: it takes the place of that
// write in the undo, so that a change drawn many times over (a drag) is one step there too.
void rewriteEditText(QLineEdit* edit, const QString& text);
bool isProgramWrite(const QLineEdit* edit);

// The tooltip of the whole text, and the explanation taken down when a field is edited.
void prepareFieldNotes(TPanelControls& panel);

// The explanation of one edit ("" takes it down). The area shows the explanations of every
// edit that has one, in the order of the fields, each after its field's name; the edit's
// accessible description is "invalid: " and its explanation (its accessible name already names
// the field).
void setFieldExplanation(TPanelControls& panel, QLineEdit* edit, const QString& text);
void clearFieldExplanations(TPanelControls& panel);
// Puts the area, while it shows, below the parameters' rows again, and the panel's height
// around both: after the rows changed.
void placeFieldExplanations(TPanelControls& panel);
// What the area shows ("" when it is hidden).
QString fieldExplanationText(TPanelControls& panel);

// After a Draw: each number field whose text is not well formed gets a frame and the
// explanation "read as <value>".
void markIllFormedFields(TPanelControls& panel, const TPanelTexts& fields);

}  // namespace paramcurve
