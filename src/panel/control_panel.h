// The control panel's state and the Draw command, toolkit-free. The Qt panel reads its widgets
// into TPanelTexts, calls Param_Curve and shows what the outcome says; `paramcurve render`
// does the same with texts from its options.
#pragma once

#include <cstdint>
#include <string>

#include "plane/draw2d.h"

namespace paramcurve {

// The texts of the panel's nine edits and the state of "Show Axes", with their initial values.
struct TPanelTexts {
  std::string EditEq1 = "3*sin(3*t)";
  std::string EditEq2 = "3*cos(5*t)";
  std::string EditX1 = "-4";
  std::string EditX2 = "4";
  std::string EditY1 = "-4";
  std::string EditY2 = "4";
  std::string EditT1 = "0";
  std::string EditT2 = "6.2833";
  std::string EditSeg = "500";
  bool CheckBox1 = true;
};

// How one Draw command ended.
struct TDrawOutcome {
  enum class Kind : std::uint8_t { Drawn, Message, Fault };
  Kind kind = Kind::Drawn;
  std::uint16_t Points = 0;  // Drawn: the points sampled and joined
  std::string Text;          // Message: the engine's message; Fault: the fault's text
};

class TControl_Panel {
 public:
  std::int32_t Segments = 0;
  std::string EqX;
  std::string EqY;
  std::string ErrText;

  // Reads the fields in order, storing each value before reading the next.
  void ReadParameters(const TPanelTexts& fields, TDraw2D& plane);

  // The Draw command. Never throws a FloatFault: a fault ends the command where it arose and
  // is returned as the outcome, with the surface as far as it was drawn.
  TDrawOutcome Param_Curve(const TPanelTexts& fields, TDraw2D& plane);
};

}  // namespace paramcurve
