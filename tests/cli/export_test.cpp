// The plot as SVG: a document that a real XML parser reads, and that a real SVG renderer draws
// with its curve where the surface has it, to within one pixel either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

#include "panel/control_panel.h"
#include "panel/plot_export.h"
#include "panel/start_up.h"
#include "plane/bitmap_canvas.h"
#include "plane/draw2d.h"
#include "plane/png.h"
#include "plane/svg_canvas.h"
#include "run_program.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

using test::ProgramRun;
using test::TempFolder;

constexpr int kSize = kSurfaceSize;

// A pixel of the rendered document belongs to a line when the line's colour channel stands out
// from the other two by at least this much: the curve is pure blue and the axes pure red on
// white, so a pixel that a one-unit stroke covers by a third or more qualifies, and a pixel of
// the other colour never does.
constexpr int kColourMargin = 85;

struct Grid {
  std::vector<bool> on = std::vector<bool>(kSize * kSize, false);
  bool at(int c, int r) const { return on[static_cast<std::size_t>(r * kSize + c)]; }
  int count() const { return static_cast<int>(std::count(on.begin(), on.end(), true)); }
};

// Pixels of a that have no pixel of b in their 3 x 3 neighbourhood, as "(col,row)" texts.
std::vector<std::string> farFrom(const Grid& a, const Grid& b) {
  std::vector<std::string> far;
  for (int r = 0; r < kSize; ++r) {
    for (int c = 0; c < kSize; ++c) {
      if (!a.at(c, r)) continue;
      bool near = false;
      for (int dr = -1; dr <= 1 && !near; ++dr) {
        for (int dc = -1; dc <= 1 && !near; ++dc) {
          const int cc = c + dc, rr = r + dr;
          near = cc >= 0 && cc < kSize && rr >= 0 && rr < kSize && b.at(cc, rr);
        }
      }
      if (!near) {
        std::ostringstream text;
        text << "(" << c << "," << r << ")";
        far.push_back(text.str());
      }
    }
  }
  return far;
}

std::string firstFew(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size() && i < 10; ++i) text += items[i] + " ";
  return text;
}

// Draws the document with rsvg-convert at 500 x 500 and marks the pixels in which one colour
// channel stands out from the other two by the margin.
Grid renderedPixels(const TempFolder& folder, const std::string& svg, std::size_t channel) {
  Grid grid;
  const auto file = folder / "plot.svg";
  const auto rendered = folder / "rendered.png";
  std::ofstream(file, std::ios::binary) << svg;
  const ProgramRun rsvg = test::runProgram(
      "rsvg-convert",
      {"-w", "500", "-h", "500", "-f", "png", "-o", rendered.string(), file.string()});
  EXPECT_TRUE(rsvg.started) << "rsvg-convert is missing: run scripts/setup (librsvg2-bin)";
  EXPECT_EQ(rsvg.code, 0) << rsvg.err;
  TPngContents png;
  EXPECT_EQ(ReadPng(rendered.string(), png), "");
  const int channels = png.ColourType == 6 ? 4 : png.ColourType == 2 ? 3 : 0;
  EXPECT_TRUE(png.Width == kSize && png.Height == kSize && png.BitDepth == 8 && channels != 0)
      << png.Width << " x " << png.Height << ", depth " << png.BitDepth << ", colour type "
      << png.ColourType;
  if (png.Width != kSize || png.Height != kSize || png.BitDepth != 8 || channels == 0) return grid;
  for (std::size_t i = 0; i < grid.on.size(); ++i) {
    const std::uint8_t* p = png.Pixels.data() + i * static_cast<std::size_t>(channels);
    const int others = std::max(p[(channel + 1) % 3], p[(channel + 2) % 3]);
    grid.on[i] = p[channel] - others >= kColourMargin;
  }
  return grid;
}

Grid surfacePixels(const TBitmap& surface, std::uint8_t index) {
  Grid grid;
  for (int r = 0; r < kSize; ++r) {
    for (int c = 0; c < kSize; ++c) {
      grid.on[static_cast<std::size_t>(r * kSize + c)] = surface.ScanLine(r)[c] == index;
    }
  }
  return grid;
}

void expectNearEachOther(const Grid& surface, const Grid& vectors) {
  const auto surfaceFar = farFrom(surface, vectors);
  const auto vectorsFar = farFrom(vectors, surface);
  EXPECT_TRUE(surfaceFar.empty()) << surfaceFar.size() << " of " << surface.count()
                                  << " surface pixels have no rendered one near: "
                                  << firstFew(surfaceFar);
  EXPECT_TRUE(vectorsFar.empty()) << vectorsFar.size() << " of " << vectors.count()
                                  << " rendered pixels have no surface one near: "
                                  << firstFew(vectorsFar);
  EXPECT_EQ(surface.count() == 0, vectors.count() == 0);
}

