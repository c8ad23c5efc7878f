// The dialog that asks for an animation's settings. Its From and To are read as the panel's
// number fields are, and a text that is not well formed is marked beside its box with what it
// reads as, as the panel marks its fields; Frames and Frames a second are whole numbers in
// their ranges, and a text outside them keeps the dialog open with a line beside its box that
// names the range (a spin box would turn a typed 99 into 9 without a word).
#pragma once

#include <QDialog>
#include <QHash>
#include <QString>
#include <optional>

#include "panel/animation.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace paramcurve {

class TAnimationDialog final : public QDialog {
  Q_OBJECT
 public:
  // Starts from the last settings. `forGif`: the dialog of "Save Animation...".
  TAnimationDialog(QWidget* parent, const TAnimationSettings& last, bool forGif);

  // The settings as the boxes hold them, when Frames and Frames a second hold whole numbers in
  // their ranges; otherwise none, and each box that does not says so beside it.
  std::optional<TAnimationSettings> settings();
  // OK: only with settings to give.
  void accept() override;

  QLineEdit* from() const { return from_; }
  QLineEdit* to() const { return to_; }
  QLineEdit* frames() const { return frames_; }
  QLineEdit* fps() const { return fps_; }
  // The line beside a box ("" when none shows).
  QString noteOf(const QLineEdit* box) const;

 private:
  QLineEdit* numberBox(const std::string& text);
  QLineEdit* countBox(std::int32_t value);
  void setNote(QLineEdit* box, const QString& note);

  QComboBox* field_ = nullptr;
  QLineEdit* from_ = nullptr;
  QLineEdit* to_ = nullptr;
  QLineEdit* frames_ = nullptr;
  QLineEdit* fps_ = nullptr;
  QComboBox* loop_ = nullptr;
  QHash<const QLineEdit*, QLabel*> notes_;
};

}  // namespace paramcurve
