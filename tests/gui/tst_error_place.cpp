// After a failed Draw, once its box is closed: the edit, the selection and the tooltip that show
// where it failed. Also Return in the edits, their accessible names, and the "Equation Syntax"
// window with its examples.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui/app/control_panel_window.h"
#include "gui/app/desktop.h"
#include "gui/app/syntax_window.h"
#include "gui/shared/draw2d_window.h"
#include "gui_test_util.h"

using namespace paramcurve;
using namespace paramcurve::test;

// Like the other fixture tests, each test function and data row gets a freshly started panel and
// an empty reporter_.
class TestErrorPlace : public QObject, private DesktopFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { configureApplication(); }
  void init() { startPanel(); }
  void cleanup() { closePanel(); }

  void showsThePlaceAfterTheBox_data();
  void showsThePlaceAfterTheBox();
  void placeComesAfterTheRealBoxIsClosed();
  void explanationGoesWithTheNextDrawOrAnEdit();
  void returnInAnyEditDraws();
  void editsHaveAccessibleNames();
  void syntaxWindowListsTheLanguage();
  void syntaxExampleWritesTheFieldsAndDraws_data();
  void syntaxExampleWritesTheFieldsAndDraws();

 private:
  // Types each pair into the edit with that object name, in the order typing lists them.
  void typeAll(const Typing& typing) {
    for (const auto& [name, text] : typing) typeInto(edit(name), text);
  }
  QLineEdit* edit(const QString& name) {
    return control<QLineEdit>(panel_.get(), qPrintable(name));
  }
};

