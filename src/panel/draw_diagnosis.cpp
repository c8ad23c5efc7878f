#include "panel/draw_diagnosis.h"

#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <string_view>
#include <tuple>

#include "engine/fpu.h"
#include "engine/messages.h"
#include "panel/field_number.h"
#include "plane/bitmap.h"
#include "plane/draw2d.h"

namespace paramcurve {

namespace {

// The step loop is replayed without evaluating to count the points a range needs; beyond this
// many the count is estimated from the quotient instead.
constexpr std::int64_t kCountedSteps = 10'000'000;

std::string shortest(double v) {
  std::array<char, 64> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return std::string(buf.data(), res.ptr);
}

// One step of the Draw command's replay ended; the diagnosis is filled where it ended.
struct Stop {};

class Replay {
 public:
  Replay(const TPanelTexts& fields, std::int32_t width, std::int32_t height)
      : fields_(fields), plane_(std::make_unique<TDraw2D>()) {
    plane_->InitPlane(width, height);
  }
  TDrawDiagnosis run();

 private:
  // Runs one step; a fault in it ends the replay with the fault at that field.
  template <class Step>
  void guarded(TPanelField field, Step step, std::string_view hint = {}) {
    try {
      step();
    } catch (const FloatFault& fault) {
      fail(TDrawOutcome::Kind::Fault, faultText(fault.kind()), field, hint);
    }
  }
  [[noreturn]] void fail(TDrawOutcome::Kind kind, std::string_view text, TPanelField field,
                         std::string_view hint) {
    d_.Kind = kind;
    d_.Text = text;
    d_.Field = field;
    d_.Meaning = MessageMeaning(text);
    d_.Hint = hint;
    throw Stop{};
  }
  void readFields();
  void setWindow();
  void drawAxes();
  void compile(TPanelField field, TPostfixProgram& program, std::string& err);
  std::uint16_t sample(const TPostfixProgram& programX, const TPostfixProgram& programY,
                       std::string& err);
  void evaluationFailed(TPanelField field, const TPostfixProgram& program, int point);
  void mapPoints(std::uint16_t count);
  std::string pointsNeeded() const;
  std::string windowHint(bool x) const;
  TVariableSlots slots() const {
    TDraw2D& p = *plane_;
    return {&p.X, &p.Y, &p.T, &p.R, &p.S, &p.Z, &p.K, &p.N};
  }

