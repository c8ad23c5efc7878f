#include "gui/plot/trace.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/fpu.h"
#include "gui/plot/plot_view.h"
#include "gui/shared/draw2d_window.h"
#include "gui/shared/panel_controls.h"
#include "panel/curve_facts.h"
#include "panel/curve_sound.h"
#include "panel/point_table.h"

namespace paramcurve {

namespace {

// The marker's ring (in the window's coordinates), and the readout's padding and its distance
// from the marker.
constexpr qreal kRingRadius = 6;
constexpr int kPadding = 4;
constexpr int kOffset = 12;
constexpr int kEdge = 2;  // the readout keeps this far from the window's edges

// What the window shows of the trace, painted over the surface: the marker's ring on the
// point's pixel (none for a point off the window) and the readout in a box beside it.
class TraceLayer final : public QWidget {
 public:
  explicit TraceLayer(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("TraceLayer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
  }

  // The point's place in the window's coordinates (the middle of its pixel), whether it lies
  // on the window, and the readout's parts (split where the readout has two spaces).
  QPointF at;
  bool onWindow = false;
  QStringList parts;
  // A screen of another scale sizes the window anew, and the pixels with it.
  std::function<void()> resized;

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (resized) resized();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (onWindow) {
      // Black on a white halo: it shows on the white ground, the blue curve and the red axes,
      // and leaves the point's own pixel to be seen in the ring.
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(Qt::white, 4));
      painter.drawEllipse(at, kRingRadius, kRingRadius);
      painter.setPen(QPen(Qt::black, 2));
      painter.drawEllipse(at, kRingRadius, kRingRadius);
    }
    const QStringList lines = wrapped();
    const QFontMetrics metrics(font());
    int textWidth = 0;
    for (const QString& line : lines)
      textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const QSize box(textWidth + 2 * kPadding,
                    static_cast<int>(lines.size()) * metrics.lineSpacing() + 2 * kPadding);
    const QRect place(placeFor(box), box);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(0x76, 0x76, 0x76));
    painter.setBrush(QColor(0xff, 0xff, 0xe1));
    painter.drawRect(place.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    int y = place.top() + kPadding + metrics.ascent();
    for (const QString& line : lines) {
      painter.drawText(place.left() + kPadding, y, line);
      y += metrics.lineSpacing();
    }
  }

 private:
  // The parts on as few lines as fit the window's width, two spaces between parts on a line.
  QStringList wrapped() const {
    const QFontMetrics metrics(font());
    const int room = width() - 2 * kEdge - 2 * kPadding;
    QStringList lines;
    for (const QString& part : parts) {
      const QString joined =
          lines.isEmpty() ? part : lines.constLast() + QStringLiteral("  ") + part;
      if (!lines.isEmpty() && metrics.horizontalAdvance(joined) <= room) {
        lines.last() = joined;
      } else {
        lines << part;
      }
    }
    return lines;
  }

  // Below and to the right of the marker; left of it or above it where the window ends there;
  // always inside the window.
  QPoint placeFor(QSize box) const {
    const QPoint m(static_cast<int>(std::clamp<qreal>(at.x(), 0, width())),
                   static_cast<int>(std::clamp<qreal>(at.y(), 0, height())));
    int x = m.x() + kOffset, y = m.y() + kOffset;
    if (x + box.width() > width() - kEdge) x = m.x() - kOffset - box.width();
    if (y + box.height() > height() - kEdge) y = m.y() - kOffset - box.height();
    x = std::clamp(x, kEdge, std::max(kEdge, width() - kEdge - box.width()));
    y = std::clamp(y, kEdge, std::max(kEdge, height() - kEdge - box.height()));
    return {x, y};
  }
};

}  // namespace

TTracer::TTracer(TPanelControls& panel, TPlotExplorer& explorer)
    : panel_(panel), explorer_(explorer), window_(panel.draw2DWindow()) {
  auto* layer = new TraceLayer(&window_);
  layer->resized = [this] {
    if (point_) refresh();
  };
  layer_ = layer;
  window_.cover(*layer_);
  // A picture scrolled under the marker: the marker stays on its point.
  connect(&window_, &TDraw2DWindow::scrolled, this, [this] {
    if (point_) refresh();
  });
  bindActions();
  copyPointsAction_ = panel_.actions().action(TWindowAction::CopyPoints);
  copyPointsAction_->setEnabled(false);
}

TTracer::~TTracer() {
  if (window_.tool() == this) window_.setTool(&explorer_);
  delete layer_;
}

const TDrawnCurve* TTracer::traced() const {
  const std::vector<TDrawnCurve>& drawn = panel_.model().Drawn;
  return count_ > 0 && at_ < drawn.size() ? &drawn[at_] : nullptr;
}

std::size_t TTracer::curve() const {
  return point_ ? number_ : 0;
}

