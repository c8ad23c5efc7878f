// Exploring and keeping the picture in the plot window: the wheel, drags, a rubber band and
// keys change the view; the context menu saves and copies the picture. A change of view writes
// the panel's four scale fields and runs the Draw command, first on copies of the plane and of
// the panel's state, and takes the outcome over only when it drew: the fields always show the
// numbers of the picture on screen, and the surface is only ever written by the Draw command.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/shared/draw2d_window.h"
#include "gui/shared/panel_controls.h"
#include "gui/shared/window_actions.h"
#include "panel/control_panel.h"
#include "panel/view.h"
#include "panel/view_history.h"

class QAction;
class QLabel;
class QMenu;
class QRubberBand;

namespace paramcurve {

class TDraw2DWindow;
class TPlotExplorer final : public QObject, public TPlotTool {
  Q_OBJECT
 public:
  // Zoom a wheel notch or a "+" key, and the wheel's angle a notch (in eighths of a degree).
  static constexpr double kZoomStep = 1.25;
  static constexpr int kNotch = 120;

  explicit TPlotExplorer(TPanelControls& panel);
  ~TPlotExplorer() override;

  // The panel tells it around each Draw command of "Draw": as it starts, and once it has ended
  // (drew: with the curve drawn), before any box opens.
  void drawStarting();
  void drawEnded(bool drew);

  const TViewHistory& history() const { return document_.history(); }
  // The plot window's context menu: the image's actions first, then, after a separator, the
  // actions added here (windows that other parts of the program open, such as the panel, the
  // equation syntax and the about box).
  QMenu& contextMenu();

  // Where "Save Image..." writes (an empty text when the user cancels), and how a failed write
  // is told. A dialog and a box by default; tests put their own in.
  std::function<QString()> chooseSavePath;
  std::function<void(const QString&)> showWriteFailure;

  // The changes of view, each as one step (surface coordinates: pixel columns and rows). Each
  // returns whether the view changed; a refused change leaves a note in the note area.
  bool zoomAt(QPointF surfacePoint, double factor);
  bool panBy(double dCol, double dRow);
  bool zoomToRect(QPoint corner0, QPoint corner1);
  bool stepBack() { return moveInHistory(TPlotDocument::TMove::Back); }
  bool stepForward() { return moveInHistory(TPlotDocument::TMove::Forward); }
  bool goHome() { return moveInHistory(TPlotDocument::TMove::Home); }
  bool moveInHistory(TPlotDocument::TMove move);
  // Draws a whole plot description (the engine's texts and the flag) as one step of the
  // history, as a zoom is: Ctrl+Z in the plot returns to the plot before it. Before any Draw
  // that drew, and when the description does not draw, it goes into the fields and "Draw"
  // runs as its button does (with its box and the place where it failed).
  bool drawAsStep(const TPanelTexts& fields);
  // Draws a description (the engine's texts) as one step of the history, or, with
  // `continuing`, as the further course of the step drawn last, which it replaces: a slider's
  // drag or an animation's run is one step back however many pictures it drew. It shows no
  // note: a refusal, which changes nothing, is the caller's to tell. Empty when it drew.
  std::optional<TStepRefusal> drawInStep(const TPanelTexts& fields, bool continuing);

  void saveImage();
  void copyImage();
  void copyAsCommand();

  // The text of the note that the last refused change left ("" when there is none showing).
  QString noteText() const;
  // A new picture: the note about the one before no longer holds.
  void hideNote();
  // The coordinates shown near the pointer ("" when hidden).
  QString coordinatesText() const;
  // Opens the context menu from the keyboard, its first entry active.
  void openMenuByKey();

  // The mode of the keys: while the trace shows, its keys replace the pans, a drag under way
  // ends and the pointer's coordinates are hidden (the trace's readout tells them).
  void setKeyMode(TActionMode mode);

  // The explore tool, the plot window's own: the pointer pans and zooms, the wheel zooms, the
  // keys run the actions of the key mode. The trace hands on what it does not take itself.
  bool pointerPressed(QMouseEvent& event) override;
  bool pointerMoved(QMouseEvent& event) override;
  bool pointerReleased(QMouseEvent& event) override;
  void pointerLeft() override;
  bool wheelTurned(QWheelEvent& event) override;
  bool keyPressed(QKeyEvent& event) override;
  bool menuAsked(QContextMenuEvent& event) override;

 signals:
  // A step of the history was drawn (a view change, a step back, a slider's step, a frame) and
  // shown: the fields hold the texts of the picture on screen. What follows the picture itself
  // hears of it from the document.
  void stepDrawn();
  // What a change refused, or a picture kept, tells the user ("View not changed: ...").
  void told(const QString& text);

 private:
  // Runs a step of the document (a view, a description, a step back) under the busy cursor
  // when it may be slow, and shows the picture when it drew. stepShown tells a refusal with its
  // note.
  std::optional<TStepRefusal> tryStep(const std::function<std::optional<TStepRefused>()>& step);
  bool stepShown(const std::function<std::optional<TStepRefused>()>& step);
  bool changeView(const TView& target, TStepKind step);
  void refuse(const QString& why);

  void pointerMoved(QPointF at);
  void showCoordinates();
  void placeNear(QLabel* label, QPoint at);
  void ensureOverlays();
  void bindActions();
  void wheel(QPointF at, int angle);
  bool key(int key, Qt::KeyboardModifiers modifiers);

  TPanelControls& panel_;
  TPlotDocument& document_;
  TDraw2DWindow& window_;
  // How long the last Draw took, and the texts that its cost depends on (the equations, the
  // parameter range, the segments): a Draw of the same texts takes as long again.
  std::string timedTexts_;
  qint64 lastDrawMs_ = 0;
  QElapsedTimer clickClock_;

  TActionMode keyMode_ = kNormalMode;
  int wheelAngle_ = 0;
  enum class Drag { None, Pan, Band } drag_ = Drag::None;
  QPointF pressAt_;  // surface coordinates of the press
  TViewEntry dragFrom_;
  bool dragDrew_ = false;
  QPoint dragShift_;  // the whole pixels of the last pan drawn

  // Window coordinates, or outside. Fractional: on a scaled screen a device pixel lies between
  // two of the window's whole coordinates.
  QPointF pointer_{-1, -1};
  QMenu* menu_ = nullptr;
  QAction* commandAction_ = nullptr;
  QLabel* coordinates_ = nullptr;
  QRubberBand* band_ = nullptr;
  bool busyForClick_ = false;

  // Whether a Draw of these texts shows the busy cursor: when the last Draw of the same
  // equations, range and segments took longer than a moment, or its cost is not known.
  bool expectSlow(const TPanelTexts& fields) const;
  void timed(const TPanelTexts& fields, qint64 ms);
};

}  // namespace paramcurve
