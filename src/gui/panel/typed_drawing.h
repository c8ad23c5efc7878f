// "Draw as You Type": while the setting is on, a pause in the typing draws the panel's texts as
// one step of the plot window's history. A text that would not draw changes nothing on screen
// and opens no box: the explanation below the panel says why, at the field where it failed. The
// setting belongs to this run of the program and to no plot: it is no field, and is not kept.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "document/plot_document.h"

class QLineEdit;

namespace paramcurve {

class TPanelControls;

class TTypedDrawing final : public QObject {
  Q_OBJECT
 public:
  // How long the typing must pause before its texts are drawn.
  static constexpr int kPauseMs = 300;

  explicit TTypedDrawing(TPanelControls& panel);
  ~TTypedDrawing() override;

  bool isOn() const { return on_; }
  void setOn(bool on);
  // Whether a pause is being waited for.
  bool waiting() const { return pause_.isActive(); }
  // A Draw of its own (the button, Return) takes the texts as typed: the wait ends, and the
  // Draw puts up explanations of its own in place of every one before it.
  void cancel();
  // Draws the texts as typed now, as the end of a pause does.
  void drawTyped();

 signals:
  // The texts typed were drawn (drew) or would not draw, after a pause.
  void typedDrawn(bool drew);
  // A note was shown with this text (to be told once).
  void noted(const QString& text);

 private:
  void edited(QLineEdit* edit);
  void explain(QLineEdit* edit, const QString& text);

  TPanelControls& panel_;
  bool on_ = false;
  QTimer pause_;
  // The edit typed into last, where a failure without a field of its own is explained.
  QPointer<QLineEdit> typedIn_;
  // The edit whose explanation came from a pause: the next pause that draws takes it down.
  QPointer<QLineEdit> explained_;
  // While a pause's step runs: the place where it failed, as the document tells it.
  bool drawing_ = false;
  TDrawDiagnosis place_;
};

}  // namespace paramcurve
