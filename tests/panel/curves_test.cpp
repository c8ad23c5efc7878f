// Several curves in one plot: their texts (adding, removing, one curve alone) and the Draw
// command that draws each shown curve in turn in its colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "panel/control_panel.h"
#include "panel/draw_diagnosis.h"
#include "panel/start_up.h"
#include "support/surface.h"

namespace paramcurve {
namespace {

using Kind = TDrawOutcome::Kind;

void setCurve(TPanelTexts& fields, std::size_t curve, const std::string& x, const std::string& y,
              const std::string& segments = "200") {
  FieldText(fields, curveField(curve, TCurvePart::X)) = x;
  FieldText(fields, curveField(curve, TCurvePart::Y)) = y;
  FieldText(fields, curveField(curve, TCurvePart::Segments)) = segments;
}

// A plot of three curves that cross one another: a circle, a Lissajous figure in its own
// range, and a line across both.
TPanelTexts threeCurves() {
  TPanelTexts fields;
  setCurve(fields, 1, "3*cos(t)", "3*sin(t)");
  // ASSERT_* can only be used in a function returning void, so this helper, which returns the
  // texts, checks with EXPECT_TRUE. AddCurve(fields, 1) appends a copy of curve 1 as curve 2,
  // which setCurve then overwrites.
  EXPECT_TRUE(AddCurve(fields, 1));
  setCurve(fields, 2, "2*sin(3*t)", "2*cos(2*t)", "300");
  // Only curve 2 gets its own t-to. The other two keep the initial t range, which starts at 0.
  FieldText(fields, curveField(2, TCurvePart::TTo)) = "3.2";
  // This appends another copy of curve 1, now as curve 3. It keeps curve 1's t texts and takes the
  // colour of the third place, and the next line overwrites its equations and segment count.
  EXPECT_TRUE(AddCurve(fields, 1));
  setCurve(fields, 3, "t-3", "(t-3)/2", "60");
  return fields;
}

// Draws on a fresh plane and returns the surface bytes. If the draw fails, the outcome text is
// printed, and the bytes of whatever was left are still returned.
std::vector<std::uint8_t> picture(const TPanelTexts& fields) {
  const TFreshDraw run = DrawFresh(fields);
  EXPECT_EQ(run.Outcome.kind, Kind::Drawn) << run.Outcome.Text;
  return test::SurfaceBytes(run.Plane->Image1.Picture);
}

TEST(CurveTexts, AddingCopiesTheCurveButTakesItsOwnColourShown) {
  TPanelTexts fields;
  setCurve(fields, 1, "T", "T*T");
  // The colour and the hidden flag are set on curve 1 to show that neither is copied. The new
  // curve gets the colour of its place and is shown.
  fields.Colour1 = "olive";
  fields.Hidden1 = true;
  ASSERT_TRUE(AddCurve(fields, 1));
  EXPECT_EQ(CurveCount(fields), 2U);
  EXPECT_EQ(CurveText(fields, 2, TCurvePart::X), "T");
  EXPECT_EQ(CurveText(fields, 2, TCurvePart::Y), "T*T");
  EXPECT_EQ(CurveText(fields, 2, TCurvePart::Segments), "200");
  EXPECT_EQ(CurveText(fields, 2, TCurvePart::Colour), "orange");
  EXPECT_FALSE(CurveHidden(fields, 2));
  // The seventh curve takes the first colour again.
  for (std::size_t k = 3; k <= 7; ++k) ASSERT_TRUE(AddCurve(fields, 2));
  EXPECT_EQ(CurveText(fields, 7, TCurvePart::Colour), "blue");
  EXPECT_EQ(CurveColourIndex(fields, 7), kIndexBlue);
  // After the loop the plot has seven curves, so there is no curve 8 to copy.
  EXPECT_FALSE(AddCurve(fields, 8)) << "a curve the plot does not have";
}

TEST(CurveTexts, SixteenCurvesAtMost) {
  TPanelTexts fields;
  for (std::size_t k = 2; k <= kMaxCurves; ++k) ASSERT_TRUE(AddCurve(fields, 1));
  EXPECT_EQ(CurveCount(fields), kMaxCurves);
  const TPanelTexts full = fields;
  // Adding to a full plot fails and leaves every text as it was. The whole TPanelTexts is compared
  // with operator==.
  EXPECT_FALSE(AddCurve(fields, 1));
  EXPECT_EQ(fields, full);
}

TEST(CurveTexts, RemovingRenumbersTheLaterCurvesAndKeepsTheirColours) {
  TPanelTexts fields = threeCurves();
  ASSERT_TRUE(RemoveCurve(fields, 2));
  EXPECT_EQ(CurveCount(fields), 2U);
  EXPECT_EQ(CurveText(fields, 2, TCurvePart::X), "t-3");
  // Curve 3 moves into place 2 but keeps "green", the colour it had as the third curve.
  EXPECT_EQ(CurveText(fields, 2, TCurvePart::Colour), "green");
  // What was removed leaves nothing behind: the plot equals one made with two curves.
  TPanelTexts two;
  setCurve(two, 1, "3*cos(t)", "3*sin(t)");
  ASSERT_TRUE(AddCurve(two, 1));
  setCurve(two, 2, "t-3", "(t-3)/2", "60");
  // A curve added in second place takes "orange", so the kept colour is typed in by hand for the
  // two plots to compare equal.
  FieldText(two, curveField(2, TCurvePart::Colour)) = "green";
  EXPECT_EQ(fields, two);

  ASSERT_TRUE(RemoveCurve(fields, 1));
  // When curve 1 is removed, the remaining curve moves into the panel's own fields.
  EXPECT_EQ(fields.EditEq1, "t-3");
  EXPECT_FALSE(RemoveCurve(fields, 1)) << "the last curve stays";
  EXPECT_FALSE(RemoveCurve(fields, 2));
  EXPECT_EQ(CurveCount(fields), 1U);
}

TEST(CurveTexts, WrittenFieldsOfAPlotWithOneCurveAreThePanelsOwn) {
  TPanelTexts fields;
  // With one curve, exactly the panel's own fields are written and none of the added-curve fields
  // are.
  for (const TFieldRow& row : kFieldRows)
    EXPECT_EQ(WrittenField(fields, row), !isAddedField(row.field)) << row.name;
  // A later curve at its initial texts still gives its equations, so that it is read back.
  ASSERT_TRUE(AddCurve(fields, 1));
  for (const TFieldRow& row : kFieldRows) {
    const bool equation = curveOf(row.field) == 2 && (curvePartOf(row.field) == TCurvePart::X ||
                                                      curvePartOf(row.field) == TCurvePart::Y);
    EXPECT_EQ(WrittenField(fields, row), !isAddedField(row.field) || equation) << row.name;
  }
}

TEST(CurveDraw, TheCurvesLieOverEachOtherInOrderEachAsItDrawsAlone) {
  const TPanelTexts fields = threeCurves();
  const std::vector<std::uint8_t> all = picture(fields);
  std::vector<std::uint8_t> expected = picture(SingleCurve(fields, 1));
  // Hiding the only curve leaves the axes and background. A pixel counts as drawn by a curve only
  // where the curve's lone picture differs from this one.
  const std::vector<std::uint8_t> axesOnly = [&] {
    TPanelTexts none = SingleCurve(fields, 1);
    none.Hidden1 = true;
    return picture(none);
  }();
  // The vector has four entries so that curve numbers 2 and 3 index it directly. Entries 0 and 1
  // stay unused.
  std::vector<int> pixelsOf(4, 0);
  for (std::size_t k = 2; k <= 3; ++k) {
    const std::vector<std::uint8_t> alone = picture(SingleCurve(fields, k));
    const std::uint8_t colour = CurveColourIndex(fields, k);
    for (std::size_t i = 0; i < alone.size(); ++i) {
      if (alone[i] != axesOnly[i]) {
        // Every pixel a curve changes must be in that curve's own colour. Writing it over curve
        // 1's picture in order 2 then 3 gives the expected overlap, with later curves on top.
        ASSERT_EQ(alone[i], colour);
        expected[i] = colour;
        ++pixelsOf[k];
      }
    }
  }
  // Over 100 changed pixels shows each curve really drew, so the comparison below is not met
  // trivially.
  EXPECT_GT(pixelsOf[2], 100);
  EXPECT_GT(pixelsOf[3], 100);
  EXPECT_EQ(all, expected);
}

TEST(CurveDraw, TheCommandKeepsEachCurveSampledAndCountsAllThePoints) {
  TFreshDraw run = DrawFresh(threeCurves());
  ASSERT_EQ(run.Outcome.kind, Kind::Drawn);
  const std::vector<TDrawnCurve>& drawn = run.Panel.Drawn;
  ASSERT_EQ(drawn.size(), 3U);
  int points = 0;
  for (std::size_t k = 1; k <= 3; ++k) {
    const TFreshDraw alone = DrawFresh(SingleCurve(threeCurves(), k));
    // Drawn keeps one record per shown curve, in curve order. Each record must match the same
    // curve drawn alone.
    const TDrawnCurve& curve = drawn[k - 1];
    EXPECT_EQ(curve.Curve, k);
    EXPECT_EQ(curve.Count, alone.Outcome.Points);
    EXPECT_EQ(curve.Count, curve.Steps.Points());
    EXPECT_EQ(curve.T2, alone.Plane->T2);
    EXPECT_EQ(curve.DT, alone.Plane->DT);
    points += curve.Count;
  }
  // 200 segments give 200 + 1 = 201 points.
  EXPECT_EQ(drawn[0].Count, 201);
  EXPECT_EQ(run.Outcome.Points, points);
  EXPECT_EQ(drawn[1].Colour, 16);
  // Point 61 is index 60, since PointT counts points from 1 and the vector from 0. Curve 3's x is
  // t-3 at that point's t.
  EXPECT_EQ(drawn[2].Points[60].x, drawn[2].Steps.PointT(61) - 3);
  // Curve 1 starts at t = 0, where x = 3*cos(0) = 3.
  EXPECT_EQ(drawn[0].Points[0].x, 3.0);
}

TEST(CurveDraw, AHiddenCurveIsNeitherReadNorEvaluated) {
  TPanelTexts fields = threeCurves();
  // The broken texts sit only in hidden curves, so the draw succeeds only if hidden curves are
  // skipped before they are parsed or evaluated.
  fields.EditEq1 = "1/0+";
  fields.EditT1 = "nonsense";
  fields.Hidden1 = true;
  FieldText(fields, curveField(3, TCurvePart::Y)) = "ln(0-t)";
  FieldFlag(fields, curveField(3, TCurvePart::Hidden)) = true;
  TFreshDraw run = DrawFresh(fields);
  ASSERT_EQ(run.Outcome.kind, Kind::Drawn) << run.Outcome.Text;
  ASSERT_EQ(run.Panel.Drawn.size(), 1U);
  EXPECT_EQ(run.Panel.Drawn[0].Curve, 2U);
  // Only curve 2 is shown, so its count is the total count.
  EXPECT_EQ(run.Outcome.Points, run.Panel.Drawn[0].Count);
}

// The first curve that fails ends the command with the message it gives alone, told at the same
// step in its own field; the curves before it stay drawn and those after it are not.
TEST(CurveDraw, TheFirstFailingCurveEndsTheDrawAndIsNamed) {
  struct Case {
    const char* name;
    TCurvePart part;
    const char* text;
  };
  const Case cases[] = {
      {"a bad equation", TCurvePart::Y, "2*(t"},
      {"a domain error", TCurvePart::X, "ln(t-1)"},
      {"a bad number", TCurvePart::TTo, "1e999"},
      {"a segment count of 0", TCurvePart::Segments, "0"},
      {"too many points", TCurvePart::Segments, "900"},
  };
  // Each case breaks curve 2 only. The whole draw must fail exactly as curve 2 fails when drawn
  // alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPanelTexts fields = threeCurves();
    FieldText(fields, curveField(2, c.part)) = c.text;
    TDrawObserver observer, aloneObserver;
    TFreshDraw run = DrawFresh(fields, {.Observer = &observer});
    const TFreshDraw alone = DrawFresh(SingleCurve(fields, 2), {.Observer = &aloneObserver});
    ASSERT_NE(alone.Outcome.kind, Kind::Drawn);
    EXPECT_EQ(run.Outcome.kind, alone.Outcome.kind);
    EXPECT_EQ(run.Outcome.Text, alone.Outcome.Text);
    EXPECT_EQ(observer.Curve, 2U);
    EXPECT_EQ(observer.Step, aloneObserver.Step);
    // Drawn alone, the curve's failure is named in a first-curve field. firstCurveField maps curve
    // 2's field onto that one.
    EXPECT_EQ(firstCurveField(observer.Field), aloneObserver.Field);
    // A failure that names no field has curve 0, and it must stay so in the full draw.
    EXPECT_EQ(curveOf(observer.Field), curveOf(aloneObserver.Field) == 0 ? 0U : 2U);
    const TDrawDiagnosis d = DiagnoseDraw(fields);
    EXPECT_EQ(d.Curve, 2U);
    EXPECT_EQ(d.Field, observer.Field);
    // Curve 1 was drawn; curve 3 was not.
    const std::vector<std::uint8_t> bytes = test::SurfaceBytes(run.Plane->Image1.Picture);
    // The first colour is blue, as the seventh-curve test shows, so blue pixels prove curve 1 was
    // drawn before the failure.
    EXPECT_NE(std::count(bytes.begin(), bytes.end(), kIndexBlue), 0);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), std::uint8_t{90}), 0);
  }
}

// The square root fails at the first point, t = 0, where t-1 = -1. The failure is placed in curve
// 3's own y field, not in a first-curve field.
TEST(CurveDraw, AnEvaluationFailureInALaterCurveIsPlacedInItsEquation) {
  TPanelTexts fields = threeCurves();
  FieldText(fields, curveField(3, TCurvePart::Y)) = "sqrt(t-1)";
  const TDrawDiagnosis d = DiagnoseDraw(fields);
  EXPECT_EQ(d.Text, std::string(kMsgNegativeSqrtArgument));
  EXPECT_EQ(d.Curve, 3U);
  EXPECT_EQ(d.Field, curveField(3, TCurvePart::Y));
  EXPECT_FALSE(d.Whole);
  ASSERT_TRUE(d.AtT.has_value());
  EXPECT_EQ(d.Point, 1);
  EXPECT_EQ(*d.AtT, 0.0);
}

}  // namespace
}  // namespace paramcurve
