#include "gui/panel/parameter_rows.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStringList>
#include <QWidget>
#include <limits>

#include "engine/engine.h"
#include "engine/fpu.h"
#include "gui/panel/field_notes.h"
#include "gui/shared/panel_controls.h"
#include "gui/shared/plot_notes.h"
#include "panel/control_panel.h"
#include "panel/field_number.h"
#include "panel/frame_values.h"
#include "panel/plot_description.h"

namespace paramcurve {
namespace {

// A row is three lines: the letter, its value and the play button; then "from", the slider and
// "to"; then the letter's family and its count. The panel is 183 wide, as the form made it.
constexpr int kRowHeight = 76;
// Five curves, as many as shows a family's spread without crowding the picture.
constexpr int kDefaultFamily = 5;
constexpr int kNoteHeight = 36;
constexpr int kPanelWidth = 183;
// The letter stands left of its row's box, clear of it; the box holds the rest.
constexpr int kLabelLeft = 1;
constexpr int kBoxLeft = 14;

QLineEdit* rowEdit(QWidget* parent, TPanelField field, int left, int top, int width) {
  const TFieldRow& row = fieldRow(field);
  auto* e = new QLineEdit(fromEngineText(row.defaultText), parent);
  e->setObjectName(fromEngineText(row.objectName));
  e->setAccessibleName(fromEngineText(row.accessibleName));
  e->setGeometry(left, top, width, 21);
  e->setMaxLength(std::numeric_limits<int>::max());
  return e;
}

}  // namespace

TParameterRows::TParameterRows(TPanelControls& panel, int top)
    : QObject(&panel.panelWidget()), panel_(panel), top_(top) {
  QWidget& parent = panel.panelWidget();
  for (std::size_t i = 0; i < kParameterFields.size(); ++i) {
    const TParameterFields& p = kParameterFields[i];
    Row& r = rows_[i];
    r.box = new QWidget(&parent);
    r.box->setObjectName(QStringLiteral("ParameterRow") + QChar::fromLatin1(p.letter));
    r.box->setGeometry(kBoxLeft, top_ + static_cast<int>(i) * kRowHeight, kPanelWidth - kBoxLeft,
                       kRowHeight);
    // The letter is the panel's own child, as the form's captions are, placed with its row.
    r.label = new QLabel(fromEngineText(fieldRow(p.value).label), &parent);
    r.label->setObjectName(fromEngineText(fieldRow(p.value).labelObjectName));
    r.label->setGeometry(kLabelLeft, top_ + static_cast<int>(i) * kRowHeight + 2, 12, 20);
    QFont labelFont(QStringLiteral("DejaVu Sans"));
    labelFont.setPixelSize(15);
    r.label->setFont(labelFont);
    r.label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    r.label->setTextFormat(Qt::PlainText);
    // A capital such as "Y" reaches left of its origin in this face: one pixel of margin keeps
    // its ink inside the caption.
    r.label->setContentsMargins(1, 0, 0, 0);
    r.label->resize(kBoxLeft - kLabelLeft, 20);
    r.value = rowEdit(r.box, p.value, 25, 2, 92);
    r.play = new QPushButton(QStringLiteral("Play"), r.box);
    r.play->setObjectName(QStringLiteral("PlayParam") + QChar::fromLatin1(p.letter));
    r.play->setAccessibleName(QChar::fromLatin1(p.letter) + QStringLiteral(" play"));
    r.play->setGeometry(122, 1, 40, 23);
    connect(r.play, &QPushButton::clicked, this,
            [this, i] { emit playClicked(kParameterFields[i]); });
    r.from = rowEdit(r.box, p.from, 0, 27, 34);
    r.slider = new QSlider(Qt::Horizontal, r.box);
    r.slider->setObjectName(QStringLiteral("SliderParam") + QChar::fromLatin1(p.letter));
    r.slider->setAccessibleName(QChar::fromLatin1(p.letter) + QStringLiteral(" slider"));
    r.slider->setRange(0, kSliderSteps);
    r.slider->setSingleStep(1);
    r.slider->setPageStep(10);
    r.slider->setGeometry(36, 27, 86, 21);
    r.to = rowEdit(r.box, p.to, 125, 27, 37);
    const QString letter(QChar::fromLatin1(p.letter));
    r.family = new QCheckBox(QStringLiteral("Family"), r.box);
    r.family->setObjectName(QStringLiteral("FamilyParam") + letter);
    r.family->setAccessibleName(QStringLiteral("parameter ") + letter + QStringLiteral(" family"));
    r.family->setGeometry(0, 51, 64, 21);
    r.count = new QSpinBox(r.box);
    r.count->setObjectName(QStringLiteral("FamilyCountParam") + letter);
    r.count->setAccessibleName(QStringLiteral("parameter ") + letter +
                               QStringLiteral(" family count"));
    r.count->setRange(kMinFamily, kMaxFamily);
    r.count->setValue(kDefaultFamily);
    // A count typed digit by digit is drawn once it is whole (Return or leaving the box).
    r.count->setKeyboardTracking(false);
    r.count->setGeometry(68, 51, 45, 21);
    connect(r.family, &QCheckBox::clicked, this,
            [this, letter = p.letter](bool on) { setFamily(letter, on); });
    connect(r.count, &QSpinBox::valueChanged, this, [this, i] {
      // A new count of the family shown draws it; a count chosen before the box is checked
      // waits for it.
      if (rows_[i].family->isChecked()) setFamily(kParameterFields[i].letter, true);
    });
    r.box->hide();
    r.label->hide();
    connect(r.slider, &QSlider::valueChanged, this, [this, i](int step) { moved(i, step); });
    connect(r.slider, &QSlider::sliderPressed, this, [this] { dragDrew_ = false; });
    connect(r.from, &QLineEdit::editingFinished, this, [this, i] { placeHandle(i); });
    connect(r.to, &QLineEdit::editingFinished, this, [this, i] { placeHandle(i); });
    connect(r.value, &QLineEdit::editingFinished, this, [this, i] { placeHandle(i); });
    for (QLineEdit* e : {r.value, r.from, r.to}) {
      connect(e, &QLineEdit::textEdited, this, [this, i] {
        if (noteRow_ == i) hideNote();
      });
    }
  }
  // Moves that arrive while a Draw runs wait in the event queue; the one timer run after them
  // draws only the latest.
  pending_.setSingleShot(true);
  pending_.setInterval(0);
  connect(&pending_, &QTimer::timeout, this, &TParameterRows::drawPending);
  panel_.document().observe([this](const TDocumentNotice& notice) {
    if (notice.changed(kTypedChanged)) showFamily();
  });
  showFamily();
}

TParameterRows::~TParameterRows() = default;

QLineEdit* TParameterRows::edit(TPanelField field) const {
  for (std::size_t i = 0; i < kParameterFields.size(); ++i) {
    const TParameterFields& p = kParameterFields[i];
    if (field == p.value) return rows_[i].value;
    if (field == p.from) return rows_[i].from;
    if (field == p.to) return rows_[i].to;
  }
  return nullptr;
}

QSlider* TParameterRows::slider(char letter) const {
  for (std::size_t i = 0; i < kParameterFields.size(); ++i) {
    if (kParameterFields[i].letter == letter) return rows_[i].slider;
  }
  return nullptr;
}

QPushButton* TParameterRows::playButton(char letter) const {
  for (std::size_t i = 0; i < kParameterFields.size(); ++i) {
    if (kParameterFields[i].letter == letter) return rows_[i].play;
  }
  return nullptr;
}

QCheckBox* TParameterRows::familyBox(char letter) const {
  const std::size_t i = rowOf(letter);
  return i < rows_.size() ? rows_[i].family : nullptr;
}

QSpinBox* TParameterRows::familyCount(char letter) const {
  const std::size_t i = rowOf(letter);
  return i < rows_.size() ? rows_[i].count : nullptr;
}

std::size_t TParameterRows::rowOf(char letter) const {
  std::size_t i = 0;
  while (i < kParameterFields.size() && kParameterFields[i].letter != letter) ++i;
  return i;
}

void TParameterRows::setFamily(char letter, bool on) {
  const std::size_t i = rowOf(letter);
  if (i >= rows_.size()) return;
  TPanelTexts fields = panel_.readFields();
  const std::string text =
      on ? "param-" + std::string(1, letter) + ":" + std::to_string(rows_[i].count->value()) : "";
  // Unchecking a row whose family the texts no longer hold takes nobody's away.
  if (!on && (!FamilyOf(fields.Family) || FamilyOf(fields.Family)->Letter != letter)) {
    showFamily();
    return;
  }
  if (fields.Family == text) return;
  fields.Family = text;
  panel_.drawAsStep(fields);
  // The boxes show what the texts now hold, whatever came of the Draw.
  showFamily();
}

void TParameterRows::showFamily() {
  const std::optional<TFamily> family = FamilyOf(panel_.document().typed().Family);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Row& r = rows_[i];
    const bool mine = family && family->Letter == kParameterFields[i].letter;
    const QSignalBlocker quietBox(r.family);
    const QSignalBlocker quietCount(r.count);
    r.family->setChecked(mine);
    if (mine) r.count->setValue(family->Count);
  }
}

