#include "gui/shared/draw2d_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSinglePointEvent>
#include <QWheelEvent>
#include <cmath>

#include "gui/shared/plot_notes.h"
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

int wholeScaleFactor(qreal devicePixelRatio) {
  // A ratio a hair below a whole number is that number (2.0 may arrive as 1.9999999).
  const int whole = static_cast<int>(std::floor(devicePixelRatio + 1e-6));
  return whole < 1 ? 1 : whole;
}

TDraw2DWindow::TDraw2DWindow(TDraw2D& plane) : plane_(plane) {
  setObjectName(QStringLiteral("Draw2D"));
  // The form's own caption and place; start-up replaces both before the window is shown.
  setWindowTitle(QStringLiteral("2D Graphic Plane"));
  move(311, 91);
  // The client area is the plane, pixel for pixel, and the note area below it while a note
  // shows: no resizing, and no scaling but by a whole factor on a screen that Qt scales.
  notes_ = new TNoteArea(*this, "PlotNote");
  notes_->resized = [this] { fitToScale(); };
  fitToScale();
  setAttribute(Qt::WA_OpaquePaintEvent);
  plane_.Image1.OnRepaint = [this] {
    ++repaintRequests_;
    repaint();
  };
}

TDraw2DWindow::~TDraw2DWindow() {
  plane_.Image1.OnRepaint = nullptr;
}

int TDraw2DWindow::surfaceScale() const {
  return wholeScaleFactor(devicePixelRatioF());
}

QPointF TDraw2DWindow::surfacePoint(QPointF at) const {
  const qreal toSurface = devicePixelRatioF() / surfaceScale();
  return at * toSurface;
}

QPoint TDraw2DWindow::surfacePixel(QPointF surfacePoint) {
  return {static_cast<int>(std::floor(surfacePoint.x())),
          static_cast<int>(std::floor(surfacePoint.y()))};
}

QPointF TDraw2DWindow::pointerPoint(const QSinglePointEvent& event) const {
  // Qt keeps the fraction of the device pixel in a mouse event's place in the top-level window,
  // and in a wheel event only in its place on the screen.
  if (event.type() == QEvent::Wheel) return mapFromGlobal(event.globalPosition());
  return mapFrom(window(), event.scenePosition());
}

QRect TDraw2DWindow::pictureRect() const {
  // At factor k the surface covers k * 500 device pixels, which is this many of the window's.
  const qreal size = surfaceScale() * kSurfaceSize / devicePixelRatioF();
  const int side = static_cast<int>(std::ceil(size - 1e-6));
  return {0, 0, side, side};
}

void TDraw2DWindow::fitToScale() {
  const QRect picture = pictureRect();
  const int noteHeight = notes_->heightAt(picture.width());
  notes_->setGeometry(0, picture.bottom() + 1, picture.width(), noteHeight);
  setFixedSize(picture.width(), picture.height() + noteHeight);
}

void TDraw2DWindow::cover(QWidget& child) {
  child.setGeometry(pictureRect());
  covers_.append(&child);
  connect(&child, &QObject::destroyed, this, [this, c = &child] { covers_.removeAll(c); });
}

bool TDraw2DWindow::toTool(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return tool_->pointerPressed(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
      return tool_->pointerMoved(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
      return tool_->pointerReleased(*static_cast<QMouseEvent*>(event));
    case QEvent::Leave:
      tool_->pointerLeft();
      return false;
    case QEvent::Wheel:
      return tool_->wheelTurned(*static_cast<QWheelEvent*>(event));
    case QEvent::KeyPress:
      return tool_->keyPressed(*static_cast<QKeyEvent*>(event));
    case QEvent::ContextMenu:
      return tool_->menuAsked(*static_cast<QContextMenuEvent*>(event));
    default:
      return false;
  }
}

bool TDraw2DWindow::event(QEvent* event) {
  if (event->type() == QEvent::ScreenChangeInternal) fitToScale();
  if (event->type() == QEvent::Resize) {
    for (QWidget* child : std::as_const(covers_)) child->setGeometry(pictureRect());
  }
  if (tool_ != nullptr && toTool(event)) {
    event->accept();
    return true;
  }
  return QWidget::event(event);
}

void TDraw2DWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  QImage image = surfaceImage(plane_.Image1.Picture);
  const int k = surfaceScale();
  const qreal dpr = devicePixelRatioF();
  // The window is white wherever the surface does not reach (before InitPlane, say).
  if (image.isNull() || image.width() * k < width() * dpr || image.height() * k < height() * dpr)
    painter.fillRect(event->rect(), Qt::white);
  if (image.isNull()) return;
  // Drawn at k device pixels a surface pixel; without smoothing, scaling repeats pixels.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  image.setDevicePixelRatio(dpr / k);
  painter.drawImage(QPointF(0, 0), image);
}

// The plot window is the main window: closing it ends the program, even with the panel open.
void TDraw2DWindow::closeEvent(QCloseEvent* event) {
  if (mayClose && !mayClose()) {
    event->ignore();
    return;
  }
  event->accept();
  QCoreApplication::exit(0);
}

}  // namespace paramcurve
