/*
 * Keeps one frame over the window that follows the application's focus. follow() picks the focused
 * control inside the window and watches its events, place() sets the frame kWidth beyond the
 * control in window coordinates, and the event filter places it again when the control moves,
 * resizes, shows or hides.
 */
#include "gui/shared/focus_frame.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace paramcurve {

TFocusFrame::TFocusFrame(QWidget& window) : QWidget(&window), window_(window) {
  setObjectName(QStringLiteral("FocusFrame"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  hide();
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
  // focusChanged reports only later changes, so the control focused already is framed now.
  follow(QApplication::focusWidget());
}

void TFocusFrame::follow(QWidget* focused) {
  // The previous control is unwatched first, or its moves would keep placing the frame.
  if (framed_ != nullptr) framed_->removeEventFilter(this);
  framed_ = nullptr;
  if (focused == nullptr || focused == this || focused == &window_ ||
      !window_.isAncestorOf(focused)) {
    hide();
    return;
  }
  framed_ = focused;
  // A control that moves, grows or is hidden takes its frame with it.
  framed_->installEventFilter(this);
  place();
}

void TFocusFrame::place() {
  if (framed_ == nullptr || !framed_->isVisible()) {
    hide();
    return;
  }
  const QRect control(framed_->mapTo(&window_, QPoint(0, 0)), framed_->size());
  setGeometry(control.adjusted(-kWidth, -kWidth, kWidth, kWidth));
  // Raised so that siblings stacked above it do not hide it.
  raise();
  show();
}

bool TFocusFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == framed_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
        place();
        break;
      default:
        break;
    }
  }
  return false;
}

void TFocusFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect r = rect();
  // Four bands around the control, inside this widget's edge; the middle stays unpainted.
  painter.fillRect(QRect(0, 0, r.width(), kWidth), kColour);
  painter.fillRect(QRect(0, r.height() - kWidth, r.width(), kWidth), kColour);
  // Side bands skip the corners: a 24 x 24 frame gets 24 x 2 top and bottom, 2 x 20 sides.
  painter.fillRect(QRect(0, kWidth, kWidth, r.height() - 2 * kWidth), kColour);
  painter.fillRect(QRect(r.width() - kWidth, kWidth, kWidth, r.height() - 2 * kWidth), kColour);
}

}  // namespace paramcurve
