// Evaluation speed of compiled equations against muparser, on the default plot's 501
// parameter values. Each triple (Eval/paramcurve/En one value at a time, Eval/paramcurve-block/En
// the whole run of values at once as the curve sampling does, Eval/muparser/En) runs the same
// expression.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <array>
#include <string>

#include "engine/engine.h"

namespace {

using namespace paramcurve;

constexpr std::array<const char*, 3> kExpressions{
    "3*sin(3*t)",
    "3*cos(5*t)",
    "sqrt(abs(t))*exp(-t/4)*sin(t^2)+ln(1+t*t)/(1+t)",
};
constexpr int kSteps = 500;

std::array<double, kSteps + 1> parameterValues() {
  std::array<double, kSteps + 1> ts{};
  for (int k = 0; k <= kSteps; ++k) ts[static_cast<std::size_t>(k)] = k * (6.2833 / kSteps);
  return ts;
}

// One of the expressions compiled, with its variables: all 0 but T, which the run sets.
struct Compiled {
  Compiled(benchmark::State& state, int which) {
    CompileExpression(kExpressions[static_cast<std::size_t>(which)], err, program);
    if (!err.empty()) state.SkipWithError(err.c_str());
  }
  // The slots point into this object.
  Compiled(const Compiled&) = delete;
  Compiled& operator=(const Compiled&) = delete;

  double X = 0, Y = 0, T = 0, R = 0, S = 0, Z = 0, K = 0, N = 0;
  const TVariableSlots slots{&X, &Y, &T, &R, &S, &Z, &K, &N};
  TPostfixProgram program;
  std::string err;
};

void evalParamcurve(benchmark::State& state, int which) {
  const auto ts = parameterValues();
  Compiled c(state, which);
  for (auto _ : state) {
    for (double t : ts) {
      c.T = t;
      benchmark::DoNotOptimize(EvaluateProgram(c.program, c.err, c.slots));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ts.size()));
}

void evalParamcurveBlock(benchmark::State& state, int which) {
  const auto ts = parameterValues();
  std::array<double, kSteps + 1> out{};
  const Compiled c(state, which);
  for (auto _ : state) {
    if (!EvaluateProgramBlock(c.program, c.slots, ts.data(), static_cast<int>(ts.size()),
                              out.data())) {
      state.SkipWithError("the block evaluation failed");
    }
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ts.size()));
}

void evalMuparser(benchmark::State& state, int which) {
  const auto ts = parameterValues();
  double t = 0.0;
  mu::Parser parser;
  parser.DefineVar("t", &t);
  parser.SetExpr(kExpressions[static_cast<std::size_t>(which)]);
  parser.Eval();  // parses once, as our compile does
  for (auto _ : state) {
    for (double v : ts) {
      t = v;
      benchmark::DoNotOptimize(parser.Eval());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ts.size()));
}

void compileParamcurve(benchmark::State& state) {
  TPostfixProgram program;
  std::string err;
  for (auto _ : state) {
    CompileExpression(kExpressions[2], err, program);
    benchmark::DoNotOptimize(program);
  }
}

BENCHMARK_CAPTURE(evalParamcurve, E1, 0)->Name("Eval/paramcurve/E1");
BENCHMARK_CAPTURE(evalParamcurveBlock, E1, 0)->Name("Eval/paramcurve-block/E1");
BENCHMARK_CAPTURE(evalMuparser, E1, 0)->Name("Eval/muparser/E1");
BENCHMARK_CAPTURE(evalParamcurve, E2, 1)->Name("Eval/paramcurve/E2");
BENCHMARK_CAPTURE(evalParamcurveBlock, E2, 1)->Name("Eval/paramcurve-block/E2");
BENCHMARK_CAPTURE(evalMuparser, E2, 1)->Name("Eval/muparser/E2");
BENCHMARK_CAPTURE(evalParamcurve, E3, 2)->Name("Eval/paramcurve/E3");
BENCHMARK_CAPTURE(evalParamcurveBlock, E3, 2)->Name("Eval/paramcurve-block/E3");
BENCHMARK_CAPTURE(evalMuparser, E3, 2)->Name("Eval/muparser/E3");
BENCHMARK(compileParamcurve)->Name("Compile/paramcurve/E3");

}  // namespace

BENCHMARK_MAIN();