void TTracer::redrawn(bool drew) {
  copyPointsAction_->setEnabled(panel_.document().pictureTexts() != nullptr);
  const TPanelTexts* texts = panel_.document().pictureTexts();
  named_ = texts != nullptr && CurveCount(*texts) > 1;
  // A Draw that drew stored each curve shown whole; one that failed left a part of the last.
  const std::vector<TDrawnCurve> none;
  const std::vector<TDrawnCurve>& drawn = drew ? panel_.model().Drawn : none;
  // The trace stays on its curve while the curve is shown, else goes to the first shown.
  const std::size_t was = curve();
  const auto same = std::ranges::find(drawn, was, &TDrawnCurve::Curve);
  at_ = point_ && same != drawn.end() ? static_cast<std::size_t>(same - drawn.begin()) : 0;
  count_ = at_ < drawn.size() ? drawn[at_].Count : 0;
  if (!point_) return;
  if (count_ <= 0) {
    leave();
    return;
  }
  number_ = drawn[at_].Curve;
  point_ = std::min(*point_, count_ - 1);
  refresh();
}

void TTracer::showPoint(int index) {
  if (count_ <= 0) return;
  moveTo(std::clamp(index, 0, count_ - 1));
}

void TTracer::showCurvePoint(std::size_t curve, int index) {
  const std::vector<TDrawnCurve>& drawn = panel_.model().Drawn;
  const auto on = std::ranges::find(drawn, curve, &TDrawnCurve::Curve);
  if (count_ <= 0 || on == drawn.end() || on->Count <= 0) return;
  moveTo(static_cast<std::size_t>(on - drawn.begin()), std::clamp(index, 0, on->Count - 1));
}

void TTracer::enter() {
  if (!point_) showPoint(0);
}

void TTracer::leave() {
  if (!point_) return;
  point_.reset();
  // The next trace starts on the first curve shown.
  at_ = 0;
  const std::vector<TDrawnCurve>& drawn = panel_.model().Drawn;
  count_ = count_ > 0 && !drawn.empty() ? drawn.front().Count : 0;
  readout_.clear();
  spoken_.clear();
  layer_->hide();
  window_.setTool(&explorer_);
  explorer_.setKeyMode(kNormalMode);
  emit left();
}

void TTracer::moveTo(std::size_t at, int index) {
  const bool entering = !point_;
  if (!entering && *point_ == index && at == at_) return;
  at_ = at;
  count_ = panel_.model().Drawn[at_].Count;
  number_ = panel_.model().Drawn[at_].Curve;
  point_ = index;
  if (entering) {
    window_.setTool(this);
    explorer_.setKeyMode(kTracingMode);
  }
  refresh();
  emit moved(readout_);
}

void TTracer::refresh() {
  TDraw2D& plane = panel_.plane();
  const TDrawnCurve& on = *traced();
  const int index = *point_;
  readout_ = fromEngineText(CurvePointReadout(plane, on, index, named_));
  spoken_ = fromEngineText(CurvePointSpeech(plane, on, index, named_));
  auto* layer = static_cast<TraceLayer*>(layer_);
  // The point's pixel, as the polyline's mapping puts it; one off the window has none to ring,
  // and the readout goes to the edge on its side.
  const TRealPoint& point = on.Points[static_cast<std::size_t>(index)];
  layer->onWindow = PointOnSurface(plane, point);
  try {
    const TPixelPoint p = plane.MapPoint(point);
    layer->at = window_.windowPoint(QPointF(p.Col + 0.5, p.Row + 0.5));
  } catch (const FloatFault&) {
    // Further out than a pixel reaches: the edge of the window on its side.
    const auto share = [](double from, double to, double v) {
      const double f = (v - from) / (to - from);
      return std::isnan(f) ? 0.5 : std::clamp(f, 0.0, 1.0);
    };
    const QRect picture = window_.pictureRect();
    layer->at = QPointF(share(plane.X1, plane.X2, point.x) * picture.width(),
                        share(plane.Y2, plane.Y1, point.y) * picture.height());
  }
  layer->parts = readout_.split(QStringLiteral("  "));
  layer_->setGeometry(window_.pictureRect());
  layer_->show();
  layer_->raise();
  layer_->update();
  emit readoutChanged(readout_);
}

void TTracer::keyMove(int index) {
  if (count_ <= 0) return;
  const int target = std::clamp(index, 0, count_ - 1);
  if (point_ && target == *point_) {
    // A key that moves nothing is told why, so that a silent key never leaves the user
    // wondering whether it was heard.
    if (target == 0) {
      emit atEnd(QStringLiteral("first point"));
    } else if (target == count_ - 1) {
      emit atEnd(QStringLiteral("last point"));
    }
    return;
  }
  moveTo(target);
}

void TTracer::jump(TInterestKind kind, bool forward) {
  const TDrawnCurve* on = traced();
  if (!point_ || on == nullptr) return;
  const std::optional<TInterestPoint> found =
      NextInterest(InterestPoints(panel_.plane(), *on, kind), *point_, forward);
  if (!found) {
    // The marker stays where it is.
    emit told(fromUtf8(NothingFurther(kind, forward)));
    return;
  }
  moveTo(found->Index);
  // Told after the move, in the place of its readout: what the point is, then where.
  emit told(fromUtf8(InterestName(found->What)) + QStringLiteral(", ") + spoken_);
}

