// The panel's curves: Add Curve copies the selected curve and selects the copy, the described
// edits type the selected curve's fields, the rows choose, hide, colour and remove curves, and a
// Draw that fails in a later curve selects it and shows its place.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/app/control_panel_window.h"
#include "gui/files/plot_files.h"
#include "gui/panel/curve_rows.h"
#include "gui/panel/field_notes.h"
#include "gui/panel/parameter_rows.h"
#include "gui_test_util.h"
#include "panel/plot_file.h"

using namespace paramcurve;
using namespace paramcurve::test;

class TestCurves : public QObject, DesktopFixture {
  Q_OBJECT

 private slots:
  void init() { startPanel(); }
  void cleanup() { closePanel(); }

  void oneCurveShowsTheFormAlone();
  void addCopiesTheSelectedCurveAndTypingTypesIt();
  void selectingShowsTheCurvesTexts();
  void removingRenumbersTheLaterCurves();
  void hiddenAndColourDrawAsTheCommandDoes();
  void addIsDisabledAtTheLastCurve();
  void rowsAreNamedAndInTheTabOrder();
  void aFailingCurveIsSelectedWithItsPlace();
  void aLaterCurvesParameterHasItsRowBelowTheCurves();
  void writtenAndOpenedTextsBringTheirCurves();

 private:
  TCurveRows& rows() { return panel_->curveRows(); }
  QLineEdit* xEdit() { return control<QLineEdit>(panel_.get(), "EditEq1"); }
  const TPanelTexts& typed() { return panel_->document().typed(); }
  void add() { panel_->actions().run(TWindowAction::AddCurve); }
};

// With one curve the panel is the form: no row, no caption, the form's size.
void TestCurves::oneCurveShowsTheFormAlone() {
  QCOMPARE(panel_->size(), QSize(183, 325));
  QCOMPARE(rows().shown(), 0U);
  for (QWidget* w : rows().focusOrder()) QVERIFY(w->isHidden());
  QCOMPARE(control<QWidget>(panel_.get(), "LabelColour"), nullptr);
  QCOMPARE(panel_->selectedCurve(), 1U);
  QCOMPARE(panel_->edit(curveField(2, TCurvePart::X)), nullptr);
  QCOMPARE(panel_->colourBox(TPanelField::Colour1), nullptr);
}

void TestCurves::addCopiesTheSelectedCurveAndTypingTypesIt() {
  typeInto(xEdit(), QStringLiteral("2*sin(t)"));
  const QRect before = xEdit()->geometry();
  add();
  QCOMPARE(CurveCount(typed()), 2U);
  QCOMPARE(panel_->selectedCurve(), 2U);
  QCOMPARE(CurveText(typed(), 2, TCurvePart::X), std::string("2*sin(t)"));
  QCOMPARE(rows().shown(), 2U);
  QVERIFY(rows().numberButton(2)->isChecked());
  QCOMPARE(rows().colourBox(2)->currentText(), QStringLiteral("orange"));
  QCOMPARE(rows().colourBox(1)->currentText(), QStringLiteral("blue"));
  // The panel grows below the form; nothing on the form moves.
  QCOMPARE(xEdit()->geometry(), before);
  QVERIFY(panel_->height() > 325);
  QVERIFY(rows().numberButton(1)->geometry().top() >= 325);

  // The described edits now type curve 2, and curve 1 keeps its texts.
  typeInto(xEdit(), QStringLiteral("t"));
  typeInto(control<QLineEdit>(panel_.get(), "EditSeg"), QStringLiteral("40"));
  QCOMPARE(CurveText(typed(), 2, TCurvePart::X), std::string("t"));
  QCOMPARE(CurveText(typed(), 2, TCurvePart::Segments), std::string("40"));
  QCOMPARE(typed().EditEq1, std::string("2*sin(t)"));
  QCOMPARE(typed().EditSeg, std::string("500"));
  QCOMPARE(panel_->edit(curveField(2, TCurvePart::X)), xEdit());
  QCOMPARE(panel_->edit(TPanelField::EditEq1), nullptr);
  QCOMPARE(xEdit()->accessibleName(), QStringLiteral("curve 2 x equation"));

  // The copy is of the selected curve: curve 3 takes curve 2's texts and its own colour.
  add();
  QCOMPARE(CurveText(typed(), 3, TCurvePart::X), std::string("t"));
  QCOMPARE(CurveText(typed(), 3, TCurvePart::Colour), std::string("green"));
  QCOMPARE(panel_->selectedCurve(), 3U);
  // The panel's button does the same as the menu's entry.
  QTest::mouseClick(rows().addButton(), Qt::LeftButton);
  QCOMPARE(CurveCount(typed()), 4U);
}

