// ReadParameters, curve sampling and the Draw command, on a plane as start-up leaves it.
#include "panel/control_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/fpu.h"
#include "engine/messages.h"
#include "panel/field_number.h"
#include "panel/start_up.h"
#include "plane/draw2d.h"
#include "support/surface.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

using test::PrintTo;

using Kind = TDrawOutcome::Kind;

// Each test gets a fresh plane set up by StartUpPlane, one TControl_Panel and a repaint counter.
// Tests use the counter to tell a Draw that finished (one repaint) from one stopped by a message
// or fault (none).
class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plane_ = std::make_unique<TDraw2D>();
    StartUpPlane(*plane_);
    plane_->Image1.OnRepaint = [this] { ++repaints_; };
  }

  TDrawOutcome draw(const TPanelTexts& fields) { return panel_.Param_Curve(fields, *plane_); }

  // Scans every row through ScanLine and counts pixels equal to a palette index. Tests count
  // kIndexBlue for the curve, kIndexRed for axes and labels, and kIndexWhite for the cleared
  // background.
  int count(std::uint8_t index) const {
    const TBitmap& bitmap = plane_->Image1.Picture;
    int n = 0;
    for (std::int32_t r = 0; r < bitmap.Height(); ++r) {
      const std::uint8_t* row = bitmap.ScanLine(r);
      for (std::int32_t c = 0; c < bitmap.Width(); ++c) n += row[c] == index;
    }
    return n;
  }
  std::uint8_t pixel(std::int32_t col, std::int32_t row) const {
    return plane_->Image1.Picture.ScanLine(row)[col];
  }
  std::vector<std::uint8_t> surface() const { return test::SurfaceBytes(plane_->Image1.Picture); }
  // Holds only for the 500 by 500 surface that start-up gives.
  bool allWhite() const { return count(kIndexWhite) == 500 * 500; }

  std::unique_ptr<TDraw2D> plane_;
  TControl_Panel panel_;
  int repaints_ = 0;
};

// A window wide enough that the parameter itself can be plotted, with x = T so that the
// points tell which parameter values were sampled.
TPanelTexts parameterFields(std::string t1, std::string t2, std::string segments) {
  // Because x and y are both T, each stored point's x is the parameter it was sampled at. The ±10
  // window keeps those values on the surface.
  TPanelTexts fields;
  fields.EditEq1 = "T";
  fields.EditEq2 = "T";
  fields.EditX1 = fields.EditY1 = "-10";
  fields.EditX2 = fields.EditY2 = "10";
  fields.EditT1 = std::move(t1);
  fields.EditT2 = std::move(t2);
  fields.EditSeg = std::move(segments);
  return fields;
}

// --- ReadParameters -------------------------------------------------------------------------

TEST_F(DrawTest, ReadParametersTakesTheInitialTexts) {
  // Empty texts stand for the initial field texts. T2 is compared exactly with 6.283300000002782,
  // the value the field reader gives for "6.2833", which is not the nearest double to it.
  panel_.ReadParameters(TPanelTexts{}, *plane_);
  EXPECT_EQ(panel_.EqX, "3*sin(3*t)");
  EXPECT_EQ(panel_.EqY, "3*cos(5*t)");
  EXPECT_EQ(plane_->X1, -4.0);
  EXPECT_EQ(plane_->X2, 4.0);
  EXPECT_EQ(plane_->Y1, -4.0);
  EXPECT_EQ(plane_->Y2, 4.0);
  EXPECT_EQ(plane_->T1, 0.0);
  EXPECT_EQ(plane_->T2, 6.283300000002782);
  EXPECT_EQ(panel_.Segments, 500);
}

// Equations are stored as typed: no trimming, and an empty text stays empty.
TEST_F(DrawTest, ReadParametersCopiesEquationsUnchanged) {
  TPanelTexts fields;
  fields.EditEq1 = "  sin(T) ";
  fields.EditEq2 = "";
  panel_.ReadParameters(fields, *plane_);
  EXPECT_EQ(panel_.EqX, "  sin(T) ");
  EXPECT_EQ(panel_.EqY, "");
}

