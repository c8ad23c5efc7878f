// What the windows tell a screen reader, on Qt's own accessibility interfaces: the plot's
// picture and its description after each change, the one notification, the windows as frames,
// each edit labelled by its row's label, the error box's English meaning, the keys of the
// context menu, the syntax window, and the focus frame that the eye follows.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "gui/app/control_panel_window.h"
#include "gui/app/desktop.h"
#include "gui/app/syntax_window.h"
#include "gui/panel/parameter_rows.h"
#include "gui/plot/plot_speech.h"
#include "gui/plot/plot_view.h"
#include "gui/plot/trace.h"
#include "gui/shared/accessibility.h"
#include "gui/shared/draw2d_window.h"
#include "gui/shared/focus_frame.h"
#include "gui/shared/reporter.h"
#include "gui_test_util.h"
#include "panel/point_table.h"

using namespace paramcurve;
using namespace paramcurve::test;

namespace {

// The relative luminance of a colour and the contrast of two, as the accessibility
// guidelines define them.
double luminance(QColor c) {
  const auto channel = [](double v) {
    v /= 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(QColor a, QColor b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString roleText(QObject* object) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
  return iface == nullptr ? QString() : QString::number(static_cast<int>(iface->role()), 16);
}

}  // namespace

class TestAccessibility : public QObject, private DesktopFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { configureApplication(); }
  void init() {
    startPanel();
    QVERIFY(QTest::qWaitForWindowExposed(&plot()));
  }
  void cleanup() { closePanel(); }

  void pictureIsDescribedAfterEachChange();
  void windowsAreFramesWithTheirNames();
  void eachEditIsLabelledByItsRowsLabel();
  void errorBoxAddsTheEnglishMeaning();
  void contextMenuOpensFromTheKeysWithItsFirstEntryActive_data();
  void contextMenuOpensFromTheKeysWithItsFirstEntryActive();
  void syntaxWindowHasHeadingsTablesAndKeys();
  void focusFrameStandsOutBesideEachControl();
  void pictureTakesThePlotWindowsFocus();
  void syntaxWindowTabWalksEveryPartAndBack();

 private:
  TDraw2DWindow& plot() { return panel_->draw2DWindow(); }
  TPlotSpeech& speech() { return panel_->speech(); }
  QLineEdit* edit(TPanelField field) { return panel_->edit(field); }
  void draw() { clickThroughWindow(panel_->findChild<QPushButton*>(QStringLiteral("Button1"))); }
  QString pictureDescription() {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&speech().picture());
    return iface->text(QAccessible::Description);
  }
};

