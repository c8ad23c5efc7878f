// Arbitrary bytes through the whole Draw command, as the control panel runs it. The input is
// split at line feeds into the fields in the field table's order (x equation, y equation,
// x from, x to, y from, y to, t from, t to, segments, then "Show Axes", the parameters, curve
// 1's colour and hidden flag, then the curves from 2 on); a field the input does not reach
// keeps its initial text, and the plot has the curves up to the last whose field it reaches.
// A text field takes its line; a flag is off when its line starts with '0', on otherwise.
//
// Checked on every input: the command ends Drawn, with a message or with a fault, and nothing
// else escapes it; at most 801 points a curve; every surface byte is one the command writes
// (the clear white, a curve's colour, the axes' red, the labels' white background); a Drawn
// outcome's last polyline's ends are in its colour and, with one curve, nothing else is in
// that colour unless the curve was being drawn;
// the same fields drawn again give the same outcome and the same bytes; the surface written as
// PNG reads back as the same palette and bytes; and the SVG export of the same fields agrees.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fpu.h"
#include "engine/messages.h"
#include "panel/control_panel.h"
#include "panel/plot_export.h"
#include "panel/start_up.h"
#include "plane/draw2d.h"
#include "plane/png.h"

namespace {

using namespace paramcurve;

// A power with an integral exponent n takes up to min(|n|, 65 536) multiplications, at each of
// up to 801 points: legal, but an equation with a large one takes seconds here (under the
// sanitizers and coverage counters one multiplication costs over 100 ns). Inputs whose powers
// could cost more than this many multiplications a point are skipped; an exponent that is not
// a plain number literal is counted at the most it could cost. The product has no such limit.
constexpr double kMaxPowerSteps = 1000;
constexpr double kMostStepsOfOnePower = 65536;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fuzz_draw: %s\n", what);
  std::abort();
}

bool knownMessage(std::string_view m) {
  const TMessage* row = FindMessage(m);
  return row != nullptr && row->Kind != MessageKind::Fault;
}

bool knownFault(std::string_view m) {
  return IsMessageOfKind(m, MessageKind::Fault);
}

TPanelTexts splitFields(std::string_view input) {
  TPanelTexts fields;
  for (const TFieldRow& row : kFieldRows) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    // A later curve's field reached makes the plot have that curve: old inputs, which end
    // before them, keep their one curve.
    fields.Curves.Count = std::max(fields.Curves.Count, curveOf(row.field));
    if (isTextField(row)) {
      if (end != std::string_view::npos || !line.empty()) FieldText(fields, row.field) = line;
    } else {
      FieldFlag(fields, row.field) = line.empty() || line.front() != '0';
    }
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  return fields;
}

// One plane for every input, so that the face is loaded once; each input starts it afresh as
// start-up leaves it (a fault while the fields are read ends the command before the surface
// is cleared, and must not show the input before), and draws on it twice, as two clicks do.
TDraw2D& plane() {
  static TDraw2D* const p = new TDraw2D();
  return *p;
}

// A scratch file for the PNG, in a folder of this process's own that goes when it exits. The
// folder's name is kept in a plain buffer, which outlives every exit handler.
char gScratchDir[] = "/tmp/fuzz_draw.XXXXXX";

const std::string& scratchPng() {
  static const std::string* const path = [] {
    if (::mkdtemp(gScratchDir) == nullptr) fail("cannot make a scratch folder");
    std::atexit([] { std::filesystem::remove_all(gScratchDir); });
    return new std::string(std::string(gScratchDir) + "/plot.png");
  }();
  return *path;
}

std::vector<std::uint8_t> surfaceBytes(const TBitmap& surface) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(surface.Width()) *
                static_cast<std::size_t>(surface.Height()));
  for (std::int32_t r = 0; r < surface.Height(); ++r) {
    const std::uint8_t* row = surface.ScanLine(r);
    bytes.insert(bytes.end(), row, row + surface.Width());
  }
  return bytes;
}