struct SegmentCase {
  const char* name;
  const char* text;
  std::int32_t expected;
};

class SegmentsTest : public DrawTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SegmentsTest, TruncatesTowardZero) {
  TPanelTexts fields;
  fields.EditSeg = GetParam().text;
  panel_.ReadParameters(fields, *plane_);
  EXPECT_EQ(panel_.Segments, GetParam().expected);
}

// The smallest case is written as -2147483647 - 1 because the literal 2147483648 does not fit in
// int before negation. Letters read as 0, and fractions of either sign drop their fraction.
INSTANTIATE_TEST_SUITE_P(Texts, SegmentsTest,
                         ::testing::Values(SegmentCase{"Fraction", "500.9", 500},
                                           SegmentCase{"NegativeFraction", "-2.5", -2},
                                           SegmentCase{"Letters", "abc", 0},
                                           SegmentCase{"Largest", "2147483647", 2147483647},
                                           SegmentCase{"Smallest", "-2147483648", -2147483647 - 1}),
                         test::CaseName());

// A fault leaves the fields read before it with their new values, the rest with their old.
TEST_F(DrawTest, ReadParametersFaultKeepsLaterFieldsOld) {
  // Every field read after Y1 is set to 77 first, so the test shows how far reading got. The
  // equations, X1 and X2 have taken their new values, and the 1e40 in Y1 stops the read before Y2,
  // T1, T2 and Segments.
  plane_->Y1 = plane_->Y2 = plane_->T1 = plane_->T2 = 77.0;
  panel_.Segments = 77;
  TPanelTexts fields;
  fields.EditX1 = "-1";
  fields.EditX2 = "2";
  fields.EditY1 = "1e40";
  EXPECT_THROW(panel_.ReadParameters(fields, *plane_), FloatFault);
  EXPECT_EQ(panel_.EqX, "3*sin(3*t)");
  EXPECT_EQ(plane_->X1, -1.0);
  EXPECT_EQ(plane_->X2, 2.0);
  EXPECT_EQ(plane_->Y1, 77.0);
  EXPECT_EQ(plane_->Y2, 77.0);
  EXPECT_EQ(plane_->T1, 77.0);
  EXPECT_EQ(plane_->T2, 77.0);
  EXPECT_EQ(panel_.Segments, 77);
}

// 2147483648 is one past the int32 maximum. Segments is read last: T2 already holds 2.0 when the
// conversion faults, and Segments keeps 77.
TEST_F(DrawTest, SegmentsOutsideInt32IsInvalidOperationAfterTheOtherFields) {
  panel_.Segments = 77;
  TPanelTexts fields;
  fields.EditT2 = "2";
  fields.EditSeg = "2147483648";
  try {
    panel_.ReadParameters(fields, *plane_);
    FAIL() << "no fault";
  } catch (const FloatFault& fault) {
    EXPECT_EQ(fault.kind(), FaultKind::InvalidOperation);
  }
  EXPECT_EQ(plane_->T2, 2.0);
  EXPECT_EQ(panel_.Segments, 77);
}

// --- Sampling: the point count and the stop rule ----------------------------------------------

struct CountCase {
  const char* name;
  const char* t1;
  const char* t2;
  const char* segments;
  std::uint16_t points;
  double lastT;  // the parameter of the last point
};

class PointCountTest : public DrawTest, public ::testing::WithParamInterface<CountCase> {};

