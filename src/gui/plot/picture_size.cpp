#include "gui/plot/picture_size.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/shared/accessibility.h"
#include "gui/shared/draw2d_window.h"
#include "gui/shared/panel_controls.h"
#include "gui/shared/plot_notes.h"
#include "gui/shared/window_actions.h"
#include "panel/fields.h"

namespace paramcurve {

namespace {

QSettings programSettings() {
  return QSettings(QStringLiteral("paramcurve"), QStringLiteral("paramcurve"));
}

std::string sizeText(QSize size) {
  return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

}  // namespace

// --- The dialog ---------------------------------------------------------------------------

TPictureSizeDialog::TPictureSizeDialog(QWidget* parent, const QString& size) : QDialog(parent) {
  setObjectName(QStringLiteral("PictureSizeDialog"));
  setWindowTitle(QStringLiteral("Picture Size"));
  auto* form = new QFormLayout(this);
  // The dialog takes the height its wrapped note needs, as the note comes and goes.
  form->setSizeConstraint(QLayout::SetFixedSize);
  edit_ = new QLineEdit(size, this);
  edit_->setObjectName(QStringLiteral("PictureSizeEdit"));
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("PictureSizeNote"));
  note_->setWordWrap(true);
  // The rule is long: the note wraps within the width the edit gives the dialog.
  note_->setMinimumWidth(320);
  setNote({});
  // The edit and its note in one cell of the form, as the animation's boxes stand.
  auto* holder = new QWidget(this);
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(edit_);
  column->addWidget(note_);
  form->addRow(QStringLiteral("Size"), holder);
  // The edit sits in a cell of its own: its name does not come from the form's label.
  edit_->setAccessibleName(QStringLiteral("picture size"));
  // A note stays until the edit is edited.
  connect(edit_, &QLineEdit::textEdited, this, [this] { setNote({}); });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TPictureSizeDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
  edit_->selectAll();
}

void TPictureSizeDialog::setNote(const QString& note) {
  note_->setText(note);
  note_->setVisible(!note.isEmpty());
  edit_->setAccessibleDescription(note.isEmpty() ? QString() : QStringLiteral("invalid: ") + note);
}

QString TPictureSizeDialog::noteText() const {
  return note_->isHidden() ? QString() : note_->text();
}

std::optional<std::string> TPictureSizeDialog::sizeText() {
  const std::string text = toEngineText(edit_->text());
  if (PictureSize(text)) {
    setNote({});
    return text;
  }
  setNote(QStringLiteral("\"%1\" is no picture size: %2")
              .arg(edit_->text(), fromEngineText(kPictureSizeRule)));
  return std::nullopt;
}

void TPictureSizeDialog::accept() {
  if (!sizeText()) {
    edit_->setFocus();
    return;
  }
  QDialog::accept();
}

// --- The picture's size -------------------------------------------------------------------

TPictureSizer::TPictureSizer(TPanelControls& panel) : panel_(panel), window_(panel.draw2DWindow()) {
  TActionBoard& actions = panel_.actions();
  actions.bind(TWindowAction::FitPictureToWindow, [this] { setFits(fitAction_->isChecked()); });
  actions.bind(TWindowAction::PictureSize, [this] { askSize(); });
  fitAction_ = actions.action(TWindowAction::FitPictureToWindow);
  // A checkable action flips its check before it is triggered: the handler reads the new state.
  fitAction_->setCheckable(true);

  frame_.setSingleShot(true);
  connect(&frame_, &QTimer::timeout, this, &TPictureSizer::drawArea);
  rest_.setSingleShot(true);
  rest_.setInterval(kRestMs);
  connect(&rest_, &QTimer::timeout, this, [this] { resizing_ = false; });
  sinceDraw_.start();
  connect(&window_, &TDraw2DWindow::areaResized, this, &TPictureSizer::areaResized);

  // Whatever draws a picture of another size (Draw, a step back, a file), the window takes it.
  panel_.document().observe([this](const TDocumentNotice& notice) {
    if (notice.changed(kPictureChanged)) window_.followPicture();
  });

  setFits(programSettings().value(QString::fromLatin1(kFitPictureSetting), false).toBool());
}

TPictureSizer::~TPictureSizer() = default;

void TPictureSizer::setFits(bool on) {
  fitAction_->setChecked(on);
  if (on != fits_) {
    fits_ = on;
    programSettings().setValue(QString::fromLatin1(kFitPictureSetting), on);
  }
  window_.setFollowsWindow(on);
}

void TPictureSizer::drawSize(const std::string& text) {
  if (panel_.document().pictureTexts() == nullptr) {
    panel_.document().type(TPanelField::Size, text);
    return;
  }
  TPanelTexts fields = panel_.readFields();
  fields.Size = text;
  panel_.drawAsStep(fields);
}

void TPictureSizer::askSize() {
  TPictureSizeDialog dialog(&window_, fromEngineText(panel_.readFields().Size));
  dialog_ = &dialog;
  bool accepted = false;
  if (runDialog) {
    runDialog(dialog);
    accepted = dialog.result() == QDialog::Accepted;
  } else {
    accepted = dialog.exec() == QDialog::Accepted;
  }
  dialog_ = nullptr;
  if (!accepted) return;
  if (const std::optional<std::string> text = dialog.sizeText()) drawSize(*text);
}

void TPictureSizer::areaResized() {
  if (frame_.isActive()) return;
  frame_.start(static_cast<int>(std::max<qint64>(0, kFrameMs - sinceDraw_.elapsed())));
}

void TPictureSizer::drawArea() {
  if (!fits_) return;
  const std::string text = sizeText(window_.areaSurfaceSize());
  TPlotDocument& document = panel_.document();
  if (document.pictureTexts() == nullptr) {
    // Nothing drawn yet: the size waits in its text for the first Draw.
    document.type(TPanelField::Size, text);
    emit resizeDrawn();
    return;
  }
  if (text == document.pictureTexts()->Size && text == document.typed().Size) {
    emit resizeDrawn();
    return;
  }
  TPanelTexts fields = document.typed();
  fields.Size = text;
  const std::optional<TStepRefusal> refused = panel_.drawInStep(fields, resizing_);
  if (refused) {
    window_.notes().showNote(this, QStringLiteral("Picture not resized: ") + refused->Text);
  } else {
    window_.notes().hideNote(this);
    resizing_ = true;
  }
  rest_.start();
  sinceDraw_.restart();
  emit resizeDrawn();
}

}  // namespace paramcurve
