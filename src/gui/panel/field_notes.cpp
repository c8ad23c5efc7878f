#include "gui/panel/field_notes.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolTip>
#include <QVariant>
#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>
#include <vector>

#include "gui/shared/panel_controls.h"
#include "panel/field_number.h"

namespace paramcurve {

namespace {

constexpr char kProgramWrite[] = "paramcurveProgramWrite";
constexpr char kIllFormed[] = "paramcurveIllFormed";
constexpr char kLastWrite[] = "paramcurveLastWrite";
// How many of the program's writes the edit's undo holds.
constexpr char kWrites[] = "paramcurveWrites";
// At most this many: a long exploration writes the scale fields thousands of times, and Qt
// keeps every character of every write in the undo.
constexpr int kMaxWrites = 100;

// Below the check box, the form's last control, or below the parameters' rows while they
// show; the panel grows to hold the area while it shows and takes its height back once it is
// empty, so the form is as described whenever there is nothing to explain.
constexpr int kAreaLeft = 13;
constexpr int kAreaTop = 312;
constexpr int kAreaMargin = 6;

class ExplanationArea final : public QLabel {
 public:
  explicit ExplanationArea(TPanelControls& panel) : QLabel(&panel.panelWidget()), panel_(panel) {
    setObjectName(QStringLiteral("FieldExplanation"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setStyleSheet(QStringLiteral("color: #a00000;"));
    hide();
    parentWidget()->installEventFilter(this);
  }

  void set(TPanelControls& panel, QLineEdit* edit, const QString& text) {
    // Every write of the program takes an explanation down: most find none to take.
    const auto has = [edit](const Entry& e) { return e.first == edit; };
    if (text.isEmpty() && std::ranges::none_of(entries_, has)) return;
    std::erase_if(entries_, [edit](const Entry& e) { return e.first == edit || e.first.isNull(); });
    if (!text.isEmpty()) entries_.emplace_back(edit, text);
    // Qt has no state of an invalid entry for a screen reader to tell: the description says it.
    edit->setAccessibleDescription(text.isEmpty() ? QString() : QStringLiteral("invalid: ") + text);
    refresh(panel);
  }

  // The rows above changed the panel's height: that is the height to return to.
  void placeAgain() {
    if (isHidden()) return;
    baseHeight_ = panel_.panelWidget().height();
    refresh(panel_);
  }

  void clear(TPanelControls& panel) {
    for (const Entry& e : entries_) {
      if (!e.first.isNull()) e.first->setAccessibleDescription(QString());
    }
    entries_.clear();
    refresh(panel);
  }

 protected:
  // A panel made wider widens the area with it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && watched == parentWidget() && isVisible()) {
      const int width = std::max(1, parentWidget()->width() - 2 * kAreaLeft);
      setGeometry(kAreaLeft, top(), width, heightForWidth(width));
    }
    return false;
  }

 private:
  using Entry = std::pair<QPointer<QLineEdit>, QString>;

  void refresh(TPanelControls& panel) {
    QStringList lines;
    for (const TFieldRow& row : kFieldRows) {
      for (const Entry& e : entries_) {
        if (e.first != panel.edit(row.field)) continue;
        lines << fromEngineText(FieldNameInText(row.field)) + QStringLiteral(": ") + e.second;
      }
    }
    QWidget& window = panel.panelWidget();
    if (lines.isEmpty()) {
      hide();
      setText(QString());
      if (baseHeight_ > 0) window.resize(window.width(), baseHeight_);
      baseHeight_ = 0;
      return;
    }
    setText(lines.join(QLatin1Char('\n')));
    const int width = std::max(1, window.width() - 2 * kAreaLeft);
    const int height = heightForWidth(width);
    setGeometry(kAreaLeft, top(), width, height);
    if (baseHeight_ == 0) baseHeight_ = window.height();
    window.resize(window.width(), std::max(baseHeight_, top() + height + kAreaMargin));
    show();
    raise();
  }

  int top() const { return std::max(kAreaTop, panel_.parameterRowsBottom()); }

