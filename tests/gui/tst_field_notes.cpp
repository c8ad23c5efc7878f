// What the panel tells about its fields: the program's writes into an edit are taken back with
// Ctrl+Z and shown from their start, a wider panel widens its edits, an edit too narrow for its
// text shows it whole in its tooltip, the explanations of the last Draw stay in one area below
// the controls, a number text that is not well formed is marked, and an example of "Equation
// Syntax" is a step of the plot window's history.
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include "gui/app/control_panel_window.h"
#include "gui/app/desktop.h"
#include "gui/app/syntax_window.h"
#include "gui/panel/field_notes.h"
#include "gui/plot/plot_view.h"
#include "gui/shared/draw2d_window.h"
#include "gui_test_util.h"
#include "panel/field_number.h"

using namespace paramcurve;
using namespace paramcurve::test;

class TestFieldNotes : public QObject, private DesktopFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { configureApplication(); }
  void init();
  void cleanup() { closePanel(); }

  void programWritesAreUndoneInTheEdit();
  void programWritesShowTheTextFromItsStart();
  void exampleIsAStepOfThePlotHistory();
  void historySharesTheTextsAViewChangeKeeps();
  void explanationStaysInTheAreaUntilEditedOrDrawn();
  void wellFormedNumberTexts_data();
  void wellFormedNumberTexts();
  void illFormedNumberIsMarkedAfterADraw();
  void widerPanelWidensTheEdits();
  void narrowEditShowsItsWholeTextAsTooltip();

 private:
  void draw() { clickThroughWindow(control(panel_.get(), "Button1")); }
  QLineEdit* edit(const char* name) { return control<QLineEdit>(panel_.get(), name); }
  TDraw2DWindow& plot() { return panel_->draw2DWindow(); }
  void wheel(QPoint at, int angle) {
    QWheelEvent event(QPointF(at), QPointF(plot().mapToGlobal(at)), QPoint(), QPoint(0, angle),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&plot(), &event);
  }
  QLabel* area() { return control<QLabel>(panel_.get(), "FieldExplanation"); }
};

void TestFieldNotes::init() {
  startPanel();
  QVERIFY(QTest::qWaitForWindowExposed(&plot()));
}