// A point is stored at each T, and sampling stops after storing the first point past the end.
// Rounding in the summed steps therefore sets the count. Ten steps of 0.1 sum to just under 1, so
// a twelfth point near 1.1 follows; a hundred steps of 0.01 sum to just over 1, giving 101 points
// with the last near 1.0.
TEST_P(PointCountTest, RunsOneStepBeyondTheEnd) {
  const CountCase& c = GetParam();
  const TDrawOutcome outcome = draw(parameterFields(c.t1, c.t2, c.segments));
  ASSERT_EQ(outcome.kind, Kind::Drawn) << outcome.Text;
  EXPECT_EQ(outcome.Points, c.points);
  EXPECT_NEAR(plane_->Points[outcome.Points - 1u].x, c.lastT, 1e-9);
  // With x = T, the first point's x must equal the start field's number exactly.
  EXPECT_EQ(plane_->Points[0].x, FieldNumber(c.t1));
  EXPECT_EQ(repaints_, 1);
}

// An end below the start stores only the start point, even with negative segments, because their
// step is then positive. 799 segments over 0..3 need 801 points, the most the point list holds.
INSTANTIATE_TEST_SUITE_P(
    Ranges, PointCountTest,
    ::testing::Values(CountCase{"DefaultRange", "0", "6.2833", "500", 501, 6.2833},
                      CountCase{"TenSegments", "0", "1", "10", 12, 1.1},
                      CountCase{"HundredSegments", "0", "1", "100", 101, 1.0},
                      CountCase{"EndBelowStart", "1", "0", "5", 1, 1.0},
                      CountCase{"EndBelowStartNegativeSegments", "1", "0", "-5", 1, 1.0},
                      CountCase{"FullList", "0", "3", "799", 801, 3.0 + 3.0 / 799}),
    test::CaseName());

TEST_F(DrawTest, DefaultFieldsDraw501Points) {
  const TDrawOutcome outcome = draw(TPanelTexts{});
  ASSERT_EQ(outcome.kind, Kind::Drawn) << outcome.Text;
  EXPECT_EQ(outcome.Points, 501);
  EXPECT_EQ(panel_.ErrText, "");
  // The step is the range divided by the segments, done in long double and then narrowed to
  // double. The expected value repeats that division.
  EXPECT_EQ(plane_->DT, static_cast<double>(6.283300000002782L / 500));
  EXPECT_GT(count(kIndexBlue), 1000);
  EXPECT_GT(count(kIndexRed), 100);
  EXPECT_EQ(repaints_, 1);
}

// More than 801 points would be needed: nothing is written past record 800 and nothing drawn.
struct OverflowCase {
  const char* name;
  TPanelTexts fields;
};

TPanelTexts withRange(const char* t1, const char* t2, const char* segments) {
  TPanelTexts fields;
  fields.EditT1 = t1;
  fields.EditT2 = t2;
  fields.EditSeg = segments;
  return fields;
}

class TooManyPointsTest : public DrawTest, public ::testing::WithParamInterface<OverflowCase> {};

TEST_P(TooManyPointsTest, EndsWithTheMessageAndDrawsNoCurve) {
  // Record 800 is the last of the 801 records, so an unchanged z there shows nothing was written
  // past the list.
  plane_->Points[800].z = 5.0;  // a sentinel the sampling never touches
  const TDrawOutcome outcome = draw(GetParam().fields);
  EXPECT_EQ(outcome.kind, Kind::Message);
  EXPECT_EQ(outcome.Text, kMsgTooManyPoints);
  EXPECT_EQ(panel_.ErrText, kMsgTooManyPoints);
  EXPECT_EQ(count(kIndexBlue), 0);
  EXPECT_GT(count(kIndexRed), 0);  // the axes stay
  EXPECT_EQ(repaints_, 0);
  EXPECT_EQ(plane_->Points[800].z, 5.0);
}

// StepZero, NegativeStep and StepTooSmallToMoveT never get T past the end. In the last case T1 is
// 2^50, where doubles are 0.25 apart, so adding a step of about 0.01 rounds back to the same T.
INSTANTIATE_TEST_SUITE_P(
    Ranges, TooManyPointsTest,
    ::testing::Values(OverflowCase{"EightHundredSegments", withRange("0", "6.2833", "800")},
                      OverflowCase{"ThousandSegments", withRange("0", "1", "1000")},
                      // The steps that never carry T past the end.
                      OverflowCase{"StepZero", withRange("1", "1", "5")},
                      OverflowCase{"NegativeStep", withRange("0", "1", "-5")},
                      OverflowCase{"StepTooSmallToMoveT",
                                   withRange("1125899906842624", "1125899906843648", "100000")}),
    test::CaseName());

