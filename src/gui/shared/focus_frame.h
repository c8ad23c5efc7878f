// The frame around the panel's focused control: 2 pixels wide, in a colour that stands out at
// least 3:1 against the panel's background and the controls' own faces, drawn just outside the
// control so that it never covers what the control shows. One frame for the whole panel, moved
// with the focus; the controls keep the style's look.
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace paramcurve {

class TFocusFrame final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 2;
  static inline const QColor kColour{0, 0, 0};

  // Frames whichever control inside `window` has the focus.
  explicit TFocusFrame(QWidget& window);

  // The control framed now (null when the focus is elsewhere).
  QWidget* framed() const { return framed_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow(QWidget* focused);
  void place();

  QWidget& window_;
  QPointer<QWidget> framed_;
};

}  // namespace paramcurve
