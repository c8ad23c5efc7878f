#include "gui/shared/draw2d_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSinglePointEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "gui/shared/plot_notes.h"
#include "panel/fields.h"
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
  // Hidden until a picture is larger than the screen. They are no part of the focus chain: the
  // keys over the picture are its tools', and the wheel zooms.
  across_ = new QScrollBar(Qt::Horizontal, this);
  down_ = new QScrollBar(Qt::Vertical, this);
  for (QScrollBar* bar : {across_, down_}) {
    bar->setObjectName(bar == across_ ? QStringLiteral("PictureScrollAcross")
                                      : QStringLiteral("PictureScrollDown"));
    bar->setFocusPolicy(Qt::NoFocus);
    bar->hide();
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      update();
      emit scrolled();
    });
  }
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
  return (at + QPointF(scrollOffset())) * toSurface;
}

QPointF TDraw2DWindow::windowPoint(QPointF surfacePoint) const {
  const qreal toWindow = surfaceScale() / devicePixelRatioF();
  return surfacePoint * toWindow - QPointF(scrollOffset());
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

QSize TDraw2DWindow::surfaceSize() const {
  const TImage& image = plane_.Image1;
  if (image.Width <= 0 || image.Height <= 0) return {kSurfaceSize, kSurfaceSize};
  return {image.Width, image.Height};
}

QSize TDraw2DWindow::shownSize() const {
  // At factor k a side of n pixels covers k * n device pixels, which is this many of the
  // window's.
  const qreal toWindow = surfaceScale() / devicePixelRatioF();
  const auto side = [toWindow](int pixels) {
    return static_cast<int>(std::ceil(pixels * toWindow - 1e-6));
  };
  const QSize surface = surfaceSize();
  return {side(surface.width()), side(surface.height())};
}

QRect TDraw2DWindow::pictureRect() const {
  return {QPoint(0, 0), shownSize().boundedTo(view_)};
}

QPoint TDraw2DWindow::scrollOffset() const {
  return {across_->isHidden() ? 0 : across_->value(), down_->isHidden() ? 0 : down_->value()};
}

QSize TDraw2DWindow::areaSurfaceSize() const {
  const qreal toSurface = devicePixelRatioF() / surfaceScale();
  const auto side = [toSurface](int length) {
    const int pixels = static_cast<int>(std::floor(length * toSurface + 1e-6));
    return std::clamp(pixels, static_cast<int>(kMinPictureSide), static_cast<int>(kMaxPictureSide));
  };
  return {side(width()), side(height() - notes_->heightAt(width()))};
}

namespace {

// The room a window has on its screen: the screen's free area less the frame the window
// manager puts around it (known once the window shows).
QSize roomOnScreen(const QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
  QSize room = screen->availableGeometry().size();
  if (window.isVisible()) room -= window.frameGeometry().size() - window.geometry().size();
  return room;
}

// Moves a window that is to take this size (without its frame) so that, frame and all, it lies
// within the screen's free area, where it would reach beyond it: a window as large as the screen
// allows is of no use with its scroll bars off the screen.
void keepOnScreen(QWidget& window, QSize size) {
  const QScreen* screen = window.screen();
  if (screen == nullptr || !window.isVisible()) return;
  const QRect free = screen->availableGeometry();
  const QSize frame = window.frameGeometry().size() - window.geometry().size() + size;
  const QPoint from = window.frameGeometry().topLeft();
  const QPoint to(
      std::clamp(from.x(), free.left(), std::max(free.left(), free.right() + 1 - frame.width())),
      std::clamp(from.y(), free.top(), std::max(free.top(), free.bottom() + 1 - frame.height())));
  if (to != from) window.move(to);
}

}  // namespace

void TDraw2DWindow::layOut(QSize window) {
  const QSize shown = shownSize();
  const int noteHeight = notes_->heightAt(window.width());
  QSize area(window.width(), std::max(0, window.height() - noteHeight));
  // While the picture follows the window it is drawn to the window's size: no scroll bars.
  bool across = false, down = false;
  if (!follows_) {
    down = shown.height() > area.height();
    across = shown.width() > area.width() - (down ? down_->sizeHint().width() : 0);
    if (across && !down) down = shown.height() > area.height() - across_->sizeHint().height();
  }
  const int barWidth = down ? down_->sizeHint().width() : 0;
  const int barHeight = across ? across_->sizeHint().height() : 0;
  view_ = QSize(std::max(0, area.width() - barWidth), std::max(0, area.height() - barHeight));
  across_->setGeometry(0, view_.height(), view_.width(), barHeight);
  down_->setGeometry(view_.width(), 0, barWidth, view_.height());
  across_->setRange(0, std::max(0, shown.width() - view_.width()));
  across_->setPageStep(std::max(1, view_.width()));
  across_->setSingleStep(std::max(1, view_.width() / 20));
  down_->setRange(0, std::max(0, shown.height() - view_.height()));
  down_->setPageStep(std::max(1, view_.height()));
  down_->setSingleStep(std::max(1, view_.height() / 20));
  across_->setVisible(across);
  down_->setVisible(down);
  notes_->setGeometry(0, area.height(), window.width(), noteHeight);
  for (QWidget* child : std::as_const(covers_)) child->setGeometry(pictureRect());
}

void TDraw2DWindow::fitToScale() {
  fitted_ = surfaceSize();
  if (follows_) {
    // The window grows and shrinks with its note below the picture, as it does while fixed: the
    // picture's area, and with it the picture, stays as it is. The note area still has the
    // height of the last layout.
    const int area = height() - notes_->geometry().height();
    const QSize window(width(), area + notes_->heightAt(width()));
    if (window != size()) {
      fitting_ = true;
      resize(window);
      fitting_ = false;
    }
    layOut(size());
    return;
  }
  const QSize shown = shownSize();
  const QSize room = roomOnScreen(*this);
  // Only a picture that the screen cannot hold is scrolled; one that it holds shows whole, with
  // its note below it however high the two are together.
  QSize window;
  if (shown.width() <= room.width() && shown.height() <= room.height()) {
    window = QSize(shown.width(), shown.height() + notes_->heightAt(shown.width()));
  } else {
    const bool down = shown.height() > room.height();
    const int barWidth = down ? down_->sizeHint().width() : 0;
    const bool across = shown.width() + barWidth > room.width();
    const int barHeight = across ? across_->sizeHint().height() : 0;
    const int width = std::min(shown.width() + barWidth, room.width());
    const int height =
        std::min(shown.height() + barHeight + notes_->heightAt(width), room.height());
    window = QSize(width, height);
    keepOnScreen(*this, window);
  }
  fitting_ = true;
  setFixedSize(window);
  fitting_ = false;
  layOut(window);
}

void TDraw2DWindow::followPicture() {
  if (surfaceSize() == fitted_) return;
  if (!follows_) {
    fitToScale();
    return;
  }
  // The window takes the picture's size (as far as the screen has room); should the window
  // manager give it another, that is the size the picture then follows.
  fitted_ = surfaceSize();
  const QSize shown = shownSize();
  const QSize room = roomOnScreen(*this);
  const int width = std::min(shown.width(), room.width());
  const QSize window(width, std::min(shown.height() + notes_->heightAt(width), room.height()));
  keepOnScreen(*this, window);
  fitting_ = true;
  resize(window);
  fitting_ = false;
  layOut(size());
}

void TDraw2DWindow::setFollowsWindow(bool on) {
  if (on == follows_) return;
  follows_ = on;
  if (on) {
    const qreal toWindow = surfaceScale() / devicePixelRatioF();
    const int least = static_cast<int>(std::ceil(kMinPictureSide * toWindow - 1e-6));
    setMinimumSize(least, least);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layOut(size());
  } else {
    fitToScale();
  }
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
  // The window manager's frame is known only some time after the window shows: a picture that
  // the screen cannot hold is fitted again to the room the frame leaves.
  if (event->type() == QEvent::Move || event->type() == QEvent::Show) {
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame != frame_) {
      frame_ = frame;
      if (!across_->isHidden() || !down_->isHidden()) fitToScale();
    }
  }
  if (event->type() == QEvent::Resize) {
    layOut(size());
    if (follows_ && !fitting_) emit areaResized();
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
  // The window is white wherever the surface does not reach (before InitPlane, say), and in
  // the corner between two scroll bars.
  if (image.isNull() || image.width() * k < width() * dpr || image.height() * k < height() * dpr ||
      (!across_->isHidden() && !down_->isHidden()))
    painter.fillRect(event->rect(), Qt::white);
  if (image.isNull()) return;
  // Drawn at k device pixels a surface pixel; without smoothing, scaling repeats pixels.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  image.setDevicePixelRatio(dpr / k);
  painter.setClipRect(pictureRect());
  painter.drawImage(-QPointF(scrollOffset()), image);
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