// A step of a case, then what the picture describes (its start) and the notification says.
// A new way of changing the picture is a new row (a trace move: the step moves the marker, the
// notification says the readout).
void TestAccessibility::pictureIsDescribedAfterEachChange() {
  const QString ranges = QStringLiteral("x from -4 to 4, y from -4 to 4, t from 0 to 6.2833");
  struct Case {
    const char* name;
    std::function<void()> step;
    QString description;  // its start
    QString announcement;
  };
  std::vector<Case> cases{
      {"drawn", [&] { draw(); },
       QStringLiteral("x = 3*sin(3*t), y = 3*cos(5*t); ") + ranges +
           QStringLiteral("; 501 points; axes on; all points inside the window."),
       QStringLiteral("drawn, 501 points")},
      {"zoom", [&] { QTest::keyClick(&plot(), Qt::Key_Plus); },
       QStringLiteral("x = 3*sin(3*t), y = 3*cos(5*t); x from -3.2 to 3.2, y from -3.2 to 3.2,"),
       QStringLiteral("view x from -3.2 to 3.2, y from -3.2 to 3.2")},
      {"step back", [&] { QTest::keyClick(&plot(), Qt::Key_Z, Qt::ControlModifier); },
       QStringLiteral("x = 3*sin(3*t), y = 3*cos(5*t); ") + ranges,
       QStringLiteral("view x from -4 to 4, y from -4 to 4")},
      {"refused view change",
       [&] {
         typeInto(edit(TPanelField::EditEq1), QStringLiteral("3*sin(3*t"));
         QTest::keyClick(&plot(), Qt::Key_Minus);
       },
       // The picture is still the one drawn before.
       QStringLiteral("x = 3*sin(3*t"),
       QStringLiteral("View not changed: x equation: Chybny vyraz (invalid expression)")},
      {"bad equation", [&] { draw(); },
       QStringLiteral("Nothing drawn: x equation: Chybny vyraz (invalid expression). "
                      "x = 3*sin(3*t, y = 3*cos(5*t); ") +
           ranges + QLatin1Char('.'),
       QStringLiteral("not drawn: x equation: Chybny vyraz (invalid expression)")},
      {"domain error",
       [&] {
         typeInto(edit(TPanelField::EditEq1), QStringLiteral("ln(t)"));
         draw();
       },
       QStringLiteral("Nothing drawn: x equation: Nepřípustný argument logaritmu "
                      "(inadmissible argument of the logarithm). x = ln(t)"),
       QStringLiteral("not drawn: x equation: Nepřípustný argument logaritmu "
                      "(inadmissible argument of the logarithm)")},
      {"axes off, points off the window",
       [&] {
         typeInto(edit(TPanelField::EditEq1), QStringLiteral("5*sin(t)"));
         panel_->checkBox(TPanelField::CheckBox1)->setChecked(false);
         draw();
       },
       QStringLiteral("x = 5*sin(t), y = 3*cos(5*t); ") + ranges +
           QStringLiteral("; 501 points; axes off; 206 points off the window."),
       QStringLiteral("drawn, 501 points, 206 off the window")},
      {"image copied", [&] { QTest::keyClick(&plot(), Qt::Key_C, Qt::ControlModifier); },
       QStringLiteral("x = 5*sin(t)"), QStringLiteral("image copied")},
      {"command copied",
       [&] { plot().findChild<QAction*>(QStringLiteral("copy-command"))->trigger(); },
       QStringLiteral("x = 5*sin(t)"), QStringLiteral("command copied")},
      {"parameter added",
       [&] {
         typeInto(edit(TPanelField::EditEq1), QStringLiteral("3*sin(3*t)+k/10"));
         draw();
       },
       QStringLiteral("x = 3*sin(3*t)+k/10, y = 3*cos(5*t); ") + ranges +
           QStringLiteral(", K = 0; 501 points; axes off;"),
       QStringLiteral("drawn, 501 points; parameter K added")},
      {"slider step", [&] { panel_->parameterRows().slider('K')->setValue(10); },
       QStringLiteral("x = 3*sin(3*t)+k/10, y = 3*cos(5*t); ") + ranges +
           QStringLiteral(", K = 1; 501 points; axes off;"),
       // The letter's value, not the view that the step left as it was.
       QStringLiteral("K = 1")},
      {"trace move",
       [&] {
         QTest::keyClick(&plot(), Qt::Key_T);
         QTest::keyClick(&plot(), Qt::Key_Right);
       },
       QStringLiteral("x = 3*sin(3*t)+k/10"),
       QString::fromStdString(PointSpeech(panel_->model(), panel_->plane(), 1, 501))},
  };
  cases.push_back({"parameter removed",
                   [&] {
                     typeInto(edit(TPanelField::EditEq1), QStringLiteral("3*sin(3*t)"));
                     draw();
                   },
                   QStringLiteral("x = 3*sin(3*t), y = 3*cos(5*t); "),
                   QStringLiteral("drawn, 501 points; parameter K removed")});
  QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(&speech().picture());
  QVERIFY(picture != nullptr);
  QCOMPARE(picture->role(), QAccessible::Graphic);
  QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Parametric Curve"));
  QCOMPARE(pictureDescription(), QStringLiteral("Nothing drawn yet."));
  QAccessibleInterface* note = QAccessible::queryAccessibleInterface(&speech().notification());
  QCOMPARE(note->role(), QAccessible::Notification);

  for (const Case& c : cases) {
    c.step();
    if (QLatin1String(c.name) == QLatin1String("trace move")) {
      // The readout of point 2 of the curve on screen, also at the end of the description.
      const QString readout =
          QString::fromStdString(PointReadout(panel_->model(), panel_->plane(), 1, 501));
      QTRY_COMPARE(speech().announcement(),
                   QString::fromStdString(PointSpeech(panel_->model(), panel_->plane(), 1, 501)));
      QVERIFY(pictureDescription().endsWith(QStringLiteral(" Trace: ") + readout + '.'));
      // A slider's step redraws the curve under the marker: the description has its new numbers.
      panel_->parameterRows().slider('K')->setValue(20);
      QTRY_COMPARE(edit(parameterField('K'))->text(), QStringLiteral("2"));
      const QString redrawn =
          QString::fromStdString(PointReadout(panel_->model(), panel_->plane(), 1, 501));
      QVERIFY(redrawn != readout);
      QVERIFY2(pictureDescription().endsWith(QStringLiteral(" Trace: ") + redrawn + '.'),
               qPrintable(pictureDescription()));
      QTest::keyClick(&plot(), Qt::Key_Escape);
      QVERIFY(!pictureDescription().contains(QStringLiteral("Trace:")));
      continue;
    }
    // A picture that drew is described by the facts of its curve first (their own test holds
    // their words), then by what it was drawn from.
    const auto drawnFrom = [this] {
      QString text = pictureDescription();
      if (text.startsWith(QStringLiteral("Curve: "))) text = text.mid(text.indexOf(". ") + 2);
      return text;
    };
    QTRY_VERIFY2(drawnFrom().startsWith(c.description),
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), drawnFrom())));
    QTRY_COMPARE(speech().announcement(), c.announcement);
    // The box has no name of its own: a screen reader speaks the label in it, once.
    QCOMPARE(note->text(QAccessible::Name), QString());
    QCOMPARE(note->childCount(), 1);
    QCOMPARE(note->child(0)->role(), QAccessible::StaticText);
    QCOMPARE(note->child(0)->text(QAccessible::Name), c.announcement);
    // Shown beside the plot window, never over the picture.
    QVERIFY(!speech().notification().frameGeometry().intersects(plot().frameGeometry()));
  }
}

