// The plot window: a thin Qt window over the plane. The plane (TDraw2D) owns the surface; this
// window only shows it, unscaled at its top-left, and repaints when the plane asks. On a screen
// that Qt scales, the surface is shown enlarged by a whole factor only, pixel for pixel. Below
// the picture the window's note area shows while there is a note: the window is as high as the
// two, and the picture stays as it is.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QWidget>
#include <cstdint>

#include "plane/draw2d.h"

class QSinglePointEvent;

namespace paramcurve {

class TNoteArea;

// A QImage over the surface's own bytes (no copy), with the fixed colour table. Valid while
// the bitmap keeps its size.
QImage surfaceImage(TBitmap& bitmap);

// The whole factor by which a screen of this device-pixel ratio shows the surface: the ratio
// rounded down, at least 1. A fractional factor would blur or unevenly widen the pixels.
int wholeScaleFactor(qreal devicePixelRatio);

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
  // Where the picture lies in the window: its top-left, as wide and high as the surface shown.
  QRect pictureRect() const;
  // The note area below the picture.
  TNoteArea& notes() { return *notes_; }
  // The surface pixel under a point of the window (in the window's own coordinates), as
  // fractional column and row: the pixel is their whole parts.
  QPointF surfacePoint(QPointF at) const;
  static QPoint surfacePixel(QPointF surfacePoint);
  // The point of the window (in its own coordinates) that a mouse or wheel event over it points
  // at, unrounded: on a screen scaled by 2, device pixel 2k + 1 lies at k + 0.5, and the event's
  // position(), rounded to whole coordinates, would put it on the next surface pixel.
  QPointF pointerPoint(const QSinglePointEvent& event) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // Sizes the window to the surface at the whole factor of its screen, and the note area below
  // it.
  void fitToScale();

  TDraw2D& plane_;
  TNoteArea* notes_ = nullptr;
  std::uint64_t repaintRequests_ = 0;
};

}  // namespace paramcurve