// With a selection, the cursor stands at its end. For "2 * T" the space at index 1 is selected and
// the cursor is at 2. For "SIN(T" nothing is selected and the cursor stands at 5, the end, where
// the ")" is missing.
void TestErrorPlace::showsThePlaceAfterTheBox_data() {
  QTest::addColumn<Typing>("typing");
  QTest::addColumn<QString>("box");       // "error: text" or "fault: text"
  QTest::addColumn<QString>("focused");   // the edit shown
  QTest::addColumn<QString>("selected");  // its selected text; "" with the cursor at `cursor`
  QTest::addColumn<int>("cursor");
  QTest::addColumn<QString>("tooltip");

  const QString ln = QStringLiteral("Nepřípustný argument logaritmu");
  QTest::newRow("compile: a space") << Typing{{"EditEq1", "2 * T"}} << "error: Chybny vyraz"
                                    << "EditEq1"
                                    << " " << 2
                                    << "Chybny vyraz\nInvalid expression.\n"
                                       "Spaces are not allowed.";
  QTest::newRow("compile: a missing bracket")
      << Typing{{"EditEq2", "SIN(T"}} << "error: Chybny vyraz"
      << "EditEq2"
      << "" << 5 << "Chybny vyraz\nInvalid expression.\nA \")\" is missing.";
  QTest::newRow("compile: a name without its bracket")
      << Typing{{"EditEq1", "SIN3"}} << "error: Chybny vyraz"
      << "EditEq1"
      << "SIN" << 3
      << "Chybny vyraz\nInvalid expression.\nA function takes its argument in brackets: SIN(T).";
  // A character beyond the basic plane is one character of the engine's text and of the
  // place, and two UTF-16 units of the edit's: both are selected.
  QTest::newRow("compile: a character beyond the basic plane")
      << Typing{{"EditEq1", QString::fromUtf8("2*\xF0\x9D\x91\x87+1")}} << "error: Chybny vyraz"
      << "EditEq1" << QString::fromUtf8("\xF0\x9D\x91\x87") << 4
      << "Chybny vyraz\nInvalid expression.\n"
         "Only digits, names, + - * / ^ ( ) and a decimal point or comma are allowed.";
  QTest::newRow("compile: a bad number")
      << Typing{{"EditEq2", "t*1,2,5"}} << "error: Chybne cislo"
      << "EditEq2"
      << "1,2,5" << 7 << "Chybne cislo\nInvalid number.\nA number has at most one decimal point.";
  // In "3*ln(t-1)", "ln" covers units 2 to 4. The tooltip names the first t value that failed and
  // its point number.
  QTest::newRow("evaluation message")
      << Typing{{"EditEq1", "3*ln(t-1)"}} << "error: " + ln << "EditEq1"
      << "ln" << 4
      << ln + "\nInadmissible argument of the logarithm.\n"
              "The logarithm needs an argument above 1e-15.\nAt t = 0 (point 1).";
  // T to 1000 with 10 segments gives steps of 100. The tooltip names t = 800, point 9, as the
  // point where exp overflowed.
  QTest::newRow("fault while evaluating")
      << Typing{{"EditEq2", "t+exp(t)"}, {"EditT2", "1000"}, {"EditSeg", "10"}}
      << "fault: Floating point overflow."
      << "EditEq2"
      << "exp" << 5
      << "Floating point overflow\nA result is too large for a double.\nAt t = 800 (point 9).";
  // "2+" compiles but fails during evaluation, so its message carries diacritics and names t and
  // the point.
  QTest::newRow("the evaluator's bad expression")
      << Typing{{"EditEq1", "2+"}} << QString::fromUtf8("error: Chybný výraz") << "EditEq1"
      << "2+" << 2
      << QString::fromUtf8(
             "Chybný výraz\nInvalid expression (found while evaluating).\n"
             "An operand is missing, or two values stand without an operator.\n"
             "At t = 0 (point 1).");
  // Here the place is the segment count itself, selected whole.
  QTest::newRow("too many points")
      << Typing{{"EditSeg", "1000"}} << QString::fromUtf8("error: Příliš mnoho bodů") << "EditSeg"
      << "1000" << 4
      << QString::fromUtf8(
             "Příliš mnoho bodů\nToo many points.\n"
             "The range needs 1002 points; at most 801 fit.");
  QTest::newRow("a field beyond the real range")
      << Typing{{"EditY1", "1e40"}} << "fault: Floating point overflow."
      << "EditY1"
      << "1e40" << 4
      << "Floating point overflow\nA result is too large for a double.\n"
         "A field holds a number below 1.7e38 in magnitude.";
  QTest::newRow("segments beyond 32 bits")
      << Typing{{"EditSeg", "1e10"}} << "fault: Invalid floating point operation."
      << "EditSeg"
      << "1e10" << 4
      << "Invalid floating point operation\n"
         "A result is undefined or outside the integer range.\n"
         "The number of segments must lie within the 32-bit range.";
  // X to is set equal to x from, -4. The place is the edit that was typed, selected whole with the
  // cursor at 2.
  QTest::newRow("x from = x to") << Typing{{"EditX2", "-4"}}
                                 << "fault: Floating point division by zero."
                                 << "EditX2"
                                 << "-4" << 2
                                 << "Floating point division by zero\n"
                                    "A number was divided by zero.\n"
                                    "X from and x to must differ.";
  // Only y from was typed, yet the place is y to, whose text "4" is selected.
  QTest::newRow("reversed y") << Typing{{"EditY1", "5"}}
                              << "fault: Floating point division by zero."
                              << "EditY2"
                              << "4" << 1
                              << "Floating point division by zero\n"
                                 "A number was divided by zero.\n"
                                 "Y from must lie below y to.";
  // A segment count of 0 is a fault, not an error, and the place is that edit.
  QTest::newRow("no segments") << Typing{{"EditSeg", "0"}}
                               << "fault: Floating point division by zero."
                               << "EditSeg"
                               << "0" << 1
                               << "Floating point division by zero\n"
                                  "A number was divided by zero.\n"
                                  "The number of segments must not be 0.";
}

void TestErrorPlace::showsThePlaceAfterTheBox() {
  QFETCH(Typing, typing);
  QFETCH(QString, box);
  QFETCH(QString, focused);
  QFETCH(QString, selected);
  QFETCH(int, cursor);
  QFETCH(QString, tooltip);

  typeAll(typing);
  // Drawn from "Draw", so that the focus is elsewhere before.
  clickThroughWindow(control(panel_.get(), "Button1"));

  // The boxes keep their texts.
  const QStringList shown = reporter_.errors.isEmpty() ? reporter_.faults : reporter_.errors;
  const QString kind = reporter_.errors.isEmpty() ? "fault: " : "error: ";
  QCOMPARE(shown.size(), 1);
  QCOMPARE(kind + shown.first(), box);

  QLineEdit* place = edit(focused);
  // Focus has to come back to the failing edit, because the click on Draw moved it away.
  QCOMPARE(panel_->focusWidget(), place);
  QCOMPARE(place->selectedText(), selected);
  QCOMPARE(place->cursorPosition(), cursor);
  QCOMPARE(place->toolTip(), tooltip);
  // The accessible description repeats the tooltip after "invalid: ", so the explanation also
  // reaches screen readers.
  QCOMPARE(place->accessibleDescription(), QStringLiteral("invalid: ") + tooltip);
  // The other edits explain nothing.
  for (QLineEdit* other : panel_->findChildren<QLineEdit*>()) {
    if (other != place) QVERIFY2(other->toolTip().isEmpty(), qPrintable(other->objectName()));
  }
}

