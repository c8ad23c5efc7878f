// The plot window: a thin Qt window over the plane. The plane (TDraw2D) owns the surface; this
// window only shows it, unscaled at its top-left, and repaints when the plane asks. On a screen
// that Qt scales, the surface is shown enlarged by a whole factor only, pixel for pixel. Below
// the picture the window's note area shows while there is a note: the window is as high as the
// two, and the picture stays as it is.
//
// The window is as large as the picture, whatever size the plane has. A picture larger than the
// screen's free area is shown in part, with scroll bars beside it, still at its own pixels: a
// scaled picture would no longer be the one that "Save Image" and `render` write. While the
// picture follows the window ("Fit Picture to Window") the user may resize the window, and the
// window tells the size its picture area then has.
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "plane/draw2d.h"

class QContextMenuEvent;
class QKeyEvent;
class QMouseEvent;
class QScrollBar;
class QSinglePointEvent;
class QWheelEvent;

namespace paramcurve {

class TNoteArea;

// A QImage over the surface's own bytes (no copy), with the fixed colour table. Valid while
// the bitmap keeps its size.
QImage surfaceImage(TBitmap& bitmap);

// The whole factor by which a screen of this device-pixel ratio shows the surface: the ratio
// rounded down, at least 1. A fractional factor would blur or unevenly widen the pixels.
int wholeScaleFactor(qreal devicePixelRatio);

// What the pointer, the wheel and the keys do over the picture. The plot window has one active
// tool at a time (exploring the view, or tracing the curve) and hands its input to that tool
// alone, so that no order among watchers decides who sees an event first. Each handler returns
// whether it took the event; one not taken goes on as the window's own.
class TPlotTool {
 public:
  virtual bool pointerPressed(QMouseEvent& event) = 0;
  virtual bool pointerMoved(QMouseEvent& event) = 0;
  virtual bool pointerReleased(QMouseEvent& event) = 0;
  virtual void pointerLeft() = 0;
  virtual bool wheelTurned(QWheelEvent& event) = 0;
  virtual bool keyPressed(QKeyEvent& event) = 0;
  virtual bool menuAsked(QContextMenuEvent& event) = 0;

 protected:
  ~TPlotTool() = default;
};

class TDraw2DWindow : public QWidget {
  Q_OBJECT
 public:
  // Takes over the plane's repaint hook; the plane must outlive the window.
  explicit TDraw2DWindow(TDraw2D& plane);
  ~TDraw2DWindow() override;

  TDraw2D& plane() { return plane_; }
  // How many times the plane asked for an immediate repaint.
  std::uint64_t repaintRequests() const { return repaintRequests_; }

  // The whole factor the surface is shown at on this window's screen.
  int surfaceScale() const;
  // The surface's size in its own pixels: the plane's, 500 x 500 before the plane has one.
  QSize surfaceSize() const;
  // The whole surface as shown, in the window's coordinates.
  QSize shownSize() const;
  // Where the picture lies in the window: its top-left, as wide and high as the part of the
  // surface shown (all of it, unless the picture is larger than the screen).
  QRect pictureRect() const;
  // How far the picture is scrolled: the window point (0, 0) shows this point of the picture
  // (in the window's coordinates); (0, 0) while the whole picture shows.
  QPoint scrollOffset() const;
  // The note area below the picture.
  TNoteArea& notes() { return *notes_; }
  // The surface pixel under a point of the window (in the window's own coordinates), as
  // fractional column and row: the pixel is their whole parts.
  QPointF surfacePoint(QPointF at) const;
  static QPoint surfacePixel(QPointF surfacePoint);
  // The point of the window (its own coordinates) where a point of the surface is shown.
  QPointF windowPoint(QPointF surfacePoint) const;
  // The point of the window (in its own coordinates) that a mouse or wheel event over it points
  // at, unrounded: on a screen scaled by 2, device pixel 2k + 1 lies at k + 0.5, and the event's
  // position(), rounded to whole coordinates, would put it on the next surface pixel.
  QPointF pointerPoint(const QSinglePointEvent& event) const;

  // The tool that takes the window's input from now on (none: the window's own handling).
  void setTool(TPlotTool* tool) { tool_ = tool; }
  TPlotTool* tool() const { return tool_; }
  // A child that covers the picture, and is kept so when the window changes size (the trace's
  // layer).
  void cover(QWidget& child);
  // Asked before the window closes (and with it the program); false keeps it open.
  std::function<bool()> mayClose;

  // Whether the user may resize the window, its picture then following it; otherwise it keeps
  // the size of the picture. Turned off, the window takes the picture's size again.
  void setFollowsWindow(bool on);
  bool followsWindow() const { return follows_; }
  // The surface's size the picture area of the window now holds (at the whole factor, each side
  // within the picture's limits): what the picture takes when it follows the window.
  QSize areaSurfaceSize() const;
  // Takes the plane's size after a Draw that may have changed it: the window is made as large
  // as the new picture.
  void followPicture();

 signals:
  // The user resized the window while the picture follows it.
  void areaResized();
  // The part of the picture shown moved (its scroll bars).
  void scrolled();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // Sizes the window to the surface at the whole factor of its screen (the part of it the
  // screen holds, with scroll bars), and the note area below it. While the picture follows the
  // window, keeps the window's width and its picture's area, and only makes room for the note.
  void fitToScale();
  // The picture's area and the scroll bars in a window of this width and height.
  void layOut(QSize window);
  bool toTool(QEvent* event);

  TDraw2D& plane_;
  TNoteArea* notes_ = nullptr;
  std::uint64_t repaintRequests_ = 0;
  TPlotTool* tool_ = nullptr;
  QList<QWidget*> covers_;
  QScrollBar* across_ = nullptr;
  QScrollBar* down_ = nullptr;
  // The part of the picture shown, in the window's coordinates.
  QSize view_;
  // The surface's size the window was last fitted to.
  QSize fitted_;
  bool follows_ = false;
  // The window manager's frame around the window, as last seen.
  QSize frame_;
  // Set while the window resizes itself: that is no resize by the user.
  bool fitting_ = false;
};

}  // namespace paramcurve
