// "Equation Syntax": a small window, not modal, that lists the equation language (operators
// and their precedence, functions, PI, T, the decimal comma), every message with its meaning,
// and examples that one click writes into the panel's fields and draws.
#pragma once

#include <QWidget>
#include <span>

#include "panel/control_panel.h"

namespace paramcurve {

class TPanelControls;

struct TSyntaxExample {
  const char* name;
  TPanelTexts fields;
};

// The examples the window offers, each one a picture that draws.
std::span<const TSyntaxExample> syntaxExamples();

class TSyntaxWindow : public QWidget {
  Q_OBJECT
 public:
  // A window of its own, owned by the panel, which it writes to when an example is picked.
  explicit TSyntaxWindow(TPanelControls& panel);

  // Writes the example's texts into the panel's edits (and its "Show Axes") and draws them, as
  // a step of the plot window's history once there is a plot to step back to.
  void useExample(const TSyntaxExample& example);

  // Every text the reference shows (its labels' texts and its tables' cells), one a line.
  QString referenceText() const;

 private:
  void placeBesidePanel();

  TPanelControls& panel_;
};

}  // namespace paramcurve