void TParameterRows::showPlaying(TPanelField field) {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    rows_[i].play->setText(kParameterFields[i].value == field ? QStringLiteral("Pause")
                                                              : QStringLiteral("Play"));
  }
}

QString TParameterRows::noteText() const {
  return note_ != nullptr ? note_->noteOf(this) : QString();
}

void TParameterRows::update() {
  const TPanelTexts fields = panel_.readFields();
  // The letters any curve reads, hidden ones too: showing it again draws with their values.
  std::optional<unsigned> used = 0u;
  for (std::size_t k = 1; k <= CurveCount(fields) && used; ++k) {
    const std::optional<unsigned> own =
        UsedParameters(CurveText(fields, k, TCurvePart::X), CurveText(fields, k, TCurvePart::Y));
    used = own ? std::optional<unsigned>(*used | *own) : std::nullopt;
  }
  if (!used) return;
  int shown = 0;
  QStringList changes;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Row& r = rows_[i];
    const bool show = (*used & (1u << i)) != 0;
    if (show != !r.box->isHidden()) {
      changes << QStringLiteral("parameter %1 %2")
                     .arg(QChar::fromLatin1(kParameterFields[i].letter),
                          show ? QStringLiteral("added") : QStringLiteral("removed"));
    }
    if (show) {
      r.box->move(kBoxLeft, top_ + shown * kRowHeight);
      r.label->move(kLabelLeft, top_ + shown * kRowHeight + 2);
      // The handle follows the value drawn, whatever wrote it (a typed value, an animation's
      // frame, a plot file), except under the pointer of a drag.
      if (!r.slider->isSliderDown()) placeHandle(i);
      ++shown;
    }
    r.box->setVisible(show);
    r.label->setVisible(show);
  }
  shown_ = shown;
  placeNote();
  // A row that appears below the controls is out of sight for a screen reader's user.
  if (!changes.isEmpty()) emit rowsChanged(changes.join(QStringLiteral(", ")));
}

