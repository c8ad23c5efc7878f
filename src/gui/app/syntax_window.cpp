#include "gui/app/syntax_window.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "engine/messages.h"
#include "gui/shared/accessibility.h"
#include "gui/shared/draw2d_window.h"
#include "gui/shared/panel_controls.h"

namespace paramcurve {

namespace {

TSyntaxExample example(const char* name, const char* x, const char* y, const char* range,
                       const char* t2, const char* segments) {
  const std::string edge(range);
  return {name, TPanelTexts{.EditEq1 = x,
                            .EditEq2 = y,
                            .EditX1 = "-" + edge,
                            .EditX2 = edge,
                            .EditY1 = "-" + edge,
                            .EditY2 = edge,
                            .EditT1 = "0",
                            .EditT2 = t2,
                            .EditSeg = segments,
                            .CheckBox1 = true}};
}

}  // namespace

std::span<const TSyntaxExample> syntaxExamples() {
  static const std::array<TSyntaxExample, 3> kExamples{
      example("Rose", "3*cos(4*t)*cos(t)", "3*cos(4*t)*sin(t)", "4", "6.2833", "400"),
      example("Spiral", "0,25*t*cos(t)", "0,25*t*sin(t)", "5", "18.85", "600"),
      example("Epicycloid", "4*cos(t)-cos(4*t)", "4*sin(t)-sin(4*t)", "6", "6.2833", "300"),
  };
  return kExamples;
}

namespace {

// A heading of the reference: a screen reader lists it among the window's headings.
QLabel* heading(const QString& text) {
  auto* label = new QLabel(QStringLiteral("<b>%1</b>").arg(text.toHtmlEscaped()));
  label->setAccessibleName(text);
  setAccessibleRole(label, QAccessible::Heading);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 1.17);
  label->setFont(font);
  label->setContentsMargins(0, 8, 0, 2);
  return label;
}

QLabel* paragraph(const QString& html) {
  auto* label = new QLabel(html);
  label->setTextFormat(Qt::RichText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// A table of two columns, the first in bold, that reads like the text around it (no grid, no
// headers shown, no scrolling of its own) and that a screen reader walks cell by cell with the
// arrow keys; Tab leaves it for the next part of the window. Its columns are named for the
// screen reader only.
QTableWidget* twoColumns(const QString& name, const QStringList& columns,
                         const QList<std::pair<QString, QString>>& rows) {
  auto* table = new QTableWidget(static_cast<int>(rows.size()), 2);
  table->setAccessibleName(name);
  table->setHorizontalHeaderLabels(columns);
  table->setTabKeyNavigation(false);
  table->setShowGrid(false);
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setWordWrap(true);
  table->setFrameShape(QFrame::NoFrame);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The cell with the focus is framed in black, which stands out from the window's grey and
  // the cells' text alike (the style's own faint mark did not).
  table->setStyleSheet(
      QStringLiteral("QTableWidget { background: transparent; }"
                     " QTableWidget::item:focus { border: 2px solid black; }"));
  QFont bold = table->font();
  bold.setBold(true);
  int row = 0;
  for (const auto& [first, second] : rows) {
    auto* key = new QTableWidgetItem(first);
    key->setFont(bold);
    table->setItem(row, 0, key);
    table->setItem(row, 1, new QTableWidgetItem(second));
    ++row;
  }
  table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  table->resizeRowsToContents();
  return table;
}

// Keeps a table as tall as its rows, which wrap anew whenever its width changes.
class FittedTable final : public QObject {
 public:
  explicit FittedTable(QTableWidget* table) : QObject(table), table_(table) {
    table->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
      table_->resizeRowsToContents();
      int height = 0;
      for (int r = 0; r < table_->rowCount(); ++r) height += table_->rowHeight(r);
      table_->setFixedHeight(height + 2);
    }
    return false;
  }

 private:
  QTableWidget* table_;
};

QString exampleText(const TSyntaxExample& e) {
  return QStringLiteral("x = %1, y = %2, t from %3 to %4")
      .arg(QString::fromLatin1(e.fields.EditEq1.c_str()),
           QString::fromLatin1(e.fields.EditEq2.c_str()),
           QString::fromLatin1(e.fields.EditT1.c_str()),
           QString::fromLatin1(e.fields.EditT2.c_str()));
}

}  // namespace

TSyntaxWindow::TSyntaxWindow(TPanelControls& panel)
    : QWidget(&panel.panelWidget(), Qt::Window), panel_(panel) {
  setObjectName(QStringLiteral("EquationSyntax"));
  setWindowTitle(QStringLiteral("Equation Syntax"));
  // Its own window: the application's font, not the panel's small one.
  setFont(QApplication::font());
  setAttribute(Qt::WA_DeleteOnClose, false);

  // The reference: headings, paragraphs and tables, each a widget of its own so that a screen
  // reader finds the headings and walks the tables.
  auto* reference = new QWidget;
  reference->setObjectName(QStringLiteral("SyntaxReference"));
  auto* text = new QVBoxLayout(reference);
  text->setContentsMargins(6, 0, 6, 6);
  text->setSpacing(2);

  QTableWidget* operators = twoColumns(
      QStringLiteral("Operators, from the tightest"),
      {QStringLiteral("Operator"), QStringLiteral("Meaning")},
      {{QStringLiteral("SIN(\u2026)"), QStringLiteral("a function, its argument in brackets")},
       {QStringLiteral("^"), QStringLiteral("power, left to right: 2^3^2 = (2^3)^2 = 64")},
       {QStringLiteral("* /"), QStringLiteral("product and quotient, left to right")},
       {QStringLiteral("- (leading)"),
        QStringLiteral("at the start or after \"(\": negates the product that follows: "
                       "-2^2 = -4, -2*3 = -6; a leading + is ignored")},
       {QStringLiteral("+ -"), QStringLiteral("sum and difference, left to right")},
       {QStringLiteral("( )"), QStringLiteral("brackets group")}});
  operators->setObjectName(QStringLiteral("Operators"));
  text->addWidget(heading(QStringLiteral("Operators, from the tightest")));
  text->addWidget(operators);
  text->addWidget(heading(QStringLiteral("Functions")));
  text->addWidget(paragraph(QStringLiteral(
      "SIN, COS, TAN, ARCTAN, ARCSIN, ARCCOS, EXP, LN (natural logarithm), SQR (square), "
      "SQRT (square root), ABS, FA (factorial of a whole number)")));
  text->addWidget(heading(QStringLiteral("Names and numbers")));
  text->addWidget(paragraph(QStringLiteral(
      "<b>T</b> is the parameter, running from t from to t to; <b>PI</b> is "
      "3.141592653589793; X, Y, R, S, Z, K and N are 0 until set in their rows below the "
      "panel's fields. Letters may be small or capital.")));
  text->addWidget(paragraph(QStringLiteral(
      "Numbers are digits with at most one decimal point, which may be written as a "
      "<b>decimal comma</b>: 2.5 and 2,5 are the same; no exponent (1E5 is not a number). "
      "No spaces; write 2*T, not 2T.")));
  QList<std::pair<QString, QString>> messages;
  for (const TMessage& m : kMessages) {
    messages.append({fromUtf8(m.Text), fromUtf8(m.Meaning)});
  }
  QTableWidget* messageTable = twoColumns(
      QStringLiteral("Messages"), {QStringLiteral("Message"), QStringLiteral("Meaning")}, messages);
  messageTable->setObjectName(QStringLiteral("Messages"));
  text->addWidget(heading(QStringLiteral("Messages")));
  text->addWidget(messageTable);
  text->addStretch(1);
  for (QTableWidget* table : {operators, messageTable}) new FittedTable(table);

  auto* scroll = new QScrollArea;
  scroll->setWidget(reference);
  scroll->setWidgetResizable(true);
  scroll->setFocusPolicy(Qt::NoFocus);

  auto* examples = new QGridLayout;
  examples->addWidget(heading(QStringLiteral("Examples")), 0, 0, 1, 2);
  int row = 1;
  QList<QWidget*> parts{operators, messageTable};
  for (const TSyntaxExample& e : syntaxExamples()) {
    auto* use = new QPushButton(QString::fromLatin1(e.name));
    use->setObjectName(QStringLiteral("Example") + QString::fromLatin1(e.name));
    use->setToolTip(QStringLiteral("Put into the fields and draw"));
    use->setAccessibleDescription(exampleText(e));
    auto* what = new QLabel(exampleText(e));
    examples->addWidget(use, row, 0);
    examples->addWidget(what, row, 1);
    connect(use, &QPushButton::clicked, this, [this, &e] { useExample(e); });
    parts.append(use);
    ++row;
  }
  examples->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll, 1);
  layout->addLayout(examples);
  // Tab walks the parts in the order they are read, the two tables and then each example, and
  // Shift+Tab back; set once all of them are in this window.
  for (qsizetype i = 1; i < parts.size(); ++i) setTabOrder(parts[i - 1], parts[i]);