// --- Messages -------------------------------------------------------------------------------

struct MessageCase {
  const char* name;
  const char* x;
  const char* y;
  std::string_view message;
};

class MessageTest : public DrawTest, public ::testing::WithParamInterface<MessageCase> {};

// A compile message stops the command before any point is evaluated: record 0 keeps its old
// values, the surface keeps the cleared plane with its axes, and nothing is repainted.
TEST_P(MessageTest, CompileMessageStopsBeforeAnyEvaluation) {
  const MessageCase& c = GetParam();
  // Record 0 is seeded so the test can show no point was evaluated before the message.
  plane_->Points[0] = TRealPoint{-7.0, -7.0, 0.0};
  TPanelTexts fields;
  fields.EditEq1 = c.x;
  fields.EditEq2 = c.y;
  const TDrawOutcome outcome = draw(fields);
  EXPECT_EQ(outcome.kind, Kind::Message);
  EXPECT_EQ(outcome.Text, c.message);
  EXPECT_EQ(panel_.ErrText, c.message);
  EXPECT_EQ(plane_->Points[0].y, -7.0);
  EXPECT_EQ(count(kIndexBlue), 0);
  EXPECT_GT(count(kIndexRed), 0);
  EXPECT_EQ(repaints_, 0);
}

// The x equation is compiled first. When both equations fail, the message is x's, whichever kind
// of error each has.
INSTANTIATE_TEST_SUITE_P(
    Equations, MessageTest,
    ::testing::Values(MessageCase{"XFails", "(T", "T", kMsgBadExpression},
                      MessageCase{"YFails", "T", "1.2.3", kMsgBadNumber},
                      MessageCase{"XMessageWinsOverY", "1.2.3", "(", kMsgBadNumber},
                      MessageCase{"XMessageWinsOverYReversed", "(", "1.2.3", kMsgBadExpression}),
    test::CaseName());

// The default range starts at T = 0, so the very first evaluation has a logarithm of zero.
TEST_F(DrawTest, LogarithmOfTheFirstPointStopsAtOnce) {
  TPanelTexts fields;
  fields.EditEq1 = "LN(T)";
  const TDrawOutcome outcome = draw(fields);
  EXPECT_EQ(outcome.kind, Kind::Message);
  EXPECT_EQ(outcome.Text, kMsgBadLogArgument);
  EXPECT_EQ(count(kIndexBlue), 0);
  EXPECT_GT(count(kIndexRed), 0);
  EXPECT_EQ(repaints_, 0);
}

struct LaterStepCase {
  const char* name;
  const char* y;
  std::string_view message;
  std::uint16_t failingStep;
  double failingT;
};

class LaterStepTest : public DrawTest, public ::testing::WithParamInterface<LaterStepCase> {};

// The y equation fails at a later step: that step's x value is stored, then sampling ends.
TEST_P(LaterStepTest, EndsAtThatStepAfterItsX) {
  const LaterStepCase& c = GetParam();
  // A step of 0.25 is exact in binary, so the failing T can be compared exactly. x is stored at
  // the failing step before y is evaluated there.
  TPanelTexts fields = parameterFields("0", "1", "4");  // T = 0, 0.25, 0.5, 0.75, ...
  fields.EditEq2 = c.y;
  const TDrawOutcome outcome = draw(fields);
  EXPECT_EQ(outcome.kind, Kind::Message);
  EXPECT_EQ(outcome.Text, c.message);
  EXPECT_EQ(plane_->T, c.failingT);
  EXPECT_EQ(plane_->Points[c.failingStep].x, c.failingT);
  EXPECT_EQ(count(kIndexBlue), 0);
  EXPECT_EQ(repaints_, 0);
}

