// The picture's options in the windows: "Show Grid" (G) and "Draw Defined Parts" (Ctrl+Shift+D)
// in the plot window's menu, each checked as its flag says and drawn as one step; the note of the
// points the defined parts left out; a parameter's family on its row, one letter at a time.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "gui/app/control_panel_window.h"
#include "gui/app/desktop.h"
#include "gui/files/plot_files.h"
#include "gui/panel/parameter_rows.h"
#include "gui/plot/picture_options.h"
#include "gui/plot/plot_view.h"
#include "gui/shared/draw2d_window.h"
#include "gui/shared/plot_notes.h"
#include "gui/shared/window_actions.h"
#include "gui_test_util.h"
#include "panel/plot_file.h"

using namespace paramcurve;
using namespace paramcurve::test;

class TestPictureOptions : public QObject, private DesktopFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { configureApplication(); }
  void init() {
    startPanel();
    QVERIFY(QTest::qWaitForWindowExposed(&plot()));
  }
  void cleanup() { closePanel(); }

  void theOptionsAreCheckableEntriesOfThePicture();
  void gInThePlotWindowDrawsTheGridAsOneStep();
  void gInAnEditTypesALetter();
  void drawDefinedPartsKeepsTheCurveAndNotesWhatItLeftOut();
  void familyBoxesAreOneLetterAtATime();
  void aPlotFileWithAFamilyShowsItChecked();

 private:
  TDraw2DWindow& plot() { return panel_->draw2DWindow(); }
  QAction* entry(TWindowAction id) { return panel_->actions().action(id); }
  static void activate(QWidget& window) {
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
  }
  void drawEquations(const char* x, const char* y) {
    panel_->edit(TPanelField::EditEq1)->setText(QString::fromLatin1(x));
    panel_->edit(TPanelField::EditEq2)->setText(QString::fromLatin1(y));
    panel_->Param_Curve();
  }
  QString plotNote() { return plot().notes().isVisible() ? plot().notes().text() : QString(); }
};

// The three entries follow the picture's size entries in the picture's part of the menu, each
// checkable and off at start-up, with their keys.
void TestPictureOptions::theOptionsAreCheckableEntriesOfThePicture() {
  const QList<QAction*> picture = panel_->actions().menuActions(TActionMenu::Picture);
  QStringList last;
  for (qsizetype i = picture.size() - 3; i < picture.size(); ++i) {
    QAction* a = picture[i];
    QVERIFY(a->isCheckable());
    QVERIFY(!a->isChecked());
    last << a->text() + "|" + a->shortcut().toString();
  }
  QCOMPARE(last, (QStringList{"Show Grid|G", "Draw Defined Parts|Ctrl+Shift+D",
                              "Draw as You Type|Ctrl+Shift+T"}));
  QCOMPARE(picture[picture.size() - 4]->objectName(), QStringLiteral("picture-size"));
}

