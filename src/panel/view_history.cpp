#include "panel/view_history.h"

namespace paramcurve {

void TViewHistory::StartFrom(const TViewEntry& drawn) {
  current_ = drawn;
  home_ = drawn;
  steps_.clear();
}

void TViewHistory::Changed(const TViewEntry& drawn) {
  if (current_) steps_.push_back(*current_);
  if (steps_.size() > kMaxSteps) steps_.pop_front();
  current_ = drawn;
  if (!home_) home_ = drawn;
}

void TViewHistory::SteppedBack() {
  if (steps_.empty()) return;
  current_ = steps_.back();
  steps_.pop_back();
}

}  // namespace paramcurve