  TPanelControls& panel_;
  std::vector<Entry> entries_;
  int baseHeight_ = 0;
};

ExplanationArea& area(TPanelControls& panel) {
  QWidget& window = panel.panelWidget();
  auto* found =
      window.findChild<QLabel*>(QStringLiteral("FieldExplanation"), Qt::FindDirectChildrenOnly);
  if (auto* a = dynamic_cast<ExplanationArea*>(found)) return *a;
  return *new ExplanationArea(panel);
}

void unmark(QLineEdit* edit) {
  if (!edit->property(kIllFormed).toBool()) return;
  edit->setProperty(kIllFormed, false);
  edit->setStyleSheet(QString());
}

// The width an edit gives its text: its contents less the frame's and the text's own margins.
bool textFits(const QLineEdit* edit) {
  const QMargins margins = edit->textMargins();
  const int room = edit->contentsRect().width() - margins.left() - margins.right() - 4;
  return edit->fontMetrics().horizontalAdvance(edit->text()) <= room;
}

// Shows an edit's whole text as its tooltip when the edit is too narrow for it, unless the
// edit has a tooltip of its own (the explanation of a failed Draw).
class WholeTextTip final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    auto* edit = static_cast<QLineEdit*>(watched);
    if (!edit->toolTip().isEmpty() || textFits(edit)) return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), edit->text(), edit);
    return true;
  }
};

std::string shortestText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return {buffer, result.ptr};
}

}  // namespace

void writeEditText(QLineEdit* edit, const QString& text) {
  int writes = edit->property(kWrites).toInt() + 1;
  edit->setProperty(kProgramWrite, true);
  if (writes > kMaxWrites) {
    // The undo starts again from the text before this write: the older steps are forgotten.
    edit->setText(edit->text());
    writes = 1;
  }
  // Not setText, which empties the edit's undo: the write replaces the selection instead.
  edit->selectAll();
  edit->insert(text);
  edit->setProperty(kProgramWrite, false);
  edit->setProperty(kWrites, writes);
  edit->setProperty(kLastWrite, text);
  // A long text shows its sign and first digits, which tell two fields apart.
  edit->setCursorPosition(0);
}

void rewriteEditText(QLineEdit* edit, const QString& text) {
  const QVariant last = edit->property(kLastWrite);
  if (last.isValid() && last.toString() == edit->text() && edit->isUndoAvailable()) {
    edit->setProperty(kProgramWrite, true);
    edit->undo();
    edit->setProperty(kProgramWrite, false);
    edit->setProperty(kWrites, std::max(0, edit->property(kWrites).toInt() - 1));
  }
  writeEditText(edit, text);
}

bool isProgramWrite(const QLineEdit* edit) {
  return edit->property(kProgramWrite).toBool();
}

void prepareFieldNotes(TPanelControls& panel) {
  for (const TFieldRow& row : kPanelControlRows) {
    QLineEdit* edit = panel.edit(row.field);
    if (edit == nullptr) continue;
    edit->installEventFilter(new WholeTextTip(edit));
    // What the explanation said was about the text before; the program's writes count too.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [&panel, edit] {
      unmark(edit);
      setFieldExplanation(panel, edit, QString());
    });
  }
}

void setFieldExplanation(TPanelControls& panel, QLineEdit* edit, const QString& text) {
  area(panel).set(panel, edit, text);
}

void placeFieldExplanations(TPanelControls& panel) {
  auto* found = panel.panelWidget().findChild<QLabel*>(QStringLiteral("FieldExplanation"),
                                                       Qt::FindDirectChildrenOnly);
  if (auto* a = dynamic_cast<ExplanationArea*>(found)) a->placeAgain();
}

void clearFieldExplanations(TPanelControls& panel) {
  for (const TFieldRow& row : kFieldRows) {
    if (QLineEdit* edit = panel.edit(row.field)) unmark(edit);
  }
  area(panel).clear(panel);
}

QString fieldExplanationText(TPanelControls& panel) {
  const ExplanationArea& a = area(panel);
  return a.isVisible() ? a.text() : QString();
}

void markIllFormedFields(TPanelControls& panel, const TPanelTexts& fields) {
  for (const TFieldRow& row : kFieldRows) {
    if (row.kind != TFieldKind::Number) continue;
    QLineEdit* edit = panel.edit(row.field);
    const std::string& text = FieldText(fields, row.field);
    if (edit == nullptr || FieldTextWellFormed(text)) continue;
    double value = 0;
    try {
      value = FieldNumber(text);
    } catch (const std::exception&) {
      continue;  // a fault, which the Draw itself reports
    }
    edit->setProperty(kIllFormed, true);
    // A style sheet would also put the application's font in place of the panel's: the edit
    // keeps the one it shows.
    edit->setFont(edit->font());
    edit->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #c00000; }"));
    setFieldExplanation(
        panel, edit,
        QStringLiteral("not a number, read as ") + QString::fromStdString(shortestText(value)));
  }
}

}  // namespace paramcurve