  const TPanelTexts& fields_;
  std::unique_ptr<TDraw2D> plane_;
  std::int32_t segments_ = 0;
  std::array<TCompileDiagnosis, 2> compiled_;
  TDrawDiagnosis d_;
};

void Replay::readFields() {
  struct Read {
    TPanelField field;
    double* into;
  };
  TDraw2D& p = *plane_;
  const Read reads[] = {{TPanelField::EditX1, &p.X1}, {TPanelField::EditX2, &p.X2},
                        {TPanelField::EditY1, &p.Y1}, {TPanelField::EditY2, &p.Y2},
                        {TPanelField::EditT1, &p.T1}, {TPanelField::EditT2, &p.T2}};
  constexpr std::string_view kRange = "a field holds a number below 1.7e38 in magnitude";
  for (const Read& r : reads) {
    guarded(
        r.field, [&] { *r.into = FieldNumber(FieldText(fields_, r.field)); }, kRange);
  }
  double segments = 0.0;
  guarded(
      TPanelField::EditSeg, [&] { segments = FieldNumber(fields_.EditSeg); }, kRange);
  guarded(
      TPanelField::EditSeg, [&] { segments_ = truncToInt32(segments); },
      "the number of segments must lie within the 32-bit range");
  for (const TParameterFields& q : kParameterFields) {
    guarded(
        q.value, [&] { ParameterSlot(p, q.letter) = FieldNumber(FieldText(fields_, q.value)); },
        kRange);
  }
}

std::string Replay::windowHint(bool x) const {
  const double from = x ? plane_->X1 : plane_->Y1, to = x ? plane_->X2 : plane_->Y2;
  const std::string axis = x ? "x" : "y";
  if (from == to) return axis + " from and " + axis + " to must differ";
  if (from > to) return axis + " from must lie below " + axis + " to";
  return "the " + axis + " range is too narrow or too wide to draw";
}

// The window's coefficients are formed in the order KX, KY, QX, QY, each stored before the
// next is formed: the first one still unset after a fault is the one that faulted.
void Replay::setWindow() {
  TDraw2D& p = *plane_;
  p.FillPlane(kIndexWhite);
  p.KX = p.KY = p.QX = p.QY = std::nan("");
  try {
    p.SetWindow(p.X1, p.X2, p.Y1, p.Y2);
  } catch (const FloatFault& fault) {
    const bool x = std::isnan(p.KX) || (!std::isnan(p.KY) && std::isnan(p.QX));
    fail(TDrawOutcome::Kind::Fault, faultText(fault.kind()),
         x ? TPanelField::EditX2 : TPanelField::EditY2, windowHint(x));
  }
}

void Replay::drawAxes() {
  TDraw2D& p = *plane_;
  p.Canvas().SetPenWidth(1);
  p.Canvas().SetFontHeight(10);
  if (!fields_.CheckBox1) return;
  guarded(
      TPanelField::EditX2, [&] { p.DrawAxisX(p.X1, p.X2, 0.0, clRed); }, windowHint(true));
  guarded(
      TPanelField::EditY2, [&] { p.DrawAxisY(p.Y1, p.Y2, 0.0, clRed); }, windowHint(false));
}

// Compiles as the command does (the engine's own routine decides), and keeps the diagnosis
// for the places.
void Replay::compile(TPanelField field, TPostfixProgram& program, std::string& err) {
  const std::size_t k = field == TPanelField::EditEq1 ? 0 : 1;
  const std::string& text = FieldText(fields_, field);
  compiled_[k] = DiagnoseCompile(text);
  try {
    plane_->CompileExpression(text, err, program);
  } catch (const FloatFault& fault) {
    d_.Whole = compiled_[k].Fault != fault.kind();
    d_.Place = compiled_[k].Place;
    fail(TDrawOutcome::Kind::Fault, faultText(fault.kind()), field,
         CompileHint(TCompileCause::NumberTooLarge));
  }
}

void Replay::evaluationFailed(TPanelField field, const TPostfixProgram& program, int point) {
  const std::size_t k = field == TPanelField::EditEq1 ? 0 : 1;
  const TEvaluationDiagnosis e = DiagnoseEvaluation(program, slots());
  d_.AtT = plane_->T;
  d_.Point = point;
  const std::vector<TTextSpan>& places = compiled_[k].ItemPlaces;
  // "Chybný výraz" belongs to the whole equation; a test or fault, to its operation.
  const bool placed = e.ErrText != kMsgBadExpressionEval && e.Item >= 0 &&
                      static_cast<std::size_t>(e.Item) < places.size();
  d_.Whole = !placed;
  if (placed) d_.Place = places[static_cast<std::size_t>(e.Item)];
}

std::uint16_t Replay::sample(const TPostfixProgram& programX, const TPostfixProgram& programY,
                             std::string& err) {
  TDraw2D& p = *plane_;
  p.T = p.T1;
  std::uint16_t count = 0;
  for (;;) {
    TRealPoint& point = p.Points[count];
    const std::tuple<TPanelField, const TPostfixProgram*, double*> both[] = {
        {TPanelField::EditEq1, &programX, &point.x}, {TPanelField::EditEq2, &programY, &point.y}};
    for (const auto& [field, program, into] : both) {
      try {
        *into = p.EvaluateProgram(*program, err);
      } catch (const FloatFault& fault) {
        evaluationFailed(field, *program, count + 1);
        fail(TDrawOutcome::Kind::Fault, faultText(fault.kind()), field, {});
      }
      if (!err.empty()) {
        evaluationFailed(field, *program, count + 1);
        fail(TDrawOutcome::Kind::Message, err, field, EvaluationHint(err));
      }
    }
    p.T = storeDouble(static_cast<extended>(p.T) + p.DT);
    ++count;
    if (!(static_cast<extended>(p.T2) + p.DT >= p.T)) return count;
    if (count == kPointCapacity) {
      fail(TDrawOutcome::Kind::Message, kMsgTooManyPoints, TPanelField::EditSeg, pointsNeeded());
    }
  }
}

// The points the range would need: the step loop replayed without evaluating.
std::string Replay::pointsNeeded() const {
  const TDraw2D& p = *plane_;
  const std::string fit = "; at most " + std::to_string(kPointCapacity) + " fit";
  double t = p.T1;
  for (std::int64_t count = 1; count <= kCountedSteps; ++count) {
    const double next = storeDouble(static_cast<extended>(t) + p.DT);
    if (!(static_cast<extended>(p.T2) + p.DT >= next)) {
      return "the range needs " + std::to_string(count) + " points" + fit;
    }
    if (next <= t) return "the parameter never passes t to: the step does not advance it";
    t = next;
  }
  const extended estimate = std::floor((static_cast<extended>(p.T2) + p.DT - p.T1) / p.DT) + 1;
  return "the range needs about " + shortest(static_cast<double>(estimate)) + " points" + fit;
}

void Replay::mapPoints(std::uint16_t count) {
  TDraw2D& p = *plane_;
  const int n = count < 1 ? 1 : count;
  for (int i = 0; i < n; ++i) {
    const TRealPoint& pt = p.Points[static_cast<std::size_t>(i)];
    const std::pair<TPanelField, bool> axes[] = {{TPanelField::EditX2, true},
                                                 {TPanelField::EditY2, false}};
    for (const auto& [field, x] : axes) {
      try {
        if (x) p.MapX(pt.x);
        if (!x) p.MapY(pt.y);
      } catch (const FloatFault& fault) {
        // The t of each point is the sum the sampling formed; replayed here the same way.
        double t = p.T1;
        for (int k = 0; k < i; ++k) t = storeDouble(static_cast<extended>(t) + p.DT);
        d_.AtT = t;
        d_.Point = i + 1;
        fail(TDrawOutcome::Kind::Fault, faultText(fault.kind()), field,
             "the point lies beyond the pixel range: widen the window");
      }
    }
  }
}

TDrawDiagnosis Replay::run() {
  try {
    readFields();
    setWindow();
    drawAxes();
    TDraw2D& p = *plane_;
    guarded(
        TPanelField::EditSeg,
        [&] { p.DT = storeDouble(checkedDivide(static_cast<extended>(p.T2) - p.T1, segments_)); },
        "the number of segments must not be 0");
    TPostfixProgram programX, programY;
    std::string err, errY;
    compile(TPanelField::EditEq1, programX, err);
    compile(TPanelField::EditEq2, programY, errY);
    for (std::size_t k = 0; k < 2; ++k) {
      const std::string& message = k == 0 ? err : errY;
      if (message.empty()) continue;
      d_.Whole = false;
      d_.Place = compiled_[k].Place;
      fail(TDrawOutcome::Kind::Message, message,
           k == 0 ? TPanelField::EditEq1 : TPanelField::EditEq2, CompileHint(compiled_[k].Cause));
    }
    mapPoints(sample(programX, programY, err));
  } catch (const Stop&) {
  } catch (const FloatFault& fault) {
    // A step the replay does not attribute to a field: the outcome still agrees.
    d_.Kind = TDrawOutcome::Kind::Fault;
    d_.Text = faultText(fault.kind());
    d_.Meaning = MessageMeaning(d_.Text);
  }
  return d_;
}

}  // namespace

TDrawDiagnosis DiagnoseDraw(const TPanelTexts& fields, std::int32_t width, std::int32_t height) {
  return Replay(fields, width, height).run();
}

std::string WhereText(const TDrawDiagnosis& d) {
  if (!d.AtT) return {};
  return "at t = " + shortest(*d.AtT) + " (point " + std::to_string(d.Point) + ")";
}

std::string DiagnosisText(const TDrawDiagnosis& d) {
  std::string text = d.Text;
  auto line = [&](const std::string& s) {
    if (s.empty()) return;
    text += '\n';
    // ASCII only: the C library's case rules follow the user's locale in the desktop program.
    const char c = s[0];
    text += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    text += s.substr(1);
    text += '.';
  };
  line(d.Meaning);
  line(d.Hint);
  line(WhereText(d));
  return text;
}

}  // namespace paramcurve
