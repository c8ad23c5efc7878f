// The picture's options in the plot window's menu: "Show Grid" and "Draw Defined Parts", each a
// flag of the plot that its entry shows checked and that a click turns over and draws, as one
// step of the history; and the note under the picture that tells the points the defined parts
// left out.
#pragma once

#include <QObject>
#include <QString>

#include "document/plot_document.h"
#include "panel/fields.h"

namespace paramcurve {

class TPanelControls;

class TPictureOptions final : public QObject {
  Q_OBJECT
 public:
  explicit TPictureOptions(TPanelControls& panel);
  ~TPictureOptions() override;

  // Turns the flag over in the texts as typed and draws them as a step (see drawAsStep).
  void toggle(TPanelField flag);
  // The left-out note while it shows, "" otherwise.
  QString noteText() const;

 signals:
  // A note was shown with this text (to be told once).
  void noted(const QString& text);

 private:
  void follow(const TDocumentNotice& notice);
  void showChecks();

  TPanelControls& panel_;
};

}  // namespace paramcurve
