#include "gui/app/desktop.h"

#include <dlfcn.h>

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QtGlobal>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <system_error>
#include <thread>

#include "gui/app/control_panel_window.h"
#include "gui/files/plot_files.h"
#include "gui/shared/draw2d_window.h"
#include "gui/shared/reporter.h"

namespace paramcurve {

namespace {

QtMessageHandler previousHandler = nullptr;

// While the application object is being made, a fatal message means that no platform could be
// opened (a display that does not answer, say). Qt would abort with its own text; say what
// happened and how to go on instead, and end with the no-display code.
void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
  if (type == QtFatalMsg) {
    // Qt's own text (reinstall the application) would mislead: the display is what failed.
    const char* display = std::getenv("DISPLAY");
    const QByteArray detail = (display != nullptr && *display != '\0')
                                  ? QByteArray("the display '") + display + "' could not be opened"
                                  : QByteArray("no window system could be opened");
    reportNoDisplay(detail.constData());
    std::fflush(stderr);
    std::_Exit(kExitNoDisplay);
  }
  if (previousHandler != nullptr) previousHandler(type, context, msg);
}

// With PARAMCURVE_STARTUP_T0 set to the launch time (nanoseconds since the epoch, as
// `date +%s%N` prints it), prints how long it took until both windows had been painted once.
class StartupClock final : public QObject {
 public:
  StartupClock(long long launchNs, QWidget* a, QWidget* b) : launchNs_(launchNs), a_(a), b_(b) {
    a_->installEventFilter(this);
    b_->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      if (watched == a_) paintedA_ = true;
      if (watched == b_) paintedB_ = true;
      if (paintedA_ && paintedB_ && !reported_) {
        reported_ = true;
        const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        // Processor time too, which other work on the machine does not stretch; it runs on
        // across the exec from `paramcurve`.
        std::fprintf(stderr,
                     "paramcurve: both windows painted %.1f ms after launch, "
                     "%.1f ms of processor time\n",
                     static_cast<double>(now - launchNs_) / 1e6,
                     1e3 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC);
      }
    }
    return false;
  }

 private:
  long long launchNs_;
  QWidget* a_;
  QWidget* b_;
  bool paintedA_ = false, paintedB_ = false, reported_ = false;
};

long long startupLaunchTime() {
  const char* text = std::getenv("PARAMCURVE_STARTUP_T0");
  if (text == nullptr) return 0;
  const char* end = text + std::strlen(text);
  long long ns = 0;
  const auto [ptr, ec] = std::from_chars(text, end, ns);
  return (ec == std::errc() && ptr == end && ns > 0) ? ns : 0;
}

// Reading fontconfig's configuration (some sixty small XML files) is the largest single step
// of start-up, larger than connecting to the display. Qt reads it the first time a font is
// measured, which is when the panel's labels are made; this reads it on a second thread while
// the application object connects to the display, and Qt then finds it read. It is the same
// default configuration that Qt's own call would read, so the fonts chosen and their rendering
// stay the same; fontconfig makes its default configuration once, whichever thread asks first.
// The library is the one Qt's GUI module is linked with, looked up in the process rather than
// linked here; without it (a Qt built without fontconfig) nothing is done.
void readFontConfiguration() {
  using FcInitFunction = int (*)();
  if (const auto init = reinterpret_cast<FcInitFunction>(::dlsym(RTLD_DEFAULT, "FcInit"))) init();
}

}  // namespace

void configureApplication() {
  QApplication::setQuitOnLastWindowClosed(false);
}

int runDesktop(int& argc, char** argv) {
  previousHandler = qInstallMessageHandler(startupMessageHandler);
  // Both windows are scaled by a whole factor only: a screen's own factor and the one asked for
  // through QT_SCALE_FACTOR are each rounded down, to at least 1 (the plot window also rounds
  // down whatever ratio it ends up with, per-screen factors included).
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
    bool ok = false;
    const double asked = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    if (ok) qputenv("QT_SCALE_FACTOR", QByteArray::number(wholeScaleFactor(asked)));
  }
  std::thread fonts;
  try {
    fonts = std::thread(readFontConfiguration);
  } catch (const std::system_error&) {
    // No second thread: Qt reads the configuration itself, as it always could.
  }
  QApplication app(argc, argv);
  qInstallMessageHandler(previousHandler);
  configureApplication();
  // Read before the panel's first font is measured, so that it is never read twice.
  if (fonts.joinable()) fonts.join();

  MessageBoxReporter reporter;
  const auto panel = startDesktop(reporter);
  std::unique_ptr<StartupClock> clock;
  if (const long long launch = startupLaunchTime(); launch != 0) {
    clock = std::make_unique<StartupClock>(launch, panel.get(), &panel->draw2DWindow());
  }
  // A plot file named on the command line (Qt has taken its own options out of argv) opens
  // once the windows are up, as "Open Plot..." would open it.
  if (argc > 1 && argv[1] != nullptr) {
    const QString path = QFile::decodeName(argv[1]);
    QTimer::singleShot(0, panel.get(), [&panel, path] { panel->plotFiles().open(path); });
  }
  return QApplication::exec();
}

}  // namespace paramcurve
