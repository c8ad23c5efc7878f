#include "panel/animation.h"

#include <utility>

#include "engine/fpu.h"

namespace paramcurve {

TAnimationPass::TAnimationPass(TPanelTexts base, TAnimationSettings settings)
    : base_(std::move(base)),
      settings_(std::move(settings)),
      length_(PassLength(settings_.Frames, settings_.Loop)) {}

const TAnimationFrame& TAnimationPass::DrawNext(TDrawSeams seams) {
  TAnimationFrame& f = frame_;
  f.Place = place_++;
  f.Index = PassFrame(settings_.Frames, settings_.Loop, f.Place);
  f.Text.clear();
  f.Fields = base_;
  if (settings_.Field != TPanelField::None) {
    try {
      f.Text = FrameFieldText(settings_.From, settings_.To, settings_.Frames, f.Index);
    } catch (const FloatFault& fault) {
      f.Outcome = TDrawOutcome{TDrawOutcome::Kind::Fault, 0, std::string(faultText(fault.kind()))};
      return f;
    }
    FieldText(f.Fields, settings_.Field) = f.Text;
  }
  DrawFresh(drawn_, f.Fields, std::move(seams));
  f.Outcome = drawn_.Outcome;
  return f;
}

void TAnimationPass::Run(const TFrameCallback& onFrame) {
  while (!Done()) {
    const TAnimationFrame& f = DrawNext();
    if (!f.drawn() || !onFrame(f, drawn_)) return;
  }
}

}  // namespace paramcurve
