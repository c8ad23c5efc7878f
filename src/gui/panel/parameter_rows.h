// The parameters' rows of the control panel: one for each letter the equations read besides T,
// below the described controls, with the letter's value, a slider between a "from" and a "to",
// a play button, and the letter's family (a check box and the count of its curves). A slider
// step writes its value's text into the field and draws; a family checked writes the plot's
// family and draws; every picture is still the Draw command run on the fields' texts.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "panel/fields.h"

class QLabel;
class QLineEdit;
class QCheckBox;
class QPushButton;
class QSlider;
class QSpinBox;
class QWidget;

namespace paramcurve {

class TDraw2D;
class TNoteArea;
class TPanelControls;

class TParameterRows final : public QObject {
  Q_OBJECT
 public:
  // Makes every row, hidden, as children of the panel's widget; the described controls'
  // height is `top`, where the first row goes.
  TParameterRows(TPanelControls& panel, int top);
  ~TParameterRows() override;

  // The edit of a parameter's field (its value, from or to).
  QLineEdit* edit(TPanelField field) const;
  QSlider* slider(char letter) const;
  QPushButton* playButton(char letter) const;
  QCheckBox* familyBox(char letter) const;
  QSpinBox* familyCount(char letter) const;
  // The text of the note that the last refused step left ("" when none is showing).
  QString noteText() const;

  // Shows the rows of the letters the fields' equations use, hides the others and sizes the
  // panel to hold them; while an equation does not translate nothing changes.
  void update();
  // The play button of the parameter an animation moves reads "Pause" while it plays.
  void showPlaying(TPanelField field);
  // The rows stand from `top` on (below the curves' rows, which come and go), the panel sized
  // to hold them.
  void moveTop(int top);
  // Where the rows and their note end, 0 while no row shows.
  int bottom() const { return bottom_; }
  // The note of a refused step stays until what it says changes: a picture drawn, or an edit
  // of the row it is about.
  void hideNote();
  // The family of a letter, or none: written into the plot's family field and drawn as one
  // step; a family of another letter gives way, the plot having one family at most.
  void setFamily(char letter, bool on);

 signals:
  // A row's play button: animate its parameter from its "from" to its "to".
  void playClicked(const TParameterFields& parameter);
  // A note was shown with this text (to be told once).
  void noted(const QString& text);
  // A slider's step drew its letter's new value ("K = 1.2").
  void stepped(const QString& value);
  // Rows appeared or went ("parameter K added, parameter R removed").
  void rowsChanged(const QString& change);

 private:
  struct Row {
    QWidget* box = nullptr;
    QLabel* label = nullptr;
    QLineEdit* value = nullptr;
    QLineEdit* from = nullptr;
    QLineEdit* to = nullptr;
    QSlider* slider = nullptr;
    QPushButton* play = nullptr;
    QCheckBox* family = nullptr;
    QSpinBox* count = nullptr;
    int drawnStep = 0;
  };

  void moved(std::size_t row, int step);
  void drawPending();
  void placeHandle(std::size_t row);
  void refuse(std::size_t row, const QString& why);
  // The note below the shown rows, as high as its wrapped text needs, and the panel sized to
  // hold both.
  void placeNote();
  // The family boxes as the texts typed say (an opened file, a step back, another row's box).
  void showFamily();
  std::size_t rowOf(char letter) const;

  TPanelControls& panel_;
  int top_;
  std::array<Row, kParameterFields.size()> rows_{};
  TNoteArea* note_ = nullptr;
  int noteTop_ = 0;
  int bottom_ = 0;
  int shown_ = 0;
  std::size_t noteRow_ = 0;
  QTimer pending_;
  std::size_t pendingRow_ = 0;
  int pendingStep_ = 0;
  // Whether the drag under way has drawn a step yet: its later steps replace that one.
  bool dragDrew_ = false;
};

}  // namespace paramcurve
