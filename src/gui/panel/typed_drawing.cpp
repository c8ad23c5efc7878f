#include "gui/panel/typed_drawing.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

#include "gui/panel/field_notes.h"
#include "gui/shared/panel_controls.h"
#include "gui/shared/window_actions.h"
#include "panel/draw_diagnosis.h"

namespace paramcurve {

TTypedDrawing::TTypedDrawing(TPanelControls& panel) : panel_(panel) {
  pause_.setSingleShot(true);
  pause_.setInterval(kPauseMs);
  connect(&pause_, &QTimer::timeout, this, &TTypedDrawing::drawTyped);

  // The panel's own controls: a later curve's texts are typed into curve 1's edits, which show
  // the selected curve.
  for (const TFieldRow& row : kPanelControlRows) {
    if (QLineEdit* e = panel_.edit(row.field)) {
      connect(e, &QLineEdit::textEdited, this, [this, e] { edited(e); });
    } else if (QCheckBox* box = panel_.checkBox(row.field)) {
      // Only a click: the program's own writes to the box are no typing.
      connect(box, &QCheckBox::clicked, this, [this] { edited(nullptr); });
    }
  }
  panel_.document().observe([this](const TDocumentNotice& notice) {
    if (drawing_ && notice.changed(kRunRefused)) place_ = notice.Place;
  });

  TActionBoard& actions = panel_.actions();
  actions.bind(TWindowAction::DrawAsYouType, [this] { setOn(!on_); });
  actions.action(TWindowAction::DrawAsYouType)->setCheckable(true);
}

TTypedDrawing::~TTypedDrawing() = default;

void TTypedDrawing::setOn(bool on) {
  on_ = on;
  if (!on_) pause_.stop();
  if (QAction* action = panel_.actions().action(TWindowAction::DrawAsYouType))
    action->setChecked(on_);
}

void TTypedDrawing::cancel() {
  pause_.stop();
  explained_ = nullptr;
}

void TTypedDrawing::edited(QLineEdit* edit) {
  // Qt tells of the program's own writes as edits too (see writeEditText).
  if (!on_ || (edit != nullptr && isProgramWrite(edit))) return;
  if (edit != nullptr) typedIn_ = edit;
  // Each change waits anew: only a pause draws.
  pause_.start();
}

void TTypedDrawing::drawTyped() {
  pause_.stop();
  const TPanelTexts fields = panel_.readFields();
  // Typed back to the picture on screen: nothing to draw, and no step to go back over.
  if (const TPanelTexts* shown = panel_.document().pictureTexts();
      shown != nullptr && *shown == fields) {
    explain(nullptr, QString());
    return;
  }
  place_ = TDrawDiagnosis{};
  drawing_ = true;
  const std::optional<TStepRefusal> refused = panel_.drawInStep(fields, false);
  drawing_ = false;
  if (!refused) {
    explain(nullptr, QString());
    emit typedDrawn(true);
    return;
  }
  // The place of a curve the edits do not show has no edit: the text names its field.
  QLineEdit* at = panel_.edit(place_.Field);
  const bool named = at == nullptr;
  if (at == nullptr) at = typedIn_;
  if (at != nullptr) {
    explain(at, named ? refused->Text : fromUtf8(DiagnosisText(place_)));
  }
  emit noted(refused->Text);
  emit typedDrawn(false);
}

// One explanation from the typing at a time; the panel's other explanations (those of a Draw)
// stay until their own field is edited.
void TTypedDrawing::explain(QLineEdit* edit, const QString& text) {
  if (explained_ != nullptr && explained_ != edit)
    setFieldExplanation(panel_, explained_, QString());
  explained_ = edit;
  if (edit != nullptr) setFieldExplanation(panel_, edit, text);
}

}  // namespace paramcurve
