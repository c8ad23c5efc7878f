// "Draw as You Type": from the end of a pause in the typing (the timer's slot) to the painted
// plot window, against the Draw command alone on the same texts. The typing alternates between
// two x equations of the default curve at 799 segments (801 points, the most), so that every
// pause has a new picture to draw; the step runs the Draw command on copies of the plane and the
// panel's state, takes them over and repaints the window before it returns.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <array>
#include <memory>
#include <string>

#include "gui/app/control_panel_window.h"
#include "gui/panel/typed_drawing.h"
#include "gui/shared/reporter.h"
#include "panel/start_up.h"
#include "qt_bench_main.h"

namespace paramcurve {
namespace {

constexpr std::array<const char*, 2> kTyped{"3*sin(3*t)", "3*sin(3*t)+0.5"};
constexpr const char* kSegments = "799";

class SilentReporter final : public BoxReporter {
 public:
  void showError(const QString&) override { ++shown; }
  void showFault(const QString&) override { ++shown; }
  int shown = 0;
};

// The typed texts with `count` curves, each a copy of the first turned a little.
TPanelTexts typedCurves(std::size_t count, const char* x) {
  TPanelTexts fields;
  fields.EditEq1 = x;
  fields.EditSeg = kSegments;
  for (std::size_t k = 2; k <= count; ++k) {
    AddCurve(fields, 1);
    FieldText(fields, curveField(k, TCurvePart::X)) = "3*sin(3*t+" + std::to_string(k) + ")";
  }
  return fields;
}

// Over one curve and over 16: the picture should follow the typing within a frame of a 60 Hz
// screen (16.7 ms) once the pause has passed.
void BM_TypedStepToPaint(benchmark::State& state) {
  SilentReporter reporter;
  std::unique_ptr<TControlPanelWindow> panel = startDesktop(reporter);
  const auto curves = static_cast<std::size_t>(state.range(0));
  panel->document().typeAll(typedCurves(curves, kTyped[0]));
  panel->Param_Curve();
  QApplication::processEvents();
  TTypedDrawing& typing = panel->typedDrawing();
  typing.setOn(true);
  QSignalSpy drawn(&typing, &TTypedDrawing::typedDrawn);
  std::size_t next = 1;
  for (auto _ : state) {
    state.PauseTiming();
    panel->document().type(TPanelField::EditEq1, kTyped[next]);
    next = 1 - next;
    state.ResumeTiming();
    typing.drawTyped();
  }
  if (reporter.shown != 0 || drawn.count() != static_cast<qsizetype>(state.iterations()))
    state.SkipWithError("a pause did not draw");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypedStepToPaint)->ArgName("curves")->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_DrawCommand(benchmark::State& state) {
  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  TControl_Panel model;
  const auto curves = static_cast<std::size_t>(state.range(0));
  const std::array<TPanelTexts, 2> texts{typedCurves(curves, kTyped[0]),
                                         typedCurves(curves, kTyped[1])};
  std::size_t next = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(model.Param_Curve(texts[next], *plane));
    next = 1 - next;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawCommand)->ArgName("curves")->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace paramcurve

int main(int argc, char** argv) {
  return paramcurve::bench::RunQtBenchmarks(argc, argv);
}
