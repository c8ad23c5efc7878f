// Helpers shared by the desktop program's tests: a reporter that records instead of showing,
// clicks that travel the window system's path (so modality applies to them), typing into the
// edits, and the headless Draw command to compare surfaces with.
#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "gui/app/control_panel_window.h"
#include "gui/shared/reporter.h"
#include "panel/control_panel.h"
#include "panel/start_up.h"
#include "plane/draw2d.h"
#include "support/surface.h"

namespace paramcurve::test {

class RecordingReporter final : public BoxReporter {
 public:
  void showError(const QString& text) override {
    if (onShow) onShow();
    errors << text;
  }
  void showFault(const QString& text) override {
    if (onShow) onShow();
    faults << text;
  }
  void clear() {
    errors.clear();
    faults.clear();
    onShow = nullptr;
  }
  QStringList errors;
  QStringList faults;
  // Called as a box would open, before it is recorded.
  std::function<void()> onShow;
};

// The desktop a test case starts in init() and closes in cleanup(), reporting to a recorder that
// starts each case empty. A test class derives from it after QObject.
class DesktopFixture {
 protected:
  void startPanel() {
    reporter_.clear();
    panel_ = startDesktop(reporter_);
  }
  void closePanel() { panel_.reset(); }

  RecordingReporter reporter_;
  std::unique_ptr<TControlPanelWindow> panel_;
};

// Shows the real boxes and counts them.
class CountingReporter final : public BoxReporter {
 public:
  void showError(const QString& text) override {
    ++shown;
    real.showError(text);
  }
  void showFault(const QString& text) override {
    ++shown;
    real.showFault(text);
  }
  MessageBoxReporter real;
  int shown = 0;
};

template <typename W = QWidget>
W* control(QWidget* panel, const char* name) {
  return panel->findChild<W*>(QString::fromLatin1(name));
}

// A left click in the middle of a widget, delivered through its top-level window as the window
// system would deliver it: a window blocked by a modal box does not get it.
inline void clickThroughWindow(QWidget* widget) {
  QWidget* top = widget->window();
  const QPoint at = widget->mapTo(top, widget->rect().center());
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

// Ends a modal box that is still open five seconds on, should the code under test never close
// it: a failing case then fails instead of waiting for a click.
inline void closeModalBoxLater(QObject* context) {
  QTimer::singleShot(5000, context, [] {
    if (auto* w = QApplication::activeModalWidget()) w->close();
  });
}

using Typing = std::map<QString, QString>;  // edit name -> text typed into it

// Replaces an edit's text the way a user does: select all, then type. Characters beyond
// Latin-1 arrive as an input method's commit, which is how they are typed.
inline void typeInto(QLineEdit* edit, const QString& text) {
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  for (const QChar c : text) {
    if (c.unicode() < 0x80 && c.unicode() >= 0x20) {
      QTest::keyClicks(edit, QString(c));
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QCoreApplication::sendEvent(edit, &commit);
    }
  }
}

inline std::vector<std::uint8_t> surfaceBytes(TDraw2D& plane) {
  return test::SurfaceBytes(plane.Image1.Picture);
}

inline bool surfaceHolds(TDraw2D& plane, std::uint8_t index) {
  for (const std::uint8_t b : surfaceBytes(plane))
    if (b == index) return true;
  return false;
}

// What the headless path draws for the same texts.
struct Headless {
  TDraw2D plane;
  TControl_Panel panel;
  TDrawOutcome outcome;
  explicit Headless(const TPanelTexts& fields) {
    StartUpPlane(plane);
    outcome = panel.Param_Curve(fields, plane);
  }
};

// Ends a nested event loop that a test runs, should the code under test never end it.
inline constexpr int kLoopTimedOut = 99;

}  // namespace paramcurve::test

Q_DECLARE_METATYPE(paramcurve::test::Typing)