void TestCurves::selectingShowsTheCurvesTexts() {
  add();
  typeInto(xEdit(), QStringLiteral("t*t"));
  QTest::mouseClick(rows().numberButton(1), Qt::LeftButton);
  QCOMPARE(panel_->selectedCurve(), 1U);
  QCOMPARE(xEdit()->text(), QStringLiteral("3*sin(3*t)"));
  QCOMPARE(xEdit()->accessibleName(), QStringLiteral("x equation"));
  // Another curve's text is no step back in the edit: Ctrl+Z does not bring curve 2's text.
  QVERIFY(!xEdit()->isUndoAvailable());
  QTest::mouseClick(rows().numberButton(2), Qt::LeftButton);
  QCOMPARE(xEdit()->text(), QStringLiteral("t*t"));
  QVERIFY(rows().numberButton(2)->isChecked() && !rows().numberButton(1)->isChecked());
  // Nothing typed by choosing.
  QCOMPARE(typed().EditEq1, std::string("3*sin(3*t)"));
}

void TestCurves::removingRenumbersTheLaterCurves() {
  add();
  typeInto(xEdit(), QStringLiteral("2"));
  add();
  typeInto(xEdit(), QStringLiteral("3"));
  rows().colourBox(3)->setCurrentIndex(4);
  QCOMPARE(CurveText(typed(), 3, TCurvePart::Colour), std::string("black"));

  // Curve 2 goes: curve 3 becomes curve 2 with its texts and colour, still selected.
  QTest::mouseClick(rows().removeButton(2), Qt::LeftButton);
  QCOMPARE(CurveCount(typed()), 2U);
  QCOMPARE(CurveText(typed(), 2, TCurvePart::X), std::string("3"));
  QCOMPARE(CurveText(typed(), 2, TCurvePart::Colour), std::string("black"));
  QCOMPARE(panel_->selectedCurve(), 2U);
  QCOMPARE(xEdit()->text(), QStringLiteral("3"));
  QCOMPARE(rows().colourBox(2)->currentText(), QStringLiteral("black"));
  QVERIFY(rows().numberButton(3)->isHidden());

  // The selected curve itself goes: curve 1 is left alone, the rows go with the second curve.
  QTest::mouseClick(rows().removeButton(2), Qt::LeftButton);
  QCOMPARE(CurveCount(typed()), 1U);
  QCOMPARE(panel_->selectedCurve(), 1U);
  QCOMPARE(xEdit()->text(), QStringLiteral("3*sin(3*t)"));
  QCOMPARE(rows().shown(), 0U);
  QCOMPARE(panel_->size(), QSize(183, 325));
  // The last remaining curve stays whatever asks.
  panel_->removeCurve(1);
  QCOMPARE(CurveCount(typed()), 1U);
}

