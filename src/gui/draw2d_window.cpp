#include "gui/draw2d_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QList>
#include <QPaintEvent>
#include <QPainter>

#include "panel/start_up.h"

namespace paramcurve {

QImage surfaceImage(TBitmap& bitmap) {
  if (bitmap.Width() <= 0 || bitmap.Height() <= 0) return {};
  // The writable constructor: setting the colour table then only changes the image's metadata,
  // where a read-only image would be copied.
  QImage image(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.BytesPerLine(),
               QImage::Format_Indexed8);
  QList<QRgb> colours;
  colours.reserve(static_cast<qsizetype>(bitmap.ColorTable().size()));
  for (const TRGBQuad& q : bitmap.ColorTable())
    colours.append(qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
  image.setColorTable(colours);
  return image;
}

TDraw2DWindow::TDraw2DWindow(TDraw2D& plane) : plane_(plane) {
  setObjectName(QStringLiteral("Draw2D"));
  // The form's own caption and place; start-up replaces both before the window is shown.
  setWindowTitle(QStringLiteral("2D Graphic Plane"));
  move(311, 91);
  // The client area is the plane, pixel for pixel: no scaling, no resizing.
  setFixedSize(kSurfaceSize, kSurfaceSize);
  setAttribute(Qt::WA_OpaquePaintEvent);
  plane_.Image1.OnRepaint = [this] {
    ++repaintRequests_;
    repaint();
  };
}

TDraw2DWindow::~TDraw2DWindow() {
  plane_.Image1.OnRepaint = nullptr;
}

void TDraw2DWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QImage image = surfaceImage(plane_.Image1.Picture);
  // The window is white wherever the surface does not reach (before InitPlane, say).
  if (image.width() < width() || image.height() < height())
    painter.fillRect(event->rect(), Qt::white);
  if (!image.isNull()) painter.drawImage(0, 0, image);
}

// The plot window is the main window: closing it ends the program, even with the panel open.
void TDraw2DWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  QCoreApplication::exit(0);
}

}  // namespace paramcurve
