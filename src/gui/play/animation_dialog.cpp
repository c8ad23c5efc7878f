/*
 * Builds the animation dialog and checks it on OK. The constructor makes two combo boxes and four
 * line edits. Each edit is paired through notes_ with a hidden label that setNote fills, shows and
 * copies into the edit's accessible description. From and To get their note as the text is typed,
 * from readAsNote. Frames and Frames a second get theirs only when settings() parses them with
 * wholeNumber and finds them outside their range, and they lose it on the user's next edit.
 * accept() closes the dialog only when settings() yields a value, so a caller can read settings()
 * again after exec().
 */
#include "gui/play/animation_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <charconv>
#include <exception>

#include "gui/shared/accessibility.h"
#include "gui/shared/panel_controls.h"
#include "panel/field_number.h"

namespace paramcurve {

namespace {

// A count as typed: digits alone (spaces around them aside), from 1 to `most`.
std::optional<std::int32_t> wholeNumber(const QString& text, std::int32_t most) {
  const std::string digits = text.trimmed().toStdString();
  std::int32_t value = 0;
  // from_chars stops at the first character that is not a digit, so a text such as "12a" leaves
  // end short of the text's end and is refused below; a value too big for int32 gives
  // result_out_of_range.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // For most 1000, " 25 " trims to "25" and gives 25, while "0", "1001", "2.5" and "" give none.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
      digits.front() == '-' || value < 1 || value > most)
    return std::nullopt;
  return value;
}

QString rangeText(std::int32_t most) {
  return QStringLiteral("a whole number from 1 to %1").arg(most);
}

// What a From or To text that is not well formed reads as, the panel's words for its fields.
QString readAsNote(const QString& typed) {
  const std::string text = toEngineText(typed);
  // A well-formed text gets the empty note, which hides its label in setNote.
  if (FieldTextWellFormed(text)) return {};
  try {
    // FieldNumber may throw; its message then becomes the note in place of a value.
    const double value = FieldNumber(text);
    char buffer[32];
    // to_chars with no format writes the shortest text that reads back as the same double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QStringLiteral("not a number, read as ") +
           QString::fromLatin1(buffer, result.ptr - buffer);
  } catch (const std::exception& e) {
    return QStringLiteral("not a number: ") + QString::fromUtf8(e.what());
  }
}

}  // namespace