TDrawOutcome draw(const TPanelTexts& fields, TControl_Panel& panel) {
  try {
    return panel.Param_Curve(fields, plane());
  } catch (...) {
    fail("an exception escaped the Draw command");
  }
}

void checkOutcome(const TPanelTexts& fields, const TDrawOutcome& outcome) {
  // Each curve drawn has a point at least; a plot whose curves are all hidden draws none.
  std::size_t shown = 0;
  for (std::size_t k = 1; k <= CurveCount(fields); ++k) shown += !CurveHidden(fields, k);
  switch (outcome.kind) {
    case TDrawOutcome::Kind::Drawn:
      if (outcome.Points < std::min<std::size_t>(shown, 1) ||
          outcome.Points > kPointCapacity * shown)
        fail("point count out of range");
      if (!outcome.Text.empty()) fail("a drawn outcome with a text");
      return;
    case TDrawOutcome::Kind::Message:
      if (!knownMessage(outcome.Text)) fail("unknown message");
      return;
    case TDrawOutcome::Kind::Fault:
      if (!knownFault(outcome.Text)) fail("unknown fault text");
      return;
  }
  fail("unknown outcome kind");
}

// Whether a surface byte is the colour of a curve that is shown.
bool curveColour(const TPanelTexts& fields, std::uint8_t b) {
  for (std::size_t k = 1; k <= CurveCount(fields); ++k) {
    if (!CurveHidden(fields, k) && CurveColourIndex(fields, k) == b) return true;
  }
  return false;
}

void checkSurface(const TPanelTexts& fields, const TDrawOutcome& outcome,
                  const TControl_Panel& panel, const std::vector<std::uint8_t>& bytes) {
  const std::uint8_t labelBackground = NearestPaletteIndex(clWhite);
  bool drawn = false;
  for (const std::uint8_t b : bytes) {
    const bool curve = curveColour(fields, b);
    if (b != kIndexWhite && b != kIndexRed && b != labelBackground && !curve) {
      fail("a surface byte the Draw command never writes");
    }
    drawn = drawn || curve;
  }
  // Only a polyline writes a curve's colour; after a message the one curve's was never
  // started. A fault may stop it half way, so its colour may stand there. With several curves
  // those before the failing one stay drawn.
  if (drawn && outcome.kind == TDrawOutcome::Kind::Message && CurveCount(fields) == 1)
    fail("the curve's colour after a message");
  if (outcome.kind != TDrawOutcome::Kind::Drawn || panel.Drawn.empty()) return;

  // Every segment of the last curve with both ends on the surface was drawn last, over the
  // axes and the curves before it: its ends are in its colour.
  const TDrawnCurve& last = panel.Drawn.back();
  const TDraw2D& p = plane();
  const auto at = [&](TPixelPoint q) {
    return bytes[static_cast<std::size_t>(q.Row) * kSurfaceSize + static_cast<std::size_t>(q.Col)];
  };
  const auto on = [](TPixelPoint q) {
    return q.Col >= 0 && q.Col < kSurfaceSize && q.Row >= 0 && q.Row < kSurfaceSize;
  };
  TPixelPoint prev = p.MapPoint(last.Points[0]);
  for (int i = 1; i < last.Count; ++i) {
    const TPixelPoint next = p.MapPoint(last.Points[static_cast<std::size_t>(i)]);
    if (on(prev) && on(next) && (at(prev) != last.Colour || at(next) != last.Colour)) {
      fail("a polyline end that is not in its curve's colour");
    }
    prev = next;
  }
}

void checkPng(const TBitmap& surface, const std::vector<std::uint8_t>& bytes) {
  const std::string& path = scratchPng();
  if (!WritePalettePng(path, surface).empty()) fail("the PNG could not be written");
  TPngContents png;
  if (!ReadPng(path, png).empty()) fail("the PNG could not be read back");
  if (png.Width != surface.Width() || png.Height != surface.Height() || png.Pixels != bytes) {
    fail("the PNG does not hold the surface");
  }
  const TColorTable& table = surface.ColorTable();
  if (png.Palette.size() != table.size() ||
      !std::equal(table.begin(), table.end(), png.Palette.begin())) {
    fail("the PNG does not hold the palette");
  }
}

