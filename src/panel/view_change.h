// Changes of view, toolkit-free: the world window that a zoom, a pan or a rectangle asks for,
// the field texts that say it, the history of views, and the `render` line for a picture. The
// plot window turns its gestures into these and then runs the Draw command; nothing here draws.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panel/control_panel.h"
#include "plane/draw2d.h"

namespace paramcurve {

// A world window as the Draw command reads it: x at the left and right edges, y at the bottom
// and top edges. W x H is the surface it is shown on.
struct TView {
  double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
  friend bool operator==(const TView&, const TView&) = default;
};

// The world point at the centre of a pixel (fractional pixels lie between): column c of a
// window shows x1 + c (x2 - x1) / W, row r shows y2 - r (y2 - y1) / H, as the mapping rounds.
double WorldX(const TView& v, double col, std::int32_t W);
double WorldY(const TView& v, double row, std::int32_t H);

// Zoom by `factor` (above 1 shows less) about a pixel, which keeps showing the same world point.
TView ZoomView(const TView& v, double factor, double col, double row, std::int32_t W,
               std::int32_t H);
// The picture moved by (dCol, dRow) pixels: what was at pixel p is then at p + (dCol, dRow).
TView PanView(const TView& v, double dCol, double dRow, std::int32_t W, std::int32_t H);
// The part of the window between two pixel corners, in either order; mirrored windows stay
// mirrored.
TView RectView(const TView& v, double col0, double row0, double col1, double row1, std::int32_t W,
               std::int32_t H);

// The shortest decimal text (fewest significant digits, "0" before any other) whose value,
// read through the field reading (FieldNumber, with its 6-byte real), lies within `tolerance`
// of `value`. None when no text does: the field cannot hold the value that closely, or the
// value is beyond the field's range.
std::optional<std::string> FieldText(double value, double tolerance);

// The four scale fields' texts for a view, each within a quarter pixel of its edge.
struct TViewTexts {
  std::string X1, X2, Y1, Y2;
  friend bool operator==(const TViewTexts&, const TViewTexts&) = default;
};
std::optional<TViewTexts> ViewTexts(const TView& v, std::int32_t W, std::int32_t H);

// The shortest text that tells a coordinate from those of its neighbouring pixels: nearer than
// a quarter of `pixel` (the world size of one pixel), read back as a plain decimal, so that the
// texts of two neighbours never meet.
std::string PointerText(double value, double pixel);

// A view that was drawn, with the texts that the scale fields held for it (as the user typed
// them, or as a view change wrote them).
struct TViewEntry {
  TView View;
  std::array<std::string, 4> Texts;  // x from, x to, y from, y to
};

// The views of one exploration: the view on screen, the one that the last click of "Draw"
// drew, and the views before each change since, one a step. The steps back are bounded, the
// oldest forgotten first, so that an exploration of any length holds a bounded memory.
class TViewHistory {
 public:
  static constexpr std::size_t kMaxSteps = 1000;

  // Before any Draw that drew, there is nothing to start from.
  bool HasView() const { return current_.has_value(); }
  const TViewEntry& Current() const { return *current_; }
  const TViewEntry& Home() const { return *home_; }
  std::size_t Steps() const { return steps_.size(); }

  // A click of "Draw" drew this view: a new history starts from it.
  void StartFrom(const TViewEntry& drawn);
  // A view change drew this view; the one before becomes a step back.
  void Changed(const TViewEntry& drawn);
  // A view change under way (a drag) drew this view: it replaces the one it drew before, and
  // the whole change stays one step.
  void Moved(const TViewEntry& drawn) { current_ = drawn; }
  // The view one step back, if any.
  const TViewEntry* Previous() const { return steps_.empty() ? nullptr : &steps_.back(); }
  // The step back was drawn: it is the view on screen again.
  void SteppedBack();

 private:
  std::optional<TViewEntry> current_;
  std::optional<TViewEntry> home_;
  std::deque<TViewEntry> steps_;
};

// Single quotes around the text, each quote in it written as '\'' : one word for a POSIX shell,
// whatever it holds.
std::string ShellQuote(std::string_view text);
// The `paramcurve render` line that draws these texts into `output`.
std::string RenderCommand(const TPanelTexts& fields, std::string_view output);

// Copies what the Draw command reads and writes of a plane (the numbers, the points, the
// surface and the canvas's settings) into another plane of the same surface size, so that a
// Draw can be tried on the copy and its outcome taken over only when it drew. The repaint hook
// stays the target's own.
void CopyPlaneState(TDraw2D& from, TDraw2D& to);

}  // namespace paramcurve
