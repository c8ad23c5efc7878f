#include "gui/shared/accessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QVariant>
#include <utility>

namespace paramcurve {

namespace {

constexpr char kRoleProperty[] = "paramcurveAccessibleRole";
constexpr char kLabelProperty[] = "paramcurveAccessibleLabel";
constexpr char kLabelsProperty[] = "paramcurveLabelsEdits";
constexpr char kComboProperty[] = "paramcurveComboValue";

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// The windows of this program, which present themselves as frames: a plain widget made a
// window would say "filler".
bool isProgramWindow(const QWidget* w) {
  if (!w->isWindow()) return false;
  const char* name = w->metaObject()->className();
  return qstrcmp(name, "paramcurve::TControlPanelWindow") == 0 ||
         qstrcmp(name, "paramcurve::TDraw2DWindow") == 0 ||
         qstrcmp(name, "paramcurve::TSyntaxWindow") == 0;
}

// A widget with a role of its own; its name is its accessible name (or a window's caption).
class RoleInterface final : public QAccessibleWidget {
 public:
  RoleInterface(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

  QString text(QAccessible::Text t) const override {
    // A label's name is its text, as Qt's own label says it.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      if (const auto* label = qobject_cast<const QLabel*>(widget())) return label->text();
    }
    return QAccessibleWidget::text(t);
  }
};

// A visible label of one or more edits: its name is its text, and it labels each of them.
class LabelInterface final : public QAccessibleWidget {
 public:
  explicit LabelInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<QLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
  }

  Relations relations(QAccessible::Relation match) const override {
    Relations found = QAccessibleWidget::relations(match);
    if ((match & QAccessible::Labelled) == 0) return found;
    QWidget* top = widget()->window();
    for (QLineEdit* edit : top->findChildren<QLineEdit*>()) {
      if (accessibleLabel(edit) != widget()) continue;
      if (QAccessibleInterface* e = QAccessible::queryAccessibleInterface(edit))
        found.append({e, QAccessible::Labelled});
    }
    return found;
  }
};

// A one-line edit labelled by the label of its row. Qt's own interface of a line edit is not
// public; this one gives a screen reader what it reads of an edit: its text, the cursor and the
// selection, and edits through the text interfaces.
class LabelledEdit final : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
 public:
  explicit LabelledEdit(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return edit()->text();
    return QAccessibleWidget::text(t);
  }
  void setText(QAccessible::Text t, const QString& text) override {
    if (t == QAccessible::Value && !edit()->isReadOnly()) edit()->setText(text);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !edit()->isReadOnly();
    s.readOnly = edit()->isReadOnly();
    s.selectableText = true;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  Relations relations(QAccessible::Relation match) const override {
    Relations found = QAccessibleWidget::relations(match);
    if ((match & QAccessible::Label) == 0) return found;
    if (QLabel* label = accessibleLabel(edit())) {
      if (QAccessibleInterface* l = QAccessible::queryAccessibleInterface(label))
        found.append({l, QAccessible::Label});
    }
    return found;
  }

  // The text interface.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !edit()->hasSelectedText()) return;
    *start = edit()->selectionStart();
    *end = *start + edit()->selectionLength();
  }
  int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) edit()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0) edit()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return edit()->cursorPosition(); }
  void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
  QString text(int start, int end) const override {
    const QString all = edit()->text();
    if (start < 0 || end > all.size() || end < start) return {};
    return all.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(edit()->text().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint& point) const override {
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
  }
  void scrollToSubstring(int, int end) override { edit()->setCursorPosition(end); }
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

  // The editable text interface.
  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    if (edit()->isReadOnly()) return;
    QString all = edit()->text();
    if (start < 0 || end > all.size() || end < start) return;
    all.replace(start, end - start, text);
    edit()->setText(all);
  }
};

// A combo box read by its value: its text is the current item's, read only; it has no children
// (a screen reader would look in the list for a selected item, which Qt's list does not give).
// Its name and label come from the widget and its buddy as Qt's own box has them.
class ComboValue final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ComboValue(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
  QString current() const { return box()->currentText(); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return current();
    return QAccessibleWidget::text(t);
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.expandable = true;
    s.expanded = box()->view() != nullptr && box()->view()->isVisible();
    return s;
  }

  // The text interface, over the current item's text, all of it selected as an editable box's
  // is after a choice: Orca speaks a new text of the focused box only when it is the selection.
  void selection(int index, int* start, int* end) const override {
    *start = 0;
    *end = index == 0 ? characterCount() : 0;
  }
  int selectionCount() const override { return current().isEmpty() ? 0 : 1; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    const QString all = current();
    if (start < 0 || end > all.size() || end < start) return {};
    return all.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(current().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }
};

QAccessibleInterface* factory(const QString& key, QObject* object) {
  if (qEnvironmentVariableIsSet("A11Y_DEBUG"))
    qWarning("factory %s %s", qPrintable(key), qPrintable(object->objectName()));
  auto* w = qobject_cast<QWidget*>(object);
  if (w == nullptr) return nullptr;
  if (auto* edit = qobject_cast<QLineEdit*>(w); edit != nullptr && accessibleLabel(edit) != nullptr)
    return new LabelledEdit(edit);
  if (auto* label = qobject_cast<QLabel*>(w);
      label != nullptr && label->property(kLabelsProperty).toBool())
    return new LabelInterface(label);
  if (auto* box = qobject_cast<QComboBox*>(w);
      box != nullptr && box->property(kComboProperty).toBool() && !box->isEditable())
    return new ComboValue(box);
  const QVariant role = w->property(kRoleProperty);
  if (role.isValid()) return new RoleInterface(w, static_cast<QAccessible::Role>(role.toInt()));
  if (isProgramWindow(w)) return new RoleInterface(w, QAccessible::Window);
  return nullptr;
}

// Drops the interface Qt may already have made for the object (a change of its name makes one
// while a screen reader listens), so that the next one asked for comes from the factory.
void renewInterface(QObject* object) {
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace

void installAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(factory);
}

void setAccessibleRole(QWidget* widget, QAccessible::Role role) {
  widget->setProperty(kRoleProperty, static_cast<int>(role));
  renewInterface(widget);
}

void setAccessibleLabel(QLineEdit* edit, QLabel* label) {
  edit->setProperty(kLabelProperty, QVariant::fromValue(static_cast<QObject*>(label)));
  label->setProperty(kLabelsProperty, true);
  renewInterface(edit);
  renewInterface(label);
}

void readComboValue(QComboBox* box) {
  box->setProperty(kComboProperty, true);
  renewInterface(box);
  auto* shown = new QObject(box);
  // The text shown last, so that the change says what was replaced.
  shown->setProperty("text", box->currentText());
  QObject::connect(box, &QComboBox::currentTextChanged, shown, [box, shown](const QString& now) {
    const QString before = shown->property("text").toString();
    shown->setProperty("text", now);
    QAccessibleTextUpdateEvent changed(box, 0, before, now);
    QAccessible::updateAccessibility(&changed);
  });
}

QLabel* accessibleLabel(const QLineEdit* edit) {
  return qobject_cast<QLabel*>(edit->property(kLabelProperty).value<QObject*>());
}

}  // namespace paramcurve
