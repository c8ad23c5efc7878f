// Start-up and shutdown: which window appears first and how, what "Exit" does, and which
// window's closing ends the program.
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "gui/app/control_panel_window.h"
#include "gui/app/desktop.h"
#include "gui/shared/draw2d_window.h"
#include "gui_test_util.h"

using namespace paramcurve;
using namespace paramcurve::test;

namespace {

// Records each top-level window as it is shown, with what the plot window looked like then.
class ShowRecorder final : public QObject {
 public:
  // One Show event of a top-level window: its objectName, title and position at that moment.
  struct Shown {
    QString name;
    QString title;
    QPoint pos;
  };
  // Kept in the order the Show events arrived, so index 0 is the first window shown.
  QList<Shown> shown;
  // Set on each Show of a TDraw2DWindow. It is true only when the plane's surface has exactly
  // 500*500 = 250000 bytes and every byte is 255.
  bool surfaceWhiteWhenShown = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(watched);
    // isWindow() drops the Show events of child controls, so only top-level windows are recorded.
    if (event->type() == QEvent::Show && w != nullptr && w->isWindow()) {
      shown.append({w->objectName(), w->windowTitle(), w->pos()});
      if (auto* plot = qobject_cast<TDraw2DWindow*>(w)) {
        const auto bytes = surfaceBytes(plot->plane());
        surfaceWhiteWhenShown =
            bytes.size() == 500u * 500u &&
            std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 255; });
      }
    }
    // Returning false lets every event go on to its target.
    return false;
  }
};

// Runs the event loop until the code under test ends it, or a time limit does.
int runLoop() {
  // If nothing ends the loop within 5000 ms, it exits with kLoopTimedOut, which fails the callers'
  // comparison with 0.
  QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(kLoopTimedOut); });
  return QApplication::exec();
}

}  // namespace

class TestLifecycle : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { configureApplication(); }

  void plotWindowIsShownFirstAndWhite();
  void exitHidesThePlotWindowAndEndsTheLoop();
  void nothingIsHandledAfterExit();
  void closingThePanelOnlyHidesIt();
  void closingThePlotWindowEndsTheProgram();

 private:
  RecordingReporter reporter_;
};

void TestLifecycle::plotWindowIsShownFirstAndWhite() {
  ShowRecorder recorder;
  // Installed on the application before start-up, the filter sees every window startDesktop shows.
  // It is removed right after, so the later checks see only what start-up showed.
  qApp->installEventFilter(&recorder);
  auto panel = startDesktop(reporter_);
  qApp->removeEventFilter(&recorder);

  QCOMPARE(recorder.shown.size(), 2);
  QCOMPARE(recorder.shown[0].name, QStringLiteral("Draw2D"));
  QCOMPARE(recorder.shown[0].title, QStringLiteral("Parametric Curve"));
  QCOMPARE(recorder.shown[0].pos, QPoint(400, 40));
  QVERIFY(recorder.surfaceWhiteWhenShown);
  QCOMPARE(recorder.shown[1].name, QStringLiteral("Control_Panel"));
  QCOMPARE(recorder.shown[1].pos, QPoint(202, 38));
  QVERIFY(reporter_.faults.isEmpty());
}

void TestLifecycle::exitHidesThePlotWindowAndEndsTheLoop() {
  auto panel = startDesktop(reporter_);
  bool plotHiddenWhenLoopEnded = false;
  // A zero-delay timer clicks Exit only once exec() is running, so the quit happens inside the
  // loop.
  QTimer::singleShot(0, qApp, [&] { clickThroughWindow(control(panel.get(), "Button2")); });
  // aboutToQuit is emitted as the loop ends, when the plot must already be hidden. The single-shot
  // connection keeps this lambda, which holds locals by reference, from running again on a later
  // quit.
  connect(
      qApp, &QCoreApplication::aboutToQuit, this,
      [&] { plotHiddenWhenLoopEnded = !panel->draw2DWindow().isVisible(); },
      Qt::SingleShotConnection);
  QCOMPARE(runLoop(), 0);
  QVERIFY(plotHiddenWhenLoopEnded);
  QVERIFY(!panel->draw2DWindow().isVisible());
}

// "Exit" ends the program at once: input that arrives after it, before the loop has wound
// down, is not handled.
void TestLifecycle::nothingIsHandledAfterExit() {
  auto panel = startDesktop(reporter_);
  auto* eqX = control<QLineEdit>(panel.get(), "EditEq1");
  // All three inputs come in one callback after Exit, before the loop runs again. A blue pixel or
  // a changed x equation would show that Draw or the key was still handled.
  QTimer::singleShot(0, qApp, [&] {
    clickThroughWindow(control(panel.get(), "Button2"));
    clickThroughWindow(control(panel.get(), "Button1"));
    QTest::keyClick(eqX, Qt::Key_X);
  });
  QCOMPARE(runLoop(), 0);
  QVERIFY(!surfaceHolds(panel->plane(), kIndexBlue));
  QCOMPARE(eqX->text(), QStringLiteral("3*sin(3*t)"));
}

void TestLifecycle::closingThePanelOnlyHidesIt() {
  auto panel = startDesktop(reporter_);
  TDraw2DWindow& plot = panel->draw2DWindow();
  bool stillRunning = false;
  // Closing the panel at 0 ms must not end the loop. At 50 ms the panel is hidden and the plot
  // still shown, and only closing the plot then ends the loop.
  QTimer::singleShot(0, qApp, [&] { panel->close(); });
  QTimer::singleShot(50, qApp, [&] {
    stillRunning = !panel->isVisible() && plot.isVisible();
    plot.close();
  });
  QCOMPARE(runLoop(), 0);
  QVERIFY(stillRunning);
}

void TestLifecycle::closingThePlotWindowEndsTheProgram() {
  auto panel = startDesktop(reporter_);
  QTimer::singleShot(0, qApp, [&] { panel->draw2DWindow().close(); });
  QCOMPARE(runLoop(), 0);
  QVERIFY(!panel->draw2DWindow().isVisible());
}

QTEST_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"