void TParameterRows::moveTop(int top) {
  if (top == top_) return;
  top_ = top;
  // The rows that show stack from the top; the others wait where they were made, below it too.
  int shown = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Row& r = rows_[i];
    const int at = top_ + (r.box->isHidden() ? static_cast<int>(i) : shown++) * kRowHeight;
    r.box->move(kBoxLeft, at);
    r.label->move(kLabelLeft, at + 2);
  }
  placeNote();
}

void TParameterRows::hideNote() {
  if (note_ != nullptr) note_->hideNote(this);
}

void TParameterRows::placeNote() {
  noteTop_ = top_ + shown_ * kRowHeight;
  // Whole: a note longer than its room wraps, and its room grows.
  const int noteHeight =
      note_ == nullptr ? kNoteHeight : std::max(kNoteHeight, note_->heightAt(kPanelWidth - 8));
  if (note_ != nullptr) note_->setGeometry(4, noteTop_, kPanelWidth - 8, noteHeight);
  QWidget& panel = panel_.panelWidget();
  // With no row the panel keeps the form's size.
  bottom_ = shown_ == 0 ? 0 : noteTop_ + noteHeight;
  const int height = shown_ == 0 ? top_ : bottom_;
  if (panel.height() != height) {
    panel.resize(panel.width(), height);
    // The explanations of the fields, if any show, go below the rows.
    placeFieldExplanations(panel_);
  }
}

