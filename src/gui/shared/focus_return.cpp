#include "gui/shared/focus_return.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace paramcurve {

namespace {

constexpr char kCallerProperty[] = "paramcurveFocusToCaller";

class FocusReturn final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only the program's own showing and hiding: a window manager that hides and shows a
    // window again (another desktop, a minimised window) changes nothing of where the user was.
    if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || event->spontaneous())
      return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog == nullptr || !dialog->isWindow()) return false;
    if (event->type() == QEvent::Show) {
      opened(dialog);
    } else {
      closed(dialog);
    }
    return false;
  }

 private:
  struct Open {
    QPointer<QDialog> dialog;
    QPointer<QWidget> focus;
  };

  void opened(QDialog* dialog) {
    if (dialog->property(kCallerProperty).toBool()) return;
    // Qt moves the focus into the dialog only once it is shown: here it is still where it was.
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus->window() == dialog) return;
    open_.append({dialog, focus});
  }

  void closed(QDialog* dialog) {
    for (qsizetype i = open_.size() - 1; i >= 0; --i) {
      if (open_[i].dialog != dialog) continue;
      const QPointer<QWidget> focus = open_[i].focus;
      open_.remove(i);
      giveBack(focus);
      // Once more when the events of the closing have been handled: the window manager
      // activates the dialog's parent after it has gone, and a handler of the dialog's answer
      // (an opened file drawn) may move the focus on the way.
      QTimer::singleShot(0, this, [this, focus] { giveBack(focus); });
      QTimer::singleShot(150, this, [this, focus] { giveBack(focus); });
      return;
    }
  }

  static void giveBack(const QPointer<QWidget>& focus) {
    if (focus == nullptr || !focus->isVisible() || !focus->isEnabled()) return;
    // A dialog that follows (the file dialog after "Save" in the question) keeps the focus.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != focus->window()) return;
    if (QApplication::focusWidget() == focus) return;
    QWidget* window = focus->window();
    if (!window->isActiveWindow()) {
      window->raise();
      window->activateWindow();
    }
    focus->setFocus(Qt::OtherFocusReason);
  }

  QList<Open> open_;
};

}  // namespace

void installFocusReturn() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  qApp->installEventFilter(new FocusReturn(qApp));
}

void leaveFocusToCaller(QWidget* dialog) {
  dialog->setProperty(kCallerProperty, true);
}

}  // namespace paramcurve
