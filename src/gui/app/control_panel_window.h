// The control panel window: a thin Qt window over the toolkit-free panel (TControl_Panel).
// It reads its widgets into TPanelTexts, runs the Draw command and shows what came of it;
// every rule of the command lives below, in src/panel.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "gui/shared/panel_controls.h"
#include "gui/shared/window_actions.h"
#include "panel/control_panel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QResizeEvent;

namespace paramcurve {

class BoxReporter;
class TDraw2DWindow;
class TParameterRows;
class TCurveRows;
class TPlotExplorer;
class TPlotFiles;
class TAnimator;
class TTracer;
class TPointWindow;
class TSoundPlayer;
class TPlotSpeech;
class TPictureSizer;
class TPictureOptions;
class TTypedDrawing;

class TControlPanelWindow : public QWidget, public TPanelControls {
  Q_OBJECT
 public:
  // Builds the controls, then runs SetDraw2D, which creates, clears and shows the plot window.
  // The panel itself is shown by the caller once its creation has finished.
  explicit TControlPanelWindow(BoxReporter& reporter);
  ~TControlPanelWindow() override;

  QWidget& panelWidget() override { return *this; }
  // A curve's text is shown in the described edit of its part while the curve is selected;
  // a curve's colour in its row's box and its hidden flag in its row's check box, while the
  // rows show (two curves or more).
  QLineEdit* edit(TPanelField field) const override;
  QCheckBox* checkBox(TPanelField field) const override;
  QComboBox* colourBox(TPanelField field) const;
  int parameterRowsBottom() const override;
  std::size_t tracedCurve() const override;
  TPlotDocument& document() override { return document_; }
  TDraw2DWindow& draw2DWindow() override { return *draw2D_; }
  TActionBoard& actions() override { return *actions_; }

 public slots:
  // "Draw".
  void Param_Curve() override;
  bool drawAsStep(const TPanelTexts& fields) override;
  std::optional<TStepRefusal> drawInStep(const TPanelTexts& fields, bool continuing) override;
  // "Exit": hides the plot window, then ends the program; no further input is handled.
  void Finish();
  // Opens (or raises) the "Equation Syntax" window: the equation language, the messages, and
  // examples that one click puts into the fields and draws.
  void showEquationSyntax();
  // Shows the panel (closing it only hides it), raises it and gives it the focus.
  void showPanel();
  // Raises the plot window and gives it the focus.
  void showPlot();
  // The curve whose texts the described edits show (1 at start-up), and the choice of another:
  // its texts take their place in the edits.
  std::size_t selectedCurve() const { return selected_; }
  void selectCurve(std::size_t curve);
  // "Add Curve": a copy of the selected curve after the last, selected; nothing at kMaxCurves.
  void addCurve();
  // A curve removed, the later ones renumbered; nothing for the last remaining one.
  void removeCurve(std::size_t curve);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void createControls();
  void SetDraw2D();
  void bindSharedActions();

  // The edits follow the document: they take what a step, an opened file or an example wrote
  // into its texts, and give it what is typed.
  void followTyping();
  void showTyped(const TDocumentNotice& notice);
  // The field that a control of the form shows: a curve 1 field stands for the selected curve's.
  TPanelField shownField(TPanelField field) const;
  // The curves' rows as the texts hold them, the parameters' rows below them.
  void showCurveRows();
  // The described edits take the selected curve's texts (not as typing) and its names.
  void showSelectedCurve();
  void pictureChanged(const TDocumentNotice& notice);

  BoxReporter& reporter_;
  TPlotDocument document_;
  std::unique_ptr<TDraw2DWindow> draw2D_;
  std::unique_ptr<TActionBoard> actions_;
  // While the edits show the document's texts, what they change is not typing.
  bool showingTyped_ = false;

  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  // The control of each field, by field: an edit or a check box.
  std::array<QLineEdit*, kFieldRows.size()> edits_{};
  std::array<QCheckBox*, kFieldRows.size()> checkBoxes_{};
  // The parameters' rows, below the controls; their edits are among edits_.
  TParameterRows* parameterRows_ = nullptr;
  // The curves' rows, between the controls and the parameters' rows.
  TCurveRows* curveRows_ = nullptr;
  std::size_t selected_ = 1;

  // Gestures, keys and the context menu of the plot window.
 public:
  TPlotExplorer& explorer() { return *explorer_; }
  TPlotFiles& plotFiles() { return *files_; }
  TAnimator& animator() { return *animator_; }
  TTracer& tracer() { return *tracer_; }
  TPictureSizer& pictureSizer() { return *sizer_; }
  TPointWindow& pointWindow() { return *pointWindow_; }
  TSoundPlayer& player() { return *player_; }
  TParameterRows& parameterRows() { return *parameterRows_; }
  TCurveRows& curveRows() { return *curveRows_; }
  TPlotSpeech& speech() { return *speech_; }
  TPictureOptions& pictureOptions() { return *options_; }
  TTypedDrawing& typedDrawing() { return *typing_; }

 signals:
  // Around the Draw command of "Draw": as it starts, and once it has ended
  // (drew: with the curve drawn), before any box opens.
  void drawStarting();
  void drawEnded(bool drew);
  // The curves' rows changed ("curve 3 added", "curve 2 removed"), or another curve was selected:
  // said, since a screen reader's user does not see the rows come and go.
  void curvesChanged(const QString& change);

 private:
  std::unique_ptr<TPlotExplorer> explorer_;
  std::unique_ptr<TPlotFiles> files_;
  std::unique_ptr<TAnimator> animator_;
  std::unique_ptr<TTracer> tracer_;
  std::unique_ptr<TPointWindow> pointWindow_;
  std::unique_ptr<TSoundPlayer> player_;
  std::unique_ptr<TPlotSpeech> speech_;
  std::unique_ptr<TPictureSizer> sizer_;
  std::unique_ptr<TPictureOptions> options_;
  std::unique_ptr<TTypedDrawing> typing_;
};

// Start-up: creates the panel (and with it the plot window), then shows the panel.
std::unique_ptr<TControlPanelWindow> startDesktop(BoxReporter& reporter);

}  // namespace paramcurve
