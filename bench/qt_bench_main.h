// The main of a benchmark that needs a QApplication (a window painted, a timer fired): headless
// unless a display is asked for, as scripts/bench runs these under Xvfb.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardPaths>

namespace paramcurve::bench {

inline int RunQtBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // A setting a benchmark turns on goes to Qt's test settings, never the user's.
  QStandardPaths::setTestModeEnabled(true);
  benchmark::Initialize(&argc, argv);
  QApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace paramcurve::bench
