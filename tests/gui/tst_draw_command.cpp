// "Draw" from the panel's widgets: the surface it leaves must be the one the headless command
// draws for the same texts, and its errors and faults must reach the right box.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui/app/control_panel_window.h"
#include "gui/app/desktop.h"
#include "gui/shared/draw2d_window.h"
#include "gui_test_util.h"

using namespace paramcurve;
using namespace paramcurve::test;

// Each data row runs between init and cleanup, so every row starts from a freshly started panel
// with its default fields, and reporter_ starts empty, with nothing left from an earlier row.
class TestDrawCommand : public QObject, private DesktopFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { configureApplication(); }
  void init() { startPanel(); }
  void cleanup() { closePanel(); }

  void drawsWhatTheHeadlessCommandDraws_data();
  void drawsWhatTheHeadlessCommandDraws();
  void enterOnTheFocusedDrawButtonDraws();
  void engineMessageGoesToTheErrorBox_data();
  void engineMessageGoesToTheErrorBox();
  void faultGoesToTheGeneralReport_data();
  void faultGoesToTheGeneralReport();
  void errorBoxIsModalWithOneOk();
  void faultReportIsTitledWithTheProgram();

 private:
  // Types the texts into the panel, sets "Show Axes", and clicks "Draw"; returns the texts as
  // the headless command is to get them.
  TPanelTexts typeAndDraw(const Typing& typing, bool axes);
};

