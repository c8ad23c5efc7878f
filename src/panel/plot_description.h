// What a screen reader says about the plot: the description of the picture (what it shows, or
// why it shows nothing) and the short announcement of a Draw's outcome. Toolkit-free: the plot
// window puts the texts on its accessible image and its notification.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panel/control_panel.h"
#include "panel/curve_facts.h"
#include "panel/used_parameters.h"

namespace paramcurve {

// An equation longer than this many characters is cut there in the description.
inline constexpr std::size_t kDescribedEquationLength = 200;

// What one drawn curve holds: its number, its points, those off the window and its facts.
struct TCurveState {
  std::size_t Curve = 1;
  int Points = 0;
  int OffWindow = 0;
  std::optional<TCurveFacts> Facts;
};

// What the picture holds: the points of a Draw that drew, or the failure that left it empty.
struct TPlotState {
  bool Drawn = false;
  // All the curves' points, and those off the window.
  int Points = 0;
  int OffWindow = 0;
  // A failed Draw: the field where it failed (None when unknown), the Czech message or fault
  // text exactly as shown, and its English meaning ("" when it has none).
  TPanelField Field = TPanelField::None;
  std::string Message;
  std::string Meaning;
  // The parameters the equations read, a bit each in kParameterFields order: their values are
  // said after the ranges.
  unsigned UsedParameters = 0;
  // What the points say of the curve's shape, said first; none: the description starts with
  // the equations. (A plot of one curve.)
  std::optional<TCurveFacts> Facts;
  // The plot has two or more curves: each is named, with what it holds.
  bool Several = false;
  // Each curve drawn whole, in order (hidden ones are not drawn).
  std::vector<TCurveState> Curves;
  // The curve whose failure ended the Draw, 0 when unknown or none.
  std::size_t FailedCurve = 0;
};

// The parameters that the plot's curves read, a bit each as UsedParameters gives them; a hidden
// curve of a plot of several reads none.
unsigned CurvesParameters(const TPanelTexts& fields);

// What the picture of a Draw holds, from the texts drawn (UTF-8), the command's outcome, the
// curves it sampled and the plane it drew on: each curve's points, those off the window and its
// facts, and the parameters read; or the message that ended it (its field unknown). `failedIn`
// is the curve the command was at when it failed (TDrawObserver::Curve), 0 when unknown.
TPlotState DrawnState(const TPanelTexts& fields, const TDrawOutcome& outcome,
                      const std::vector<TDrawnCurve>& drawn, const TDraw2D& plane,
                      std::size_t failedIn = 0);
// The same for a plot of one curve, its points those the plane holds (a plot of several curves
// keeps only its last curve's points there, and must give its curves).
TPlotState DrawnState(const TPanelTexts& fields, const TDrawOutcome& outcome, const TDraw2D& plane);

// The picture's title: its equations, "x = ..., y = ...".
std::string PlotTitle(const TPanelTexts& fields);

// The texts of the fields (UTF-8, as the panel holds them) and what the picture holds, in
// words: the curve's facts where known, the equations (each cut to kDescribedEquationLength
// characters), the x, y and t ranges, the values of the parameters used, "N points", the axes, the
// points off the window; or that nothing was drawn and why. A plot of two or more curves names
// each ("Curve 2: facts. x = ..., y = ...; t from ... to ...; 201 points."), then the window,
// the parameters and the points of all.
std::string PlotDescription(const TPanelTexts& fields, const TPlotState& state);

// The announcement of a Draw's outcome: "drawn, 501 points" or "not drawn: ..." with the field,
// the message and its meaning; with two or more curves "drawn, curve 1: 501 points; curve 2:
// 201 points, 3 off the window".
std::string DrawAnnouncement(const TPlotState& state);

// The announcement of a view drawn: its x and y ranges as the fields hold them.
std::string ViewAnnouncement(const TPanelTexts& fields);

// How many of the first `count` points lie outside the world window x1..x2, y1..y2 (either
// way round); a point without a number for x or y counts as outside.
int PointsOffWindow(const TPointList& points, int count, double x1, double x2, double y1,
                    double y2);

// The text cut to at most `characters` UTF-8 characters, with "…" where it was cut.
std::string CutText(std::string_view text, std::size_t characters);

}  // namespace paramcurve
