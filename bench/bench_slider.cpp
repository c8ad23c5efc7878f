// From a parameter slider's step to the painted plot window, against the Draw command alone on
// the same texts: the default curve with K in it, at 799 segments (801 points, the most). The
// step's path is the user's: the slider's value changes, the waiting step is drawn on the next
// turn of the event loop (merged with any others), the fields take its text and the window
// repaints. The Draw command's share of a step is BM_DrawCommand over BM_SliderStepToPaint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <memory>
#include <string>

#include "gui/app/control_panel_window.h"
#include "gui/panel/parameter_rows.h"
#include "gui/plot/plot_view.h"
#include "gui/shared/reporter.h"
#include "panel/frame_values.h"
#include "panel/start_up.h"
#include "qt_bench_main.h"

namespace paramcurve {
namespace {

constexpr const char* kX = "3*sin(3*t)*(1+k/100)";
constexpr const char* kSegments = "799";

class SilentReporter final : public BoxReporter {
 public:
  void showError(const QString&) override { ++shown; }
  void showFault(const QString&) override { ++shown; }
  int shown = 0;
};

// The slider's texts with `count` curves, each a copy of the first with K in it, turned a little
// so that no two coincide.
TPanelTexts sliderCurves(std::size_t count) {
  TPanelTexts fields;
  fields.EditEq1 = kX;
  fields.EditSeg = kSegments;
  for (std::size_t k = 2; k <= count; ++k) {
    AddCurve(fields, 1);
    FieldText(fields, curveField(k, TCurvePart::X)) =
        "3*sin(3*t+" + std::to_string(k) + ")*(1+k/100)";
  }
  return fields;
}

// Over one curve and over 16: a step must stay within a frame of a 60 Hz screen (16.7 ms).
void BM_SliderStepToPaint(benchmark::State& state) {
  SilentReporter reporter;
  std::unique_ptr<TControlPanelWindow> panel = startDesktop(reporter);
  const TPanelTexts fields = sliderCurves(static_cast<std::size_t>(state.range(0)));
  panel->edit(TPanelField::EditEq1)->setText(QString::fromLatin1(kX));
  panel->edit(TPanelField::EditSeg)->setText(QString::fromLatin1(kSegments));
  panel->document().typeAll(fields);
  panel->Param_Curve();
  QApplication::processEvents();
  QSlider* slider = panel->parameterRows().slider('K');
  QSignalSpy drawn(&panel->explorer(), &TPlotExplorer::stepDrawn);
  int step = 0;
  for (auto _ : state) {
    step = step == kSliderSteps ? 1 : step + 1;
    const qsizetype before = drawn.count();
    slider->setValue(step);
    while (drawn.count() == before) QApplication::processEvents();
  }
  if (reporter.shown != 0) state.SkipWithError("a step ended with a box");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SliderStepToPaint)->ArgName("curves")->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_DrawCommand(benchmark::State& state) {
  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  TControl_Panel model;
  TPanelTexts fields = sliderCurves(static_cast<std::size_t>(state.range(0)));
  int step = 0;
  for (auto _ : state) {
    step = step == kSliderSteps ? 1 : step + 1;
    fields.Param('K').Value = FrameText(SliderValue(0, 10, step));
    benchmark::DoNotOptimize(model.Param_Curve(fields, *plane));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawCommand)->ArgName("curves")->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace paramcurve

int main(int argc, char** argv) {
  return paramcurve::bench::RunQtBenchmarks(argc, argv);
}
