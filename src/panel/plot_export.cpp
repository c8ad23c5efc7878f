#include "panel/plot_export.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/text.h"
#include "panel/plot_description.h"
#include "panel/start_up.h"
#include "plane/draw2d.h"
#include "plane/svg_canvas.h"

namespace paramcurve {

// The curve as DrawPolyline draws it: runs of consecutive segments that wrote pixels, each run
// as the positions of its points before rounding, in document units (a point lies in the unit
// square of the pixel it rounds to). A segment that the surface shows cut at its edge is cut
// where the pixels written end along its longer axis: the exact line and the walk between the
// rounded ends stay within a pixel of each other there, while the place where the exact line
// crosses the edge may lie many pixels from the walk's when the line runs nearly along it.
class TSvgPlot::CurveRuns final : public TSegmentSink {
 public:
  explicit CurveRuns(const TDraw2D& plane) : plane_(plane) {}

  void Segment(const TSegment& segment) override {
    // The Draw command tells its observer which curve it maps; a new one starts a new run.
    if (curves_.empty() || curves_.back().Curve != observer_.Curve ||
        curves_.back().Member != observer_.Member) {
      close();
      curves_.push_back({observer_.Curve, observer_.Member, {}});
    }
    // A curve with points left out is drawn as runs: the next run starts after a gap.
    if (segment.From != lastTo_) close();
    lastTo_ = segment.To;
    if (segment.Drawn == TSegmentDrawn::Skipped) {
      close();
      return;
    }
    const TSvgPoint from = at(segment.FromWorld), to = at(segment.ToWorld);
    TSvgPoint a = from, b = to;
    if (segment.Drawn == TSegmentDrawn::Clipped && !ClipToBox(a, b, drawnPart(segment))) {
      close();  // only by rounding: the exact line always reaches the pixels written
      return;
    }
    if (a != from) close();
    if (run_.empty()) run_.push_back(a);
    run_.push_back(b);
    if (b != to) close();
  }

  // The runs of one curve of the Draw, by its number.
  struct TCurveRuns {
    std::size_t Curve = 1;
    std::int32_t Member = 0;  // of a parameter's family, from 1; 0 for a curve drawn once
    std::vector<std::vector<TSvgPoint>> Runs;
  };

  std::vector<TCurveRuns> take() {
    close();
    return std::move(curves_);
  }

  TDrawObserver* observer() { return &observer_; }

 private:
  TSvgPoint at(const TRealPoint& p) const {
    return {plane_.ExactCol(p.x) + 0.5, plane_.ExactRow(p.y) + 0.5};
  }

  // The columns (or rows, for a steep segment) of the pixels written, across the whole document
  // and the one pixel beside it that the exact line may reach.
  static TSvgBox drawnPart(const TSegment& s) {
    const auto extent = [](std::int64_t a, std::int64_t b) {
      return std::pair<double, double>(static_cast<double>(std::min(a, b)),
                                       static_cast<double>(std::max(a, b) + 1));
    };
    const std::int64_t dx = std::int64_t{s.ToPixel.Col} - s.FromPixel.Col;
    const std::int64_t dy = std::int64_t{s.ToPixel.Row} - s.FromPixel.Row;
    TSvgBox box{-1.0, -1.0, kSurfaceSize + 1.0, kSurfaceSize + 1.0};
    if ((dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy)) {
      std::tie(box.Left, box.Right) = extent(s.Span.First.Col, s.Span.Last.Col);
    } else {
      std::tie(box.Top, box.Bottom) = extent(s.Span.First.Row, s.Span.Last.Row);
    }
    return box;
  }

  void close() {
    if (!run_.empty()) curves_.back().Runs.push_back(std::move(run_));
    run_.clear();
  }

  const TDraw2D& plane_;
  TDrawObserver observer_;
  std::vector<TSvgPoint> run_;
  std::vector<TCurveRuns> curves_;
  int lastTo_ = 0;
};

TImageFormat imageFormatFor(std::string_view path) {
  return EndsWithNoCase(path, ".svg") ? TImageFormat::Svg : TImageFormat::Png;
}

TSvgPlot::TSvgPlot(const TDraw2D& plane)
    : plane_(plane), curve_(std::make_unique<CurveRuns>(plane)) {}

TSvgPlot::~TSvgPlot() = default;

TDrawSeams TSvgPlot::Seams() {
  auto canvas = std::make_unique<TSvgCanvas>(kSurfaceSize, kSurfaceSize);
  svg_ = canvas.get();
  return {std::move(canvas), curve_.get(), curve_->observer()};
}

std::string TSvgPlot::Document(const TPanelTexts& fields, const TDrawOutcome& outcome,
                               const std::vector<TDrawnCurve>& drawn) {
  const TPanelTexts utf8 = TextsAsUtf8(fields);
  const bool several = CurveCount(fields) > 1;
  for (const auto& curve : curve_->take()) {
    // With several curves each is a group of its own, named, so that a reader of the document
    // (or of its source) tells the curves apart by more than their colours; a plot of one curve
    // is the document it always was.
    if (several) {
      svg_->BeginGroup("curve " + std::to_string(curve.Curve) + ": " +
                       PlotTitle(SingleCurve(utf8, curve.Curve)));
    }
    // A family's member has a colour of its own, which the Draw kept with it.
    std::uint8_t colour = CurveColourIndex(fields, curve.Curve);
    for (const TDrawnCurve& d : drawn) {
      if (d.Curve == curve.Curve && d.Member == curve.Member) colour = d.Colour;
    }
    for (const auto& run : curve.Runs) svg_->Polyline(run, colour);
    if (several) svg_->EndGroup();
  }
  return svg_->Document(PlotTitle(utf8),
                        PlotDescription(utf8, DrawnState(utf8, outcome, drawn, plane_)));
}

// The Draw command runs on a scratch plane whose canvas is the SVG document, so the axes are
// written there call for call, and whose polyline tells its segments as it draws them: after
// a message or a sampling fault there are none, after a fault within the polyline those drawn
// before it.
std::string plotSvg(const TPanelTexts& fields, TDrawOutcome& outcome) {
  TFreshDraw run;
  TSvgPlot svg(*run.Plane);
  DrawFresh(run, fields, svg.Seams());
  outcome = run.Outcome;
  return svg.Document(fields, outcome, run.Panel.Drawn);
}

std::string plotSvg(const TPanelTexts& fields) {
  TDrawOutcome outcome;
  return plotSvg(fields, outcome);
}

}  // namespace paramcurve
