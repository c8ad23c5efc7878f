/*
 * Keeps a Points window in step with the document's picture and with the trace. The constructor
 * sets up three paths: the ShowPoints action opens the window, each picture notice marks the table
 * stale and refills it only while the window is visible, and each move of the tracer selects the
 * marker's row. rows_ maps each table row to its curve number and point index, so both directions
 * go through it: a chosen row calls showCurvePoint, and a marker move looks up its pair in rows_.
 * following_ and a signal blocker stop the two directions from feeding back into each other.
 */
#include "gui/plot/point_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "engine/text.h"
#include "gui/plot/trace.h"
#include "gui/shared/draw2d_window.h"
#include "gui/shared/panel_controls.h"
#include "gui/shared/window_actions.h"
#include "panel/point_table.h"

namespace paramcurve {

TPointWindow::TPointWindow(TPanelControls& panel, TTracer& tracer)
    : panel_(panel), tracer_(tracer) {
  panel_.actions().bind(TWindowAction::ShowPoints, [this] { show(); });
  panel_.document().observe([this](const TDocumentNotice& notice) {
    if (!notice.changed(kPictureChanged)) return;
    stale_ = true;
    if (window_ != nullptr && window_->isVisible()) refill();
  });
  connect(&tracer_, &TTracer::moved, this, [this] {
    if (tracer_.point()) selectRow(tracer_.curve(), *tracer_.point());
  });
}

TPointWindow::~TPointWindow() {
  delete window_;
}

void TPointWindow::make() {
  // A window of its own that belongs to the plot window: it closes with it and stays above it.
  window_ = new QWidget(&panel_.draw2DWindow(), Qt::Window);
  window_->setObjectName(QStringLiteral("PointsWindow"));
  window_->setWindowTitle(QStringLiteral("Points"));
  // Wide enough for the five columns at their full 17 digits.
  window_->resize(720, 420);
  auto* layout = new QVBoxLayout(window_);
  empty_ = new QLabel(window_);
  empty_->setObjectName(QStringLiteral("PointsEmpty"));
  empty_->setTextFormat(Qt::PlainText);
  layout->addWidget(empty_);
  table_ = new QTableWidget(window_);
  table_->setObjectName(QStringLiteral("PointsTable"));
  table_->setAccessibleName(QStringLiteral("Points"));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->setVisible(false);
  table_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(table_);
  // Qt passes the new row first. The row is -1 when the table is emptied, and the range check also
  // drops rows that rows_ does not hold. While following_ is set the change came from the marker
  // itself, so it is not sent back to the tracer.
  connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (!following_ && row >= 0 && row < static_cast<int>(rows_.size()))
      tracer_.showCurvePoint(rows_[static_cast<std::size_t>(row)].first,
                             rows_[static_cast<std::size_t>(row)].second);
  });
}

void TPointWindow::show() {
  if (window_ == nullptr) make();
  // The window is shown before it is refilled because selectRow returns early while the window is
  // hidden, so refilling first would leave the marker's row unselected.
  window_->show();
  if (stale_) refill();
  window_->raise();
  window_->activateWindow();
  table_->setFocus();
}

QString TPointWindow::emptyText() const {
  return empty_ != nullptr && !empty_->isHidden() ? empty_->text() : QString();
}

void TPointWindow::refill() {
  stale_ = false;
  rows_.clear();
  // The curves of a Draw that drew, each whole; a failed Draw left a part of its last.
  const std::optional<TPicture>& picture = panel_.document().picture();
  const bool drew = picture && picture->Outcome.kind == TDrawOutcome::Kind::Drawn;
  const std::vector<TDrawnCurve> none;
  // A failed Draw's partly stored curves are left out, so the table is empty and says "Nothing
  // drawn yet." whenever the current picture did not draw.
  const std::vector<TDrawnCurve>& curves = drew ? panel_.model().Drawn : none;
  const TPanelTexts* texts = panel_.document().pictureTexts();
  const bool several = texts != nullptr && CurveCount(*texts) > 1;
  for (const TDrawnCurve& curve : curves)
    for (int i = 0; i < curve.Count; ++i) rows_.emplace_back(curve.Curve, i);
  const bool drawn = !rows_.empty();
  // A Draw that drew with every curve hidden shows the axes alone.
  empty_->setText(drawn  ? QString()
                  : drew ? QStringLiteral("Every curve is hidden.")
                         : QStringLiteral("Nothing drawn yet."));
  empty_->setVisible(!drawn);
  table_->setVisible(drawn);
  // This blocks currentCellChanged while the table is cleared and rebuilt, so the row changes that
  // this causes do not move the marker.
  const QSignalBlocker quiet(table_);
  table_->clear();
  if (!drawn) {
    table_->setRowCount(0);
    return;
  }
  // The columns of `points`, with the curve's number first in a plot of several curves.
  QStringList header{QStringLiteral("point"), QStringLiteral("t"), QStringLiteral("x"),
                     QStringLiteral("y"), QStringLiteral("visible")};
  if (several) header.prepend(QStringLiteral("curve"));
  table_->setColumnCount(static_cast<int>(header.size()));
  table_->setHorizontalHeaderLabels(header);
  table_->setRowCount(static_cast<int>(rows_.size()));
  const TDraw2D& plane = panel_.plane();
  int row = 0;
  for (const TDrawnCurve& curve : curves) {
    for (int i = 0; i < curve.Count; ++i, ++row) {
      const TRealPoint& p = curve.Points[static_cast<std::size_t>(i)];
      // The point column and t count from 1 (PointT(i + 1)), while rows_ keeps the index from 0;
      // for example, index 0 shows as point 1.
      QStringList cells{
          QString::number(i + 1), QString::fromStdString(FormatG17(curve.Steps.PointT(i + 1))),
          QString::fromStdString(FormatG17(p.x)), QString::fromStdString(FormatG17(p.y)),
          PointOnSurface(plane, p) ? QStringLiteral("yes") : QStringLiteral("no")};
      if (several) cells.prepend(QString::number(curve.Curve));
      for (int column = 0; column < cells.size(); ++column)
        table_->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
  }
  table_->resizeColumnsToContents();
  // The rows were rebuilt, so the marker's row has to be selected again.
  if (tracer_.point()) selectRow(tracer_.curve(), *tracer_.point());
}

void TPointWindow::selectRow(std::size_t curve, int point) {
  if (table_ == nullptr || !window_->isVisible()) return;
  const auto found = std::ranges::find(rows_, std::pair{curve, point});
  if (found == rows_.end()) return;
  following_ = true;
  table_->setCurrentCell(static_cast<int>(found - rows_.begin()),
                         table_->currentColumn() < 0 ? 0 : table_->currentColumn());
  following_ = false;
}

}  // namespace paramcurve