void TTracer::otherCurve(bool next) {
  const std::vector<TDrawnCurve>& drawn = panel_.model().Drawn;
  if (!point_ || traced() == nullptr) return;
  // Curves drawn whole have points; a curve of none would have nowhere for the marker.
  std::optional<std::size_t> to;
  for (std::size_t k = at_; next ? k + 1 < drawn.size() : k > 0;) {
    k = next ? k + 1 : k - 1;
    if (drawn[k].Count > 0) {
      to = k;
      break;
    }
  }
  if (!to) {
    emit atEnd(drawn.size() == 1 ? QStringLiteral("only curve")
               : next            ? QStringLiteral("last curve")
                                 : QStringLiteral("first curve"));
    return;
  }
  moveTo(*to, MatchingPoint(*point_, count_, drawn[*to].Count));
}

void TTracer::snapTo(QPointF at) {
  if (count_ <= 0) return;
  const QPoint pixel = TDraw2DWindow::surfacePixel(window_.surfacePoint(at));
  const std::optional<TCurvePointRef> nearest =
      NearestCurvePoint(panel_.plane(), panel_.model().Drawn, pixel.x(), pixel.y());
  if (nearest) moveTo(nearest->At, nearest->Index);
}

// T and "Copy Points" hold in every mode; the keys that move the marker only while it shows.
void TTracer::bindActions() {
  TActionBoard& actions = panel_.actions();
  actions.bind(TWindowAction::Trace, [this] { enter(); });
  actions.bind(TWindowAction::CopyPoints, [this] { copyPoints(); });
  const auto step = [this, &actions](TWindowAction id, auto to) {
    actions.bind(id, [this, to] {
      if (point_) keyMove(to(*point_));
    });
  };
  step(TWindowAction::TracePrevious, [](int here) { return here - 1; });
  step(TWindowAction::TraceNext, [](int here) { return here + 1; });
  step(TWindowAction::TraceBackTen, [](int here) { return here - 10; });
  step(TWindowAction::TraceForwardTen, [](int here) { return here + 10; });
  step(TWindowAction::TraceFirst, [](int) { return 0; });
  step(TWindowAction::TraceLast, [this](int) { return count_ - 1; });
  actions.bind(TWindowAction::TraceNextCurve, [this] { otherCurve(true); });
  actions.bind(TWindowAction::TracePreviousCurve, [this] { otherCurve(false); });
  const auto jumps = [this, &actions](TWindowAction next, TWindowAction previous,
                                      TInterestKind kind) {
    actions.bind(next, [this, kind] { jump(kind, true); });
    actions.bind(previous, [this, kind] { jump(kind, false); });
  };
  jumps(TWindowAction::NextExtremeOfX, TWindowAction::PreviousExtremeOfX,
        TInterestKind::ExtremeOfX);
  jumps(TWindowAction::NextExtremeOfY, TWindowAction::PreviousExtremeOfY,
        TInterestKind::ExtremeOfY);
  jumps(TWindowAction::NextAxisCrossing, TWindowAction::PreviousAxisCrossing,
        TInterestKind::AxisCrossing);
  jumps(TWindowAction::NextWindowEdge, TWindowAction::PreviousWindowEdge,
        TInterestKind::WindowEdge);
}

void TTracer::copyPoints() {
  const TPanelTexts* fields = panel_.document().pictureTexts();
  if (fields == nullptr) return;
  const TPointsRun run = RunPoints(*fields, ',');
  if (run.FontFailed) return;
  QGuiApplication::clipboard()->setText(fromEngineText(run.Table));
  emit told(QStringLiteral("points copied"));
}

// --- The trace tool: the pointer moves the marker; the rest is the explore tool's ------------

bool TTracer::pointerPressed(QMouseEvent& e) {
  if (e.button() != Qt::LeftButton) return explorer_.pointerPressed(e);
  snapTo(window_.pointerPoint(e));
  return true;
}

bool TTracer::pointerMoved(QMouseEvent& e) {
  // The explorer follows the pointer too, to show its coordinates once the trace ends; no drag
  // starts while the trace shows, so the move pans nothing.
  explorer_.pointerMoved(e);
  snapTo(window_.pointerPoint(e));
  return false;
}

bool TTracer::pointerReleased(QMouseEvent& e) {
  return explorer_.pointerReleased(e);
}

void TTracer::pointerLeft() {
  explorer_.pointerLeft();
}

bool TTracer::wheelTurned(QWheelEvent& e) {
  return explorer_.wheelTurned(e);
}

bool TTracer::keyPressed(QKeyEvent& e) {
  return explorer_.keyPressed(e);
}

bool TTracer::menuAsked(QContextMenuEvent& e) {
  return explorer_.menuAsked(e);
}

}  // namespace paramcurve
