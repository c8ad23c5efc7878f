// paramcurve points: the Draw command as `render` runs it, and its sampled points as a table,
// one line a point: its number (from 1, as the error places count), t, x and y as the point
// list holds them, and whether its pixel lies on the surface.
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "cli/show_place.h"
#include "engine/fpu.h"
#include "engine/messages.h"
#include "engine/text.h"
#include "panel/control_panel.h"
#include "panel/start_up.h"
#include "plane/bitmap_canvas.h"
#include "plane/draw2d.h"

namespace paramcurve {

namespace {

// The t of each point: from t from, each step adding DT in extended and storing the sum as a
// double, as the sampling steps. Returns how many values were formed (a step beyond the double
// range ends the run).
int stepTs(const TDraw2D& plane, std::array<double, kPointCapacity>& ts, int count) {
  double t = plane.T1;
  for (int i = 0; i < count; ++i) {
    ts[static_cast<std::size_t>(i)] = t;
    try {
      t = storeDouble(static_cast<extended>(t) + plane.DT);
    } catch (const FloatFault&) {
      return i + 1;
    }
  }
  return count;
}

// After a Draw that ended with a message or a fault: how many points it sampled whole before
// it. None when it ended before the sampling (a field, the step, an equation that does not
// compile); all of a full list; otherwise the points before the one whose t the plane was left
// at (the sampling leaves T at the point it failed on, and one step past the last point when
// the mapping failed after it).
int sampledBefore(const TDrawOutcome& outcome, const TPanelTexts& fields, const TDraw2D& plane) {
  TControl_Panel probe;
  auto probePlane = std::make_unique<TDraw2D>();
  try {
    probe.ReadParameters(fields, *probePlane);
    (void)checkedDivide(static_cast<extended>(probePlane->T2) - probePlane->T1, probe.Segments);
    std::string message;
    TPostfixProgram program;
    probePlane->CompileExpression(probe.EqX, message, program);
    if (message.empty()) probePlane->CompileExpression(probe.EqY, message, program);
    if (!message.empty()) return 0;
  } catch (const FloatFault&) {
    return 0;
  }
  if (outcome.kind == TDrawOutcome::Kind::Message && outcome.Text == kMsgTooManyPoints)
    return kPointCapacity;
  std::array<double, kPointCapacity> ts{};
  const int formed = stepTs(plane, ts, kPointCapacity);
  for (int i = 0; i < formed; ++i) {
    if (ts[static_cast<std::size_t>(i)] == plane.T) return i;
  }
  return 0;
}

bool visible(const TDraw2D& plane, const TRealPoint& point) {
  try {
    const TPixelPoint p = plane.MapPoint(point);
    return p.Col >= 0 && p.Col < plane.Image1.Picture.Width() && p.Row >= 0 &&
           p.Row < plane.Image1.Picture.Height();
  } catch (const FloatFault&) {
    return false;  // further out than a 32-bit pixel reaches
  }
}

}  // namespace

int runPoints(const CliArgs& args, std::ostream& out, std::ostream& err) {
  char separator = '\t';
  for (const auto& [name, text] : args.options) {
    if (name != "format") continue;
    if (text == "csv") {
      separator = ',';
    } else if (text != "tsv") {
      err << "paramcurve: --format must be tsv or csv (try 'paramcurve --help')\n";
      return kExitUsage;
    }
  }
  TPanelTexts fields;
  if (const int read = ReadRenderFields(args, fields, err); read != kExitOk) return read;

  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  TControl_Panel panel;
  const TDrawOutcome outcome = panel.Param_Curve(fields, *plane);
  if (plane->FontFailed()) {
    err << "paramcurve: cannot load the label face " << BuiltInFontFile() << "\n";
    return kExitNoResources;
  }
  const int count = outcome.kind == TDrawOutcome::Kind::Drawn
                        ? outcome.Points
                        : sampledBefore(outcome, fields, *plane);
  std::array<double, kPointCapacity> ts{};
  stepTs(*plane, ts, count);

  const std::string sep(1, separator);
  std::string text = "point" + sep + "t" + sep + "x" + sep + "y" + sep + "visible\n";
  for (int i = 0; i < count; ++i) {
    const TRealPoint& p = plane->Points[static_cast<std::size_t>(i)];
    text += std::to_string(i + 1) + sep + FormatG17(ts[static_cast<std::size_t>(i)]) + sep +
            FormatG17(p.x) + sep + FormatG17(p.y) + sep + (visible(*plane, p) ? "yes" : "no") +
            "\n";
  }
  out << text;
  out.flush();
  if (!out) {
    err << "paramcurve: cannot write the points to standard output\n";
    return kExitCantWrite;
  }
  switch (outcome.kind) {
    case TDrawOutcome::Kind::Drawn:
      return kExitOk;
    case TDrawOutcome::Kind::Message:
      err << outcome.Text << "\n";
      showDrawPlace(err, fields);
      return kExitMessage;
    case TDrawOutcome::Kind::Fault:
      err << outcome.Text << ".\n";
      showDrawPlace(err, fields);
      return kExitFault;
  }
  return kExitFault;
}

}  // namespace paramcurve