// G turns the grid on and draws: the window shows what the headless Draw of the texts with the
// grid gives, which is not the picture without it; Ctrl+Z is the step back to it, the entry
// unchecked again.
void TestPictureOptions::gInThePlotWindowDrawsTheGridAsOneStep() {
  panel_->Param_Curve();
  const std::vector<std::uint8_t> without = surfaceBytes(panel_->plane());
  activate(plot());
  QTest::keyClick(&plot(), Qt::Key_G);
  TPanelTexts grid = panel_->readFields();
  QVERIFY(grid.Grid);
  QVERIFY(entry(TWindowAction::ShowGrid)->isChecked());
  QCOMPARE(panel_->explorer().history().Steps(), std::size_t{1});
  Headless headless(grid);
  QCOMPARE(surfaceBytes(panel_->plane()), surfaceBytes(headless.plane));
  QVERIFY(surfaceBytes(panel_->plane()) != without);

  QTest::keyClick(&plot(), Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(!panel_->readFields().Grid);
  QVERIFY(!entry(TWindowAction::ShowGrid)->isChecked());
  QCOMPARE(surfaceBytes(panel_->plane()), without);
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
}

// The key is the plot window's alone: in the panel it is a letter of the equation.
void TestPictureOptions::gInAnEditTypesALetter() {
  panel_->Param_Curve();
  activate(*panel_);
  QLineEdit* x = panel_->edit(TPanelField::EditEq1);
  x->setFocus();
  x->end(false);
  QTest::keyClick(x, Qt::Key_G);
  QCOMPARE(x->text(), QStringLiteral("3*sin(3*t)g"));
  QVERIFY(!panel_->readFields().Grid);
  QCOMPARE(panel_->explorer().history().Steps(), std::size_t{0});
}

// Where the curve does not evaluate (sqrt of a negative number below t = 3), the Draw with the
// defined parts draws the rest and the plot window's note says how many points it left out; the
// next picture without any takes the note away. No box opens either time.
void TestPictureOptions::drawDefinedPartsKeepsTheCurveAndNotesWhatItLeftOut() {
  drawEquations("sqrt(t-3)", "3*cos(5*t)");
  QCOMPARE(reporter_.errors.size(), 1);  // without the option: the engine's message, as ever
  reporter_.clear();

  activate(plot());
  QTest::keyClick(&plot(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
  QVERIFY(panel_->readFields().DefinedParts);
  QVERIFY(entry(TWindowAction::DrawDefinedParts)->isChecked());
  Headless headless(panel_->readFields());
  QVERIFY(headless.outcome.LeftOut.Count > 0);
  const QString note = QString::fromStdString(LeftOutNote(headless.outcome));
  QCOMPARE(plotNote(), note);
  QCOMPARE(panel_->pictureOptions().noteText(), note);
  QCOMPARE(surfaceBytes(panel_->plane()), surfaceBytes(headless.plane));

  // A picture in which every point evaluates: the note goes.
  drawEquations("sqrt(t+3)", "3*cos(5*t)");
  QVERIFY(reporter_.errors.isEmpty());
  QCOMPARE(plotNote(), QString());
  QCOMPARE(panel_->pictureOptions().noteText(), QString());
}

// Each shown row has its family box and count; checking one writes the plot's family and draws it
// as one step, and checking another letter's unchecks the first; a new count of the checked
// family draws again; unchecking it leaves the plot without a family.
void TestPictureOptions::familyBoxesAreOneLetterAtATime() {
  drawEquations("3*sin(3*t)+k", "3*cos(5*t)*(1+r)");
  TParameterRows& rows = panel_->parameterRows();
  QCheckBox* k = rows.familyBox('K');
  QCheckBox* r = rows.familyBox('R');
  QVERIFY(k->isVisibleTo(panel_.get()) && r->isVisibleTo(panel_.get()));
  QCOMPARE(k->accessibleName(), QStringLiteral("parameter K family"));
  QCOMPARE(rows.familyCount('K')->accessibleName(), QStringLiteral("parameter K family count"));
  QCOMPARE(rows.familyCount('K')->value(), 5);
  QCOMPARE(rows.familyCount('K')->minimum(), int(kMinFamily));
  QCOMPARE(rows.familyCount('K')->maximum(), int(kMaxFamily));
  QVERIFY(!k->isChecked() && !r->isChecked());

  struct Click {
    QAbstractButton* box;
    const char* family;
    bool kChecked, rChecked;
  };
  const Click clicks[] = {
      {k, "param-K:5", true, false},
      {r, "param-R:5", false, true},
      {r, "", false, false},
  };
  std::size_t steps = 0;
  for (const Click& c : clicks) {
    clickThroughWindow(c.box);
    QCOMPARE(panel_->readFields().Family, std::string(c.family));
    QCOMPARE(panel_->document().pictureTexts()->Family, std::string(c.family));
    QCOMPARE(k->isChecked(), c.kChecked);
    QCOMPARE(r->isChecked(), c.rChecked);
    QCOMPARE(panel_->explorer().history().Steps(), ++steps);
  }

  clickThroughWindow(k);
  rows.familyCount('K')->setValue(7);
  QCOMPARE(panel_->readFields().Family, std::string("param-K:7"));
  QCOMPARE(panel_->explorer().history().Steps(), steps + 2);
  // Back a step: the count of the step before, in the box as in the texts.
  QVERIFY(panel_->explorer().stepBack());
  QCOMPARE(panel_->readFields().Family, std::string("param-K:5"));
  QCOMPARE(rows.familyCount('K')->value(), 5);
  QVERIFY(k->isChecked());
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
}

void TestPictureOptions::aPlotFileWithAFamilyShowsItChecked() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("family.pcurve"));
  TPanelTexts fields;
  fields.EditEq1 = "3*sin(3*t)+n";
  fields.Family = "param-N:9";
  QVERIFY(savePlotFile(path.toStdString(), fields).empty());
  QVERIFY(panel_->plotFiles().open(path));
  TParameterRows& rows = panel_->parameterRows();
  QVERIFY(rows.familyBox('N')->isChecked());
  QVERIFY(rows.familyBox('N')->isVisibleTo(panel_.get()));
  QCOMPARE(rows.familyCount('N')->value(), 9);
  QVERIFY(!rows.familyBox('K')->isChecked());
}

QTEST_MAIN(TestPictureOptions)
#include "tst_picture_options.moc"