TAnimationDialog::TAnimationDialog(QWidget* parent, const TAnimationSettings& last, bool forGif)
    : QDialog(parent) {
  setObjectName(QStringLiteral("AnimationDialog"));
  setWindowTitle(forGif ? QStringLiteral("Save Animation") : QStringLiteral("Animate"));
  auto* form = new QFormLayout(this);
  field_ = new QComboBox(this);
  // Only the panel's number rows become choices; each item's data holds the field's enum value,
  // which settings() casts back.
  for (const TFieldRow& row : kPanelControlRows) {
    if (row.kind != TFieldKind::Number) continue;
    field_->addItem(fromEngineText(row.accessibleName), static_cast<int>(row.field));
    // The last field is selected when it is among the rows; otherwise the combo keeps its first
    // item.
    if (row.field == last.Field) field_->setCurrentIndex(field_->count() - 1);
  }
  // The boxes are made before the cell lambda runs, since cell looks up the labels that numberBox
  // and countBox put in notes_.
  from_ = numberBox(last.From);
  to_ = numberBox(last.To);
  frames_ = countBox(last.Frames);
  fps_ = countBox(last.Fps);
  loop_ = new QComboBox(this);
  loop_->addItems(
      {QStringLiteral("once"), QStringLiteral("loop"), QStringLiteral("back and forth")});
  // The index follows the order of the three items; settings() casts it back to TLoop the same
  // way.
  loop_->setCurrentIndex(static_cast<int>(last.Loop));
  // Each box with its note below it, in one cell of the form.
  const auto cell = [this](QLineEdit* box) {
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(box);
    column->addWidget(notes_.value(box));
    return holder;
  };
  form->addRow(QStringLiteral("Field"), field_);
  form->addRow(QStringLiteral("From"), cell(from_));
  form->addRow(QStringLiteral("To"), cell(to_));
  form->addRow(QStringLiteral("Frames"), cell(frames_));
  form->addRow(QStringLiteral("Frames a second"), cell(fps_));
  form->addRow(QStringLiteral("Play"), loop_);
  // The boxes sit in cells of their own: their names do not come from the form's labels.
  from_->setAccessibleName(QStringLiteral("From"));
  to_->setAccessibleName(QStringLiteral("To"));
  frames_->setAccessibleName(QStringLiteral("Frames"));
  fps_->setAccessibleName(QStringLiteral("Frames a second"));
  // A screen reader says each box's value, as it opens and as it changes.
  readComboValue(field_);
  readComboValue(loop_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)
      ->setText(forGif ? QStringLiteral("Save...") : QStringLiteral("Animate"));
  // OK goes to the override, which may keep the dialog open; Cancel closes it at once.
  connect(buttons, &QDialogButtonBox::accepted, this, &TAnimationDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

QLineEdit* TAnimationDialog::numberBox(const std::string& text) {
  auto* box = new QLineEdit(fromEngineText(text), this);
  // The label's parent is the dialog, so it goes with the dialog; notes_ only looks it up.
  notes_.insert(box, new QLabel(this));
  // The mark follows the text as it is typed, as the panel's does after a Draw.
  const auto mark = [this, box] { setNote(box, readAsNote(box->text())); };
  connect(box, &QLineEdit::textChanged, this, mark);
  // Running mark once here gives a starting text such as last.From its note before any edit.
  mark();
  return box;
}

QLineEdit* TAnimationDialog::countBox(std::int32_t value) {
  auto* box = new QLineEdit(QString::number(value), this);
  notes_.insert(box, new QLabel(this));
  // A count starts with no note even when its value is out of range; only settings() checks it.
  setNote(box, {});
  // A range's line stays until the box is edited.
  connect(box, &QLineEdit::textEdited, this, [this, box] { setNote(box, {}); });
  return box;
}

void TAnimationDialog::setNote(QLineEdit* box, const QString& note) {
  QLabel* label = notes_.value(box);
  label->setText(note);
  label->setVisible(!note.isEmpty());
  // accept() reads this description to tell which count box was refused.
  box->setAccessibleDescription(note.isEmpty() ? QString() : QStringLiteral("invalid: ") + note);
}

QString TAnimationDialog::noteOf(const QLineEdit* box) const {
  const QLabel* label = notes_.value(box);
  // A box not in notes_ gives a null label, and so an empty note.
  return label != nullptr && !label->isHidden() ? label->text() : QString();
}

std::optional<TAnimationSettings> TAnimationDialog::settings() {
  // Both counts are parsed and both notes are set before any return, so each bad box is marked in
  // one pass.
  const auto frames = wholeNumber(frames_->text(), TAnimationSettings::kMaxFrames);
  const auto fps = wholeNumber(fps_->text(), TAnimationSettings::kMaxFps);
  setNote(frames_, frames ? QString() : rangeText(TAnimationSettings::kMaxFrames));
  setNote(fps_, fps ? QString() : rangeText(TAnimationSettings::kMaxFps));
  if (!frames || !fps) return std::nullopt;
  TAnimationSettings s;
  s.Field = static_cast<TPanelField>(field_->currentData().toInt());
  s.From = toEngineText(from_->text());
  s.To = toEngineText(to_->text());
  s.Frames = *frames;
  s.Fps = *fps;
  s.Loop = static_cast<TLoop>(loop_->currentIndex());
  return s;
}

void TAnimationDialog::accept() {
  if (!settings()) {
    (frames_->accessibleDescription().isEmpty() ? fps_ : frames_)->setFocus();
    return;
  }
  QDialog::accept();
}

}  // namespace paramcurve
