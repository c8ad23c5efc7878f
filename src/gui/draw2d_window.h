// The plot window: a thin Qt window over the plane. The plane (TDraw2D) owns the surface; this
// window only shows it, unscaled at its top-left, and repaints when the plane asks.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>

#include "plane/draw2d.h"

namespace paramcurve {

// A QImage over the surface's own bytes (no copy), with the fixed colour table. Valid while
// the bitmap keeps its size.
QImage surfaceImage(TBitmap& bitmap);

class TDraw2DWindow : public QWidget {
  Q_OBJECT
 public:
  // Takes over the plane's repaint hook; the plane must outlive the window.
  explicit TDraw2DWindow(TDraw2D& plane);
  ~TDraw2DWindow() override;

  TDraw2D& plane() { return plane_; }
  // How many times the plane asked for an immediate repaint.
  std::uint64_t repaintRequests() const { return repaintRequests_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  TDraw2D& plane_;
  std::uint64_t repaintRequests_ = 0;
};

}  // namespace paramcurve