// The SVG export runs the same Draw command on a plane of its own: it ends the same way, the
// document is whole with finite coordinates, and it holds the curve exactly when the surface
// does.
void checkSvg(const TPanelTexts& fields, const TDrawOutcome& outcome, bool curveDrawn) {
  TDrawOutcome svgOutcome;
  std::string svg;
  try {
    svg = plotSvg(fields, svgOutcome);
  } catch (...) {
    fail("an exception escaped the SVG export");
  }
  if (svgOutcome.kind != outcome.kind || svgOutcome.Points != outcome.Points ||
      svgOutcome.Text != outcome.Text) {
    fail("the SVG's Draw command ended otherwise");
  }
  if (!svg.starts_with("<?xml") || !svg.ends_with("</svg>\n")) fail("the SVG is not whole");
  // The title and the description carry the equations as typed, which may spell "nan" or
  // "inf"; the coordinates are everything after them.
  const std::size_t desc = svg.find("</desc>");
  const std::string_view drawing =
      std::string_view(svg).substr(desc == std::string::npos ? 0 : desc);
  if (drawing.find("nan") != std::string::npos || drawing.find("inf") != std::string::npos) {
    fail("the SVG holds a coordinate that is not a number");
  }
  if ((svg.find("<polyline") != std::string::npos) != curveDrawn) {
    fail("the SVG's curve and the surface's disagree");
  }
}

// What the powers of an equation could cost, in multiplications a point, as the comment on
// kMaxPowerSteps says.
double powerSteps(std::string_view eq) {
  double steps = 0;
  for (std::size_t i = eq.find('^'); i != std::string_view::npos; i = eq.find('^', i + 1)) {
    std::size_t start = i + 1;
    while (start < eq.size() && eq[start] == ' ') ++start;
    std::size_t end = start;
    std::string literal;
    while (end < eq.size() &&
           ((eq[end] >= '0' && eq[end] <= '9') || eq[end] == '.' || eq[end] == ',')) {
      literal.push_back(eq[end] == ',' ? '.' : eq[end]);
      ++end;
    }
    double n = 0;
    const bool plain =
        !literal.empty() && (end == eq.size() || (eq[end] != 'e' && eq[end] != 'E')) &&
        std::from_chars(literal.data(), literal.data() + literal.size(), n).ec == std::errc();
    if (!plain) {
      steps += kMostStepsOfOnePower;
    } else if (n == std::floor(n)) {
      steps += std::min(n, kMostStepsOfOnePower);
    } else {
      steps += 1;  // a fractional exponent goes through the logarithm, not the loop
    }
  }
  return steps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const TPanelTexts fields = splitFields(input);
  double steps = 0;
  for (std::size_t k = 1; k <= CurveCount(fields); ++k) {
    steps += powerSteps(CurveText(fields, k, TCurvePart::X)) +
             powerSteps(CurveText(fields, k, TCurvePart::Y));
  }
  if (steps > kMaxPowerSteps) return 0;

  StartUpPlane(plane());
  TControl_Panel panel;
  const TDrawOutcome first = draw(fields, panel);
  checkOutcome(fields, first);
  const TBitmap& surface = plane().Image1.Picture;
  const std::vector<std::uint8_t> bytes = surfaceBytes(surface);
  checkSurface(fields, first, panel, bytes);

  // A second click with unchanged fields: the same picture again, from a cleared surface.
  const TDrawOutcome second = draw(fields, panel);
  if (second.kind != first.kind || second.Points != first.Points || second.Text != first.Text ||
      surfaceBytes(surface) != bytes) {
    fail("a second Draw with the same fields differs");
  }

  checkPng(surface, bytes);
  checkSvg(fields, first, std::any_of(bytes.begin(), bytes.end(), [&](std::uint8_t b) {
             return curveColour(fields, b);
           }));
  return 0;
}
