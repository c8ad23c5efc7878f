// "Draw as You Type": off at start-up; while on, a pause in the typing draws the texts as one
// step of the history, and a text that would not draw leaves the picture, the focus and the
// edit's selection as they were, opens no box and says why below the panel, at its field. Draw
// and Return still draw as they always have.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "gui/app/control_panel_window.h"
#include "gui/app/desktop.h"
#include "gui/panel/field_notes.h"
#include "gui/panel/typed_drawing.h"
#include "gui/plot/plot_view.h"
#include "gui/shared/window_actions.h"
#include "gui_test_util.h"

using namespace paramcurve;
using namespace paramcurve::test;

class TestTypedDrawing : public QObject, private DesktopFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { configureApplication(); }
  void init() {
    startPanel();
    QVERIFY(QTest::qWaitForWindowActive(panel_.get()));
    panel_->Param_Curve();
  }
  void cleanup() { closePanel(); }

  void offUntilChecked();
  void aPauseDrawsTheTypingAsOneStep();
  void aTextThatWouldNotDrawChangesNothingButTheExplanation_data();
  void aTextThatWouldNotDrawChangesNothingButTheExplanation();
  void returnDrawsAtOnceAndThePauseDrawsNothingMore();

 private:
  TTypedDrawing& typing() { return panel_->typedDrawing(); }
  QLineEdit* edit(TPanelField field) { return panel_->edit(field); }
  // Types into the edit, which has the focus, as the user does: the keys go to it one by one.
  void typeKeys(QLineEdit* e, const QString& text) {
    e->setFocus();
    typeInto(e, text);
  }
  // The focus is the panel's own: on Qt's offscreen platform every window shown (the screen
  // reader's notification too) is made the active one, which a window system does not do with a
  // window that takes no focus (the real X test holds that).
  // Waits for the pause to end in a Draw (or in a refusal).
  static void waitForPause(QSignalSpy& spy) { QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 3000); }
};

