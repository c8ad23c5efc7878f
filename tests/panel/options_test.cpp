// The picture's options: the grid under everything, the defined parts of a curve that does not
// evaluate everywhere, and a parameter's family.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/diagnose.h"
#include "engine/messages.h"
#include "panel/control_panel.h"
#include "panel/plot_export.h"
#include "panel/plot_file.h"
#include "panel/point_table.h"
#include "panel/start_up.h"
#include "support/surface.h"

namespace paramcurve {
namespace {

using Kind = TDrawOutcome::Kind;

// The pixel at (col, row) of a surface of this width, from SurfaceBytes.
std::uint8_t at(const std::vector<std::uint8_t>& bytes, std::int32_t width, std::int32_t col,
                std::int32_t row) {
  return bytes[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(col)];
}

TPanelTexts window(const std::string& size, const std::string& x1, const std::string& x2,
                   const std::string& y1, const std::string& y2) {
  TPanelTexts fields;
  fields.Size = size;
  fields.EditX1 = x1;
  fields.EditX2 = x2;
  fields.EditY1 = y1;
  fields.EditY2 = y2;
  return fields;
}

// ---- The grid ----

struct GridCase {
  const char* what;
  TPanelTexts fields;
  std::int32_t width, height;
};

std::vector<GridCase> gridCases() {
  return {
      {"the default window", TPanelTexts{}, 500, 500},
      // The row of y = -5 lies just below the surface.
      {"a wide picture", window("800x400", "-5", "5", "-5", "5"), 800, 400},
      {"a window off the origin", window("500x500", "0", "20", "-300", "100"), 500, 500},
  };
}

// A canvas that keeps the tick marks the axes draw: a vertical line of six pixels is an x
// axis's tick at its column, a horizontal one a y axis's at its row.
class TickCanvas final : public TCanvas {
 public:
  std::vector<std::int32_t> cols, rows;
  void SetPenColor(TColor) override {}
  void SetPenWidth(std::int32_t) override {}
  void SetFontColor(TColor) override {}
  void SetFontHeight(std::int32_t) override {}
  void SetBrushColor(TColor) override {}
  void MoveTo(std::int32_t x, std::int32_t y) override { x_ = x, y_ = y; }
  void LineTo(std::int32_t x, std::int32_t y) override {
    if (x == x_ && y - y_ == 6) cols.push_back(x);
    if (y == y_ && x - x_ == 6) rows.push_back(y);
    x_ = x, y_ = y;
  }
  void TextOut(std::int32_t, std::int32_t, std::string_view) override {}