// With the real, modal box: nothing is selected while it is open; once it is closed, the place.
void TestErrorPlace::placeComesAfterTheRealBoxIsClosed() {
  CountingReporter counting;
  auto panel = startDesktop(counting);
  auto* eq = control<QLineEdit>(panel.get(), "EditEq1");
  typeInto(eq, QStringLiteral("2 * T"));
  // With the cursor at 0, any selection seen afterwards was made by the panel, not left over from
  // typing.
  eq->setCursorPosition(0);

  bool inspected = false;
  // While the box is open, the place must not show yet: nothing is selected and there is no
  // tooltip.
  QTimer::singleShot(0, this, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box != nullptr);
    QCOMPARE(box->text(), QStringLiteral("Chybny vyraz"));
    QVERIFY(!eq->hasSelectedText());
    QVERIFY(eq->toolTip().isEmpty());
    inspected = true;
    QTest::keyClick(box, Qt::Key_Escape);
  });
  closeModalBoxLater(this);
  clickThroughWindow(control(panel.get(), "Button1"));
  QVERIFY(inspected);
  QCOMPARE(counting.shown, 1);
  QCOMPARE(panel->focusWidget(), eq);
  QCOMPARE(eq->selectedText(), QStringLiteral(" "));
  // Still selected once the panel is active again.
  QTRY_VERIFY(panel->isActiveWindow());
  QCoreApplication::processEvents();
  QCOMPARE(eq->selectedText(), QStringLiteral(" "));
  QVERIFY(eq->toolTip().startsWith(QStringLiteral("Chybny vyraz\n")));
}

void TestErrorPlace::explanationGoesWithTheNextDrawOrAnEdit() {
  auto* eq = edit("EditEq1");
  typeInto(eq, QStringLiteral("2 * T"));
  clickThroughWindow(control(panel_.get(), "Button1"));
  QVERIFY(!eq->toolTip().isEmpty());
  // Typing in the edit: the place no longer holds.
  QTest::keyClick(eq, Qt::Key_End);
  QTest::keyClicks(eq, QStringLiteral("x"));
  QVERIFY(eq->toolTip().isEmpty());

  typeInto(eq, QStringLiteral("2 * T"));
  clickThroughWindow(control(panel_.get(), "Button1"));
  QVERIFY(!eq->toolTip().isEmpty());
  // A Draw that draws takes it down; the edit's text stays as typed.
  eq->setText(QStringLiteral("3*sin(3*t)"));
  clickThroughWindow(control(panel_.get(), "Button1"));
  // Two errors come from the two failed Draws. The Draw that plots adds none and clears the
  // tooltip and accessible description.
  QCOMPARE(reporter_.errors.size(), 2);
  QVERIFY(eq->toolTip().isEmpty());
  QVERIFY(eq->accessibleDescription().isEmpty());
}

void TestErrorPlace::returnInAnyEditDraws() {
  auto& plot = panel_->draw2DWindow();
  int draws = 0;
  for (const TFieldRow& row : kFieldRows) {
    // Rows with no edit, such as the check box, give nullptr and are skipped, so only edits are
    // counted.
    QLineEdit* e = panel_->edit(row.field);
    if (e == nullptr) continue;
    e->setFocus();
    const std::uint64_t before = plot.repaintRequests();
    QTest::keyClick(e, Qt::Key_Return);
    // Exactly one more repaint request per Return means each edit triggers one Draw, neither none
    // nor two.
    QVERIFY2(plot.repaintRequests() == before + 1, qPrintable(e->objectName()));
    ++draws;
  }
  // The nine of the form and the parameters' three each.
  QCOMPARE(draws, 9 + 3 * static_cast<int>(kParameterFields.size()));
  // Enter on the keypad as well; and a failure from Return shows its box once.
  typeInto(edit("EditEq1"), QStringLiteral("2 * T"));
  // Keypad Enter is sent with KeypadModifier. A single failed Draw must give exactly one error and
  // leave the surface without the curve.
  QTest::keyClick(edit("EditSeg"), Qt::Key_Enter, Qt::KeypadModifier);
  QCOMPARE(reporter_.errors, QStringList{QStringLiteral("Chybny vyraz")});
  QVERIFY(surfaceHolds(panel_->plane(), kIndexBlue) == false);
}