void TestAccessibility::windowsAreFramesWithTheirNames() {
  panel_->showEquationSyntax();
  auto* syntax = panel_->findChild<TSyntaxWindow*>();
  const QString window = QString::number(static_cast<int>(QAccessible::Window), 16);
  QCOMPARE(roleText(panel_.get()), window);
  QCOMPARE(roleText(&plot()), window);
  QCOMPARE(roleText(syntax), window);
  // The panel keeps its caption; a screen reader says its words.
  QCOMPARE(panel_->windowTitle(), QStringLiteral("Control_Panel"));
  QCOMPARE(QAccessible::queryAccessibleInterface(panel_.get())->text(QAccessible::Name),
           QStringLiteral("Control Panel"));
  QCOMPARE(QAccessible::queryAccessibleInterface(&plot())->text(QAccessible::Name),
           QStringLiteral("Parametric Curve"));
}

// Every edit of the field table, the parameters' too, has a name of its own that holds the
// words of its row's label ("x from", "K to", "parameter K"). An edit that has its row's label to
// itself (an equation, the segments) is labelled by it; the edits that share a label ("x", "t",
// a parameter's letter) are not, since a screen reader names a labelled edit by its label alone
// and would call both edits of "x" just "x". The label "No of Segm." abbreviates the words of
// its edit's name, "number of segments".
void TestAccessibility::eachEditIsLabelledByItsRowsLabel() {
  QStringList labelled;
  for (const TFieldRow& row : kFieldRows) {
    QLineEdit* e = edit(row.field);
    if (e == nullptr) continue;
    const QString name = QString::fromLatin1(row.accessibleName.data(),
                                             static_cast<qsizetype>(row.accessibleName.size()));
    const QString label =
        QString::fromLatin1(row.label.data(), static_cast<qsizetype>(row.label.size()));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(e);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Value), e->text());
    const auto labels = iface->relations(QAccessible::Label);
    if (!labels.isEmpty()) {
      QCOMPARE(labels.size(), 1);
      QCOMPARE(labels.first().first->text(QAccessible::Name), label);
      // The label says it labels this edit.
      const auto edits = labels.first().first->relations(QAccessible::Labelled);
      QVERIFY(std::ranges::any_of(edits, [&](const auto& r) { return r.first == iface; }));
      labelled << name;
    }
    if (row.field == TPanelField::EditSeg) continue;
    for (const QString& word : label.split(QLatin1Char(' '))) {
      if (word.front().isLetterOrNumber())
        QVERIFY2(name.split(QLatin1Char(' ')).contains(word), qPrintable(name + " / " + label));
    }
  }
  QCOMPARE(labelled, (QStringList{"x equation", "y equation", "number of segments"}));
  // The scale's label "x" labels neither of its row's edits.
  QAccessibleInterface* x = QAccessible::queryAccessibleInterface(
      panel_->findChild<QLabel*>(QStringLiteral("StaticText2")));
  QCOMPARE(x->relations(QAccessible::Labelled).size(), 0);

  // Its text interface reads and edits the edit.
  QAccessibleInterface* eq = QAccessible::queryAccessibleInterface(edit(TPanelField::EditEq1));
  QAccessibleTextInterface* text = eq->textInterface();
  QVERIFY(text != nullptr);
  QCOMPARE(text->characterCount(), edit(TPanelField::EditEq1)->text().size());
  QCOMPARE(text->text(0, 3), QStringLiteral("3*s"));
  eq->editableTextInterface()->replaceText(0, 1, QStringLiteral("4"));
  QCOMPARE(edit(TPanelField::EditEq1)->text(), QStringLiteral("4*sin(3*t)"));
}

