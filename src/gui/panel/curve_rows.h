// The curves' rows of the control panel. With two or more curves, a row for each stands below
// the described controls: the curve's number (a button that selects it), its colour, whether it
// is hidden, and a button that removes it; "Add Curve" follows the last row. With one curve none
// of them shows and the panel is the form as it always was. Which curve is selected is the
// panel's choice of the texts its described edits show; the rows only show it.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstddef>

#include "panel/control_panel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace paramcurve {

class TCurveRows final : public QObject {
  Q_OBJECT
 public:
  // Makes every row, hidden, as children of the panel; the first stands at `top`.
  TCurveRows(QWidget& panel, int top);
  ~TCurveRows() override;

  // Shows a row for each of the texts' curves (none with one curve), each with its colour and
  // hidden flag as the texts hold them; "Add Curve" is disabled at kMaxCurves curves.
  void show(const TPanelTexts& texts);
  // How many rows show (0 with one curve), and the height they take below `top`.
  std::size_t shown() const { return shown_; }
  int height() const;
  // Marks curve k (1 to kMaxCurves) as the selected one.
  void mark(std::size_t curve);

  QPushButton* numberButton(std::size_t curve) const { return row(curve).number; }
  QComboBox* colourBox(std::size_t curve) const { return row(curve).colour; }
  QCheckBox* hiddenBox(std::size_t curve) const { return row(curve).hidden; }
  QPushButton* removeButton(std::size_t curve) const { return row(curve).remove; }
  QPushButton* addButton() const { return add_; }
  // The controls in the order a Tab walks them: row by row, then "Add Curve".
  QList<QWidget*> focusOrder() const;

 signals:
  // The user's choices, each for curve k counted from 1.
  void selectClicked(int curve);
  void colourChosen(int curve, const QString& name);
  void hiddenToggled(int curve, bool hidden);
  void removeClicked(int curve);
  void addClicked();

 private:
  struct Row {
    QPushButton* number = nullptr;
    QComboBox* colour = nullptr;
    QCheckBox* hidden = nullptr;
    QPushButton* remove = nullptr;
  };
  const Row& row(std::size_t curve) const { return rows_.at(curve - 1); }

  QWidget& panel_;
  int top_;
  std::array<Row, kMaxCurves> rows_{};
  QLabel* colourLabel_ = nullptr;
  QLabel* hiddenLabel_ = nullptr;
  QPushButton* add_ = nullptr;
  QButtonGroup* numbers_ = nullptr;
  std::size_t shown_ = 0;
};

}  // namespace paramcurve
