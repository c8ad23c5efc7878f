// The control panel window: a thin Qt window over the toolkit-free panel (TControl_Panel).
// It reads its widgets into TPanelTexts, runs the Draw command and shows what came of it;
// every rule of the command lives below, in src/panel.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "panel/control_panel.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace paramcurve {

class BoxReporter;
class TDraw2DWindow;
class TPlotExplorer;

// The panel's edits hold Unicode; the engine reads 8-bit text. Characters up to U+00FF become
// their Latin-1 byte; every character above becomes kUnrepresentable, one byte per character.
// That byte lies above 127, where the engine rejects every byte (a '?' would be no better: the
// engine rejects it too, but a byte above 127 cannot be mistaken for text the user typed).
inline constexpr char kUnrepresentable = '\x80';
std::string toEngineText(const QString& text);

class TControlPanelWindow : public QWidget {
  Q_OBJECT
 public:
  // Builds the controls, then runs SetDraw2D, which creates, clears and shows the plot window.
  // The panel itself is shown by the caller once its creation has finished.
  explicit TControlPanelWindow(BoxReporter& reporter);
  ~TControlPanelWindow() override;

  TControl_Panel& model() { return model_; }
  TDraw2D& plane() { return *plane_; }
  TDraw2DWindow& draw2DWindow() { return *draw2D_; }

  // The nine edits and "Show Axes", as the Draw command reads them.
  TPanelTexts readFields() const;

 public slots:
  // "Draw".
  void Param_Curve();
  // "Exit": hides the plot window, then ends the program; no further input is handled.
  void Finish();
  // Opens (or raises) the "Equation Syntax" window: the equation language, the messages, and
  // examples that one click puts into the fields and draws.
  void showEquationSyntax();

 private:
  void createControls();
  void SetDraw2D();
  void addWindowActions();

  BoxReporter& reporter_;
  TControl_Panel model_;
  std::unique_ptr<TDraw2D> plane_;
  std::unique_ptr<TDraw2DWindow> draw2D_;

  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QLineEdit* EditEq1 = nullptr;
  QLineEdit* EditEq2 = nullptr;
  QLineEdit* EditX1 = nullptr;
  QLineEdit* EditX2 = nullptr;
  QLineEdit* EditY1 = nullptr;
  QLineEdit* EditY2 = nullptr;
  QLineEdit* EditT1 = nullptr;
  QLineEdit* EditT2 = nullptr;
  QLineEdit* EditSeg = nullptr;
  QCheckBox* CheckBox1 = nullptr;

  // Gestures, keys and the context menu of the plot window.
 public:
  TPlotExplorer& explorer() { return *explorer_; }

 signals:
  // Around the Draw command of "Draw": as it starts, and once it has ended
  // (drew: with the curve drawn), before any box opens.
  void drawStarting();
  void drawEnded(bool drew);

 private:
  std::unique_ptr<TPlotExplorer> explorer_;
};

// Start-up: creates the panel (and with it the plot window), then shows the panel.
std::unique_ptr<TControlPanelWindow> startDesktop(BoxReporter& reporter);

}  // namespace paramcurve