// The box says the engine's message exactly; its description gives the English meaning.
void TestAccessibility::errorBoxAddsTheEnglishMeaning() {
  const auto box = makeErrorBox(QStringLiteral("Chybny vyraz"));
  QCOMPARE(box->text(), QStringLiteral("Chybny vyraz"));
  QCOMPARE(box->accessibleDescription(), QStringLiteral("invalid expression"));
  const auto fault = makeFaultBox(faultReportText("Floating point overflow"));
  QCOMPARE(fault->text(), QStringLiteral("Floating point overflow."));
  QVERIFY(!fault->accessibleDescription().isEmpty());
  const auto other = makeErrorBox(QStringLiteral("something else"));
  QCOMPARE(other->accessibleDescription(), QString());
}

void TestAccessibility::contextMenuOpensFromTheKeysWithItsFirstEntryActive_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
  QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
}

void TestAccessibility::contextMenuOpensFromTheKeysWithItsFirstEntryActive() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QTest::keyClick(&plot(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QMenu& menu = panel_->explorer().contextMenu();
  QTRY_VERIFY(menu.isVisible());
  QCOMPARE(menu.activeAction(), menu.actions().first());
  QCOMPARE(menu.activeAction()->objectName(), QStringLiteral("save-image"));
  menu.close();
  // F10 alone opens nothing.
  QTest::keyClick(&plot(), Qt::Key_F10);
  QVERIFY(!menu.isVisible());
}

void TestAccessibility::syntaxWindowHasHeadingsTablesAndKeys() {
  panel_->showEquationSyntax();
  auto* syntax = panel_->findChild<TSyntaxWindow*>();
  QVERIFY(QTest::qWaitForWindowExposed(syntax));
  QStringList headings;
  for (QLabel* label : syntax->findChildren<QLabel*>()) {
    if (QAccessible::queryAccessibleInterface(label)->role() == QAccessible::Heading)
      headings << QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
  }
  QCOMPARE(headings, (QStringList{"Operators, from the tightest", "Functions", "Names and numbers",
                                  "Messages", "Examples"}));
  auto* messages = syntax->findChild<QTableWidget*>(QStringLiteral("Messages"));
  QCOMPARE(messages->rowCount(), static_cast<int>(kMessages.size()));
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(messages);
  QCOMPARE(table->role(), QAccessible::Table);
  QCOMPARE(table->tableInterface()->cellAt(0, 0)->text(QAccessible::Name),
           QStringLiteral("Chybny vyraz"));
  QCOMPARE(table->tableInterface()->cellAt(0, 1)->text(QAccessible::Name),
           QStringLiteral("invalid expression"));
  // The keys start at a named control.
  QWidget* first = syntax->focusWidget();
  QVERIFY(first != nullptr);
  QCOMPARE(first->accessibleName(), QStringLiteral("Operators, from the tightest"));
  // Each example button says its equations.
  for (const TSyntaxExample& e : syntaxExamples()) {
    auto* button =
        syntax->findChild<QPushButton*>(QStringLiteral("Example") + QString::fromLatin1(e.name));
    QVERIFY(
        button->accessibleDescription().contains(QString::fromLatin1(e.fields.EditEq1.c_str())));
    QVERIFY(
        button->accessibleDescription().contains(QString::fromLatin1(e.fields.EditEq2.c_str())));
  }
  // Escape closes it.
  syntax->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(syntax));
  QTest::keyClick(syntax->focusWidget(), Qt::Key_Escape);
  QTRY_VERIFY(!syntax->isVisible());
}