 private:
  std::int32_t x_ = 0, y_ = 0;
};

// The columns and rows of the axes' ticks that lie on the surface, as the axes draw them.
void axesTicks(const GridCase& c, std::vector<std::int32_t>& cols,
               std::vector<std::int32_t>& rows) {
  TPanelTexts fields = c.fields;
  fields.CheckBox1 = true;
  fields.Hidden1 = true;
  auto canvas = std::make_unique<TickCanvas>();
  TickCanvas* ticks = canvas.get();
  const TFreshDraw run = DrawFresh(fields, {.Canvas = std::move(canvas)});
  ASSERT_EQ(run.Outcome.kind, Kind::Drawn) << run.Outcome.Text;
  auto onSurface = [](std::vector<std::int32_t> v, std::int32_t size) {
    std::erase_if(v, [size](std::int32_t p) { return p < 0 || p >= size; });
    std::sort(v.begin(), v.end());
    return v;
  };
  cols = onSurface(ticks->cols, c.width);
  rows = onSurface(ticks->rows, c.height);
  ASSERT_GE(cols.size(), 5U);
  ASSERT_GE(rows.size(), 2U);
}

// Which columns (rows) of the surface are grey from edge to edge.
std::vector<std::int32_t> greyLines(const std::vector<std::uint8_t>& bytes, std::int32_t width,
                                    std::int32_t height, bool columns) {
  std::vector<std::int32_t> lines;
  const std::int32_t across = columns ? width : height, along = columns ? height : width;
  for (std::int32_t i = 0; i < across; ++i) {
    bool grey = true;
    for (std::int32_t j = 0; j < along && grey; ++j)
      grey = (columns ? at(bytes, width, i, j) : at(bytes, width, j, i)) == kIndexGrid;
    if (grey) lines.push_back(i);
  }
  return lines;
}

TEST(Grid, AloneItIsAFullLineThroughEveryTickOfTheAxesAndNothingElse) {
  for (GridCase c : gridCases()) {
    SCOPED_TRACE(c.what);
    std::vector<std::int32_t> cols, rows;
    axesTicks(c, cols, rows);
    c.fields.Grid = true;
    c.fields.CheckBox1 = false;
    c.fields.Hidden1 = true;
    const TFreshDraw run = DrawFresh(c.fields);
    ASSERT_EQ(run.Outcome.kind, Kind::Drawn) << run.Outcome.Text;
    const auto bytes = test::SurfaceBytes(run.Plane->Image1.Picture);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(c.width) * c.height);
    EXPECT_EQ(greyLines(bytes, c.width, c.height, true), cols);
    EXPECT_EQ(greyLines(bytes, c.width, c.height, false), rows);
    std::size_t other = 0;
    for (std::int32_t r = 0; r < c.height; ++r) {
      for (std::int32_t col = 0; col < c.width; ++col) {
        const bool line = std::count(cols.begin(), cols.end(), col) != 0 ||
                          std::count(rows.begin(), rows.end(), r) != 0;
        if (at(bytes, c.width, col, r) != (line ? kIndexGrid : kIndexWhite)) ++other;
      }
    }
    EXPECT_EQ(other, 0U);
  }
}

TEST(Grid, LiesUnderTheAxesAndTheCurves) {
  for (GridCase c : gridCases()) {
    SCOPED_TRACE(c.what);
    const auto plain = test::SurfaceBytes(DrawFresh(c.fields).Plane->Image1.Picture);
    c.fields.Grid = true;
    const TFreshDraw run = DrawFresh(c.fields);
    ASSERT_EQ(run.Outcome.kind, Kind::Drawn) << run.Outcome.Text;
    const auto gridded = test::SurfaceBytes(run.Plane->Image1.Picture);
    ASSERT_EQ(gridded.size(), plain.size());
    // Every pixel is what the plot without the grid shows, except white ones that the grid
    // turns grey: the axes, their labels' backgrounds and the curves all lie over it.
    std::size_t grey = 0, other = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
      if (gridded[i] == plain[i]) continue;
      if (plain[i] == kIndexWhite && gridded[i] == kIndexGrid) {
        ++grey;
      } else {
        ++other;
      }
    }
    EXPECT_EQ(other, 0U);
    EXPECT_GT(grey, static_cast<std::size_t>(c.width));
  }
}

TEST(Grid, TheSvgDrawsItAsTheSurfaceDoes) {
  // The grid goes through the canvas, so the document holds one grey line a tick, each across
  // the whole document, before the axes' red.
  GridCase c = gridCases().front();
  std::vector<std::int32_t> cols, rows;
  axesTicks(c, cols, rows);
  c.fields.Grid = true;
  const std::string svg = plotSvg(c.fields);
  std::size_t lines = 0;
  for (std::size_t at = svg.find("stroke=\"#cccccc\""); at != std::string::npos;
       at = svg.find("stroke=\"#cccccc\"", at + 1))
    ++lines;
  EXPECT_EQ(lines, cols.size() + rows.size());
  EXPECT_LT(svg.find("#cccccc"), svg.find("#ff0000"));
  c.fields.Grid = false;
  EXPECT_EQ(plotSvg(c.fields).find("#cccccc"), std::string::npos);
}

