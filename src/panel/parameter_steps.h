// The parameter's steps through a Draw: t starts at t from and each step adds DT in extended,
// storing the sum as a double. One step beyond t to is let through: the range is done once t
// lies beyond t to + DT, compared in extended without rounding that sum. The point list holds
// kPointCapacity points; a range that needs more does not fit.
//
// The sampling steps with it, whichever way it evaluates; what it leaves tells the t of every
// point of the last sampling, for the place of a failure and for anything that shows a point.
#pragma once

#include <array>
#include <cstdint>

#include "engine/fpu.h"
#include "plane/draw2d.h"

namespace paramcurve {

class TParameterSteps {
 public:
  enum class After : std::uint8_t {
    More,  // another point follows, at T()
    Done,  // T() has passed the end: the points so far are the curve's
    Full,  // the list is full and T() has not passed the end
  };

  // Point 1, at t = from.
  void Start(double from, double to, double step) {
    from_ = from;
    to_ = to;
    step_ = step;
    t_ = from;
    points_ = 1;
    ts_[0] = from;
  }

  // The value t holds: the current point's, or the one formed by the last step.
  double T() const { return t_; }
  // The points reached so far, the current one included.
  int Points() const { return points_; }
  // The t of a point, counted from 1 as the user counts them: 1 .. Points().
  double PointT(int point) const { return ts_[static_cast<std::size_t>(point - 1)]; }
  // The t of points 1 .. Points(), in order.
  const double* Ts() const { return ts_.data(); }

  // The current point is done: t takes its next value. A sum beyond the double range is the
  // overflow fault, and then nothing has changed.
  After Next() {
    t_ = following(t_);
    if (passed(t_)) return After::Done;
    if (points_ == kPointCapacity) return After::Full;
    ts_[static_cast<std::size_t>(points_++)] = t_;
    return After::More;
  }

  // How many points the range takes with no limit to the list, stepping from t from at most
  // `most` times: 0 where a step leaves t where it was (or carries it back) before the end,
  // -1 where `most` steps do not reach the end.
  std::int64_t PointsToEnd(std::int64_t most) const {
    double t = from_;
    for (std::int64_t points = 1; points <= most; ++points) {
      const double next = following(t);
      if (passed(next)) return points;
      if (next <= t) return 0;
      t = next;
    }
    return -1;
  }

 private:
  double following(double t) const { return storeDouble(static_cast<extended>(t) + step_); }
  bool passed(double t) const { return !(static_cast<extended>(to_) + step_ >= t); }

  double from_ = 0.0, to_ = 0.0, step_ = 0.0, t_ = 0.0;
  int points_ = 0;
  std::array<double, kPointCapacity> ts_{};
};

}  // namespace paramcurve
