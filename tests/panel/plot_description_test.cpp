// What a screen reader is told of the plot: the picture's description after a Draw that drew
// or failed, the announcements, the equations cut by characters (not bytes), and the points
// counted off the window.
#include "panel/plot_description.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "panel/control_panel.h"
#include "panel/start_up.h"

namespace paramcurve::test {
namespace {

const std::string kRanges = "x from -4 to 4, y from -4 to 4, t from 0 to 6.2833";

TEST(PlotDescription, DrawnSaysTheFieldsPointsAxesAndOffWindow) {
  struct Case {
    const char* name;
    bool axes;
    int points, off;
    std::string description, announcement;
  };
  const Case cases[] = {
      {"inside", true, 501, 0,
       "x = 3*sin(3*t), y = 3*cos(5*t); " + kRanges +
           "; 501 points; axes on; all points inside the window.",
       "drawn, 501 points"},
      {"one off, axes off", false, 2, 1,
       "x = 3*sin(3*t), y = 3*cos(5*t); " + kRanges +
           "; 2 points; axes off; 1 point off the window.",
       "drawn, 2 points, 1 off the window"},
      {"many off", true, 801, 300,
       "x = 3*sin(3*t), y = 3*cos(5*t); " + kRanges +
           "; 801 points; axes on; 300 points off the window.",
       "drawn, 801 points, 300 off the window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPanelTexts fields;
    fields.CheckBox1 = c.axes;
    TPlotState state;
    state.Drawn = true;
    state.Points = c.points;
    state.OffWindow = c.off;
    EXPECT_EQ(PlotDescription(fields, state), c.description);
    EXPECT_EQ(DrawAnnouncement(state), c.announcement);
  }
}

TEST(PlotDescription, FailedSaysNothingWasDrawnWhereAndWhyInBothLanguages) {
  TPanelTexts fields;
  fields.EditEq1 = "ln(t)";
  TPlotState state;
  state.Field = TPanelField::EditEq1;
  state.Message = "Nepřípustný argument logaritmu";
  state.Meaning = "inadmissible argument of the logarithm";
  EXPECT_EQ(PlotDescription(fields, state),
            "Nothing drawn: x equation: Nepřípustný argument logaritmu (inadmissible argument of "
            "the logarithm). x = ln(t), y = 3*cos(5*t); " +
                kRanges + ".");
  EXPECT_EQ(DrawAnnouncement(state),
            "not drawn: x equation: Nepřípustný argument logaritmu (inadmissible argument of the "
            "logarithm)");
  // A failure without a field or a meaning says the message alone.
  TPlotState bare;
  bare.Message = "Something else.";
  EXPECT_EQ(DrawAnnouncement(bare), "not drawn: Something else.");
}

TEST(PlotDescription, SaysTheValuesOfTheParametersUsedInTheirRowsOrder) {
  TPanelTexts fields;
  fields.Param('R').Value = "2,5";
  fields.Param('K').Value = "-1";
  fields.Param('S').Value = "7";  // not used: not said
  TPlotState state;
  state.Drawn = true;
  state.Points = 3;
  state.UsedParameters = (1u << 0) | (1u << 3);  // R and K
  EXPECT_EQ(PlotDescription(fields, state),
            "x = 3*sin(3*t), y = 3*cos(5*t); " + kRanges +
                ", R = 2,5, K = -1; 3 points; axes on; all points inside the window.");
}

TEST(PlotDescription, ViewAnnouncementSaysTheRangesAsTheFieldsHoldThem) {
  TPanelTexts fields;
  fields.EditX1 = "-3.2";
  fields.EditX2 = "3,2";
  EXPECT_EQ(ViewAnnouncement(fields), "view x from -3.2 to 3,2, y from -4 to 4");
}

TEST(PlotDescription, EquationsAreCutAtTwoHundredCharactersNotBytes) {
  // "é" is two bytes: a cut by bytes would split one or keep too few.
  const std::string long_x = std::string(150, 'a') + std::string(100, 'b');
  const std::string accented = std::string(199, 'c') + "\xC3\xA9" + "dd";
  TPanelTexts fields;
  fields.EditEq1 = long_x;
  fields.EditEq2 = accented;
  TPlotState state;
  state.Drawn = true;
  const std::string d = PlotDescription(fields, state);
  EXPECT_NE(d.find("x = " + std::string(150, 'a') + std::string(50, 'b') + "\xE2\x80\xA6, y = "),
            std::string::npos)
      << d;
  EXPECT_NE(d.find("y = " + std::string(199, 'c') + "\xC3\xA9\xE2\x80\xA6;"), std::string::npos)
      << d;
  // Exactly 200 characters stay whole.
  EXPECT_EQ(CutText(std::string(200, 'e'), 200), std::string(200, 'e'));
  EXPECT_EQ(CutText("", 200), "");
}

TEST(PlotDescription, PointsOffTheWindowEitherWayRoundAndWithoutANumber) {
  TPointList points{};
  points[0] = {0.0, 0.0};    // inside
  points[1] = {4.0, -4.0};   // on the edge: inside
  points[2] = {4.5, 0.0};    // right of it
  points[3] = {0.0, -4.01};  // below it
  points[4] = {std::numeric_limits<double>::quiet_NaN(), 0.0};
  points[5] = {100.0, 100.0};  // beyond the count: not counted
  EXPECT_EQ(PointsOffWindow(points, 5, -4, 4, -4, 4), 3);
  // A window given from its larger end counts the same.
  EXPECT_EQ(PointsOffWindow(points, 5, 4, -4, 4, -4), 3);
  EXPECT_EQ(PointsOffWindow(points, 0, -4, 4, -4, 4), 0);
}

// The count the description gives is the Draw command's own: the default curve drawn on a
// plane, and the same curve where x reaches beyond the window.
TEST(PlotDescription, CountsTheDrawnCurvesPoints) {
  struct Case {
    const char* x;
    int off;
  };
  // 5*sin(t) leaves -4..4 where |sin t| > 0.8: about 41% of one turn.
  for (const Case c : {Case{"3*sin(3*t)", 0}, Case{"5*sin(t)", 206}}) {
    SCOPED_TRACE(c.x);
    TDraw2D plane;
    StartUpPlane(plane);
    TControl_Panel panel;
    TPanelTexts fields;
    fields.EditEq1 = c.x;
    const TDrawOutcome outcome = panel.Param_Curve(fields, plane);
    ASSERT_EQ(outcome.kind, TDrawOutcome::Kind::Drawn);
    EXPECT_EQ(outcome.Points, 501);
    EXPECT_EQ(panel.Steps.Points(), outcome.Points);
    EXPECT_EQ(PointsOffWindow(plane.Points, outcome.Points, plane.X1, plane.X2, plane.Y1, plane.Y2),
              c.off);
  }
}

// A plot of three curves, the third hidden: curve 2 leaves the window at its last point. (The
// Draw samples one step past "t to" here, as it does wherever the steps carry t past it.)
TPanelTexts threeCurves() {
  TPanelTexts fields;
  fields.EditEq1 = "t";
  fields.EditEq2 = "t";
  fields.EditT1 = "-2";
  fields.EditT2 = "2";
  fields.EditSeg = "4";
  const auto set = [&fields](std::size_t k, TCurvePart part, const char* text) {
    FieldText(fields, curveField(k, part)) = text;
  };
  EXPECT_TRUE(AddCurve(fields, 1));
  set(2, TCurvePart::X, "1-t");
  set(2, TCurvePart::Y, "2");
  set(2, TCurvePart::TFrom, "0");
  set(2, TCurvePart::TTo, "5");
  set(2, TCurvePart::Segments, "5");
  EXPECT_TRUE(AddCurve(fields, 1));
  set(3, TCurvePart::X, "t*t");
  set(3, TCurvePart::TFrom, "0");
  set(3, TCurvePart::TTo, "1");
  FieldFlag(fields, curveField(3, TCurvePart::Hidden)) = true;
  return fields;
}

// With two or more curves each is named with its facts, its texts and its points, then the
// window and the points of all; the announcement counts each curve's points.
TEST(PlotDescription, SeveralCurvesNameEachWithItsFactsAndPoints) {
  const TPanelTexts fields = threeCurves();
  TFreshDraw d;
  DrawFresh(d, fields);
  ASSERT_EQ(d.Outcome.kind, TDrawOutcome::Kind::Drawn) << d.Outcome.Text;
  const TPlotState state = DrawnState(fields, d.Outcome, d.Panel.Drawn, *d.Plane);
  EXPECT_EQ(PlotDescription(fields, state),
            "Curve 1: x from -2 to 3, y from -2 to 3; not closed; stays on the window; crosses "
            "the x axis once, the y axis once. x = t, y = t; t from -2 to 2; 6 points. Curve 2: "
            "x from -4 to 1, y from 2 to 2; not closed; leaves the window once; crosses the x "
            "axis 0 times, the y axis once. x = 1-t, y = 2; t from 0 to 5; 7 points. Curve 3: "
            "hidden; x = t*t, y = t; t from 0 to 1. x from -4 to 4, y from -4 to 4; 13 points in "
            "all; axes on; 1 point off the window.");
  EXPECT_EQ(DrawAnnouncement(state),
            "drawn, curve 1: 6 points; curve 2: 7 points, 1 off the window");

  // A curve that fails ends the Draw: the curves before it are drawn, the failure names it.
  TPanelTexts failing = fields;
  FieldText(failing, curveField(2, TCurvePart::X)) = "ln(t)";
  DrawFresh(d, failing);
  ASSERT_NE(d.Outcome.kind, TDrawOutcome::Kind::Drawn);
  TPlotState failed = DrawnState(failing, d.Outcome, d.Panel.Drawn, *d.Plane, 2);
  failed.Field = curveField(2, TCurvePart::X);
  EXPECT_EQ(PlotDescription(failing, failed),
            "Stopped at curve 2: curve 2 x equation: " + d.Outcome.Text + " (" + failed.Meaning +
                "). Curve 1: x = t, y = t; t from -2 to 2; 6 points. Curve 2: x = ln(t), y = 2; t "
                "from 0 to 5. Curve 3: hidden; x = t*t, y = t; t from 0 to 1. x from -4 to 4, y "
                "from -4 to 4.");
  // Failing in its first curve, nothing of it is drawn.
  failed = DrawnState(failing, d.Outcome, {}, *d.Plane, 1);
  EXPECT_EQ(PlotDescription(failing, failed).substr(0, 15), "Nothing drawn: ");
}

// A plot of one curve is described as it always was, whatever the list of curves.
TEST(PlotDescription, OneCurveKeepsItsTexts) {
  TPanelTexts fields;
  TFreshDraw d;
  DrawFresh(d, fields);
  const TPlotState state = DrawnState(fields, d.Outcome, d.Panel.Drawn, *d.Plane);
  EXPECT_EQ(PlotDescription(fields, state),
            PlotDescription(fields, DrawnState(fields, d.Outcome, *d.Plane)));
  EXPECT_EQ(PlotDescription(fields, state).substr(0, 7), "Curve: ");
  EXPECT_EQ(DrawAnnouncement(state), "drawn, 501 points");
}

}  // namespace
}  // namespace paramcurve::test