TEST(Grid, AnAxisWhoseTickRuleFaultsGetsNoLinesAndTheDrawGoesOn) {
  // x from 5 down to -5: the scale search divides by a scale that has run down to 0. The axes
  // would end the Draw there; without them the grid draws the rows alone.
  TPanelTexts fields = window("500x500", "5", "-5", "-5", "5");
  fields.CheckBox1 = false;
  fields.Hidden1 = true;
  fields.Grid = true;
  const TFreshDraw run = DrawFresh(fields);
  ASSERT_EQ(run.Outcome.kind, Kind::Drawn) << run.Outcome.Text;
  const auto bytes = test::SurfaceBytes(run.Plane->Image1.Picture);
  EXPECT_TRUE(greyLines(bytes, 500, 500, true).empty());
  GridCase rowsOnly{"", fields, 500, 500};
  rowsOnly.fields.EditX1 = "-5";
  rowsOnly.fields.EditX2 = "5";
  std::vector<std::int32_t> cols, rows;
  axesTicks(rowsOnly, cols, rows);
  EXPECT_EQ(greyLines(bytes, 500, 500, false), rows);
  // With a curve, the Draw goes on to draw it as it would without the grid.
  fields.Hidden1 = false;
  const TFreshDraw curve = DrawFresh(fields);
  fields.Grid = false;
  const TFreshDraw plain = DrawFresh(fields);
  EXPECT_EQ(curve.Outcome.kind, Kind::Drawn);
  EXPECT_EQ(curve.Outcome.Points, plain.Outcome.Points);
}

// ---- The defined parts ----

// x = T and a y that has no value somewhere in the range.
TPanelTexts partly(const std::string& y, const std::string& t1, const std::string& t2,
                   const std::string& segments) {
  TPanelTexts fields;
  fields.EditEq1 = "T";
  fields.EditEq2 = y;
  fields.EditT1 = t1;
  fields.EditT2 = t2;
  fields.EditSeg = segments;
  return fields;
}

// The square root below 3.05: t from -6 by 0.1 (122 points, as the steps go one beyond the
// end), points 1 to 91 (t up to 3) have no value.
TPanelTexts squareRoot() {
  return partly("SQRT(T-3.05)", "-6", "6", "120");
}
// 1/T with t from -2 by 0.25 (exact steps, 18 points): point 9 is t = 0 exactly.
TPanelTexts reciprocal() {
  return partly("1/T", "-2", "2", "16");
}

// Keeps the segments a polyline draws, by their numbers in the list.
class SegmentNumbers final : public TSegmentSink {
 public:
  std::vector<std::pair<int, int>> segments;
  void Segment(const TSegment& s) override { segments.emplace_back(s.From, s.To); }
};

struct LeftOutCase {
  const char* what;
  TPanelTexts fields;
  std::int32_t count;  // points left out
  int first;           // the first's number, from 1
  std::string t;       // its t as the points list writes it
  int points;          // the points sampled in all
};

std::vector<LeftOutCase> leftOutCases() {
  return {
      {"a square root below its domain", squareRoot(), 91, 1, "-6", 122},
      {"1/T through 0", reciprocal(), 1, 9, "0", 18},
      // e^(e^7.5) and beyond overflow: the engine's fault, from t = 0.75 to the end.
      {"a fault of the engine", partly("1/EXP(EXP(T*10))", "-2", "2", "16"), 7, 12, "0.75", 18},
  };
}

TEST(DefinedParts, OffTheFirstFailureEndsTheDrawAsAlways) {
  for (const LeftOutCase& c : leftOutCases()) {
    SCOPED_TRACE(c.what);
    const TFreshDraw run = DrawFresh(c.fields);
    EXPECT_NE(run.Outcome.kind, Kind::Drawn);
    EXPECT_EQ(run.Outcome.LeftOut, TDrawOutcome::TLeftOut{});
    EXPECT_EQ(LeftOutNote(run.Outcome), "");
  }
}