void TestErrorPlace::editsHaveAccessibleNames() {
  // The pairs map each edit's object name to the accessible name a screen reader announces.
  const std::pair<const char*, const char*> names[] = {
      {"EditEq1", "x equation"}, {"EditEq2", "y equation"}, {"EditX1", "x from"},
      {"EditX2", "x to"},        {"EditY1", "y from"},      {"EditY2", "y to"},
      {"EditT1", "t from"},      {"EditT2", "t to"},        {"EditSeg", "number of segments"}};
  for (const auto& [object, accessible] : names) {
    QCOMPARE(edit(QString::fromLatin1(object))->accessibleName(), QString::fromLatin1(accessible));
  }
}

void TestErrorPlace::syntaxWindowListsTheLanguage() {
  panel_->showEquationSyntax();
  // findChild finds the window only because it is created as a child of the panel, even though it
  // is a top-level window.
  auto* window = panel_->findChild<TSyntaxWindow*>();
  QVERIFY(window != nullptr);
  QVERIFY(window->isVisible());
  QVERIFY(window->isWindow());
  QCOMPARE(window->windowTitle(), QStringLiteral("Equation Syntax"));
  QCOMPARE(window->windowModality(), Qt::NonModal);
  // Opening it again raises the same window.
  panel_->showEquationSyntax();
  QCOMPARE(panel_->findChildren<TSyntaxWindow*>().size(), 1);

  const QString text = window->referenceText();
  // The reference must include operators, functions, constants, the variable, the decimal comma,
  // and every error and fault text, including those with diacritics.
  for (const char* part :
       {"^", "SQRT", "ARCTAN", "FA", "PI", "<b>T</b>", "decimal comma", "Chybny vyraz",
        "Chybne cislo", "Dělení nulou", "Chybný výraz", "Příliš mnoho bodů",
        "Floating point overflow", "inadmissible argument of the logarithm"}) {
    QVERIFY2(text.contains(QString::fromUtf8(part)), part);
  }
  // The panel still takes input while it is open.
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestErrorPlace::syntaxExampleWritesTheFieldsAndDraws_data() {
  QTest::addColumn<int>("index");
  // One row per example, named after it and carrying its index into syntaxExamples().
  for (std::size_t i = 0; i < syntaxExamples().size(); ++i) {
    QTest::newRow(syntaxExamples()[i].name) << static_cast<int>(i);
  }
}

void TestErrorPlace::syntaxExampleWritesTheFieldsAndDraws() {
  QFETCH(int, index);
  const TSyntaxExample& example = syntaxExamples()[static_cast<std::size_t>(index)];
  panel_->showEquationSyntax();
  auto* window = panel_->findChild<TSyntaxWindow*>();
  // The button's object name is "Example" followed by the example's name: an example named Rose
  // gives "ExampleRose".
  auto* button = window->findChild<QPushButton*>(QStringLiteral("Example") +
                                                 QString::fromLatin1(example.name));
  QVERIFY(button != nullptr);
  clickThroughWindow(button);

  QVERIFY(reporter_.errors.isEmpty());
  QVERIFY(reporter_.faults.isEmpty());
  // The fields show the example, and the picture is what "Draw" gives for them.
  QCOMPARE(panel_->readFields().EditEq1, example.fields.EditEq1);
  QCOMPARE(panel_->readFields().EditEq2, example.fields.EditEq2);
  QCOMPARE(panel_->readFields().EditSeg, example.fields.EditSeg);
  const Headless headless(panel_->readFields());
  QCOMPARE(headless.outcome.kind, TDrawOutcome::Kind::Drawn);
  QVERIFY(surfaceBytes(panel_->plane()) == surfaceBytes(const_cast<TDraw2D&>(headless.plane)));
}

QTEST_MAIN(TestErrorPlace)
#include "tst_error_place.moc"