INSTANTIATE_TEST_SUITE_P(Equations, LaterStepTest,
                         ::testing::Values(LaterStepCase{"DivisionByZero", "1/(T-0.5)",
                                                         kMsgDivisionByZero, 2, 0.5},
                                           LaterStepCase{"NegativeSquareRoot", "SQRT(0.5-T)",
                                                         kMsgNegativeSqrtArgument, 3, 0.75}),
                         test::CaseName());

// --- Faults ---------------------------------------------------------------------------------

struct FaultCase {
  const char* name;
  TPanelTexts fields;
  std::string_view text;
};

// Takes a pointer to a TPanelTexts member, so one helper can change any single text field and
// leave the rest at their defaults.
TPanelTexts defaultsWith(std::string TPanelTexts::*field, const char* text) {
  TPanelTexts fields;
  fields.*field = text;
  return fields;
}

class FaultTest : public DrawTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, EndsWithTheFaultsTextAndNoRepaint) {
  const TDrawOutcome outcome = draw(GetParam().fields);
  EXPECT_EQ(outcome.kind, Kind::Fault);
  EXPECT_EQ(outcome.Text, GetParam().text);
  EXPECT_EQ(repaints_, 0);
}

// 1 followed by 400 zeros is beyond the double range, so reading it overflows.
const std::string kHugeLiteral = "1" + std::string(400, '0');

// An empty window (X1 = X2 or Y1 = Y2) and zero segments divide by zero. "0.5" segments truncate
// to 0 over an empty range, and 0/0 is an invalid operation. EXP(10*T) soon maps to a pixel
// outside int32.
INSTANTIATE_TEST_SUITE_P(
    Steps, FaultTest,
    ::testing::Values(
        FaultCase{"FieldOverflow", defaultsWith(&TPanelTexts::EditT2, "1e40"), kFaultOverflow},
        FaultCase{"SegmentsOutOfInt32", defaultsWith(&TPanelTexts::EditSeg, "-3e9"),
                  kFaultInvalidOperation},
        FaultCase{"EmptyXWindow", defaultsWith(&TPanelTexts::EditX2, "-4"), kFaultDivisionByZero},
        FaultCase{"EmptyYWindow", defaultsWith(&TPanelTexts::EditY1, "4"), kFaultDivisionByZero},
        FaultCase{"ReversedWindowWithAxes", defaultsWith(&TPanelTexts::EditY2, "-5"),
                  kFaultDivisionByZero},
        FaultCase{"SegmentsZero", defaultsWith(&TPanelTexts::EditSeg, "0"), kFaultDivisionByZero},
        FaultCase{"SegmentsZeroEmptyRange", withRange("1", "1", "0.5"), kFaultInvalidOperation},
        // The y equation is compiled even after the x equation's message, and its number
        // overflows.
        FaultCase{"YLiteralOverflowsAfterXMessage",
                  [] {
                    TPanelTexts f;
                    f.EditEq1 = "(";
                    f.EditEq2 = kHugeLiteral;
                    return f;
                  }(),
                  kFaultOverflow},
        FaultCase{"PointBeyondInt32", defaultsWith(&TPanelTexts::EditEq1, "EXP(10*T)"),
                  kFaultInvalidOperation}),
    test::CaseName());

// The surface is filled with index 0 first. A fault while reading fields comes before the surface
// is cleared, so every pixel keeps index 0.
TEST_F(DrawTest, FieldFaultLeavesTheSurfaceUntouched) {
  plane_->FillPlane(0);
  draw(defaultsWith(&TPanelTexts::EditX1, "1e40"));
  EXPECT_EQ(count(0), 500 * 500);
}

// X1 = 4 meets the default X2 = 4. The surface is cleared before the fault, but no axes are drawn.
TEST_F(DrawTest, EmptyWindowClearsTheSurfaceAndDrawsNoAxes) {
  plane_->FillPlane(0);
  const TDrawOutcome outcome = draw(defaultsWith(&TPanelTexts::EditX1, "4"));
  EXPECT_EQ(outcome.kind, Kind::Fault);
  EXPECT_TRUE(allWhite());
}