TEST(DefinedParts, LeavesOutThePointsWithoutAValueAndJoinsNothingAcrossThem) {
  for (LeftOutCase c : leftOutCases()) {
    SCOPED_TRACE(c.what);
    const TDrawOutcome off = DrawFresh(c.fields).Outcome;
    c.fields.DefinedParts = true;
    SegmentNumbers sink;
    const TFreshDraw run = DrawFresh(c.fields, {.Sink = &sink});
    ASSERT_EQ(run.Outcome.kind, Kind::Drawn) << run.Outcome.Text;
    EXPECT_EQ(run.Outcome.Points, c.points);
    const TDrawOutcome::TLeftOut& left = run.Outcome.LeftOut;
    EXPECT_EQ(left.Count, c.count);
    EXPECT_EQ(left.Curve, 1U);
    EXPECT_EQ(left.Point, c.first);
    EXPECT_EQ(left.T, c.t);
    // The words that ended the Draw without the option, with their English meaning.
    const std::string_view meaning = MessageMeaning(off.Text);
    EXPECT_EQ(left.Text, meaning.empty() || meaning == off.Text
                             ? off.Text
                             : off.Text + " (" + std::string(meaning) + ")");
    EXPECT_EQ(LeftOutNote(run.Outcome), std::to_string(c.count) +
                                            (c.count == 1 ? " point" : " points") +
                                            " left out; the first at t = " + c.t + " (point " +
                                            std::to_string(c.first) + "): " + left.Text);

    ASSERT_EQ(run.Panel.Drawn.size(), 1U);
    const TDrawnCurve& curve = run.Panel.Drawn.front();
    EXPECT_EQ(static_cast<std::int32_t>(curve.LeftOut.size()), c.count);
    for (int i = 0; i < curve.Count; ++i) {
      const bool out = i + 1 >= c.first && i + 1 < c.first + c.count;
      EXPECT_EQ(curve.Defined(i), !out) << i;
      EXPECT_EQ(PointDefined(curve.Points[static_cast<std::size_t>(i)]), !out) << i;
    }
    // Every segment joins two neighbours that both have a value.
    ASSERT_FALSE(sink.segments.empty());
    for (const auto& [from, to] : sink.segments) {
      EXPECT_EQ(to, from + 1);
      EXPECT_TRUE(curve.Defined(from) && curve.Defined(to)) << from << " - " << to;
    }
    const int runs = (c.first > 1 ? 1 : 0) + (c.first + c.count <= c.points ? 1 : 0);
    EXPECT_EQ(static_cast<int>(sink.segments.size()), c.points - c.count - runs);
  }
}

TEST(DefinedParts, AreTheRunsBetweenTheGapsDrawnAsCurvesOfTheirOwn) {
  // 1/T left out at t = 0 is, pixel for pixel and value for value, its two halves drawn as two
  // curves in the same colour: no segment through the middle, nothing else changed.
  TPanelTexts gap = reciprocal();
  gap.DefinedParts = true;
  TPanelTexts halves = partly("1/T", "-2", "-0.5", "6");
  ASSERT_TRUE(AddCurve(halves, 1));
  FieldText(halves, curveField(2, TCurvePart::TFrom)) = "0.25";
  FieldText(halves, curveField(2, TCurvePart::TTo)) = "2";
  FieldText(halves, curveField(2, TCurvePart::Segments)) = "7";
  FieldText(halves, curveField(2, TCurvePart::Colour)) = "blue";
  const TFreshDraw a = DrawFresh(gap), b = DrawFresh(halves);
  ASSERT_EQ(b.Outcome.kind, Kind::Drawn) << b.Outcome.Text;
  EXPECT_EQ(test::SurfaceBytes(a.Plane->Image1.Picture),
            test::SurfaceBytes(b.Plane->Image1.Picture));
  const TDrawnCurve& whole = a.Panel.Drawn.front();
  ASSERT_EQ(b.Panel.Drawn[0].Count, 8);
  ASSERT_EQ(b.Panel.Drawn[1].Count, 9);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(whole.Points[i], b.Panel.Drawn[0].Points[i]);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(whole.Points[i + 9], b.Panel.Drawn[1].Points[i]);
}