// For each kind of control of the panel: the frame is 2 px wide on every side, and stands out
// at least 3:1 against the panel beside it and against the control's own edge inside it.
void TestAccessibility::focusFrameStandsOutBesideEachControl() {
  panel_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(panel_.get()));
  QWidget* controls[] = {edit(TPanelField::EditX1), edit(TPanelField::EditEq1),
                         panel_->checkBox(TPanelField::CheckBox1),
                         panel_->findChild<QPushButton*>(QStringLiteral("Button1"))};
  for (QWidget* control : controls) {
    control->setFocus(Qt::TabFocusReason);
    auto* frame = panel_->findChild<TFocusFrame*>();
    QTRY_COMPARE(frame->framed(), control);
    const QImage shot = panel_->grab().toImage();
    const QRect r(control->mapTo(panel_.get(), QPoint(0, 0)), control->size());
    const int midY = r.center().y(), midX = r.center().x();
    // Each side: two pixels of the ring, and what lies beside it in the line just outside
    // (the colour most of that line has: a label's ink may touch it) and just inside.
    struct Side {
      QPoint ring0, ring1, inside;
      QLine outside;
    };
    const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    const Side sides[] = {
        {{l - 1, midY}, {l - 2, midY}, {l, midY}, QLine(l - 3, t, l - 3, b)},
        {{rt + 1, midY}, {rt + 2, midY}, {rt, midY}, QLine(rt + 3, t, rt + 3, b)},
        {{midX, t - 1}, {midX, t - 2}, {midX, t}, QLine(l, t - 3, rt, t - 3)},
        {{midX, b + 1}, {midX, b + 2}, {midX, b}, QLine(l, b + 3, rt, b + 3)},
    };
    const auto mostOf = [&shot](QLine line) {
      std::map<QRgb, int> count;
      const int n = std::max(std::abs(line.dx()), std::abs(line.dy()));
      for (int i = 0; i <= n; ++i) {
        const QPoint p(line.x1() + (line.dx() == 0 ? 0 : i), line.y1() + (line.dy() == 0 ? 0 : i));
        ++count[shot.pixel(p)];
      }
      return QColor(
          std::ranges::max_element(count, {}, [](const auto& e) { return e.second; })->first);
    };
    for (const Side& s : sides) {
      const QColor ring = shot.pixelColor(s.ring0);
      QCOMPARE(ring, TFocusFrame::kColour);
      QCOMPARE(shot.pixelColor(s.ring1), TFocusFrame::kColour);
      QVERIFY2(contrast(ring, mostOf(s.outside)) >= 3.0, qPrintable(control->objectName()));
      QVERIFY2(contrast(ring, shot.pixelColor(s.inside)) >= 3.0,
               qPrintable(control->objectName() + QStringLiteral(" beside ") +
                          shot.pixelColor(s.inside).name()));
    }
  }
  // Focus elsewhere takes the frame down.
  plot().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&plot()));
  QTRY_VERIFY(!panel_->findChild<TFocusFrame*>()->isVisible());
}

