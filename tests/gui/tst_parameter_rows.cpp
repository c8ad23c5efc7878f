// The parameters' rows of the panel: a row for each letter the equations read, a slider whose
// steps write the value's text and draw it, and refused steps that leave everything as it was.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "gui/app/control_panel_window.h"
#include "gui/app/desktop.h"
#include "gui/panel/parameter_rows.h"
#include "gui/play/animation.h"
#include "gui/plot/plot_view.h"
#include "gui_test_util.h"
#include "panel/frame_values.h"
#include "panel/plot_description.h"

using namespace paramcurve;
using namespace paramcurve::test;

class TestParameterRows : public QObject, private DesktopFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { configureApplication(); }
  void init() { startPanel(); }
  void cleanup() { closePanel(); }

  void usedLettersOfTheTranslatedEquations_data();
  void usedLettersOfTheTranslatedEquations();
  void rowsFollowTheEquationsAsTheyAreDrawn();
  void aSliderStepWritesItsTextAndDraws();
  void movesWhileADrawRunsAreMerged();
  void aStepThatWouldFailIsRefused();
  void aDragIsOneStepBack();
  void theFieldsExplanationsGoBelowTheRows();
  void thePlayButtonAnimatesTheParameter();

 private:
  QSlider* slider(char letter) { return panel_->parameterRows().slider(letter); }
  bool rowShown(char letter) { return slider(letter)->isVisibleTo(panel_.get()); }
  void drawEquations(const char* x, const char* y) {
    panel_->edit(TPanelField::EditEq1)->setText(QString::fromLatin1(x));
    panel_->edit(TPanelField::EditEq2)->setText(QString::fromLatin1(y));
    panel_->Param_Curve();
  }
  // Lets the step that is waiting be drawn.
  static void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
};

namespace {
unsigned bits(const char* letters) {
  unsigned b = 0;
  for (const char* c = letters; *c; ++c) {
    for (std::size_t i = 0; i < kParameterFields.size(); ++i) {
      if (kParameterFields[i].letter == *c) b |= 1u << i;
    }
  }
  return b;
}
}  // namespace

void TestParameterRows::usedLettersOfTheTranslatedEquations_data() {
  QTest::addColumn<QString>("x");
  QTest::addColumn<QString>("y");
  QTest::addColumn<int>("used");  // -1: an equation does not translate
  QTest::newRow("defaults") << "3*sin(3*t)"
                            << "3*cos(5*t)" << int(bits(""));
  QTest::newRow("lower case, both equations") << "k*t"
                                              << "r+sin(n)" << int(bits("KRN"));
  QTest::newRow("function names hold no letters") << "sin(t)+sqrt(t)+arcsin(t)+exp(t)"
                                                  << "ln(t)+abs(t)+fa(t)+pi" << int(bits(""));
  QTest::newRow("every letter") << "x+y+r+s"
                                << "z+k+n+t" << int(bits("RSZKNXY"));
  QTest::newRow("does not translate") << "k*("
                                      << "t" << -1;
}

void TestParameterRows::usedLettersOfTheTranslatedEquations() {
  QFETCH(QString, x);
  QFETCH(QString, y);
  QFETCH(int, used);
  const auto got = UsedParameters(x.toStdString(), y.toStdString());
  QCOMPARE(got ? int(*got) : -1, used);
}

void TestParameterRows::rowsFollowTheEquationsAsTheyAreDrawn() {
  // At start-up the panel is the form: no row, the form's size.
  for (const TParameterFields& p : kParameterFields) QVERIFY(!rowShown(p.letter));
  QCOMPARE(panel_->size(), QSize(183, 325));

  drawEquations("3*sin(3*t)+k", "3*cos(5*t)*(1+r)");
  QVERIFY(rowShown('K') && rowShown('R'));
  QVERIFY(!rowShown('S') && !rowShown('N') && !rowShown('X'));
  QVERIFY(panel_->height() > 325);
  QVERIFY(panel_->parameterRows().playButton('K')->isEnabled());
  QCOMPARE(slider('K')->accessibleName(), QStringLiteral("K slider"));
  // R's row stands above K's, in the table's order, both below the form's controls.
  QVERIFY(slider('R')->mapTo(panel_.get(), QPoint()).y() >= 306);
  QVERIFY(slider('R')->mapTo(panel_.get(), QPoint()).y() <
          slider('K')->mapTo(panel_.get(), QPoint()).y());

  // A value typed into a row that goes away is kept, and still drawn with.
  panel_->edit(parameterField('R'))->setText(QStringLiteral("0.5"));
  drawEquations("3*sin(3*t)+k", "3*cos(5*t)");
  QVERIFY(!rowShown('R') && rowShown('K'));
  QCOMPARE(panel_->readFields().Param('R').Value, std::string("0.5"));

  // While an equation does not translate, the rows stay as they were.
  drawEquations("3*sin(3*t)+z*(", "3*cos(5*t)");
  QVERIFY(rowShown('K') && !rowShown('Z'));
  reporter_.clear();

  // Back to the defaults: no row, the form's size.
  drawEquations("3*sin(3*t)", "3*cos(5*t)");
  for (const TParameterFields& p : kParameterFields) QVERIFY(!rowShown(p.letter));
  QCOMPARE(panel_->size(), QSize(183, 325));
}

