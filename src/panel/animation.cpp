#include "panel/animation.h"

#include <utility>

#include "engine/fpu.h"

namespace paramcurve {

TAnimationPass::TAnimationPass(TPanelTexts base, TAnimationSettings settings)
    : base_(std::move(base)),
      settings_(std::move(settings)),
      length_(PassLength(settings_.Frames, settings_.Loop)) {}

bool TAnimationPass::Next(const TPanelTexts& base) {
  TAnimationFrame& f = frame_;
  f.Place = place_++;
  f.Index = PassFrame(settings_.Frames, settings_.Loop, f.Place);
  f.Text.clear();
  f.Fields = base;
  f.Outcome = TDrawOutcome{};
  if (settings_.Field == TPanelField::None) return true;
  try {
    f.Text = FrameFieldText(settings_.From, settings_.To, settings_.Frames, f.Index);
  } catch (const FloatFault& fault) {
    f.Outcome.kind = TDrawOutcome::Kind::Fault;
    f.Outcome.Text = std::string(faultText(fault.kind()));
    return false;
  }
  FieldText(f.Fields, settings_.Field) = f.Text;
  return true;
}

const TAnimationFrame& TAnimationPass::DrawNext(TDrawSeams seams) {
  if (Next(base_)) {
    DrawFresh(drawn_, frame_.Fields, std::move(seams));
    frame_.Outcome = drawn_.Outcome;
  }
  return frame_;
}

void TAnimationPass::Run(const TFrameCallback& onFrame) {
  while (!Done()) {
    const TAnimationFrame& f = DrawNext();
    if (!f.drawn() || !onFrame(f, drawn_)) return;
  }
}

}  // namespace paramcurve
