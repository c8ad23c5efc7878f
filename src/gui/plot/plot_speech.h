// What the plot window tells a screen reader. Its picture is an accessible image named by the
// window's caption, whose description says what the picture shows (or why it shows nothing)
// and is renewed after every change of the picture. One small notification, shown with its
// text, tells the outcome of each Draw, a refused view change, and what was saved or copied:
// a screen reader speaks a notification when it is shown. The notification is a box that holds
// a label with the text and has no name of its own: a screen reader speaks the box's role and
// the label, once, and builds its braille flash from the label.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "panel/control_panel.h"
#include "panel/draw_diagnosis.h"
#include "panel/plot_description.h"

class QLabel;
class QWidget;

namespace paramcurve {

class TPanelControls;

class TPlotSpeech final : public QObject {
  Q_OBJECT
 public:
  // How long the notification stays in view.
  static constexpr int kShownMs = 6000;
  // A view is announced once its steps have paused this long: a drag, a slider's run or an
  // animation is told once, at its end, and not at every step.
  static constexpr int kViewSettleMs = 300;
  static constexpr int kTraceSettleMs = 120;

  // Labels the panel's edits by their rows' labels and names the windows; the panel's
  // controls and the plot window must exist.
  explicit TPlotSpeech(TPanelControls& panel);
  ~TPlotSpeech() override;

  // The panel's Draw command has ended with this outcome, failed (when it did) at this place.
  void drawEnded(const TDrawOutcome& outcome, const TDrawDiagnosis& place);
  // A Draw that ended with an exception of the program.
  void drawFailed(const QString& text);
  // A step of the plot window's history has been drawn (zoom, pan, a step back, a slider's
  // step, an animation's frame, an opened plot file).
  void viewDrawn();

  // The trace's marker went to another point (the readout says which, `spoken` says it in
  // short); told once the moves pause, so that a held key or a sound that walks the curve is not
  // told at every point.
  void traceMoved(const QString& readout, const QString& spoken);
  // The trace's readout as it now stands, told nothing: the description that follows the
  // redraw (or the move) holds it.
  void traceReadoutChanged(const QString& readout) { traceReadout_ = readout; }
  // A trace key found the marker at an end of the curve already ("first point"): told unless
  // a move is still to be told, whose words say the same.
  void traceAtEnd(const QString& end);
  // The trace has ended.
  void traceLeft();

  // Renews the picture's description from the fields and the plane as they now stand.
  void updateDescription();
  // Shows the notification with this text (shown again when the text is the same).
  void announce(const QString& text);
  // D in the plot window: the picture's description told now, whatever has the focus (Orca 43
  // does not speak the changed description of the focused picture).
  void speakDescription();
  // A slider's step drew this value of its letter ("K = 1.2"): told, instead of the view, once
  // the steps pause.
  void parameterStepped(const QString& value);
  // Parameter rows appeared or went ("parameter K added"): told with the outcome of the Draw
  // that made them appear or go.
  void parametersChanged(const QString& change);

  QString description() const;
  // The notification's text while it is shown, "" once it has gone.
  QString announcement() const;
  QWidget& picture() { return *picture_; }
  // The box that a screen reader hears of, and the label in it that holds the text.
  QWidget& notification() { return *notification_; }
  QLabel& notificationText() { return *notificationText_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void labelEdits();
  // The texts of the picture on screen (UTF-8), whatever the edits hold since.
  TPanelTexts onScreen();
  void placeNotification();
  // What a Draw tells, and the rows it made appear or go.
  QString withRows(const QString& told);

  TPanelControls& panel_;
  TPlotState state_;
  QWidget* picture_ = nullptr;
  QWidget* notification_ = nullptr;
  QLabel* notificationText_ = nullptr;
  QTimer hideTimer_;
  QTimer viewSettled_;
  QString traceReadout_;
  QString traceSpoken_;
  QTimer traceSettled_;
  QString steppedValue_;
  QString rowsChange_;
  // Steps have drawn since the description was last renewed.
  bool descriptionDue_ = false;
};

}  // namespace paramcurve