void TestFieldNotes::programWritesAreUndoneInTheEdit() {
  draw();
  // Typed without a Draw, then a wheel turn writes the view's texts over them.
  typeInto(edit("EditX1"), QStringLiteral("-10"));
  typeInto(edit("EditX2"), QStringLiteral("10"));
  // The gesture starts from the window on screen, -4 to 4.
  wheel({250, 250}, 120);
  QCOMPARE(edit("EditX1")->text(), QStringLiteral("-3.2"));
  QTest::keyClick(edit("EditX1"), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(edit("EditX1")->text(), QStringLiteral("-10"));
  QTest::keyClick(edit("EditX2"), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(edit("EditX2")->text(), QStringLiteral("10"));
  // The user's own typing is still undone before it.
  QTest::keyClick(edit("EditX1"), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(edit("EditX1")->text(), QStringLiteral("-4"));
  // A field the view change did not write keeps its text and its own undo.
  QCOMPARE(edit("EditEq1")->text(), QStringLiteral("3*sin(3*t)"));
  QVERIFY(!edit("EditEq1")->isUndoAvailable());

  // A drag writes the fields at every move, and is one step in each edit.
  edit("EditY1")->setText(QStringLiteral("-4"));
  draw();
  QTest::mousePress(&plot(), Qt::LeftButton, Qt::NoModifier, {200, 200});
  for (int y = 210; y <= 260; y += 10) QTest::mouseMove(&plot(), {200, y});
  QTest::mouseRelease(&plot(), Qt::LeftButton, Qt::NoModifier, {200, 260});
  QVERIFY(edit("EditY1")->text() != QStringLiteral("-4"));
  QTest::keyClick(edit("EditY1"), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(edit("EditY1")->text(), QStringLiteral("-4"));
  QVERIFY(!edit("EditY1")->isUndoAvailable());
}

void TestFieldNotes::programWritesShowTheTextFromItsStart() {
  draw();
  // Zoomed far in, the texts are longer than their edits.
  for (int i = 0; i < 30; ++i) wheel({300, 200}, 120);
  for (const TPanelField field : kScaleFields) {
    QLineEdit* e = panel_->edit(field);
    QVERIFY2(e->text().size() > 6, qPrintable(e->text()));
    QCOMPARE(e->cursorPosition(), 0);
    QVERIFY(!isProgramWrite(e));
  }
  QLineEdit* e = edit("EditY1");
  writeEditText(e, QStringLiteral("-0.140800000001"));
  QCOMPARE(e->cursorPosition(), 0);
  QVERIFY(!e->hasSelectedText());
}

void TestFieldNotes::exampleIsAStepOfThePlotHistory() {
  typeInto(edit("EditY2"), QStringLiteral("3"));
  draw();
  QTest::keyClick(&plot(), Qt::Key_Plus);
  const TPanelTexts before = panel_->readFields();
  const auto picture = surfaceBytes(panel_->plane());

  panel_->showEquationSyntax();
  auto* window = panel_->findChild<TSyntaxWindow*>();
  const TSyntaxExample& rose = syntaxExamples()[0];
  clickThroughWindow(window->findChild<QPushButton*>(QStringLiteral("ExampleRose")));
  QCOMPARE(panel_->readFields().EditEq1, rose.fields.EditEq1);
  QCOMPARE(panel_->readFields().EditT2, rose.fields.EditT2);
  Headless example(rose.fields);
  QVERIFY(surfaceBytes(panel_->plane()) == surfaceBytes(example.plane));
  QCOMPARE(panel_->explorer().history().Steps(), std::size_t{2});
  // Ctrl+Z in an edit takes back the example's write there.
  QTest::keyClick(edit("EditEq1"), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(edit("EditEq1")->text(), QStringLiteral("3*sin(3*t)"));

  // Ctrl+Z in the plot: the zoomed plot before the example, its texts and its picture.
  QTest::keyClick(&plot(), Qt::Key_Z, Qt::ControlModifier);
  const TPanelTexts after = panel_->readFields();
  for (const TFieldRow& row : kFieldRows) {
    if (isTextField(row)) {
      QCOMPARE(FieldText(after, row.field), FieldText(before, row.field));
    } else {
      QCOMPARE(FieldFlag(after, row.field), FieldFlag(before, row.field));
    }
  }
  QVERIFY(surfaceBytes(panel_->plane()) == picture);
  QCOMPARE(panel_->explorer().history().Steps(), std::size_t{1});
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
}

void TestFieldNotes::historySharesTheTextsAViewChangeKeeps() {
  QString longEquation = QStringLiteral("t");
  for (int i = 0; i < 120; ++i) longEquation += QStringLiteral("+0");
  edit("EditEq1")->setText(longEquation);
  draw();
  QVERIFY2(reporter_.errors.isEmpty() && reporter_.faults.isEmpty(),
           qPrintable(reporter_.errors.join(QLatin1Char('/'))));
  const auto home = panel_->explorer().history().Current().Rest;
  for (int i = 0; i < 5; ++i) wheel({250, 250}, 120);
  QTest::keyClick(&plot(), Qt::Key_Left);
  QCOMPARE(panel_->explorer().history().Steps(), std::size_t{6});
  // One copy of the equation, however many steps.
  QCOMPARE(panel_->explorer().history().Current().Rest.get(), home.get());
  QCOMPARE(home.use_count(), 9L);  // here, Home, the current view and six steps back
}

void TestFieldNotes::explanationStaysInTheAreaUntilEditedOrDrawn() {
  // Nothing to explain at start-up: the form as it is.
  QVERIFY(area() == nullptr || !area()->isVisible());
  QCOMPARE(panel_->size(), QSize(183, 325));

  typeInto(edit("EditEq2"), QStringLiteral("SIN(T"));
  draw();
  const QString explained =
      QStringLiteral("y equation: Chybny vyraz\nInvalid expression.\nA \")\" is missing.");
  QCOMPARE(fieldExplanationText(*panel_), explained);
  QVERIFY(area()->isVisible());
  QVERIFY(panel_->rect().contains(area()->geometry()));
  QCOMPARE(edit("EditEq2")->accessibleDescription(),
           QStringLiteral("invalid: ") + edit("EditEq2")->toolTip());
  // Keys and time do not take it down (a tooltip would go).
  QTest::keyClick(edit("EditEq1"), Qt::Key_End);
  QTest::qWait(50);
  QCOMPARE(fieldExplanationText(*panel_), explained);

  // An edit of that field does.
  QTest::keyClicks(edit("EditEq2"), QStringLiteral(")"));
  QCOMPARE(fieldExplanationText(*panel_), QString());
  QVERIFY(!area()->isVisible());
  QCOMPARE(panel_->size(), QSize(183, 325));

  // So does the next Draw.
  typeInto(edit("EditEq2"), QStringLiteral("SIN(T"));
  draw();
  QVERIFY(!fieldExplanationText(*panel_).isEmpty());
  typeInto(edit("EditEq2"), QStringLiteral("SIN(T)"));
  typeInto(edit("EditEq1"), QStringLiteral("T"));
  QVERIFY(fieldExplanationText(*panel_).isEmpty());
  typeInto(edit("EditEq1"), QStringLiteral("2 * T"));
  draw();
  QVERIFY(fieldExplanationText(*panel_).startsWith(QStringLiteral("x equation: Chybny vyraz\n")));
  typeInto(edit("EditEq2"), QStringLiteral("T"));
  draw();
  QVERIFY(fieldExplanationText(*panel_).startsWith(QStringLiteral("x equation:")));
  edit("EditEq1")->setText(QStringLiteral("T"));
  draw();
  QCOMPARE(fieldExplanationText(*panel_), QString());
  QCOMPARE(edit("EditEq1")->accessibleDescription(), QString());
}

void TestFieldNotes::wellFormedNumberTexts_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("wellFormed");
  for (const char* good : {"4", "-4", "+4", "  -4", "0.5", ".5", "5.", "1e5", "1E-5", "-2.5e+3"})
    QTest::newRow(good) << QString::fromLatin1(good) << true;
  for (const char* bad :
       {"", " ", "abc", "-4 ", "4x", "-", ".", "1e", "1e+", "1.2.3", "1,5", "e5", "--4", "4 e5"})
    QTest::newRow(bad) << QString::fromLatin1(bad) << false;
}

void TestFieldNotes::wellFormedNumberTexts() {
  QFETCH(QString, text);
  QFETCH(bool, wellFormed);
  QCOMPARE(FieldTextWellFormed(text.toStdString()), wellFormed);
}

void TestFieldNotes::illFormedNumberIsMarkedAfterADraw() {
  typeInto(edit("EditX1"), QStringLiteral("-4 "));
  typeInto(edit("EditX2"), QStringLiteral("8"));
  typeInto(edit("EditY2"), QStringLiteral("abc"));
  const QString plainStyle = edit("EditX2")->styleSheet();
  // Nothing is marked before the Draw reads it.
  QVERIFY(fieldExplanationText(*panel_).isEmpty());
  draw();
  // Read without a message, as ever: x from is 4, y to is 0.
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
  QCOMPARE(panel_->plane().X1, 4.0);
  QCOMPARE(fieldExplanationText(*panel_),
           QStringLiteral("x from: not a number, read as 4\ny to: not a number, read as 0"));
  QVERIFY(edit("EditX1")->styleSheet() != plainStyle);
  QVERIFY(edit("EditY2")->styleSheet() != plainStyle);
  QCOMPARE(edit("EditX2")->styleSheet(), plainStyle);
  QCOMPARE(edit("EditX1")->accessibleDescription(),
           QStringLiteral("invalid: not a number, read as 4"));

  // Its own edit takes one mark down; the next Draw the rest.
  typeInto(edit("EditX1"), QStringLiteral("-4"));
  QCOMPARE(edit("EditX1")->styleSheet(), plainStyle);
  QCOMPARE(fieldExplanationText(*panel_), QStringLiteral("y to: not a number, read as 0"));
  typeInto(edit("EditY2"), QStringLiteral("4"));
  draw();
  QCOMPARE(fieldExplanationText(*panel_), QString());
  QCOMPARE(edit("EditY2")->styleSheet(), plainStyle);
}

void TestFieldNotes::widerPanelWidensTheEdits() {
  QMap<QString, QRect> atStart;
  for (QWidget* w : panel_->findChildren<QWidget*>()) atStart[w->objectName()] = w->geometry();
  // At the form's size every control stands where it was made.
  panel_->resize(183, 325);
  for (QWidget* w : panel_->findChildren<QWidget*>())
    QCOMPARE(w->geometry(), atStart[w->objectName()]);

  panel_->resize(283, 325);
  QCOMPARE(edit("EditEq1")->geometry(), QRect(52, 65, 218, 21));
  QCOMPARE(edit("EditEq2")->geometry(), QRect(52, 98, 218, 21));
  QCOMPARE(edit("EditX1")->geometry(), QRect(39, 156, 90, 21));
  QCOMPARE(edit("EditX2")->geometry(), QRect(141, 156, 90, 21));
  QCOMPARE(edit("EditT2")->geometry(), QRect(141, 221, 90, 21));
  QCOMPARE(edit("EditSeg")->geometry(), atStart[QStringLiteral("EditSeg")]);
  QCOMPARE(control(panel_.get(), "Button1")->geometry(), atStart[QStringLiteral("Button1")]);

  panel_->resize(183, 325);
  for (QWidget* w : panel_->findChildren<QWidget*>())
    QCOMPARE(w->geometry(), atStart[w->objectName()]);
}

void TestFieldNotes::narrowEditShowsItsWholeTextAsTooltip() {
  QLineEdit* e = edit("EditY1");
  auto tipOver = [&] {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), e->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(e, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  QCOMPARE(tipOver(), QString());  // "-4" fits
  const QString longText = QStringLiteral("-0.14080000000000001");
  typeInto(e, longText);
  QCOMPARE(tipOver(), longText);
  QToolTip::hideText();
}

QTEST_MAIN(TestFieldNotes)
#include "tst_field_notes.moc"