void TestParameterRows::aSliderStepWritesItsTextAndDraws() {
  drawEquations("3*sin(3*t)*k/10", "3*cos(5*t)");
  QLineEdit* value = panel_->edit(parameterField('K'));
  QCOMPARE(slider('K')->value(), 0);

  struct Step {
    int key;
    int step;
    const char* text;
  };
  // From 0 to 10 by 100 steps; the keyboard moves one step, Page Up/Down ten.
  const Step steps[] = {{Qt::Key_Right, 1, "0.1"},
                        {Qt::Key_PageUp, 11, "1.1"},
                        {Qt::Key_Left, 10, "1"},
                        {Qt::Key_PageDown, 0, "0"}};
  slider('K')->setFocus();
  for (const Step& s : steps) {
    QTest::keyClick(slider('K'), static_cast<Qt::Key>(s.key));
    settle();
    QCOMPARE(slider('K')->value(), s.step);
    QCOMPARE(value->text(), QString::fromLatin1(s.text));
    Headless headless(panel_->readFields());
    QVERIFY(surfaceBytes(panel_->plane()) == surfaceBytes(headless.plane));
  }

  // Another range: the step's value is formed between the row's own ends.
  panel_->edit(parameterField('K', TParameterEnd::From))->setText(QStringLiteral("-1"));
  panel_->edit(parameterField('K', TParameterEnd::To))->setText(QStringLiteral("2"));
  slider('K')->setValue(70);
  settle();
  QCOMPARE(value->text(), QStringLiteral("1.1"));
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
}

void TestParameterRows::movesWhileADrawRunsAreMerged() {
  drawEquations("3*sin(3*t)+k/10", "3*cos(5*t)");
  QSignalSpy drawn(&panel_->explorer(), &TPlotExplorer::stepDrawn);
  for (int step = 1; step <= 40; ++step) slider('K')->setValue(step);
  settle();
  QCOMPARE(drawn.count(), 1);
  QCOMPARE(panel_->edit(parameterField('K'))->text(), QStringLiteral("4"));
}

void TestParameterRows::aStepThatWouldFailIsRefused() {
  panel_->edit(parameterField('K'))->setText(QStringLiteral("5"));
  drawEquations("3*sin(3*t)+ln(k)", "3*cos(5*t)");
  QVERIFY(reporter_.errors.isEmpty());
  QCOMPARE(slider('K')->value(), 50);
  const std::vector<std::uint8_t> before = surfaceBytes(panel_->plane());

  // Step 0 is K = 0, where LN fails: the handle goes back, the field and the picture stay,
  // a note says why, and no box opens.
  slider('K')->setValue(0);
  settle();
  QCOMPARE(slider('K')->value(), 50);
  QCOMPARE(panel_->edit(parameterField('K'))->text(), QStringLiteral("5"));
  QVERIFY(surfaceBytes(panel_->plane()) == before);
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
  const QString note = panel_->parameterRows().noteText();
  QVERIFY2(note.startsWith(QStringLiteral("K not changed: x equation: ")), qPrintable(note));

  // Ends the field reading refuses: refused the same way.
  panel_->edit(parameterField('K', TParameterEnd::To))->setText(QStringLiteral("1e39"));
  slider('K')->setValue(60);
  settle();
  QCOMPARE(slider('K')->value(), 50);
  QVERIFY(panel_->parameterRows().noteText().contains(QStringLiteral("K to")));
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
}

