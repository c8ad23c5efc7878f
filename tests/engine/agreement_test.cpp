// Every copy of the evaluator (one value at a time or a whole column of T values; plain, with
// the fused multiply-add) gives the model's bits, messages and faults: over the fuzz corpus and
// over random programs, both well-formed texts and arbitrary item sequences.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_testing.h"
#include "engine/operations.h"
#include "support/slots.h"
#include "test_util.h"

namespace paramcurve {
namespace {

using test::Slots;

// A value's bits, the message, or the fault.
std::string outcome(EvalPath path, const TPostfixProgram& p, const Slots& slots) {
  std::string err;
  try {
    const double v = EvaluateProgramOn(path, p, err, slots.view());
    if (!err.empty()) return "message " + err;
    return "value " + test::g17(v) + " bits " + std::to_string(std::bit_cast<std::uint64_t>(v));
  } catch (const FloatFault& f) {
    return std::string("fault ") + f.what();
  }
}

std::vector<EvalPath> fastPaths() {
  std::vector<EvalPath> paths{EvalPath::Plain};
  if (HasFmaPath()) paths.push_back(EvalPath::Fma);
  return paths;
}

const char* pathName(EvalPath path) {
  return path == EvalPath::Model ? "model" : path == EvalPath::Plain ? "plain" : "fma";
}

// Checks every copy against the scalar model at each of ts, and the block copies over the whole
// column and over each value alone. Returns the first disagreement, or "".
std::string disagreement(const TPostfixProgram& p, Slots slots, const std::vector<double>& ts) {
  std::vector<std::string> model;
  bool allValues = true;
  for (double t : ts) {
    slots.T = t;
    model.push_back(outcome(EvalPath::Model, p, slots));
    allValues = allValues && model.back().starts_with("value");
    for (EvalPath path : fastPaths()) {
      const std::string got = outcome(path, p, slots);
      if (got != model.back()) {
        return std::string(pathName(path)) + " at T = " + test::g17(t) + ": " + got +
               ", model: " + model.back();
      }
    }
  }
  for (EvalPath path : {EvalPath::Model, EvalPath::Plain, EvalPath::Fma}) {
    if (path == EvalPath::Fma && !HasFmaPath()) continue;
    const std::string name = std::string("block ") + pathName(path);
    std::vector<double> out(ts.size(), -1.0);
    const bool ok = EvaluateProgramBlockOn(path, p, slots.view(), ts.data(),
                                           static_cast<int>(ts.size()), out.data());
    if (ok != allValues)
      return name + (ok ? " gave values where" : " failed where") + " the model did not";
    for (std::size_t i = 0; ok && i < ts.size(); ++i) {
      const double v = out[i];
      const std::string got =
          "value " + test::g17(v) + " bits " + std::to_string(std::bit_cast<std::uint64_t>(v));
      if (got != model[i])
        return name + " at T = " + test::g17(ts[i]) + ": " + got + ", model: " + model[i];
    }
    for (std::size_t i = 0; i < ts.size(); ++i) {
      double one = -1.0;
      const bool single = EvaluateProgramBlockOn(path, p, slots.view(), &ts[i], 1, &one);
      if (single != model[i].starts_with("value")) {
        return name + " alone at T = " + test::g17(ts[i]) + (single ? " gave a value" : " failed") +
               ", model: " + model[i];
      }
    }
  }
  return "";
}

// The program of a text that compiles without a message or a fault; nothing otherwise.
std::optional<TPostfixProgram> cleanProgram(const std::string& text) {
  std::string err;
  TPostfixProgram p;
  try {
    CompileExpression(text, err, p);
  } catch (const FloatFault&) {
    return std::nullopt;
  }
  if (!err.empty()) return std::nullopt;
  return p;
}

// T values of every kind: the default plot's run (longer than one chunk of the block), and
// values that meet the operations' edges.
std::vector<double> parameterValues(double extra) {
  std::vector<double> ts;
  for (int k = 0; k <= 200; ++k) ts.push_back(k * (6.2833 / 200) - 1.0);
  for (double t : {0.0, -0.0, 1.0, -1.0, 0.5, 1e-16, 1e-300, 4.9e-324, 1e15, -3e18, 1e300,
                   1.5707963267948966, 3.141592653589793, 2.5, 1.0 + 0x1p-52, 0.999999})
    ts.push_back(t);
  if (std::isfinite(extra)) ts.push_back(extra);
  return ts;
}

TEST(Agreement, OverTheFuzzCorpus) {
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PARAMCURVE_ENGINE_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    double t = 0.0;
    if (bytes.size() >= 8) {
      std::memcpy(&t, bytes.data(), 8);
      bytes.erase(0, 8);
    }
    // The text as the fuzz target reads it, and the whole file (the seeds are mostly plain
    // equations).
    std::ifstream again(entry.path(), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(again)), {});
    for (const std::string& text : {bytes, whole}) {
      const std::optional<TPostfixProgram> p = cleanProgram(text);
      if (!p) continue;
      Slots slots;
      slots.X = 0.25;
      slots.N = -3.0;
      EXPECT_EQ(disagreement(*p, slots, parameterValues(t)), "")
          << entry.path().filename() << ": " << text;
      ++checked;
    }
  }
  EXPECT_GT(checked, 10);
}