TEST(DefinedParts, TheSvgBreaksThePolylineWhereTheSurfaceDoes) {
  // 1/T's points lie left of x = 0 (column 250) up to the gap and right of it after: each
  // polyline of the document keeps to one side, and both sides are drawn.
  TPanelTexts fields = reciprocal();
  fields.DefinedParts = true;
  const std::string svg = plotSvg(fields);
  int left = 0, right = 0;
  for (std::size_t at = svg.find("<polyline"); at != std::string::npos;
       at = svg.find("<polyline", at + 1)) {
    const std::size_t from = svg.find("points=\"", at) + 8, to = svg.find('"', from);
    std::istringstream points(svg.substr(from, to - from));
    bool leftSide = false, rightSide = false;
    for (std::string pair; points >> pair;) {
      const double x = std::stod(pair.substr(0, pair.find(',')));
      (x < 250 ? leftSide : rightSide) = true;
    }
    EXPECT_FALSE(leftSide && rightSide) << svg.substr(at, to - at);
    left += leftSide ? 1 : 0;
    right += rightSide ? 1 : 0;
  }
  EXPECT_GE(left, 1);
  EXPECT_GE(right, 1);
}

TEST(DefinedParts, ACurveThatEvaluatesEverywhereIsTodaysToTheBit) {
  // The block sampler's way: the same points, the same pixels, nothing left out.
  TPanelTexts fields;
  const TFreshDraw off = DrawFresh(fields);
  fields.DefinedParts = true;
  const TFreshDraw on = DrawFresh(fields);
  ASSERT_EQ(on.Outcome.kind, Kind::Drawn);
  EXPECT_EQ(on.Outcome.Points, off.Outcome.Points);
  EXPECT_EQ(on.Outcome.LeftOut.Count, 0);
  EXPECT_EQ(on.Panel.Drawn.front().Points, off.Panel.Drawn.front().Points);
  EXPECT_EQ(test::SurfaceBytes(on.Plane->Image1.Picture),
            test::SurfaceBytes(off.Plane->Image1.Picture));
}

TEST(DefinedParts, WhatIsNoPointsFailureStillEndsTheDraw) {
  struct Case {
    const char* what;
    TPanelTexts fields;
  };
  TPanelTexts compile = squareRoot(), number = squareRoot(), zeroWidth = squareRoot(),
              tooMany = reciprocal();
  compile.EditEq2 = "SQRT(T-";
  number.EditT2 = "6e9999";
  zeroWidth.EditX2 = zeroWidth.EditX1;
  tooMany.EditSeg = "900";  // t = 0 is never reached: every point has a value
  // 10^20 has a value, but no 32-bit pixel row.
  const TPanelTexts unmapped = partly("T*10000000000*10000000000", "-6", "6", "120");
  for (Case c : std::vector<Case>{{"a malformed equation", compile},
                                  {"a number field's fault", number},
                                  {"a window of zero width", zeroWidth},
                                  {"too many points", tooMany},
                                  {"a point that cannot be mapped", unmapped}}) {
    SCOPED_TRACE(c.what);
    const TDrawOutcome off = DrawFresh(c.fields).Outcome;
    c.fields.DefinedParts = true;
    const TDrawOutcome on = DrawFresh(c.fields).Outcome;
    ASSERT_NE(off.kind, Kind::Drawn);
    EXPECT_EQ(on.kind, off.kind);
    EXPECT_EQ(on.Text, off.Text);
  }
  // The points left out fill the list as the others do.
  TPanelTexts full = squareRoot();
  full.EditSeg = "900";
  full.DefinedParts = true;
  EXPECT_EQ(DrawFresh(full).Outcome.Text, kMsgTooManyPoints);
}