void TestParameterRows::aDragIsOneStepBack() {
  drawEquations("3*sin(3*t)*k/10", "3*cos(5*t)");
  const std::vector<std::uint8_t> start = surfaceBytes(panel_->plane());
  QLineEdit* value = panel_->edit(parameterField('K'));

  // A key's step is a step back of its own.
  slider('K')->setFocus();
  QTest::keyClick(slider('K'), Qt::Key_Right);
  settle();
  QCOMPARE(value->text(), QStringLiteral("0.1"));
  const std::vector<std::uint8_t> afterKey = surfaceBytes(panel_->plane());

  // A drag draws as it goes, and is one step however many it drew; a step refused during it
  // (none here) would leave the drag's last picture.
  slider('K')->setSliderDown(true);
  for (const int step : {20, 35, 50}) {
    slider('K')->setValue(step);
    settle();
  }
  slider('K')->setSliderDown(false);
  settle();
  QCOMPARE(value->text(), QStringLiteral("5"));
  QCOMPARE(panel_->explorer().history().Steps(), std::size_t{2});

  QVERIFY(panel_->explorer().stepBack());
  QCOMPARE(value->text(), QStringLiteral("0.1"));
  QCOMPARE(slider('K')->value(), 1);
  QVERIFY(surfaceBytes(panel_->plane()) == afterKey);
  QVERIFY(panel_->explorer().stepBack());
  QCOMPARE(value->text(), QStringLiteral("0"));
  QVERIFY(surfaceBytes(panel_->plane()) == start);
  QVERIFY(!panel_->explorer().stepBack());

  // A second drag starts a step of its own.
  slider('K')->setSliderDown(true);
  slider('K')->setValue(30);
  settle();
  slider('K')->setSliderDown(false);
  QCOMPARE(panel_->explorer().history().Steps(), std::size_t{1});
}

void TestParameterRows::thePlayButtonAnimatesTheParameter() {
  panel_->edit(parameterField('K', TParameterEnd::To))->setText(QStringLiteral("2"));
  drawEquations("3*sin(3*t)*k", "3*cos(5*t)");
  TAnimator& animator = panel_->animator();
  QPushButton* play = panel_->parameterRows().playButton('K');
  QTest::mouseClick(play, Qt::LeftButton);
  QVERIFY(animator.running());
  QCOMPARE(play->text(), QStringLiteral("Pause"));
  // Its frames are the slider's steps: the handle follows them.
  QTRY_VERIFY_WITH_TIMEOUT(animator.framesDrawn() >= 3, 5000);
  QTest::mouseClick(panel_->parameterRows().playButton('K'), Qt::LeftButton);
  QVERIFY(animator.paused());
  QCOMPARE(play->text(), QStringLiteral("Play"));
  const int drawn = animator.framesDrawn();
  const QString text = panel_->edit(parameterField('K'))->text();
  QCOMPARE(slider('K')->value(), drawn - 1);
  QCOMPARE(text, QString::fromStdString(FrameText(SliderValue(0, 2, drawn - 1))));
  animator.stop();
  // The run is one step back, to the picture before it.
  QVERIFY(panel_->explorer().stepBack());
  QCOMPARE(panel_->edit(parameterField('K'))->text(), QStringLiteral("0"));
  QCOMPARE(slider('K')->value(), 0);
}

// The rows and the area that explains the fields both live below the form's controls: the
// area goes below the rows, whatever comes first, and the panel holds both.
void TestParameterRows::theFieldsExplanationsGoBelowTheRows() {
  auto* area = panel_->findChild<QLabel*>(QStringLiteral("FieldExplanation"));
  const auto check = [&](int rows) {
    QVERIFY(area != nullptr && area->isVisible());
    int lowest = 0;
    for (const TParameterFields& p : kParameterFields) {
      if (!rowShown(p.letter)) continue;
      --rows;
      lowest = std::max(lowest, panel_->edit(p.to)->mapTo(panel_.get(), QPoint(0, 0)).y() +
                                    panel_->edit(p.to)->height());
    }
    QCOMPARE(rows, 0);
    QVERIFY2(area->y() >= lowest, qPrintable(QString::number(area->y())));
    QVERIFY(area->y() >= 312);
    QVERIFY(panel_->height() >= area->geometry().bottom());
  };
  panel_->edit(TPanelField::EditX1)->setText(QStringLiteral("-4x"));
  drawEquations("3*sin(3*t)+k+r", "3*cos(5*t)");
  area = panel_->findChild<QLabel*>(QStringLiteral("FieldExplanation"));
  check(2);
  drawEquations("3*sin(3*t)+k", "3*cos(5*t)");
  check(1);
  slider('K')->setValue(10);
  settle();
  check(1);
  drawEquations("3*sin(3*t)", "3*cos(5*t)");
  check(0);
  QCOMPARE(area->y(), 312);
  // Once there is nothing to explain the panel is the form again.
  panel_->edit(TPanelField::EditX1)->setText(QStringLiteral("-4"));
  panel_->Param_Curve();
  QCOMPARE(panel_->size(), QSize(183, 325));
}

QTEST_MAIN(TestParameterRows)
#include "tst_parameter_rows.moc"