// A reversed x window with axes on draws just the x-axis line along row 250 before the
// division-by-zero fault. That gives 500 red pixels, and the other 499 rows stay white.
TEST_F(DrawTest, ReversedWindowWithAxesDrawsTheAxisLineOnly) {
  TPanelTexts fields;
  fields.EditX1 = "4";
  fields.EditX2 = "-4";
  const TDrawOutcome outcome = draw(fields);
  EXPECT_EQ(outcome.Text, kFaultDivisionByZero);
  for (std::int32_t c = 0; c < 500; ++c) EXPECT_EQ(pixel(c, 250), kIndexRed) << "column " << c;
  EXPECT_EQ(count(kIndexRed), 500);  // no tick, no label, no y axis
  EXPECT_EQ(count(kIndexWhite), 500 * 499);
}

// Without axes, a reversed x window is not a fault: each point lands mirrored at column 500 minus
// its column in the normal window. The first draw's pixels are taken from MapPoint before the
// second draw replaces the points.
TEST_F(DrawTest, ReversedWindowWithoutAxesDrawsTheCurveMirrored) {
  TPanelTexts fields;
  fields.CheckBox1 = false;
  const TDrawOutcome plain = draw(fields);
  ASSERT_EQ(plain.kind, Kind::Drawn);
  std::vector<TPixelPoint> pixels;
  for (int i = 0; i < plain.Points; ++i) pixels.push_back(plane_->MapPoint(plane_->Points[i]));

  fields.EditX1 = "4";
  fields.EditX2 = "-4";
  const TDrawOutcome mirrored = draw(fields);
  ASSERT_EQ(mirrored.kind, Kind::Drawn) << mirrored.Text;
  EXPECT_EQ(mirrored.Points, plain.Points);
  EXPECT_EQ(repaints_, 2);
  for (const TPixelPoint& p : pixels) {
    EXPECT_EQ(pixel(500 - p.Col, p.Row), kIndexBlue) << "column " << p.Col << " row " << p.Row;
  }
  EXPECT_EQ(count(kIndexRed), 0);
}

// A point whose pixel does not fit 32 bits ends the polyline there: the segments before it stay.
TEST_F(DrawTest, PointBeyondInt32KeepsTheSegmentsBeforeIt) {
  TPanelTexts fields;
  fields.EditEq1 = "EXP(10*T)";  // on the surface only for small T, far beyond it soon after
  fields.EditEq2 = "T";
  fields.CheckBox1 = false;
  const TDrawOutcome outcome = draw(fields);
  EXPECT_EQ(outcome.Text, kFaultInvalidOperation);
  EXPECT_GT(count(kIndexBlue), 0);
}

// --- Repeated commands ----------------------------------------------------------------------

TEST_F(DrawTest, SecondDrawGivesTheSamePictureFromAClearedSurface) {
  draw(TPanelTexts{});
  const std::vector<std::uint8_t> first = surface();
  TPanelTexts other;
  other.EditEq1 = "T";
  other.EditX1 = "-1";
  draw(other);
  ASSERT_NE(surface(), first);
  const TDrawOutcome again = draw(TPanelTexts{});
  EXPECT_EQ(again.Points, 501);
  EXPECT_EQ(surface(), first);
}

// With axes off, every pixel is either curve blue or background white.
TEST_F(DrawTest, WithoutAxesThereIsNoRed) {
  TPanelTexts fields;
  fields.CheckBox1 = false;
  const TDrawOutcome outcome = draw(fields);
  EXPECT_EQ(outcome.Points, 501);
  EXPECT_EQ(count(kIndexRed), 0);
  EXPECT_EQ(count(kIndexBlue) + count(kIndexWhite), 500 * 500);
}

}  // namespace
}  // namespace paramcurve
