// The trace in the plot window: a marker on one point of one curve of the picture, with a readout
// beside it that tells the point's number, t, x and y as `paramcurve points` prints them (and,
// in a plot of several curves, which curve). The keys move it along the curve (in the order of
// t, whichever branch the point lies on), Up and Down to the next and the previous curve shown,
// and the pointer snaps it to the nearest point of any curve shown. The marker and the readout are
// a layer over the window only: the surface, and with it every saved or copied picture, stays the
// Draw's.
#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <optional>

#include "gui/shared/draw2d_window.h"
#include "gui/shared/window_actions.h"
#include "panel/curve_facts.h"

class QAction;
class QWidget;

namespace paramcurve {

class TDraw2DWindow;
class TPanelControls;
class TPlotExplorer;

class TTracer final : public QObject, public TPlotTool {
  Q_OBJECT
 public:
  // While the trace shows it is the plot window's tool, ahead of the explorer: the pointer
  // moves the marker and never pans.
  TTracer(TPanelControls& panel, TPlotExplorer& explorer);
  ~TTracer() override;

  bool tracing() const { return point_.has_value(); }
  // The point the marker is on, counted from 0; none while no trace shows.
  std::optional<int> point() const { return point_; }
  // The points of the curve that the trace follows (the first shown while no trace shows): those
  // the last Draw stored, 0 when it failed, showed no curve or none has drawn yet.
  int points() const { return count_; }
  // The number of the curve the marker is on; 0 while no trace shows.
  std::size_t curve() const;
  // What the readout says ("" while no trace shows).
  QString readout() const { return readout_; }
  // The readout for a screen reader: fewer digits, and which end of the curve it is at.
  QString spokenReadout() const { return spoken_; }

  // Puts the marker on a point of the traced curve (clamped to it), showing the trace on the
  // first curve shown if it is not shown; nothing while no curve is drawn.
  void showPoint(int index);
  // The same on a curve by its number; nothing for a curve not drawn.
  void showCurvePoint(std::size_t curve, int index);
  // T: shows the trace at the first point; a trace that shows stays where it is.
  void enter();
  void leave();
  // The marker to the point whose pixel is nearest to the pixel under a point of the window.
  void snapTo(QPointF at);
  // "Copy Points": the `points --format=csv` table of the last Draw's texts.
  void copyPoints();

 signals:
  // The marker was put on a point (entering the trace, or a move to another point).
  void moved(const QString& readout);
  // The readout changed, by a move or by a redraw that left the marker on its point with
  // other numbers (a slider's step, an animation's frame).
  void readoutChanged(const QString& readout);
  // The trace has ended: Escape, or a Draw that left no curve.
  void left();
  // A key asked to go beyond the end the marker is on ("first point", "last point", "last
  // curve", "first curve", "only curve").
  void atEnd(const QString& end);
  // What "Copy Points" tells the user.
  void told(const QString& text);

 public slots:
  // A Draw command ran on the plane. A trace that shows stays on its point (or the last point
  // of a shorter curve) when it drew, and ends when it did not.
  void redrawn(bool drew);

 public:
  // The trace tool, the plot window's while the trace shows: the pointer snaps the marker to
  // the nearest point and never pans; the wheel, the keys and the menu are the explorer's.
  bool pointerPressed(QMouseEvent& event) override;
  bool pointerMoved(QMouseEvent& event) override;
  bool pointerReleased(QMouseEvent& event) override;
  void pointerLeft() override;
  bool wheelTurned(QWheelEvent& event) override;
  bool keyPressed(QKeyEvent& event) override;
  bool menuAsked(QContextMenuEvent& event) override;

 private:
  // The trace's actions and "Copy Points" (Escape is decided by the window, which ends the
  // trace with leave()).
  void bindActions();
  // The curve traced (the first shown while no trace shows), null when no curve is drawn.
  const TDrawnCurve* traced() const;
  void moveTo(int index) { moveTo(at_, index); }
  void moveTo(std::size_t at, int index);
  // Up and Down: to the next (or the previous) curve shown, as far along it as the marker is
  // along its own; at the last (first) the marker stays and that is told.
  void otherCurve(bool next);
  // To the next (or the previous) point of interest of a kind, told with what it is; where
  // none lies that way the marker stays and that is told.
  void jump(TInterestKind kind, bool forward);
  // A key's move: to `index`, or, where the marker already stands at the end it would pass,
  // the news that it is there.
  void keyMove(int index);
  // The marker's place and the readout, from the plane as it now stands.
  void refresh();

  TPanelControls& panel_;
  TPlotExplorer& explorer_;
  TDraw2DWindow& window_;
  QWidget* layer_ = nullptr;
  QAction* copyPointsAction_ = nullptr;
  int count_ = 0;
  // The traced curve's place among the curves the last Draw drew, and whether the plot has
  // several curves (then the readout names the curve).
  std::size_t at_ = 0;
  std::size_t number_ = 0;  // the traced curve's number, kept across a Draw that renumbers
  bool named_ = false;
  std::optional<int> point_;
  QString readout_;
  QString spoken_;
};

}  // namespace paramcurve