// The canvas's lines, the axes' and ticks', drawn by the SVG canvas land where the surface's
// canvas puts them: every octant, a point, and ends far outside the 32-bit surface.
TEST(SvgCanvasTest, LinesLandOnTheSurfacesPixels) {
  struct Line {
    std::int32_t x0, y0, x1, y1;
  };
  const Line lines[] = {
      {10, 10, 200, 10},
      {10, 20, 10, 200},
      {30, 30, 130, 80},
      {30, 200, 80, 40},
      {490, 490, 250, 300},
      {480, 20, 300, 200},
      {250, 250, 251, 250},
      {100, 400, 100, 400},
      {INT32_MIN, 450, INT32_MAX, 460},
      {350, INT32_MIN, 360, INT32_MAX},
      {-100, 600, 600, -100},
  };
  TBitmap surface;
  surface.SetSize(kSize, kSize);
  surface.SetColorTable(FixedPalette());
  for (int r = 0; r < kSize; ++r) std::fill_n(surface.ScanLine(r), kSize, kIndexWhite);
  TBitmapCanvas pixels(surface);
  TSvgCanvas vectors(kSize, kSize);
  for (TCanvas* canvas : {static_cast<TCanvas*>(&pixels), static_cast<TCanvas*>(&vectors)}) {
    canvas->SetPenColor(clRed);
    for (const Line& l : lines) {
      canvas->MoveTo(l.x0, l.y0);
      canvas->LineTo(l.x1, l.y1);
    }
  }
  const TempFolder folder;
  expectNearEachOther(surfacePixels(surface, kIndexRed),
                      renderedPixels(folder, vectors.Document(), 0));
}

struct ExportCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> fields;  // field name, text
  bool axes;
  TDrawOutcome::Kind outcome;
  int polylines;  // how many runs of drawn segments the document holds
};
using test::PrintTo;

TPanelTexts fieldsOf(const ExportCase& c) {
  TPanelTexts f;
  for (const auto& [name, text] : c.fields) FieldText(f, fieldRowNamed(name)->field) = text;
  f.CheckBox1 = c.axes;
  return f;
}

const std::vector<std::pair<std::string, std::string>> kAcrossTheWindow = {
    {"x", "34000000*SIN(T)"},
    {"y", "17000000*SIN(T)+1"},
    {"t-from", "-1.5708"},
    {"t-to", "1.5708"},
    {"segments", "1"}};

class SvgExportTest : public ::testing::TestWithParam<ExportCase> {};

TEST_P(SvgExportTest, RendersTheSurfacesCurve) {
  const ExportCase& c = GetParam();
  const TPanelTexts fields = fieldsOf(c);
  const TempFolder folder;

  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  TControl_Panel panel;
  const TDrawOutcome drawn = panel.Param_Curve(fields, *plane);
  ASSERT_EQ(drawn.kind, c.outcome) << drawn.Text;
  const Grid surface = surfacePixels(plane->Image1.Picture, kIndexBlue);

  TDrawOutcome exported;
  const std::string svg = plotSvg(fields, exported);
  EXPECT_EQ(exported.kind, drawn.kind);
  EXPECT_EQ(exported.Points, drawn.Points);
  EXPECT_EQ(exported.Text, drawn.Text);
  const auto file = folder / "plot.svg";
  std::ofstream(file, std::ios::binary) << svg;

  // The document is well formed, its root is an svg element of 500 x 500, and it holds the
  // expected runs of the curve.
  const ProgramRun root = test::runProgram(
      "xmllint", {"--xpath", "concat(local-name(/*),' ',/*/@width,' ',/*/@height)", file.string()});
  ASSERT_TRUE(root.started) << "xmllint is missing: run scripts/setup (libxml2-utils)";
  ASSERT_EQ(root.code, 0) << root.err;
  EXPECT_EQ(root.out, "svg 500 500\n");
  const ProgramRun runs = test::runProgram(
      "xmllint", {"--xpath", "count(//*[local-name()='polyline'])", file.string()});
  EXPECT_EQ(runs.out, std::to_string(c.polylines) + "\n");

  expectNearEachOther(surface, renderedPixels(folder, svg, 2));
}

using Kind = TDrawOutcome::Kind;

