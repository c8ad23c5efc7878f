// The windows under load, on a real X server (run under Xvfb with the xcb platform): a huge
// text pasted into each edit, a long run of "Draw" clicks, and a storm of wheel turns and
// drags over the plot. Outcomes are asserted, times only printed; a watchdog thread ends the
// program when a case makes no progress for 30 s.
//
// PARAMCURVE_STRESS_LONG=1 gives the long form: 16 MB pastes, 10 000 clicks, five storms.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "gui/app/control_panel_window.h"
#include "gui/app/desktop.h"
#include "gui/plot/plot_view.h"
#include "gui/shared/draw2d_window.h"
#include "gui_test_util.h"

using namespace paramcurve;
using namespace paramcurve::test;

namespace {

bool longForm() {
  const char* v = std::getenv("PARAMCURVE_STRESS_LONG");
  return v != nullptr && *v != '\0' && *v != '0';
}

// Ends the process when a case has made no progress for 30 s (a long case re-arms it as it
// goes): a hang in the event loop or in a handler cannot be caught from the thread that hangs.
class Watchdog {
 public:
  static constexpr std::chrono::seconds kLimit{30};
  Watchdog()
      : thread_([this] {
          while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const auto deadline = deadline_.load();
            if (deadline != 0 &&
                std::chrono::steady_clock::now().time_since_epoch().count() > deadline) {
              std::fprintf(stderr, "FAIL: watchdog: %s has run for more than %lld s\n",
                           name_.load(), static_cast<long long>(kLimit.count()));
              std::fflush(stderr);
              std::_Exit(1);
            }
          }
        }) {}
  ~Watchdog() {
    stop_ = true;
    thread_.join();
  }
  void arm(const char* name) {
    name_ = name;
    deadline_ = (std::chrono::steady_clock::now() + kLimit).time_since_epoch().count();
  }
  void disarm() { deadline_ = 0; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<std::chrono::steady_clock::rep> deadline_{0};
  std::atomic<const char*> name_{""};
  std::thread thread_;
};

// The process's peak resident memory, in kB.
long peakKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  }
  return -1;
}

// Closes every message box as soon as it is open, by its "OK", and remembers what it said.
class BoxCloser final : public QObject {
 public:
  BoxCloser() {
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      titles << box->windowTitle();
      texts << box->text();
      box->button(QMessageBox::Ok)->click();
    });
    timer_.start(5);
  }
  QStringList titles;
  QStringList texts;

 private:
  QTimer timer_;
};

}  // namespace

class TestStressWindows : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { configureApplication(); }
  void init() {
    watchdog_.arm(QTest::currentTestFunction());
    panel_ = startDesktop(reporter_);
    QVERIFY(QTest::qWaitForWindowExposed(&panel_->draw2DWindow()));
  }
  void cleanup() {
    panel_.reset();
    watchdog_.disarm();
  }

  void hugePasteIntoEachEdit_data();
  void hugePasteIntoEachEdit();
  void manyDrawsKeepMemoryFlat();
  void stormOverThePlot();

 private:
  Watchdog watchdog_;
  CountingReporter reporter_;
  std::unique_ptr<TControlPanelWindow> panel_;
};

void TestStressWindows::hugePasteIntoEachEdit_data() {
  QTest::addColumn<QString>("edit");
  QTest::addColumn<QString>("unit");   // repeated up to the size of the paste
  QTest::addColumn<QString>("title");  // of the box that the Draw command shows
  const QString error = QStringLiteral("Error");
  const QString report = applicationTitle();
  // An equation of a million terms does not compile; a number of a million digits overflows.
  QTest::newRow("x equation") << "EditEq1"
                              << "t+" << error;
  QTest::newRow("y equation") << "EditEq2"
                              << "t+" << error;
  for (const char* name : {"EditX1", "EditX2", "EditY1", "EditY2", "EditT1", "EditT2", "EditSeg"}) {
    QTest::newRow(name) << name << "1234567890" << report;
  }
}

// The box comes, the program keeps answering (a second Draw shows the box again, and with the
// edit's text put back the plot is drawn), and the edit holds exactly what was pasted.
void TestStressWindows::hugePasteIntoEachEdit() {
  QFETCH(QString, edit);
  QFETCH(QString, unit);
  QFETCH(QString, title);
  const qsizetype size = longForm() ? 16 << 20 : 1 << 20;
  QString text = unit.repeated(size / unit.size() + 1);
  text.truncate(size);

  auto* field = control<QLineEdit>(panel_.get(), edit.toLatin1().constData());
  const QString initial = field->text();
  BoxCloser closer;
  QElapsedTimer clock;
  clock.start();
  QGuiApplication::clipboard()->setText(text);
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  const qint64 pasteMs = clock.restart();
  QCOMPARE(field->text().size(), text.size());
  QVERIFY(field->text() == text);

  auto* draw = control(panel_.get(), "Button1");
  clickThroughWindow(draw);
  const qint64 firstMs = clock.restart();
  clickThroughWindow(draw);
  const qint64 secondMs = clock.restart();
  QCOMPARE(reporter_.shown, 2);
  QCOMPARE(closer.titles, QStringList({title, title}));
  QVERIFY(field->text() == text);

  field->setText(initial);
  clickThroughWindow(draw);
  QCOMPARE(reporter_.shown, 2);
  Headless expected{TPanelTexts{}};
  QVERIFY(surfaceBytes(panel_->plane()) == surfaceBytes(expected.plane));
  qInfo("%s: %lld bytes pasted in %lld ms; Draw with the box %lld ms, again %lld ms",
        qPrintable(edit), static_cast<long long>(size), pasteMs, firstMs, secondMs);
  reporter_.shown = 0;
}