// Random equation texts from the grammar, with numbers that favour the special paths (short
// significands, powers of two, integral exponents) and the edges of the domains.
class TextGenerator {
 public:
  explicit TextGenerator(std::uint64_t seed) : rng_(seed) {}
  std::string text(int depth) {
    std::string out;
    expression(depth, out);
    return out;
  }

 private:
  void expression(int depth, std::string& out) {
    term(depth, out);
    const int more = pick(3);
    for (int i = 0; i < more; ++i) {
      static constexpr const char* kOps[] = {"+", "-", "*", "/", "^", "*", "*"};
      out += kOps[pick(7)];
      term(depth, out);
    }
  }
  void term(int depth, std::string& out) {
    static constexpr const char* kNumbers[] = {"3",   "2",    "0.5", "1",       "0",    "1024",
                                               "1.1", "0.1",  "7",   "0.00001", "2047", "2049",
                                               "10",  "0.25", "1.5", "65536",   "1000", "0.001"};
    static constexpr const char* kVariables[] = {"X", "N", "Y", "PI"};
    switch (depth <= 0 ? pick(3) : pick(8)) {
      case 0:
        out += kNumbers[pick(18)];
        return;
      case 1:
        out += 'T';
        return;
      case 2:
        out += kVariables[pick(4)];
        return;
      case 3:
      case 4:
        out += kOperations[kFirstFunction + static_cast<std::size_t>(pick(12))].Name;
        out += '(';
        expression(depth - 1, out);
        out += ')';
        return;
      case 5:
        out += '-';
        term(depth - 1, out);
        return;
      default:
        out += '(';
        expression(depth - 1, out);
        out += ')';
        return;
    }
  }
  int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
  std::mt19937_64 rng_;
};

TEST(Agreement, OverRandomEquations) {
  TextGenerator gen(2024);
  int compiled = 0;
  for (int i = 0; i < 1500; ++i) {
    const std::string text = gen.text(3);
    const std::optional<TPostfixProgram> p = cleanProgram(text);
    if (!p) continue;
    ++compiled;
    Slots slots;
    slots.X = 1.75;
    slots.Y = -0.5;
    slots.N = 3.0;
    const std::string d = disagreement(*p, slots, parameterValues(NAN));
    ASSERT_EQ(d, "") << text;
  }
  EXPECT_GT(compiled, 1000);
}

TEST(Agreement, OverRandomItemSequences) {
  // Arbitrary items, most of them malformed in some way: every copy must end alike.
  std::mt19937_64 rng(77);
  const unsigned char kinds[] = {
      kKindNumber, 'T',    'X',     '+',   '-',    '*',          '/',      '^', kOpNegate, kOpSin,
      kOpCos,      kOpSqr, kOpSqrt, kOpLn, kOpTan, kOpFactorial, kKindEnd, '(', 'Q'};
  const double values[] = {3.0, 0.5, -2.0, 1e-20, 1e300, 2.0, 7.0};
  for (int i = 0; i < 3000; ++i) {
    TPostfixProgram p;
    const int length = static_cast<int>(rng() % 12);
    for (int k = 0; k < length; ++k) {
      const unsigned char kind = kinds[rng() % std::size(kinds)];
      p[k] = TPostfixItem{kind, kind == kKindNumber ? values[rng() % std::size(values)] : 0.0};
    }
    if (rng() % 50 == 0) {
      for (auto& item : p.Items) item = TPostfixItem{'T', 0.0};  // no end marker at all
    }
    Slots slots;
    slots.X = 2.0;
    const std::vector<double> ts{0.0, 1.0, -1.0, 0.5, 2.0, 1e-18, 40.0};
    ASSERT_EQ(disagreement(p, slots, ts), "") << "sequence " << i;
  }
}

}  // namespace
}  // namespace paramcurve
