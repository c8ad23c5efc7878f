// The plane: the state behind the plot window, its 8-bit surface and the routines that draw
// on it. Toolkit-free; the Qt window that shows the surface is a thin class in src/gui.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "plane/bitmap.h"
#include "plane/canvas.h"

namespace paramcurve {

class TBitmapCanvas;

struct TRealPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  friend bool operator==(const TRealPoint&, const TRealPoint&) = default;
};

struct TPixelPoint {
  std::int32_t Col = 0;
  std::int32_t Row = 0;
  friend bool operator==(const TPixelPoint&, const TPixelPoint&) = default;
};
void PrintTo(const TPixelPoint& p, std::ostream* os);

inline constexpr int kPointCapacity = 801;
using TPointList = std::array<TRealPoint, kPointCapacity>;

// Where the world-to-pixel arithmetic stood, for an optional observer of SetWindow and
// DrawPolyline: the axis whose coefficient or coordinate was being formed and, in a polyline,
// the index of the point being mapped. A fault leaves it at the step that raised it.
struct TMappingObserver {
  bool YAxis = false;
  int Point = -1;
};

// The panel that holds the image in the window: layout only.
struct TPanelBox {
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

// The image component's contents: its integer size is the surface size that every drawing
// routine tests against; its picture holds the surface.
struct TImageContents {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  TBitmap Picture;
};

// The image component: its contents, and the hook of the window that shows them. Copying an
// image copies its contents only: the hook belongs to the window, and a copy of the picture is
// not shown by it.
struct TImage : TImageContents {
  // Shows the surface's current pixels at once; set by the window that shows the plane.
  std::function<void()> OnRepaint;

  TImage() = default;
  TImage(const TImage& other) : TImageContents(other) {}
  TImage& operator=(const TImage& other) {
    TImageContents::operator=(other);
    return *this;
  }
  void Repaint() const {
    if (OnRepaint) OnRepaint();
  }
};

// The first and last pixel that a walk wrote, in the order of the ends it was given.
struct TDrawnSpan {
  TPixelPoint First, Last;
  friend bool operator==(const TDrawnSpan&, const TDrawnSpan&) = default;
};

// How DrawPolyline handled a segment: drawn whole (both ends on the surface), drawn up to the
// surface's edges, or skipped because no pixel of it lies on the surface.
enum class TSegmentDrawn { Fully, Clipped, Skipped };

// One segment of a polyline: the numbers of its two points in the list, their world
// coordinates and their pixel positions, how it was drawn, and the first and last pixel
// written, from the From end on (its two ends when drawn whole; (0, 0) twice when skipped).
struct TSegment {
  int From = 0, To = 0;
  TRealPoint FromWorld, ToWorld;
  TPixelPoint FromPixel, ToPixel;
  TSegmentDrawn Drawn = TSegmentDrawn::Skipped;
  TDrawnSpan Span;
  friend bool operator==(const TSegment&, const TSegment&) = default;
};
void PrintTo(const TSegment& s, std::ostream* os);

// Told each segment that DrawPolyline handles, in list order, once it has been handled.
class TSegmentSink {
 public:
  virtual ~TSegmentSink() = default;
  virtual void Segment(const TSegment& segment) = 0;
};

// The plane's model: everything its routines read and write, as one value. Copying it is one
// assignment, and a member added here is copied with the rest. What binds a plane to itself
// (the row address into its own picture, the variable slots, the canvas object, the repaint
// hook) stays outside.
struct TPlaneState {
  TPanelBox Panel1{0, 0, 500, 500};
  TImage Image1;
  double KX = 0.0, KY = 0.0, QX = 0.0, QY = 0.0;
  TRealPoint LineStart, LineEnd;
  double X = 0.0, Y = 0.0;
  double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
  double T = 0.0, T1 = 0.0, T2 = 0.0, DT = 0.0;
  double R = 0.0, S = 0.0, Z = 0.0, K = 0.0, N = 0.0;
  TPointList Points{};
  // The settings of the canvas that draws onto Image1's picture.
  TCanvasSettings CanvasSettings;
};

// The members that hold the variable letters, each at its letter's slot (kVariableLetters): the
// plane's evaluator reads them there, and the Draw command stores a parameter's value there.
inline constexpr std::array<double TPlaneState::*, kVariableLetters.size()> kSlotMembers{
    &TPlaneState::X, &TPlaneState::Y, &TPlaneState::T, &TPlaneState::R,
    &TPlaneState::S, &TPlaneState::Z, &TPlaneState::K, &TPlaneState::N,
};

// The member of a variable letter.
inline double& VariableMember(TPlaneState& plane, char letter) {
  return plane.*kSlotMembers[variableSlot(letter)];
}

class TDraw2D : public TPlaneState {
 public:
  TDraw2D();
  TDraw2D(const TDraw2D&) = delete;
  TDraw2D& operator=(const TDraw2D&) = delete;