  // Escape closes the window, as it would a dialog.
  auto* close = new QAction(this);
  close->setShortcut(Qt::Key_Escape);
  close->setShortcutContext(Qt::WindowShortcut);
  connect(close, &QAction::triggered, this, &QWidget::close);
  addAction(close);
  // The keys start at the operators' table, named by its heading.
  operators->setFocus();

  resize(520, 440);
  placeBesidePanel();
}

QString TSyntaxWindow::referenceText() const {
  QStringList parts;
  for (const QLabel* label : findChildren<QLabel*>()) parts.append(label->text());
  for (const QTableWidget* table : findChildren<QTableWidget*>()) {
    for (int r = 0; r < table->rowCount(); ++r) {
      for (int c = 0; c < table->columnCount(); ++c) parts.append(table->item(r, c)->text());
    }
  }
  return parts.join(QLatin1Char('\n'));
}

// Beside the plot window when the screen has room there, else below both windows; where
// neither fits, the window manager decides. It never covers the two windows it explains.
void TSyntaxWindow::placeBesidePanel() {
  const QScreen* screen = panel_.panelWidget().screen();
  if (screen == nullptr) return;
  const QRect room = screen->availableGeometry();
  const QRect plot = panel_.draw2DWindow().frameGeometry();
  const QRect panelFrame = panel_.panelWidget().frameGeometry();
  const int below = std::max(plot.bottom(), panelFrame.bottom()) + 11;
  for (const QPoint at :
       {QPoint(plot.right() + 11, plot.top()), QPoint(panelFrame.left(), below)}) {
    const QRect there(at, frameGeometry().size());
    if (room.contains(there) && !there.intersects(plot) && !there.intersects(panelFrame)) {
      move(at);
      return;
    }
  }
}

void TSyntaxWindow::useExample(const TSyntaxExample& example) {
  panel_.drawAsStep(example.fields);
}

}  // namespace paramcurve
