// The plane: the state behind the plot window, its 8-bit surface and the routines that draw
// on it. Toolkit-free; the Qt window that shows the surface is a thin class in src/gui.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "plane/bitmap.h"
#include "plane/canvas.h"

namespace paramcurve {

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

// The panel that holds the image in the window: layout only.
struct TPanelBox {
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

// The image component: its integer size is the surface size that every drawing routine tests
// against; its picture holds the surface; its canvas draws onto the picture.
struct TImage {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  TBitmap Picture;
  // Shows the surface's current pixels at once; set by the window that shows the plane.
  std::function<void()> OnRepaint;
  void Repaint() const {
    if (OnRepaint) OnRepaint();
  }
};

class TDraw2D {
 public:
  TDraw2D();
  TDraw2D(const TDraw2D&) = delete;
  TDraw2D& operator=(const TDraw2D&) = delete;

  TPanelBox Panel1{0, 0, 500, 500};
  TImage Image1;
  std::uint8_t* ScanRow = nullptr;
  double KX = 0.0, KY = 0.0, QX = 0.0, QY = 0.0;
  TRealPoint LineStart, LineEnd;
  double X = 0.0, Y = 0.0;
  double X1 = 0.0, X2 = 0.0, Y1 = 0.0, Y2 = 0.0;
  double T = 0.0, T1 = 0.0, T2 = 0.0, DT = 0.0;
  double R = 0.0, S = 0.0, Z = 0.0, K = 0.0, N = 0.0;
  TPointList Points{};

  // Surface.
  void InitPlane(std::int32_t W, std::int32_t H);
  void FillPlane(std::uint8_t Index);

  // World-to-pixel mapping.
  void SetWindow(double x1, double x2, double y1, double y2);
  std::int32_t MapX(double x) const;
  std::int32_t MapY(double y) const;
  TPixelPoint MapPoint(TRealPoint P) const;

  // Pixel lines, written straight into the surface's rows.
  void PlotLine(TPixelPoint A, TPixelPoint B, std::uint8_t Index);
  void DrawPolyline(const TPointList& Pts, std::uint16_t Count, std::uint8_t Index);

  // Axes, drawn through the canvas.
  void CanvasLine(TRealPoint P1, TRealPoint P2, TColor colour);
  void AxisLineX(double x1, double x2, double y, TColor colour);
  void AxisLineY(double y1, double y2, double x, TColor colour);
  void DrawAxisX(double min, double max, double y, TColor colour);
  void DrawAxisY(double min, double max, double x, TColor colour);

  // The engine, on this plane's variable slots.
  void CompileExpression(std::string_view text, std::string& ErrText,
                         TPostfixProgram& Program) const {
    paramcurve::CompileExpression(text, ErrText, Program);
  }
  double EvaluateProgram(const TPostfixProgram& Program, std::string& ErrText) const {
    return paramcurve::EvaluateProgram(Program, ErrText, slots_);
  }

  // The canvas that draws onto Image1's picture. Tests may put a recording canvas in its place.
  TCanvas& Canvas() { return *canvas_; }
  void SetCanvas(std::unique_ptr<TCanvas> canvas) { canvas_ = std::move(canvas); }

 private:
  TVariableSlots slots_;
  std::unique_ptr<TCanvas> canvas_;
};

}  // namespace paramcurve
