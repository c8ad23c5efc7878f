#include "panel/start_up.h"

#include <utility>

namespace paramcurve {

void StartUpPlane(TDraw2D& plane, TPictureSize size) {
  plane.InitPlane(size.Width, size.Height);
  plane.FillPlane(kIndexWhite);
}

void DrawFresh(TFreshDraw& run, const TPanelTexts& fields, TDrawSeams seams) {
  TDraw2D& plane = *run.Plane;
  // Started up at the picture's size, so that the Draw clears the plane it has rather than
  // making a second one: nobody sees the fresh plane before the Draw.
  StartUpPlane(plane, PictureSizeOf(fields));
  if (seams.Canvas) plane.SetCanvas(std::move(seams.Canvas));
  plane.SetSegmentSink(seams.Sink);
  run.Panel = TControl_Panel{};
  run.Outcome = run.Panel.Param_Curve(fields, plane, seams.Observer);
}

TFreshDraw DrawFresh(const TPanelTexts& fields, TDrawSeams seams) {
  TFreshDraw run;
  DrawFresh(run, fields, std::move(seams));
  return run;
}

}  // namespace paramcurve