void TestTypedDrawing::offUntilChecked() {
  QAction* entry = panel_->actions().action(TWindowAction::DrawAsYouType);
  QVERIFY(!typing().isOn() && !entry->isChecked());
  QSignalSpy drawn(&typing(), &TTypedDrawing::typedDrawn);
  typeKeys(edit(TPanelField::EditEq1), QStringLiteral("2*sin(t)"));
  QTest::qWait(2 * TTypedDrawing::kPauseMs);
  QCOMPARE(drawn.count(), 0);
  QCOMPARE(panel_->document().pictureTexts()->EditEq1, std::string("3*sin(3*t)"));

  // The panel's key turns it on (and the plot window's entry shows it), and off again.
  QTest::keyClick(panel_.get(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  QVERIFY(typing().isOn() && entry->isChecked());
  entry->trigger();
  QVERIFY(!typing().isOn() && !entry->isChecked());
}

// Every key restarts the wait: the typing is drawn once, the texts as typed, one step back from
// the picture before; the focus and the cursor stay in the edit.
void TestTypedDrawing::aPauseDrawsTheTypingAsOneStep() {
  typing().setOn(true);
  QSignalSpy drawn(&typing(), &TTypedDrawing::typedDrawn);
  QLineEdit* x = edit(TPanelField::EditEq1);
  typeKeys(x, QStringLiteral("2*sin(t)"));
  QVERIFY(typing().waiting());
  QCOMPARE(drawn.count(), 0);
  waitForPause(drawn);
  QCOMPARE(drawn.first().first().toBool(), true);
  QCOMPARE(panel_->explorer().history().Steps(), std::size_t{1});
  QCOMPARE(panel_->document().pictureTexts()->EditEq1, std::string("2*sin(t)"));
  Headless headless(panel_->readFields());
  QCOMPARE(surfaceBytes(panel_->plane()), surfaceBytes(headless.plane));
  QCOMPARE(panel_->focusWidget(), x);
  QCOMPARE(x->cursorPosition(), 8);
  QVERIFY(!x->hasSelectedText());

  // The step back is the picture before the typing.
  QVERIFY(panel_->explorer().stepBack());
  QCOMPARE(panel_->document().pictureTexts()->EditEq1, std::string("3*sin(3*t)"));
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
}

void TestTypedDrawing::aTextThatWouldNotDrawChangesNothingButTheExplanation_data() {
  QTest::addColumn<int>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("explained");  // the start of the explanation's line
  QTest::newRow("a bad equation") << int(TPanelField::EditEq2) << "3*cos(5*t"
                                  << "y equation: ";
  QTest::newRow("a domain error") << int(TPanelField::EditEq1) << "ln(t-10)"
                                  << "x equation: ";
  QTest::newRow("a window without width") << int(TPanelField::EditX2) << "-4"
                                          << "";
}

void TestTypedDrawing::aTextThatWouldNotDrawChangesNothingButTheExplanation() {
  QFETCH(int, field);
  QFETCH(QString, text);
  QFETCH(QString, explained);
  typing().setOn(true);
  const std::vector<std::uint8_t> before = surfaceBytes(panel_->plane());
  QSignalSpy drawn(&typing(), &TTypedDrawing::typedDrawn);
  QLineEdit* e = edit(static_cast<TPanelField>(field));
  typeKeys(e, text);
  waitForPause(drawn);
  QCOMPARE(drawn.first().first().toBool(), false);

  QCOMPARE(surfaceBytes(panel_->plane()), before);
  QCOMPARE(panel_->explorer().history().Steps(), std::size_t{0});
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  QCOMPARE(panel_->focusWidget(), e);
  QVERIFY(!e->hasSelectedText());
  QCOMPARE(e->cursorPosition(), int(text.size()));
  const QString explanation = fieldExplanationText(*panel_);
  QVERIFY2(!explanation.isEmpty(), "no explanation");
  if (!explained.isEmpty()) QVERIFY2(explanation.startsWith(explained), qPrintable(explanation));
  QVERIFY(e->accessibleDescription().startsWith(QStringLiteral("invalid: ")) ||
          explained.isEmpty());

  // Typed back to the picture on screen: the explanation goes, and there is nothing to draw.
  typeKeys(e, fromEngineText(FieldText(TPanelTexts{}, static_cast<TPanelField>(field))));
  QTest::qWait(2 * TTypedDrawing::kPauseMs);
  QCOMPARE(fieldExplanationText(*panel_), QString());
  QCOMPARE(panel_->explorer().history().Steps(), std::size_t{0});
}

// Return draws at once, as ever: its box for a text that fails, and the pause it cut short
// draws nothing after it.
void TestTypedDrawing::returnDrawsAtOnceAndThePauseDrawsNothingMore() {
  typing().setOn(true);
  QSignalSpy drawn(&typing(), &TTypedDrawing::typedDrawn);
  QLineEdit* y = edit(TPanelField::EditEq2);
  typeKeys(y, QStringLiteral("3*cos(5*t"));
  QTest::keyClick(y, Qt::Key_Return);
  QCOMPARE(reporter_.errors.size(), 1);
  QVERIFY(!typing().waiting());
  QTest::qWait(2 * TTypedDrawing::kPauseMs);
  QCOMPARE(drawn.count(), 0);
  reporter_.clear();

  typeKeys(y, QStringLiteral("3*cos(4*t)"));
  QTest::keyClick(y, Qt::Key_Return);
  QTest::qWait(2 * TTypedDrawing::kPauseMs);
  QCOMPARE(drawn.count(), 0);
  QCOMPARE(panel_->explorer().history().Steps(), std::size_t{0});
  QCOMPARE(panel_->document().pictureTexts()->EditEq2, std::string("3*cos(4*t)"));
  QVERIFY(reporter_.errors.isEmpty());
}

QTEST_MAIN(TestTypedDrawing)
#include "tst_typed_drawing.moc"
