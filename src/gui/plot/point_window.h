// The table of points: a window beside the plot with the `points` table of the picture on
// screen, a row a point of each curve shown and a named column each for its curve (in a plot of
// several curves), its number, t, x, y and whether it lies on the surface, walked cell by cell with
// its headers. It follows the trace both ways: choosing a row puts the marker there (starting the
// trace), and the marker's moves choose its row. It is renewed with every picture; with nothing
// drawn it says so.
#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <utility>
#include <vector>

class QLabel;
class QTableWidget;
class QWidget;

namespace paramcurve {

class TPanelControls;
class TTracer;

class TPointWindow final : public QObject {
  Q_OBJECT
 public:
  TPointWindow(TPanelControls& panel, TTracer& tracer);
  ~TPointWindow() override;

  // "Table of Points": shows the window (made when first asked for), raised and with the focus
  // in its table.
  void show();
  QWidget* window() const { return window_; }
  QTableWidget* table() const { return table_; }
  // What the window says instead of a table ("" while it shows one).
  QString emptyText() const;

 private:
  void make();
  // The table of the picture on screen; only while the window shows, since a slider's run
  // draws many pictures that nobody reads.
  void refill();
  void selectRow(std::size_t curve, int point);

  TPanelControls& panel_;
  TTracer& tracer_;
  QWidget* window_ = nullptr;
  QLabel* empty_ = nullptr;
  QTableWidget* table_ = nullptr;
  bool stale_ = true;
  // The curve's number and the point's index (from 0) of each row.
  std::vector<std::pair<std::size_t, int>> rows_;
  // The row chosen by the marker's move, which must not move the marker again.
  bool following_ = false;
};

}  // namespace paramcurve
