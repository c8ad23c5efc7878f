/*
 * Keeps the views of one plot exploration: each entry pairs a drawn view with its four scale texts
 * and a shared rest of the description, and TViewHistory moves entries between the view on screen,
 * a bounded stack of steps back and a stack of steps ahead. A change or a Draw click empties the
 * steps ahead; a step back moves the view on screen onto them.
 */
#include "panel/view_history.h"

#include <utility>

namespace paramcurve {

TPanelTexts TViewEntry::Whole() const {
  TPanelTexts whole = Rest ? *Rest : TPanelTexts{};
  for (std::size_t i = 0; i < Texts.size(); ++i) FieldText(whole, kScaleFields[i]) = Texts[i];
  return whole;
}

bool TViewEntry::SameTexts(const TViewEntry& other) const {
  if (Texts != other.Texts) return false;
  // Equal pointers, including two null ones, settle it without comparing the texts.
  if (Rest == other.Rest) return true;
  return Rest && other.Rest && *Rest == *other.Rest;
}

std::shared_ptr<const TPanelTexts> ShareRest(TPanelTexts whole, const TViewEntry* like) {
  for (const TPanelField field : kScaleFields) FieldText(whole, field).clear();
  // Handing back the neighbour's pointer is what lets entries hold one copy of an unchanged rest.
  if (like != nullptr && like->Rest && *like->Rest == whole) return like->Rest;
  return std::make_shared<const TPanelTexts>(std::move(whole));
}

void TViewHistory::StartFrom(const TViewEntry& drawn) {
  current_ = drawn;
  home_ = drawn;
  steps_.clear();
  ahead_.clear();
}

void TViewHistory::Changed(const TViewEntry& drawn) {
  if (current_) steps_.push_back(*current_);
  // A push makes at most kMaxSteps + 1 steps, so dropping one oldest step keeps the bound.
  if (steps_.size() > kMaxSteps) steps_.pop_front();
  current_ = drawn;
  if (!home_) home_ = drawn;
  ahead_.clear();
}

void TViewHistory::SteppedBack() {
  if (steps_.empty()) return;
  if (current_) ahead_.push_back(*current_);
  current_ = steps_.back();
  steps_.pop_back();
}

void TViewHistory::SteppedForward() {
  if (ahead_.empty()) return;
  if (current_) steps_.push_back(*current_);
  if (steps_.size() > kMaxSteps) steps_.pop_front();
  current_ = ahead_.back();
  ahead_.pop_back();
}

}  // namespace paramcurve