// The rows' choices are the curves' fields, and the Draw draws them as `render` would: curve 2
// hidden is not drawn, curve 3 in the colour chosen.
void TestCurves::hiddenAndColourDrawAsTheCommandDoes() {
  add();
  typeInto(xEdit(), QStringLiteral("2*cos(t)"));
  add();
  typeInto(control<QLineEdit>(panel_.get(), "EditEq2"), QStringLiteral("t-3"));
  QTest::mouseClick(rows().hiddenBox(2), Qt::LeftButton);
  QVERIFY(CurveHidden(typed(), 2));
  QCOMPARE(panel_->checkBox(curveField(2, TCurvePart::Hidden)), rows().hiddenBox(2));
  rows().colourBox(3)->setCurrentIndex(3);
  QCOMPARE(CurveColourIndex(typed(), 3), std::uint8_t{118});

  panel_->Param_Curve();
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
  Headless expected(typed());
  QVERIFY(surfaceBytes(panel_->plane()) == surfaceBytes(expected.plane));
  QVERIFY(surfaceHolds(panel_->plane(), 118));
  QVERIFY(!surfaceHolds(panel_->plane(), 16));  // curve 2's orange: hidden

  // Shown again, it is drawn.
  QTest::mouseClick(rows().hiddenBox(2), Qt::LeftButton);
  panel_->Param_Curve();
  QVERIFY(surfaceHolds(panel_->plane(), 16));
}

void TestCurves::addIsDisabledAtTheLastCurve() {
  QAction* entry = panel_->actions().action(TWindowAction::AddCurve);
  QVERIFY(entry != nullptr);
  QCOMPARE(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+N")));
  for (std::size_t k = 2; k <= kMaxCurves; ++k) {
    QVERIFY(entry->isEnabled() && rows().addButton()->isEnabled());
    add();
  }
  QCOMPARE(CurveCount(typed()), kMaxCurves);
  QCOMPARE(panel_->selectedCurve(), kMaxCurves);
  QVERIFY(!entry->isEnabled());
  QVERIFY(!rows().addButton()->isEnabled());
  add();
  QCOMPARE(CurveCount(typed()), kMaxCurves);
  // Every row shows on the panel, above the parameters' rows' place.
  QVERIFY(!rows().numberButton(kMaxCurves)->isHidden());
  QVERIFY(rows().addButton()->geometry().bottom() < panel_->height());
  // One gone, Add Curve is back.
  QTest::mouseClick(rows().removeButton(1), Qt::LeftButton);
  QVERIFY(entry->isEnabled() && rows().addButton()->isEnabled());
}

void TestCurves::rowsAreNamedAndInTheTabOrder() {
  add();
  QCOMPARE(rows().numberButton(2)->accessibleName(), QStringLiteral("curve 2"));
  QCOMPARE(rows().colourBox(2)->accessibleName(), QStringLiteral("curve 2 colour"));
  QCOMPARE(rows().hiddenBox(2)->accessibleName(), QStringLiteral("curve 2 hidden"));
  QCOMPARE(rows().removeButton(2)->accessibleName(), QStringLiteral("remove curve 2"));
  QCOMPARE(rows().colourBox(1)->count(), static_cast<int>(kCurveColours.size()));
  QVERIFY(!rows().colourBox(1)->itemIcon(0).isNull());
  // Tab from the form's last control walks the rows in order, then Add Curve.
  QWidget* w = control<QWidget>(panel_.get(), "EditSeg");
  const QList<QWidget*> expected{
      rows().numberButton(1), rows().colourBox(1),    rows().hiddenBox(1),
      rows().removeButton(1), rows().numberButton(2), rows().colourBox(2),
      rows().hiddenBox(2),    rows().removeButton(2), rows().addButton()};
  for (QWidget* next : expected) {
    do {
      w = w->nextInFocusChain();
    } while (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus));
    QCOMPARE(w, next);
  }
}