// The picture is the plot window's focus: F6 lands on it, the window's keys still reach their
// tools, and it draws no ring over the surface. D tells the description in the notification,
// wherever the focus is.
void TestAccessibility::pictureTakesThePlotWindowsFocus() {
  draw();
  QWidget* picture = &speech().picture();
  panel_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(panel_.get()));
  panel_->actions().run(TWindowAction::Describe);
  QCOMPARE(speech().announcement(), pictureDescription());

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
  QVERIFY(QTest::qWaitForWindowActive(&plot()));
  QTRY_COMPARE(QApplication::focusWidget(), picture);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(picture);
  QVERIFY(iface->state().focused);

  // The window's keys, typed where the focus is.
  QTest::keyClick(picture, Qt::Key_Plus);
  QCOMPARE(edit(TPanelField::EditX1)->text(), QStringLiteral("-3.2"));
  QVERIFY(pictureDescription().contains(QStringLiteral("x from -3.2 to 3.2")));
  QTest::keyClick(picture, Qt::Key_T);
  QVERIFY(panel_->tracer().tracing());
  QTest::keyClick(picture, Qt::Key_Escape);
  QTest::keyClick(picture, Qt::Key_D);
  QCOMPARE(speech().announcement(), pictureDescription());

  // No ring: the window shows the surface's pixels, pixel for pixel.
  const QImage shown = plot().grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage surface =
      surfaceImage(panel_->plane().Image1.Picture).convertToFormat(QImage::Format_RGB32);
  QCOMPARE(shown.copy(surface.rect()), surface);
}

// Tab walks the syntax window's parts in reading order, the tables among them (Tab does not
// stay in a table's cells), and Shift+Tab back the same way; the tables' columns are named for
// a screen reader, and the focused cell's frame stands out at least 3:1 from what is around it.
void TestAccessibility::syntaxWindowTabWalksEveryPartAndBack() {
  panel_->showEquationSyntax();
  auto* syntax = panel_->findChild<TSyntaxWindow*>();
  syntax->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(syntax));
  QTRY_VERIFY(syntax->isAncestorOf(QApplication::focusWidget()));
  const QStringList order{"Operators",     "Messages",          "ExampleRose",
                          "ExampleSpiral", "ExampleEpicycloid", "Operators"};
  QStringList walked{QApplication::focusWidget()->objectName()};
  for (int i = 1; i < order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    walked << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(walked, order);
  QStringList back{QApplication::focusWidget()->objectName()};
  for (int i = 1; i < order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    back << QApplication::focusWidget()->objectName();
  }
  QStringList reversed(order.crbegin(), order.crend());
  QCOMPARE(back, reversed);

  const std::pair<const char*, QStringList> columns[] = {{"Operators", {"Operator", "Meaning"}},
                                                         {"Messages", {"Message", "Meaning"}}};
  for (const auto& [name, expected] : columns) {
    auto* table = syntax->findChild<QTableWidget*>(QString::fromLatin1(name));
    QAccessibleTableInterface* cells =
        QAccessible::queryAccessibleInterface(table)->tableInterface();
    QCOMPARE((QStringList{cells->columnDescription(0), cells->columnDescription(1)}), expected);
    QVERIFY(table->horizontalHeader()->isHidden());

    // Tab brings each table into view (from the operators, the first part, to the messages);
    // the arrows walk the cells: the second row's first cell has the focus.
    if (QApplication::focusWidget() != table)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), table);
    QTest::keyClick(table, Qt::Key_Down);
    QTRY_COMPARE(table->currentIndex(), table->model()->index(1, 0));
    // The window's own pixels: the table has no background of its own.
    const QImage shot = syntax->grab().toImage();
    const QRect cell(
        table->viewport()->mapTo(syntax, table->visualRect(table->currentIndex()).topLeft()),
        table->visualRect(table->currentIndex()).size());
    const QWidget* view = syntax->findChild<QScrollArea*>()->viewport();
    QVERIFY(QRect(view->mapTo(syntax, QPoint(0, 0)), view->size()).contains(cell));
    const int midY = cell.center().y();
    const QColor frame = shot.pixelColor(cell.left() + 1, midY);
    const QColor inside = shot.pixelColor(cell.left() + 4, midY);
    // The cell above: the colour most of its line just above the frame has (text may touch it).
    std::map<QRgb, int> count;
    for (int x = cell.left(); x <= cell.right(); ++x) ++count[shot.pixel(x, cell.top() - 3)];
    const QColor above(
        std::ranges::max_element(count, {}, [](const auto& e) { return e.second; })->first);
    QVERIFY2(contrast(frame, inside) >= 3.0, qPrintable(frame.name() + " / " + inside.name()));
    QVERIFY2(contrast(frame, above) >= 3.0, qPrintable(frame.name() + " / " + above.name()));
  }
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
