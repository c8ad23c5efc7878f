// The windows under load, on a real X server (run under Xvfb with the xcb platform): a huge
// text pasted into each edit, and a long run of "Draw" clicks. Outcomes are asserted, times
// only printed; a watchdog thread ends the program when one case runs longer than 30 s.
//
// PARAMCURVE_STRESS_LONG=1 gives the long form: 16 MB pastes and 10 000 clicks.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "gui/control_panel_window.h"
#include "gui/desktop.h"
#include "gui/draw2d_window.h"
#include "gui_test_util.h"

using namespace paramcurve;
using namespace paramcurve::testing;

namespace {

bool longForm() {
  const char* v = std::getenv("PARAMCURVE_STRESS_LONG");
  return v != nullptr && *v != '\0' && *v != '0';
}

// Ends the process when a case has not finished within its time: a hang in the event loop or
// in a handler cannot be caught from the thread that hangs.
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

QTEST_MAIN(TestStressWindows)
#include "stress_windows.moc"