INSTANTIATE_TEST_SUITE_P(
    Plots, SvgExportTest,
    ::testing::Values(
        ExportCase{"Default", {}, true, Kind::Drawn, 1},
        ExportCase{"WithoutAxes", {}, false, Kind::Drawn, 1},
        // The loops cross the window's edges: each segment that crosses one is drawn up to
        // it, and the curve falls into one run for each pass through the window.
        ExportCase{"CurveLeavesTheWindow",
                   {{"x-from", "-2"}, {"x-to", "2.5"}, {"y-from", "-1"}, {"y-to", "3.5"}},
                   true,
                   Kind::Drawn,
                   7},
        // Zoomed in between two points: every segment on the picture has both ends off it.
        ExportCase{"ZoomedBetweenTwoPoints",
                   {{"x-from", "0.9"}, {"x-to", "1.0"}, {"y-from", "-0.05"}, {"y-to", "0.05"}},
                   false,
                   Kind::Drawn,
                   2},
        // Segments from far beyond one corner to far beyond the other, their ends near the
        // 32-bit limit of the pixel positions (the step beyond the end comes back along the
        // same line).
        ExportCase{"SegmentsAcrossTheWindow", kAcrossTheWindow, true, Kind::Drawn, 2},
        // The eighth point lies beyond the 32-bit pixel range: the segments before it
        // stay, and the document holds them alone.
        ExportCase{"CurveFaultsMidway",
                   {{"x", "T^12"},
                    {"y", "T"},
                    {"x-from", "0"},
                    {"x-to", "1e-8"},
                    {"y-from", "-1"},
                    {"y-to", "1"},
                    {"t-from", "0"},
                    {"t-to", "1"},
                    {"segments", "10"}},
                   true,
                   Kind::Fault,
                   1},
        // Six points are sampled, all on the surface, before the seventh faults: the
        // fault ends the command before the polyline, so none of them is joined.
        ExportCase{"SamplingFaultDrawsNoCurve",
                   {{"x", "T+0^(5-T)"},
                    {"y", "T"},
                    {"x-from", "0"},
                    {"x-to", "10"},
                    {"y-from", "0"},
                    {"y-to", "10"},
                    {"t-from", "0"},
                    {"t-to", "10"},
                    {"segments", "10"}},
                   true,
                   Kind::Fault,
                   0},
        // A message ends the command before the curve: only the axes.
        ExportCase{"MessageDrawsNoCurve", {{"x", "ln(T)"}}, true, Kind::Message, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// The coordinates of every curve point in the document, as written.
std::vector<std::string> curveCoordinates(const std::string& svg) {
  std::vector<std::string> coordinates;
  constexpr std::string_view kPoints = "points=\"";
  for (std::size_t at = svg.find(kPoints); at != std::string::npos;
       at = svg.find(kPoints, at + 1)) {
    const std::size_t start = at + kPoints.size();
    std::istringstream list(svg.substr(start, svg.find('"', start) - start));
    for (std::string point; list >> point;) {
      const std::size_t comma = point.find(',');
      coordinates.push_back(point.substr(0, comma));
      coordinates.push_back(point.substr(comma + 1));
    }
  }
  return coordinates;
}

// The curve runs through the mapped points before they are rounded to pixels: x = y = T at
// T = 0, 1, 2 maps to columns 250, 312.5, 375 and rows 250, 187.5, 125, which a pixel's centre
// (the unit square's middle) would write as 312.5 and 188.5 for the second point.
TEST(SvgCurve, RunsThroughThePointsBeforeRounding) {
  TPanelTexts fields;
  fields.EditEq1 = "T";
  fields.EditEq2 = "T";
  fields.EditT1 = "0";
  fields.EditT2 = "1";
  fields.EditSeg = "1";
  fields.CheckBox1 = false;
  const std::vector<std::string> expected = {"250.5", "250.5", "313", "188", "375.5", "125.5"};
  EXPECT_EQ(curveCoordinates(plotSvg(fields)), expected);
}

// Ends near the 32-bit limit are cut near the document, where a renderer's fixed point holds
// them, and written with at most two decimals.
TEST(SvgCurve, SegmentsAcrossTheWindowAreCutNearIt) {
  const ExportCase across{"", kAcrossTheWindow, false, Kind::Drawn, 2};
  const std::vector<std::string> coordinates = curveCoordinates(plotSvg(fieldsOf(across)));
  ASSERT_EQ(coordinates.size(), 8u);
  for (const std::string& text : coordinates) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(value >= -1 && value <= 501) << text;
    const std::size_t point = text.find('.');
    EXPECT_TRUE(point == std::string::npos || text.size() - point - 1 <= 2) << text;
  }
}

// The document's title is its equations and its desc the picture's description, read back by
// xmllint: markup in the texts stays text, and a Draw that failed says why.
TEST(SvgText, TitleAndDescriptionAreThePicturesWords) {
  struct TCase {
    const char* x;
    const char* title;
    const char* descStart;
  };
  const TCase cases[] = {
      {"3*sin(3*t)", "x = 3*sin(3*t), y = 3*cos(5*t)",
       "Curve: x from -3 to 3, y from -3 to 3; closed; stays on the window; "},
      // Not an equation: nothing is drawn, and the characters of markup come back as typed.
      {"t<1 & \"2\"", "x = t<1 & \"2\", y = 3*cos(5*t)", "Nothing drawn: "},
  };
  TempFolder folder;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.x);
    TPanelTexts fields;
    fields.EditEq1 = c.x;
    const auto file = folder / "plot.svg";
    std::ofstream(file, std::ios::binary) << plotSvg(fields);
    const auto text = [&file](const char* element) {
      const ProgramRun run = test::runProgram(
          "xmllint",
          {"--xpath", std::string("string(/*/*[local-name()='") + element + "'])", file.string()});
      EXPECT_TRUE(run.started) << "xmllint is missing: run scripts/setup (libxml2-utils)";
      EXPECT_EQ(run.code, 0) << run.err;
      return run.out;
    };
    EXPECT_EQ(text("title"), std::string(c.title) + "\n");
    const std::string desc = text("desc");
    EXPECT_EQ(desc.rfind(c.descStart, 0), 0u) << desc;
    EXPECT_NE(desc.find("x = " + std::string(c.x)), std::string::npos) << desc;
  }
}

}  // namespace
}  // namespace paramcurve