TEST(DefinedParts, SeveralCurvesCountTogetherAndTheFirstIsNamedWithItsCurve) {
  TPanelTexts fields;  // the default curve, then 1/T, then the square root
  ASSERT_TRUE(AddCurve(fields, 1));
  ASSERT_TRUE(AddCurve(fields, 1));
  for (const auto& [k, c] : {std::pair{2, reciprocal()}, std::pair{3, squareRoot()}}) {
    for (const TCurvePart part :
         {TCurvePart::X, TCurvePart::Y, TCurvePart::TFrom, TCurvePart::TTo, TCurvePart::Segments})
      FieldText(fields, curveField(k, part)) = CurveText(c, 1, part);
  }
  fields.DefinedParts = true;
  const TFreshDraw run = DrawFresh(fields);
  ASSERT_EQ(run.Outcome.kind, Kind::Drawn) << run.Outcome.Text;
  EXPECT_EQ(run.Outcome.Points, 501 + 18 + 122);
  EXPECT_EQ(run.Outcome.LeftOut.Count, 1 + 91);
  EXPECT_EQ(run.Outcome.LeftOut.Curve, 2U);
  EXPECT_EQ(run.Outcome.LeftOut.Point, 9);
  EXPECT_NE(LeftOutNote(run.Outcome).find("(point 9 of curve 2)"), std::string::npos);
  ASSERT_EQ(run.Panel.Drawn.size(), 3U);
  EXPECT_TRUE(run.Panel.Drawn[0].LeftOut.empty());
  EXPECT_EQ(run.Panel.Drawn[1].LeftOut, std::vector<int>{8});
  EXPECT_EQ(run.Panel.Drawn[2].LeftOut.size(), 91U);
}

TEST(DefinedParts, ThePointsTableMarksThePointsLeftOut) {
  TPanelTexts fields = reciprocal();
  fields.DefinedParts = true;
  const std::string table = RunPoints(fields, ',').Table;
  EXPECT_NE(table.find("\n8,-0.25,-0.25,-4,no\n9,0,,,undefined\n10,0.25,0.25,4,yes\n"),
            std::string::npos)
      << table;
  TPanelTexts two = fields;
  ASSERT_TRUE(AddCurve(two, 1));
  EXPECT_NE(RunPoints(two, '\t').Table.find("\n2\t9\t0\t\t\tundefined\n"), std::string::npos);
}

// ---- A parameter's family ----

// The Lissajous figure with K in x, K from 1 to 3: a family of five has K = 1, 1.5, 2, 2.5, 3.
TPanelTexts lissajousK() {
  TPanelTexts fields;
  fields.EditEq1 = "3*sin(K*t)";
  fields.Param('K').From = "1";
  fields.Param('K').To = "3";
  fields.Param('K').Value = "0.5";
  return fields;
}

// The picture of the plot with every non-white pixel of `over` drawn onto it.
void layer(std::vector<std::uint8_t>& picture, const std::vector<std::uint8_t>& over) {
  ASSERT_EQ(picture.size(), over.size());
  for (std::size_t i = 0; i < over.size(); ++i) {
    if (over[i] != kIndexWhite) picture[i] = over[i];
  }
}

TEST(Family, IsItsCurvesTypedByHandEachWithItsTextAndColour) {
  for (const char* colour : {"blue", "green"}) {
    SCOPED_TRACE(colour);
    TPanelTexts fields = lissajousK();
    fields.Colour1 = colour;
    fields.Family = "param-K:5";
    const TFreshDraw family = DrawFresh(fields);
    ASSERT_EQ(family.Outcome.kind, Kind::Drawn) << family.Outcome.Text;
    ASSERT_EQ(family.Panel.Drawn.size(), 5U);

    const std::vector<std::string> texts{"1", "1.5", "2", "2.5", "3"};
    const std::size_t first = std::string(colour) == "blue" ? 0 : 2;
    std::vector<std::uint8_t> byHand;
    for (std::size_t m = 0; m < texts.size(); ++m) {
      SCOPED_TRACE(texts[m]);
      // The member typed by hand: the family's text for K, the member's colour, alone; the
      // first over the axes, the others over it.
      TPanelTexts member = lissajousK();
      member.Param('K').Value = texts[m];
      member.Colour1 = std::string(kCurveColours[(first + m) % kCurveColours.size()].Name);
      member.CheckBox1 = m == 0;
      const TFreshDraw alone = DrawFresh(member);
      ASSERT_EQ(alone.Outcome.kind, Kind::Drawn);
      const auto pixels = test::SurfaceBytes(alone.Plane->Image1.Picture);
      if (m == 0) {
        byHand = pixels;
      } else {
        layer(byHand, pixels);
      }
      const TDrawnCurve& drawn = family.Panel.Drawn[m];
      EXPECT_EQ(drawn.Curve, 1U);
      EXPECT_EQ(drawn.Member, static_cast<std::int32_t>(m + 1));
      EXPECT_EQ(drawn.MemberText, texts[m]);
      EXPECT_EQ(drawn.Colour, alone.Panel.Drawn.front().Colour);
      EXPECT_EQ(drawn.Points, alone.Panel.Drawn.front().Points);
    }
    EXPECT_EQ(test::SurfaceBytes(family.Plane->Image1.Picture), byHand);
    EXPECT_EQ(family.Outcome.Points, 5 * 501);
    // The slot is the parameter's own value again after the family.
    EXPECT_EQ(ParameterSlot(*family.Plane, 'K'), 0.5);
  }
}