namespace {

// Writes text into the field of f whose text row has this object name. A name that matches no text
// row, such as a check box, leaves f unchanged.
void setField(TPanelTexts& f, const QString& name, const std::string& text) {
  for (const TFieldRow& row : kFieldRows) {
    if (isTextField(row) && name.toStdString() == row.objectName) FieldText(f, row.field) = text;
  }
}

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
 public:
  // Parenting the counter to the widget and installing it as that widget's filter lets it see each
  // event before the widget does.
  explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  // Returning false lets every event, paints included, go on to the widget, so counting does not
  // change what is drawn.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

// Fields that typing leaves out keep the values of a default-constructed TPanelTexts. The
// comparison with the headless run therefore relies on those defaults matching the texts that a
// fresh panel starts with.
TPanelTexts TestDrawCommand::typeAndDraw(const Typing& typing, bool axes) {
  TPanelTexts expected;
  for (const auto& [name, text] : typing) {
    auto* edit = control<QLineEdit>(panel_.get(), qPrintable(name));
    typeInto(edit, text);
    // The engine's form of the text, not the QString as typed, is what the headless command must
    // receive.
    setField(expected, name, toEngineText(text));
  }
  auto* box = control<QCheckBox>(panel_.get(), "CheckBox1");
  // A click toggles the box, so it is clicked only when its state differs from the one wanted.
  if (box->isChecked() != axes) clickThroughWindow(box);
  expected.CheckBox1 = axes;
  clickThroughWindow(control(panel_.get(), "Button1"));
  return expected;
}

void TestDrawCommand::drawsWhatTheHeadlessCommandDraws_data() {
  QTest::addColumn<Typing>("typing");
  QTest::addColumn<bool>("axes");
  // With no typing, the panel's start-up fields are drawn, once with the axes and once without.
  QTest::newRow("defaults") << Typing{} << true;
  QTest::newRow("defaults without axes") << Typing{} << false;
  QTest::newRow("other curve") << Typing{{"EditEq1", "2*cos(t)"},
                                         {"EditEq2", "sin(2*t)"},
                                         {"EditSeg", "120"}}
                               << true;
  QTest::newRow("other window")
      << Typing{{"EditX1", "-10"}, {"EditX2", "0.5"}, {"EditY1", "-3.5"}, {"EditY2", "12"}} << true;
  // X from lies above x to here, so the curve is drawn with the x direction reversed.
  QTest::newRow("mirrored, axes off") << Typing{{"EditX1", "4"}, {"EditX2", "-4"}} << false;
  // Leading spaces, a decimal comma and a fractional segment count must be read by the panel
  // exactly as by the headless command.
  QTest::newRow("sloppy numbers") << Typing{{"EditX1", "  -4"},
                                            {"EditT2", "6,2833"},
                                            {"EditSeg", "300.9"}}
                                  << true;
}

void TestDrawCommand::drawsWhatTheHeadlessCommandDraws() {
  QFETCH(Typing, typing);
  QFETCH(bool, axes);
  TDraw2DWindow& plot = panel_->draw2DWindow();
  const auto repaintsBefore = plot.repaintRequests();

  const TPanelTexts expected = typeAndDraw(typing, axes);

  // A failed run would report to reporter_ rather than draw, so both lists are checked before the
  // surfaces are compared.
  QVERIFY(reporter_.errors.isEmpty());
  QVERIFY(reporter_.faults.isEmpty());
  Headless headless(expected);
  QCOMPARE(static_cast<int>(headless.outcome.kind), static_cast<int>(TDrawOutcome::Kind::Drawn));
  // Both surfaces are compared byte for byte, not just for containing a curve.
  QVERIFY(surfaceBytes(panel_->plane()) == surfaceBytes(headless.plane));
  QVERIFY(surfaceHolds(panel_->plane(), kIndexBlue));
  // kIndexRed appears on the surface exactly when the axes are requested.
  QCOMPARE(surfaceHolds(panel_->plane(), kIndexRed), axes);
  // Shown at once, through the plane's own repaint.
  QCOMPARE(plot.repaintRequests(), repaintsBefore + 1);

  // Drawing again with the same fields gives the same picture, from a cleared surface.
  const auto first = surfaceBytes(panel_->plane());
  // A second Draw with the same fields must give identical bytes, which holds only if the surface
  // is cleared before it is drawn again.
  clickThroughWindow(control(panel_.get(), "Button1"));
  QVERIFY(surfaceBytes(panel_->plane()) == first);
}

void TestDrawCommand::enterOnTheFocusedDrawButtonDraws() {
  // Activation puts focus on the panel's default focus widget. The test expects that widget to be
  // Draw, so Return on it must plot.
  QApplication::setActiveWindow(panel_.get());
  QVERIFY(QTest::qWaitForWindowActive(panel_.get()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QVERIFY(surfaceHolds(panel_->plane(), kIndexBlue));
}

void TestDrawCommand::engineMessageGoesToTheErrorBox_data() {
  QTest::addColumn<Typing>("typing");
  QTest::addColumn<QString>("message");
  // "2 * T" fails to compile because of its spaces. The other rows check that a message with
  // diacritics and a letter outside Latin-1 reach the box unchanged.
  QTest::newRow("compile") << Typing{{"EditEq1", "2 * T"}} << QStringLiteral("Chybny vyraz");
  QTest::newRow("evaluation, with diacritics")
      << Typing{{"EditEq2", "ln(t-10)"}} << QStringLiteral("Nepřípustný argument logaritmu");
  QTest::newRow("a letter beyond latin-1")
      << Typing{{"EditEq1", "3*sin(3*\u03c4)"}} << QStringLiteral("Chybny vyraz");
}

void TestDrawCommand::engineMessageGoesToTheErrorBox() {
  QFETCH(Typing, typing);
  QFETCH(QString, message);
  // A plot first, so that "no curve" below shows the message's own run cleared the surface.
  clickThroughWindow(control(panel_.get(), "Button1"));
  QVERIFY(surfaceHolds(panel_->plane(), kIndexBlue));
  TDraw2DWindow& plot = panel_->draw2DWindow();
  const auto repaintsBefore = plot.repaintRequests();
  // Counts only the paints after this point, so the earlier plot's paints are not included.
  const PaintCounter painted(&plot);
  int paintsAtBox = -1;
  // onShow runs when the reporter shows the box and records how many paints the plot had by then.
  // The value stays -1 if no box is shown.
  reporter_.onShow = [&] { paintsAtBox = painted.paints; };

  const TPanelTexts expected = typeAndDraw(typing, true);

  // Exactly one message, equal to the expected one: Draw must not report a failure twice.
  QCOMPARE(reporter_.errors, QStringList{message});
  QVERIFY(reporter_.faults.isEmpty());
  QVERIFY(!surfaceHolds(panel_->plane(), kIndexBlue));
  // The command asks for no repaint; the window shows the cleared surface all the same, before
  // the box opens.
  QCOMPARE(plot.repaintRequests(), repaintsBefore);
  QVERIFY(paintsAtBox > 0);
  // The headless run with the same texts fails in the same way, so its surface is the same cleared
  // one.
  Headless headless(expected);
  QVERIFY(surfaceBytes(panel_->plane()) == surfaceBytes(headless.plane));
}

void TestDrawCommand::faultGoesToTheGeneralReport_data() {
  QTest::addColumn<Typing>("typing");
  QTest::addColumn<QString>("report");
  // Each row makes the engine raise a floating point fault. Those faults go to the general report,
  // not the error box.
  QTest::newRow("empty window") << Typing{{"EditX1", "4"}}
                                << QStringLiteral("Floating point division by zero.");
  QTest::newRow("no segments") << Typing{{"EditSeg", "0"}}
                               << QStringLiteral("Floating point division by zero.");
  QTest::newRow("number too large")
      << Typing{{"EditY2", "1e40"}} << QStringLiteral("Floating point overflow.");
  QTest::newRow("segments beyond 32 bits")
      << Typing{{"EditSeg", "1e10"}} << QStringLiteral("Invalid floating point operation.");
}

void TestDrawCommand::faultGoesToTheGeneralReport() {
  QFETCH(Typing, typing);
  QFETCH(QString, report);
  TDraw2DWindow& plot = panel_->draw2DWindow();
  const auto repaintsBefore = plot.repaintRequests();
  // A window that is not exposed gets no paint events, so without this wait paintsAtBox could be 0
  // even when the window is shown correctly.
  QVERIFY(QTest::qWaitForWindowExposed(&plot));
  const PaintCounter painted(&plot);
  int paintsAtBox = -1;
  reporter_.onShow = [&] { paintsAtBox = painted.paints; };

  typeAndDraw(typing, true);

  QCOMPARE(reporter_.faults, QStringList{report});
  QVERIFY(reporter_.errors.isEmpty());
  QVERIFY(!surfaceHolds(panel_->plane(), kIndexBlue));
  QCOMPARE(plot.repaintRequests(), repaintsBefore);
  QVERIFY(paintsAtBox > 0);
  // The program goes on: the next Draw with sound fields plots.
  typeAndDraw(Typing{{"EditX1", "-4"}, {"EditY2", "4"}, {"EditSeg", "500"}}, true);
  QVERIFY(surfaceHolds(panel_->plane(), kIndexBlue));
}

// The real box, closed from a timer while its command waits for it.
void TestDrawCommand::errorBoxIsModalWithOneOk() {
  // A separate desktop with its own counting reporter shows the real message box instead of
  // recording the text.
  CountingReporter counting;
  auto panel = startDesktop(counting);
  typeInto(control<QLineEdit>(panel.get(), "EditEq1"), QStringLiteral("2 * T"));

  bool inspected = false;
  // The single shot fires only once an event loop runs, which here is the loop of the box opened
  // by the click below. A QVERIFY that fails inside the lambda returns only from the lambda, so
  // `inspected` stays false and the check after the click catches it.
  QTimer::singleShot(0, this, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box != nullptr);
    QCOMPARE(box->windowTitle(), QStringLiteral("Error"));
    QCOMPARE(box->text(), QStringLiteral("Chybny vyraz"));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    QCOMPARE(box->buttons().size(), 1);
    QAbstractButton* ok = box->buttons().first();
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(box->defaultButton(), ok);
    QCOMPARE(box->escapeButton(), ok);
    // While the box is open the panel takes no clicks: "Draw" does not run again.
    clickThroughWindow(control(panel.get(), "Button1"));
    QCOMPARE(counting.shown, 1);
    inspected = true;
    // Escape closes the box through its escape button, which is the same OK.
    QTest::keyClick(box, Qt::Key_Escape);
  });
  // This is set up before the click, because the click does not return until the box is closed.
  closeModalBoxLater(this);
  clickThroughWindow(control(panel.get(), "Button1"));
  QVERIFY(inspected);
  QCOMPARE(counting.shown, 1);
  // No modal widget may remain open after the command returns.
  QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestDrawCommand::faultReportIsTitledWithTheProgram() {
  CountingReporter counting;
  auto panel = startDesktop(counting);
  // With x to equal to x from, the x range is empty, and Draw raises the division-by-zero fault.
  typeInto(control<QLineEdit>(panel.get(), "EditX2"), QStringLiteral("-4"));

  bool inspected = false;
  QTimer::singleShot(0, this, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box != nullptr);
    // The program file's name without its extension.
    QCOMPARE(box->windowTitle(), QStringLiteral("tst_draw_command"));
    QCOMPARE(box->text(), QStringLiteral("Floating point division by zero."));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->buttons().first()->text(), QStringLiteral("OK"));
    QCOMPARE(box->defaultButton(), box->buttons().first());
    inspected = true;
    // Return presses the default button, which is the only OK.
    QTest::keyClick(box, Qt::Key_Return);
  });
  closeModalBoxLater(this);
  clickThroughWindow(control(panel.get(), "Button1"));
  QVERIFY(inspected);
  QCOMPARE(counting.shown, 1);
}

QTEST_MAIN(TestDrawCommand)
#include "tst_draw_command.moc"
