#include "gui/error_place.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QString>
#include <QTimer>
#include <QToolTip>
#include <array>

#include "gui/control_panel_window.h"
#include "plane/draw2d.h"

namespace paramcurve {

namespace {

struct EditName {
  TPanelField field;
  const char* objectName;
  const char* accessibleName;  // the label's text, as a screen reader should say it
};

constexpr std::array<EditName, 9> kEdits{{
    {TPanelField::EditEq1, "EditEq1", "x equation"},
    {TPanelField::EditEq2, "EditEq2", "y equation"},
    {TPanelField::EditX1, "EditX1", "x from"},
    {TPanelField::EditX2, "EditX2", "x to"},
    {TPanelField::EditY1, "EditY1", "y from"},
    {TPanelField::EditY2, "EditY2", "y to"},
    {TPanelField::EditT1, "EditT1", "t from"},
    {TPanelField::EditT2, "EditT2", "t to"},
    {TPanelField::EditSeg, "EditSeg", "number of segments"},
}};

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

QLineEdit* fieldEdit(TControlPanelWindow& panel, TPanelField field) {
  for (const EditName& e : kEdits) {
    if (e.field == field) return panel.findChild<QLineEdit*>(QString::fromLatin1(e.objectName));
  }
  return nullptr;
}

int utf16Position(const QString& text, int codePoint) {
  int position = 0;
  for (int k = 0; k < codePoint && position < text.size(); ++k) {
    position += text.at(position).isHighSurrogate() && position + 1 < text.size() ? 2 : 1;
  }
  return position;
}

void prepareEdits(TControlPanelWindow& panel) {
  for (const EditName& e : kEdits) {
    QLineEdit* edit = fieldEdit(panel, e.field);
    edit->setAccessibleName(QString::fromLatin1(e.accessibleName));
    // A form's default button takes Return from every edit; "Draw" does the same here.
    QObject::connect(edit, &QLineEdit::returnPressed, &panel, &TControlPanelWindow::Param_Curve);
    // The place shown belongs to the text that failed; once it is changed, it no longer holds.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { clearExplanation(edit); });
  }
}

void clearErrorPlaces(TControlPanelWindow& panel) {
  for (const EditName& e : kEdits) clearExplanation(fieldEdit(panel, e.field));
}

void showErrorPlace(TControlPanelWindow& panel, const TDrawDiagnosis& d) {
  QLineEdit* edit = fieldEdit(panel, d.Field);
  if (edit == nullptr) return;

  const std::string lines = DiagnosisText(d);
  const QString explanation = QString::fromUtf8(lines.data(), static_cast<qsizetype>(lines.size()));
  edit->setToolTip(explanation);
  edit->setAccessibleDescription(explanation);

  const bool active = panel.isActiveWindow();
  panel.activateWindow();
  edit->setFocus(Qt::OtherFocusReason);
  selectPlace(edit, d);
  if (!active) new SelectionKeeper(edit, d);
  // Shown at once below the edit, and again whenever the pointer rests on it.
  showTipSoon(edit);
}

}  // namespace paramcurve