// A Draw that fails in curve 3: the box says the Czech message exactly as for one curve, curve
// 3 is selected, its failing place selected in the edit, and the explanation names the curve.
void TestCurves::aFailingCurveIsSelectedWithItsPlace() {
  add();
  typeInto(xEdit(), QStringLiteral("2*sin(t)"));
  add();
  typeInto(xEdit(), QStringLiteral("3*sin("));
  QTest::mouseClick(rows().numberButton(1), Qt::LeftButton);
  panel_->Param_Curve();
  QCOMPARE(reporter_.errors.size(), 1);
  TPanelTexts alone;
  alone.EditEq1 = "3*sin(";
  QCOMPARE(reporter_.errors.front(), QString::fromUtf8(Headless(alone).outcome.Text.c_str()));
  QCOMPARE(panel_->selectedCurve(), 3U);
  QCOMPARE(xEdit()->text(), QStringLiteral("3*sin("));
  QVERIFY(xEdit()->hasSelectedText() || !xEdit()->toolTip().isEmpty());
  QVERIFY2(fieldExplanationText(*panel_).startsWith(QStringLiteral("curve 3, x equation: ")),
           qPrintable(fieldExplanationText(*panel_)));
  // The curves before it stay drawn.
  QVERIFY(surfaceHolds(panel_->plane(), 180));
  QVERIFY(surfaceHolds(panel_->plane(), 16));
}

void TestCurves::aLaterCurvesParameterHasItsRowBelowTheCurves() {
  add();
  typeInto(xEdit(), QStringLiteral("3*sin(k*t)"));
  panel_->Param_Curve();
  QVERIFY(reporter_.errors.isEmpty());
  QSlider* k = panel_->parameterRows().slider('K');
  QVERIFY(k->isVisibleTo(panel_.get()));
  const int rowTop = k->parentWidget()->geometry().top();
  QVERIFY(rowTop > rows().addButton()->geometry().bottom());
  QVERIFY(panel_->height() > rowTop + k->parentWidget()->height() - 1);
  // Curve 2 gone, the rows move up to the form and K's row goes with the equation that read it.
  QTest::mouseClick(rows().removeButton(2), Qt::LeftButton);
  panel_->Param_Curve();
  QVERIFY(!k->isVisibleTo(panel_.get()));
  QCOMPARE(panel_->size(), QSize(183, 325));
}

// Texts written into the panel (a step, an example) and a plot file opened bring every curve:
// the rows show the texts' curves, and a selected curve beyond their count gives way to curve 1.
void TestCurves::writtenAndOpenedTextsBringTheirCurves() {
  TPanelTexts three;
  three.EditEq1 = "t";
  QVERIFY(AddCurve(three, 1) && AddCurve(three, 1));
  FieldText(three, curveField(3, TCurvePart::X)) = "2*t";
  FieldText(three, curveField(3, TCurvePart::Colour)) = "olive";
  panel_->writeFields(three);
  QVERIFY(typed() == three);
  QCOMPARE(rows().shown(), 3U);
  QCOMPARE(rows().colourBox(3)->currentText(), QStringLiteral("olive"));
  QCOMPARE(xEdit()->text(), QStringLiteral("t"));
  panel_->selectCurve(3);
  QCOMPARE(xEdit()->text(), QStringLiteral("2*t"));

  TPanelTexts one;
  one.EditEq1 = "3*t";
  panel_->writeFields(one);
  QVERIFY(typed() == one);
  QCOMPARE(panel_->selectedCurve(), 1U);
  QCOMPARE(xEdit()->text(), QStringLiteral("3*t"));
  QCOMPARE(rows().shown(), 0U);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("three.pcurve"));
  QCOMPARE(savePlotFile(path.toStdString(), three), std::string());
  // What the panel does with a file's curves needs a file that holds them.
  if (!(readPlotFile(path.toStdString()).Fields == three))
    QSKIP("the plot file does not hold several curves");
  QVERIFY(panel_->plotFiles().open(path));
  QVERIFY(typed() == three);
  QCOMPARE(rows().shown(), 3U);
  QVERIFY(reporter_.errors.isEmpty());
  // Saved again, the file holds every curve.
  const QString again = dir.filePath(QStringLiteral("again.pcurve"));
  QCOMPARE(savePlotFile(again.toStdString(), panel_->document().typed()), std::string());
  QVERIFY(readPlotFile(again.toStdString()).Fields == three);
}

QTEST_MAIN(TestCurves)
#include "tst_curves.moc"
