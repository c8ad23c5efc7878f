// The plot as an image file: the format a file name asks for, and the plot as SVG vectors.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "panel/control_panel.h"
#include "panel/start_up.h"

namespace paramcurve {

enum class TImageFormat { Png, Svg };

// Svg for a name ending in ".svg" in any case, Png for any other.
TImageFormat imageFormatFor(std::string_view path);

// The plot that the Draw command gives for these fields on a plane fresh from start-up, as a
// 500 x 500 SVG document: a white background, the axes' lines and labels as the canvas draws
// them, and the curve as polylines through the points' mapped positions before rounding, each
// segment that leaves the surface cut at the document's edge as the surface's walk is. After a
// message or a fault it holds what the surface then shows. The outcome is the Draw command's.
std::string plotSvg(const TPanelTexts& fields, TDrawOutcome& outcome);
std::string plotSvg(const TPanelTexts& fields);

class TSvgCanvas;

// That document for a Draw command run through DrawFresh on `plane` with Seams(), which puts the
// document in the place of the plane's canvas; Document() once the command has ended, with the
// texts it drew and its outcome, which give the document's title (the equations) and its
// description (what the picture's description says of the points drawn).
class TSvgPlot {
 public:
  explicit TSvgPlot(const TDraw2D& plane);
  ~TSvgPlot();
  TSvgPlot(const TSvgPlot&) = delete;
  TSvgPlot& operator=(const TSvgPlot&) = delete;

  // For a picture of this size, the one the Draw's texts give (PictureSizeOf).
  TDrawSeams Seams(TPictureSize size);
  // The document of the Draw run with Seams(): its outcome and the curves it sampled.
  std::string Document(const TPanelTexts& fields, const TDrawOutcome& outcome,
                       const std::vector<TDrawnCurve>& drawn);

 private:
  class CurveRuns;
  const TDraw2D& plane_;
  std::unique_ptr<CurveRuns> curve_;
  TSvgCanvas* svg_ = nullptr;  // owned by the plane once Seams() has been handed over
};

}  // namespace paramcurve