// Clicks of "Draw" in a row: the peak memory after them stays within 1 MB of the peak after
// the first ten, and the picture is the one plot all along.
void TestStressWindows::manyDrawsKeepMemoryFlat() {
  const int clicks = longForm() ? 10000 : 1000;
  auto* draw = control(panel_.get(), "Button1");
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < 10; ++i) clickThroughWindow(draw);
  QCoreApplication::processEvents();
  const long peakAfterTen = peakKb();
  for (int i = 10; i < clicks; ++i) {
    clickThroughWindow(draw);
    if (i % 100 == 0) QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
  const long peakAfterAll = peakKb();
  const qint64 ms = clock.elapsed();

  QVERIFY(peakAfterTen > 0);
  qInfo("%d Draw clicks in %lld ms (%.2f ms each); peak memory %ld kB after ten, %ld kB after all",
        clicks, ms, static_cast<double>(ms) / clicks, peakAfterTen, peakAfterAll);
  QVERIFY2(peakAfterAll - peakAfterTen <= 1024,
           qPrintable(QStringLiteral("peak grew by %1 kB").arg(peakAfterAll - peakAfterTen)));
  QCOMPARE(reporter_.shown, 0);
  Headless expected{TPanelTexts{}};
  QVERIFY(surfaceBytes(panel_->plane()) == surfaceBytes(expected.plane));
}

// Wheel turns (whole notches and fractions, in and out) and drags (plain pans and shift-drag
// rectangles) at scattered places, from a fixed pseudo-random sequence: no box, the peak
// memory after them within 1 MB of the peak after the first few hundred, and at the end the
// fields and the picture agree (the picture is what the Draw command gives for the fields).
// The long form runs five storms, each after a click of "Draw", which starts a new history of
// views: the history keeps every step of a storm (some 0.2 kB each) until that click.
void TestStressWindows::stormOverThePlot() {
  constexpr int kEvents = 10000;
  const int rounds = longForm() ? 5 : 1;
  TDraw2DWindow& plot = panel_->draw2DWindow();
  auto* draw = control(panel_.get(), "Button1");
  clickThroughWindow(draw);
  std::uint32_t seed = 12345;
  const auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % n);
  };
  const auto place = [&] { return QPoint(next(500), next(500)); };
  QElapsedTimer clock;
  clock.start();
  long peakAfterWarmUp = 0, peakAfterAll = 0;
  int sent = 0, wheels = 0, drags = 0, nextBeat = 500;
  std::size_t steps = 0;
  QStringList peaks;  // kB, after each storm
  for (int round = 0; round < rounds; ++round) {
    if (round > 0) clickThroughWindow(draw);
    const int end = sent + kEvents;
    while (sent < end) {
      if (next(2) == 0) {
        static constexpr int kAngles[] = {120, -120, 240, -240, 30, -30, 60, -60};
        const QPoint at = place();
        QWheelEvent wheel(QPointF(at), QPointF(plot.mapToGlobal(at)), QPoint(),
                          QPoint(0, kAngles[next(8)]), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&plot, &wheel);
        ++sent;
        ++wheels;
      } else {
        const Qt::KeyboardModifiers modifiers = next(4) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::mousePress(&plot, Qt::LeftButton, modifiers, place());
        const int moves = 1 + next(4);
        for (int m = 0; m < moves; ++m) QTest::mouseMove(&plot, place());
        QTest::mouseRelease(&plot, Qt::LeftButton, modifiers, place());
        sent += moves + 2;
        ++drags;
      }
      if (peakAfterWarmUp == 0 && sent >= 300) {
        QCoreApplication::processEvents();
        peakAfterWarmUp = peakKb();
      }
      if (sent >= nextBeat) {
        nextBeat += 500;
        QCoreApplication::processEvents();
        watchdog_.arm(QTest::currentTestFunction());
      }
    }
    QCoreApplication::processEvents();
    steps = std::max(steps, panel_->explorer().history().Steps());
    // Before the check below, which makes a plane and copies of two surfaces of its own.
    peakAfterAll = peakKb();
    peaks << QString::number(peakAfterAll);
    Headless expected(panel_->readFields());
    QCOMPARE(static_cast<int>(expected.outcome.kind), static_cast<int>(TDrawOutcome::Kind::Drawn));
    QVERIFY(surfaceBytes(panel_->plane()) == surfaceBytes(expected.plane));
  }
  const qint64 ms = clock.elapsed();

  QStringList scale;
  for (const char* name : {"EditX1", "EditX2", "EditY1", "EditY2"})
    scale << control<QLineEdit>(panel_.get(), name)->text();
  qInfo(
      "%d events (%d wheel turns, %d drags) in %lld ms; at most %zu steps in the history; "
      "peak memory %ld kB after the first 300 events, %s kB after each storm; scale at the "
      "end: %s",
      sent, wheels, drags, ms, steps, peakAfterWarmUp, qPrintable(peaks.join(QLatin1Char(' '))),
      qPrintable(scale.join(QLatin1Char(' '))));
  QCOMPARE(reporter_.shown, 0);
  // One storm is measured from its first few hundred events; five from the end of the first,
  // whose history has by then grown as far as any storm's does.
  const long baseline = rounds > 1 ? peaks.first().toLong() : peakAfterWarmUp;
  QVERIFY2(peakAfterAll - baseline <= 1024,
           qPrintable(QStringLiteral("peak grew by %1 kB").arg(peakAfterAll - baseline)));
}

QTEST_MAIN(TestStressWindows)
#include "stress_windows.moc"
