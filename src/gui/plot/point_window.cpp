#include "gui/plot/point_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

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
    if (tracer_.point()) selectRow(*tracer_.point());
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
  connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (!following_ && row >= 0) tracer_.showPoint(row);
  });
}

void TPointWindow::show() {
  if (window_ == nullptr) make();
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
  const int count = panel_.document().pointsOnScreen();
  const bool drawn = count > 0;
  empty_->setText(drawn ? QString() : QStringLiteral("Nothing drawn yet."));
  empty_->setVisible(!drawn);
  table_->setVisible(drawn);
  const QSignalBlocker quiet(table_);
  table_->clear();
  if (!drawn) {
    table_->setRowCount(0);
    return;
  }
  // The lines `points` prints, tab-separated: the header, then a line a point.
  const QStringList lines =
      QString::fromStdString(PointsTable(panel_.model(), panel_.plane(), count, '\t'))
          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const QStringList header = lines.constFirst().split(QLatin1Char('\t'));
  table_->setColumnCount(static_cast<int>(header.size()));
  table_->setHorizontalHeaderLabels(header);
  table_->setRowCount(static_cast<int>(lines.size()) - 1);
  for (int row = 1; row < lines.size(); ++row) {
    const QStringList cells = lines[row].split(QLatin1Char('\t'));
    for (int column = 0; column < cells.size(); ++column)
      table_->setItem(row - 1, column, new QTableWidgetItem(cells[column]));
  }
  table_->resizeColumnsToContents();
  if (tracer_.point()) selectRow(*tracer_.point());
}

void TPointWindow::selectRow(int point) {
  if (table_ == nullptr || !window_->isVisible() || point >= table_->rowCount()) return;
  following_ = true;
  table_->setCurrentCell(point, table_->currentColumn() < 0 ? 0 : table_->currentColumn());
  following_ = false;
}

}  // namespace paramcurve