void TParameterRows::placeHandle(std::size_t i) {
  Row& r = rows_[i];
  const TPanelTexts fields = panel_.readFields();
  const TParameterFields& p = kParameterFields[i];
  int step = r.slider->value();
  try {
    step = SliderStep(FieldNumber(FieldText(fields, p.from)), FieldNumber(FieldText(fields, p.to)),
                      FieldNumber(FieldText(fields, p.value)));
  } catch (const FloatFault&) {
    // A text the field reading refuses leaves the handle where it was.
  }
  const QSignalBlocker quiet(r.slider);
  r.slider->setValue(step);
  r.drawnStep = step;
}

void TParameterRows::moved(std::size_t row, int step) {
  pendingRow_ = row;
  pendingStep_ = step;
  if (!pending_.isActive()) pending_.start();
}

void TParameterRows::drawPending() {
  const std::size_t i = pendingRow_;
  const int step = pendingStep_;
  Row& r = rows_[i];
  const TParameterFields& p = kParameterFields[i];
  TPanelTexts fields = panel_.readFields();
  std::string text;
  try {
    text = FrameText(SliderValue(FieldNumber(FieldText(fields, p.from)),
                                 FieldNumber(FieldText(fields, p.to)), step));
  } catch (const FloatFault& fault) {
    refuse(i, fromEngineText(std::string(fieldRow(p.from).accessibleName) + " or " +
                             std::string(fieldRow(p.to).accessibleName) + ": " + fault.what()));
    return;
  }
  FieldText(fields, p.value) = text;

  // A step is drawn as a step of the plot window's history: a drag of the handle, however many
  // pictures it draws, is one step back. A step that would end with a message or a fault
  // changes nothing, as a refused zoom does.
  const bool continuing = r.slider->isSliderDown() && dragDrew_;
  if (const std::optional<TStepRefusal> refused = panel_.drawInStep(fields, continuing)) {
    refuse(i, refused->Text);
    return;
  }
  if (r.slider->isSliderDown()) dragDrew_ = true;
  r.drawnStep = step;
  emit stepped(QChar::fromLatin1(p.letter) + QStringLiteral(" = ") + fromEngineText(text));
}

void TParameterRows::refuse(std::size_t i, const QString& why) {
  Row& r = rows_[i];
  {
    const QSignalBlocker quiet(r.slider);
    r.slider->setValue(r.drawnStep);
  }
  const char letter = kParameterFields[i].letter;
  // Made at the first refusal: until then the panel holds no caption without a text.
  if (note_ == nullptr) {
    note_ = new TNoteArea(panel_.panelWidget(), "ParameterNote");
    // In the panel's own colours, as its other captions are.
    note_->setStyleSheet(QString());
    note_->setGeometry(4, noteTop_, kPanelWidth - 8, kNoteHeight);
    note_->resized = [this] { placeNote(); };
  }
  noteRow_ = i;
  const QString text = QChar::fromLatin1(letter) + QStringLiteral(" not changed: ") + why;
  note_->showNote(this, text);
  note_->raise();
  emit noted(text);
}

}  // namespace paramcurve
