// The views of one exploration of the plot window, toolkit-free: where a step back goes, and
// where Home returns to.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "panel/control_panel.h"
#include "panel/view.h"

namespace paramcurve {

// A view that was drawn, with the texts that the scale fields held for it (as the user typed
// them, or as a view change wrote them), and the rest of the plot's description: the other
// fields' texts (their scale texts left empty) and the flags. Entries of one exploration share
// the rest as long as it does not change, so that a long run of zooms over a long equation
// holds the equation once.
struct TViewEntry {
  TView View;
  std::array<std::string, 4> Texts;  // x from, x to, y from, y to
  std::shared_ptr<const TPanelTexts> Rest;

  // The whole description: the rest with the scale texts put in (the defaults without a rest).
  TPanelTexts Whole() const;
  // Whether two entries describe the same plot.
  bool SameTexts(const TViewEntry& other) const;
};

// The rest of a description (its scale texts emptied), shared with `like`'s when equal.
std::shared_ptr<const TPanelTexts> ShareRest(TPanelTexts whole, const TViewEntry* like);

// The views of one exploration: the view on screen, the one that the last click of "Draw"
// drew, the views before each change since, one a step, and the views that steps back left,
// to go forward to again until a new change drops them. The steps back are bounded, the
// oldest forgotten first, so that an exploration of any length holds a bounded memory; the
// steps ahead are bounded by them.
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
  void Moved(const TViewEntry& drawn) {
    current_ = drawn;
    ahead_.clear();
  }
  // The view one step back, if any.
  const TViewEntry* Previous() const { return steps_.empty() ? nullptr : &steps_.back(); }
  // The step back was drawn: it is the view on screen again, the one it left a step ahead.
  void SteppedBack();
  // The view one step ahead, if a step back left one and no change came since.
  const TViewEntry* Next() const { return ahead_.empty() ? nullptr : &ahead_.back(); }
  // The step ahead was drawn: it is the view on screen again.
  void SteppedForward();

 private:
  std::optional<TViewEntry> current_;
  std::optional<TViewEntry> home_;
  std::deque<TViewEntry> steps_;
  std::deque<TViewEntry> ahead_;
};

}  // namespace paramcurve