  std::uint8_t* ScanRow = nullptr;

  const TPlaneState& State() const { return *this; }
  // Takes over another plane's state; ScanRow then addresses the same row of this plane's own
  // picture as the other's does of its.
  void TakeState(const TDraw2D& from);

  // Surface.
  void InitPlane(std::int32_t W, std::int32_t H);
  void FillPlane(std::uint8_t Index);

  // World-to-pixel mapping.
  void SetWindow(double x1, double x2, double y1, double y2, TMappingObserver* observer = nullptr);
  std::int32_t MapX(double x) const;
  std::int32_t MapY(double y) const;
  TPixelPoint MapPoint(TRealPoint P, TMappingObserver* observer = nullptr) const;
  // The column and row that MapX and MapY round, before rounding (to double).
  double ExactCol(double x) const;
  double ExactRow(double y) const;

  // Pixel lines, written straight into the surface's rows.
  void PlotLine(TPixelPoint A, TPixelPoint B, std::uint8_t Index);
  // The pixels of PlotLine's walk from A to B, as it would run on a surface without edges, that
  // lie on this surface. Gives the first and last of them, or nothing when none lies there.
  std::optional<TDrawnSpan> PlotClippedLine(TPixelPoint A, TPixelPoint B, std::uint8_t Index);
  // A segment with an end off the surface is drawn with PlotClippedLine. The sink, when given,
  // is told each segment.
  void DrawPolyline(const TPointList& Pts, std::uint16_t Count, std::uint8_t Index,
                    TSegmentSink* sink = nullptr, TMappingObserver* observer = nullptr);
  // Points First to Count - 1 of the list alone, as DrawPolyline draws a whole list: a run of
  // a curve whose points on either side are not to be joined. Segments keep their numbers in
  // the list, so a sink sees a gap as a segment whose From is not the last one's To.
  void DrawPolylinePart(const TPointList& Pts, int First, std::uint16_t Count, std::uint8_t Index,
                        TSegmentSink* sink = nullptr, TMappingObserver* observer = nullptr);
  // The sink that the Draw command hands to DrawPolyline; none unless one is set.
  TSegmentSink* SegmentSink() const { return segmentSink_; }
  void SetSegmentSink(TSegmentSink* sink) { segmentSink_ = sink; }

  // Axes, drawn through the canvas.
  void CanvasLine(TRealPoint P1, TRealPoint P2, TColor colour);
  void AxisLineX(double x1, double x2, double y, TColor colour);
  void AxisLineY(double y1, double y2, double x, TColor colour);
  void DrawAxisX(double min, double max, double y, TColor colour);
  void DrawAxisY(double min, double max, double x, TColor colour);
  // The grid: a full column through the pixel of every tick the x axis from X1 to X2 would
  // get and a full row through every tick of the y axis from Y1 to Y2, drawn through the canvas
  // in `colour` (the same ticks whether the axes are drawn or not). An axis whose tick rule
  // finds no tick or faults gets no lines; the grid never faults. The pen is left in `colour`.
  void DrawGrid(TColor colour);

  // The engine, on this plane's variable slots.
  void CompileExpression(std::string_view text, std::string& ErrText, TPostfixProgram& Program,
                         TCompileObserver* observer = nullptr) const {
    paramcurve::CompileExpression(text, ErrText, Program, observer);
  }
  // Where this plane's evaluator reads the letters.
  const TVariableSlots& Slots() const { return slots_; }
  double EvaluateProgram(const TPostfixProgram& Program, std::string& ErrText,
                         TEvaluationObserver* observer = nullptr) const {
    return paramcurve::EvaluateProgram(Program, ErrText, slots_, observer);
  }

  // The canvas that draws onto Image1's picture. Tests may put a recording canvas in its place.
  TCanvas& Canvas() { return *canvas_; }
  void SetCanvas(std::unique_ptr<TCanvas> canvas) {
    canvas_ = std::move(canvas);
    surfaceCanvas_ = nullptr;
  }
  // Whether the plane's own canvas drew text without its glyphs because the face would not load.
  bool FontFailed() const;

 private:
  TVariableSlots slots_{};
  std::unique_ptr<TCanvas> canvas_;
  TBitmapCanvas* surfaceCanvas_ = nullptr;  // canvas_, while it is the one made at construction
  TSegmentSink* segmentSink_ = nullptr;
};

}  // namespace paramcurve