TEST(Family, OnlyTheCurvesThatUseTheLetterAreDrawnApart) {
  TPanelTexts fields = lissajousK();
  ASSERT_TRUE(AddCurve(fields, 1));
  FieldText(fields, curveField(2, TCurvePart::X)) = "2*cos(t)";  // no K
  FieldText(fields, curveField(2, TCurvePart::Y)) = "2*sin(t)";
  const auto without = test::SurfaceBytes(DrawFresh(SingleCurve(fields, 2)).Plane->Image1.Picture);
  fields.Family = "param-K:3";
  const TFreshDraw run = DrawFresh(fields);
  ASSERT_EQ(run.Outcome.kind, Kind::Drawn);
  ASSERT_EQ(run.Panel.Drawn.size(), 4U);
  EXPECT_EQ(run.Panel.Drawn[2].MemberText, "3");
  EXPECT_EQ(run.Panel.Drawn[3].Curve, 2U);
  EXPECT_EQ(run.Panel.Drawn[3].Member, 0);
  EXPECT_EQ(run.Panel.Drawn[3].Colour, kCurveColours[1].Index);

  // A letter that no shown curve uses draws as without the family: its range is not even read.
  fields.Family = "param-R:4";
  fields.Param('R').To = "1e9999";
  TPanelTexts plain = fields;
  plain.Family.clear();
  const TFreshDraw unused = DrawFresh(fields);
  ASSERT_EQ(unused.Outcome.kind, Kind::Drawn);
  EXPECT_EQ(unused.Panel.Drawn.size(), 2U);
  EXPECT_EQ(test::SurfaceBytes(unused.Plane->Image1.Picture),
            test::SurfaceBytes(DrawFresh(plain).Plane->Image1.Picture));
  // A hidden curve is no member either.
  fields.Family = "param-K:3";
  fields.Hidden1 = true;
  EXPECT_EQ(test::SurfaceBytes(DrawFresh(fields).Plane->Image1.Picture), without);
}

TEST(Family, ThePointsTableGivesEachMemberAfterItsCurve) {
  TPanelTexts fields = lissajousK();
  fields.EditSeg = "2";
  fields.Family = "param-K:2";
  const std::string table = RunPoints(fields, ',').Table;
  EXPECT_EQ(table.substr(0, table.find('\n')), "curve,point,t,x,y,visible");
  EXPECT_NE(table.find("\n1/1,1,0,"), std::string::npos) << table;
  EXPECT_NE(table.find("\n1/2,1,0,"), std::string::npos) << table;
}

TEST(Family, APlotFileKeepsIt) {
  TPanelTexts fields = lissajousK();
  fields.Family = "param-K:5";
  fields.Grid = true;
  fields.DefinedParts = true;
  const std::optional<std::string> text = plotFileText(fields);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("\nfamily = \"param-K:5\"\n"), std::string::npos) << *text;
  const TPlotFileReading read = parsePlotFile(*text, "family.pcurve");
  ASSERT_TRUE(read.ok()) << read.Text;
  EXPECT_EQ(read.Fields, fields);
}

}  // namespace
}  // namespace paramcurve
