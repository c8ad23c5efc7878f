#include "gui/panel/error_place.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QString>
#include <QTimer>
#include <QToolTip>

#include "gui/panel/field_notes.h"
#include "gui/shared/panel_controls.h"
#include "plane/draw2d.h"

namespace paramcurve {

namespace {

// Selects the place in its edit.
void selectPlace(QLineEdit* edit, const TDrawDiagnosis& d) {
  const QString text = edit->text();
  if (d.Whole) {
    edit->selectAll();
    return;
  }
  const int first = utf16Position(text, d.Place.First);
  const int last = utf16Position(text, d.Place.First + d.Place.Length);
  if (last > first) {
    edit->setSelection(first, last - first);
  } else {
    edit->deselect();
    edit->setCursorPosition(first);
  }
}

// Shows the edit's tooltip at once, below it, once the events already queued (the panel's
// activation among them, which would hide a tooltip shown earlier) have been handled.
void showTipSoon(QLineEdit* edit) {
  QTimer::singleShot(0, edit, [edit] {
    if (edit->hasFocus() && !edit->toolTip().isEmpty()) {
      QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), edit->toolTip(), edit);
    }
  });
}

// The box has just closed and the panel is not yet active again. While Qt activates it, the
// selection is taken down before the edit gets its focus back (seen on the offscreen platform);
// this puts it back once, when that focus arrives.
class SelectionKeeper final : public QObject {
 public:
  SelectionKeeper(QLineEdit* edit, const TDrawDiagnosis& d) : QObject(edit), edit_(edit), d_(d) {
    edit->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::FocusIn:
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason) {
          selectPlace(edit_, d_);
          showTipSoon(edit_);
        }
        deleteLater();
        break;
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
        deleteLater();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QLineEdit* edit_;
  TDrawDiagnosis d_;
};

void clearExplanation(QLineEdit* edit) {
  edit->setToolTip(QString());
  edit->setAccessibleDescription(QString());
}

}  // namespace

int utf16Position(const QString& text, int codePoint) {
  int position = 0;
  for (int k = 0; k < codePoint && position < text.size(); ++k) {
    position += text.at(position).isHighSurrogate() && position + 1 < text.size() ? 2 : 1;
  }
  return position;
}

void prepareEdits(TPanelControls& panel) {
  for (const TFieldRow& row : kPanelControlRows) {
    QLineEdit* edit = panel.edit(row.field);
    if (edit == nullptr) continue;
    // A form's default button takes Return from every edit; "Draw" does the same here.
    QObject::connect(edit, &QLineEdit::returnPressed, &panel.panelWidget(),
                     [&panel] { panel.Param_Curve(); });
    // The place shown belongs to the text that failed; once it is changed, it no longer holds.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { clearExplanation(edit); });
  }
}

void clearErrorPlaces(TPanelControls& panel) {
  for (const TFieldRow& row : kFieldRows) {
    if (QLineEdit* edit = panel.edit(row.field)) clearExplanation(edit);
  }
}

void showErrorPlace(TPanelControls& panel, const TDrawDiagnosis& d) {
  QLineEdit* edit = panel.edit(d.Field);
  if (edit == nullptr) return;

  const std::string lines = DiagnosisText(d);
  const QString explanation = fromUtf8(lines);
  edit->setToolTip(explanation);
  // Kept in view below the controls as well, where a tooltip would soon vanish.
  setFieldExplanation(panel, edit, explanation);

  const bool active = panel.panelWidget().isActiveWindow();
  panel.panelWidget().activateWindow();
  edit->setFocus(Qt::OtherFocusReason);
  selectPlace(edit, d);
  if (!active) new SelectionKeeper(edit, d);
  // Shown at once below the edit, and again whenever the pointer rests on it.
  showTipSoon(edit);
}

}  // namespace paramcurve
