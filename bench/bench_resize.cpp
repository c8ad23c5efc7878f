// From a resize of the plot window, with Fit Picture to Window on, to the painted window: the
// default curve at 799 segments (801 points, the most) on a picture of about 1200 x 1200. The
// step's path is the user's: the window's resize event, the waiting size drawn when the frame's
// timer fires, the fields given the size's text and the window repainted. A drag draws at most
// one step a frame: a step must stay within a frame of a 60 Hz screen (16.7 ms). The frame's
// wait itself is no cost of a step and is left out of the figure.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>
#include <memory>

#include "gui/app/control_panel_window.h"
#include "gui/plot/picture_size.h"
#include "gui/shared/draw2d_window.h"
#include "gui/shared/reporter.h"
#include "qt_bench_main.h"

namespace paramcurve {
namespace {

class SilentReporter final : public BoxReporter {
 public:
  void showError(const QString&) override { ++shown; }
  void showFault(const QString&) override { ++shown; }
  int shown = 0;
};

void BM_ResizeStepToPaint(benchmark::State& state) {
  SilentReporter reporter;
  std::unique_ptr<TControlPanelWindow> panel = startDesktop(reporter);
  TPanelTexts fields;
  fields.EditSeg = "799";
  fields.Size = "1200x1200";
  panel->document().typeAll(fields);
  panel->Param_Curve();
  TDraw2DWindow& plot = panel->draw2DWindow();
  plot.show();
  panel->pictureSizer().setFits(true);
  QApplication::processEvents();
  QSignalSpy drawn(&panel->pictureSizer(), &TPictureSizer::resizeDrawn);
  const int side = plot.width();
  int step = 0;
  for (auto _ : state) {
    // A frame since the last step: the step's draw is not held back.
    state.PauseTiming();
    QThread::msleep(TPictureSizer::kFrameMs + 1);
    state.ResumeTiming();
    ++step;
    const qsizetype before = drawn.count();
    plot.resize(side - step % 2, side - step % 2);
    while (drawn.count() == before) QApplication::processEvents();
  }
  if (reporter.shown != 0 || plot.plane().Image1.Width < 1199)
    state.SkipWithError("a step did not draw the window's size");
  panel->pictureSizer().setFits(false);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResizeStepToPaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace paramcurve

int main(int argc, char** argv) {
  return paramcurve::bench::RunQtBenchmarks(argc, argv);
}
