// The picture's options: the grid under everything, the defined parts of a curve that does not
// evaluate everywhere, and a parameter's family.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "panel/control_panel.h"
#include "panel/plot_export.h"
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

}  // namespace
}  // namespace paramcurve
