// What the windows beside the control panel see of it: the plot window's explorer, the places
// of a failed Draw and the equation syntax reach the panel through this and nothing else. The
// panel window includes them; none of them includes the panel window.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "document/plot_document.h"
#include "panel/control_panel.h"

class QCheckBox;
class QLineEdit;
class QWidget;

namespace paramcurve {

class TActionBoard;
class TDraw2DWindow;

// The panel's edits hold Unicode; the engine reads 8-bit text. Characters up to U+00FF become
// their Latin-1 byte; every character above becomes kUnrepresentable, one byte per character.
// That byte lies above 127, where the engine rejects every byte (a '?' would be no better: the
// engine rejects it too, but a byte above 127 cannot be mistaken for text the user typed).
inline constexpr char kUnrepresentable = '\x80';
std::string toEngineText(const QString& text);
// An engine text (and any other 8-bit text of the program: the field table's names) as Qt holds
// it, a byte a character.
QString fromEngineText(std::string_view text);
// A text the program writes in UTF-8 (the engine's messages, their meanings) as Qt holds it.
QString fromUtf8(std::string_view text);

// A description that a step did not draw: the Draw command's outcome, and what a note says of
// it (the field where it failed and the message's English meaning, where known). The picture,
// the fields and the history are as they were.
struct TStepRefusal {
  TDrawOutcome Outcome;
  QString Text;
};

class TPanelControls {
 public:
  // The panel window itself (for its place, its screen, and to be shown or activated).
  virtual QWidget& panelWidget() = 0;
  // The control of a field, by its key: the edit of a text field, the check box of a flag;
  // null for a field of the other kind and for None.
  virtual QLineEdit* edit(TPanelField field) const = 0;
  virtual QCheckBox* checkBox(TPanelField field) const = 0;

  // The plot document that the windows show: the texts as typed, the picture on screen, the
  // history and the file.
  virtual TPlotDocument& document() = 0;
  // The texts as typed, as the Draw command reads them (the document's).
  TPanelTexts readFields() { return document().typed(); }
  // Writes every field's text (and each flag) into its control; draws nothing.
  void writeFields(const TPanelTexts& fields);

  // "Draw": reads the fields and runs the Draw command on the plane, as its button does.
  virtual void Param_Curve() = 0;
  // Draws a whole description as a step of the plot window's history (see TPlotExplorer).
  virtual bool drawAsStep(const TPanelTexts& fields) = 0;
  // Draws a description as a step of that history, or with `continuing` as the further course
  // of the step drawn last (see TPlotExplorer::drawInStep). Empty when it drew.
  virtual std::optional<TStepRefusal> drawInStep(const TPanelTexts& fields, bool continuing) = 0;
  // Where the parameters' rows end (with the note below them), 0 while none shows: what the
  // panel shows below its controls is stacked under them.
  virtual int parameterRowsBottom() const = 0;
  TControl_Panel& model() { return document().model(); }
  TDraw2D& plane() { return document().plane(); }
  virtual TDraw2DWindow& draw2DWindow() = 0;
  // The curve the trace shows (its number), 0 while no trace shows: what Play Curve and Save
  // Sound play.
  virtual std::size_t tracedCurve() const = 0;
  // The windows' actions: each part binds those it does.
  virtual TActionBoard& actions() = 0;

 protected:
  ~TPanelControls() = default;
};

}  // namespace paramcurve
