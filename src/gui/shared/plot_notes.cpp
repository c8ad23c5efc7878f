#include "gui/shared/plot_notes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace paramcurve {

QLabel* overlayLabel(QWidget& window, const char* name, const char* style) {
  auto* label = new QLabel(&window);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setStyleSheet(QString::fromLatin1(style));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->hide();
  return label;
}

TNoteArea::TNoteArea(QWidget& window, const char* name) : QLabel(&window) {
  setObjectName(QString::fromLatin1(name));
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setStyleSheet(QStringLiteral(
      "background: #fff0f0; color: #a00000; border: 1px solid #a00000; padding: 2px 4px;"));
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void TNoteArea::showNote(Owner owner, const QString& text) {
  owner_ = owner;
  setText(text);
  show();
  if (resized) resized();
}

void TNoteArea::hideNote(Owner owner) {
  if (owner_ != owner || isHidden()) return;
  owner_ = nullptr;
  hide();
  clear();
  if (resized) resized();
}

QString TNoteArea::noteOf(Owner owner) const {
  return owner_ == owner && !isHidden() ? text() : QString();
}

int TNoteArea::heightAt(int width) const {
  if (isHidden()) return 0;
  // The style sheet's border and padding are the label's margins once it is polished.
  ensurePolished();
  return std::max(heightForWidth(width), minimumSizeHint().height());
}

bool TNoteArea::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      event->accept();
      return true;
    case QEvent::Enter:
      // The pointer has left the window's own part for the note: what the window shows about
      // the point under the pointer (its coordinates) goes, as when it leaves the window.
      if (QWidget* window = parentWidget()) {
        QEvent left(QEvent::Leave);
        QCoreApplication::sendEvent(window, &left);
      }
      return QLabel::event(event);
    default:
      return QLabel::event(event);
  }
}

}  // namespace paramcurve
