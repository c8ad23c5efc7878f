// The picture's size from the windows. "Fit Picture to Window" lets the user resize the plot
// window, and the picture follows: a resize writes the size of the window's picture area into
// the size text and draws. "Picture Size..." asks for the size as a text. Either draws through
// the plot window's history, so that Ctrl+Z returns to the picture of the size before.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QLineEdit;

namespace paramcurve {

class TDraw2DWindow;
class TPanelControls;

// Where "Fit Picture to Window" is kept between runs: the program's settings (organisation and
// application "paramcurve"), under this key.
inline constexpr const char* kFitPictureSetting = "plot/fit-picture-to-window";

// The dialog of "Picture Size...": one edit holding a size text. OK with a text that is no
// size keeps the dialog open and says why below the edit.
class TPictureSizeDialog final : public QDialog {
  Q_OBJECT
 public:
  TPictureSizeDialog(QWidget* parent, const QString& size);

  QLineEdit* edit() const { return edit_; }
  // The line below the edit ("" when none shows).
  QString noteText() const;
  // The edit's text when it is a size; otherwise none, and the line below the edit says why.
  std::optional<std::string> sizeText();
  void accept() override;

 private:
  void setNote(const QString& note);

  QLineEdit* edit_ = nullptr;
  QLabel* note_ = nullptr;
};

class TPictureSizer final : public QObject {
  Q_OBJECT
 public:
  // A window manager sends a drag's sizes faster than a screen shows them: the picture is drawn
  // at most once a frame, and a drag is one step of the history until the window has rested
  // this long.
  static constexpr int kFrameMs = 16;
  static constexpr int kRestMs = 300;

  explicit TPictureSizer(TPanelControls& panel);
  ~TPictureSizer() override;

  bool fits() const { return fits_; }
  // Turns "Fit Picture to Window" on or off, and keeps the choice for the next run.
  void setFits(bool on);
  // Draws the picture at a size (its text) as one step of the history; before the first Draw
  // the text is only typed.
  void drawSize(const std::string& text);
  // "Picture Size...": the dialog, and on OK the size drawn.
  void askSize();
  // The dialog while it is open (for tests), null otherwise.
  TPictureSizeDialog* dialog() const { return dialog_; }
  // Tests choose their own dialog's answer: called with the open dialog instead of exec().
  std::function<void(TPictureSizeDialog&)> runDialog;

 signals:
  // A resize of the window was drawn (or refused): the picture has the window's size.
  void resizeDrawn();

 private:
  void areaResized();
  void drawArea();

  TPanelControls& panel_;
  TDraw2DWindow& window_;
  QAction* fitAction_ = nullptr;
  bool fits_ = false;
  QTimer frame_;
  QTimer rest_;
  QElapsedTimer sinceDraw_;
  // Whether the resize drawn last is still going on: the next one continues its step.
  bool resizing_ = false;
  TPictureSizeDialog* dialog_ = nullptr;
};

}  // namespace paramcurve
