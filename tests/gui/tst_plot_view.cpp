// Exploring and keeping the picture in the plot window, through synthetic wheel, mouse, key and
// context-menu events: each change of view writes the scale fields and leaves the surface that
// the Draw command gives for the panel's texts; a change that would not draw changes nothing.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <optional>

#include "gui/app/control_panel_window.h"
#include "gui/app/desktop.h"
#include "gui/plot/plot_view.h"
#include "gui/shared/draw2d_window.h"
#include "gui_test_util.h"
#include "panel/field_number.h"
#include "panel/plot_export.h"
#include "panel/view.h"
#include "plane/png.h"

using namespace paramcurve;
using namespace paramcurve::test;

class TestPlotView : public QObject, private DesktopFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { configureApplication(); }
  void init();
  void cleanup() { closePanel(); }

  void gesturesBeforeAnyDrawDoNothing();
  void wheelZoomsAboutThePointerAndAddsUpFineSteps();
  void dragPansWhileMovingAsOneStep();
  void shiftDragZoomsToTheRectangle();
  void keysZoomPanStepBackAndGoHome();
  void gesturesStartFromTheWindowOnScreen();
  void refusedChangeLeavesEverythingAsItWas_data();
  void refusedChangeLeavesEverythingAsItWas();
  void zoomStopsWhereTheFieldsCannotHoldTheWindow();
  void drawClickStartsANewHistory();
  void coordinatesUnderThePointerAreNotDrawn();
  void contextMenuAndShortcutsKeepThePicture();
  void savingWritesThePictureOrSaysWhyNot();
  void busyCursorWhileADrawOfUnknownCostRuns();

 private:
  QStringList scaleTexts() const;
  // The surface must be what the Draw command gives for the panel's texts as they now stand.
  void verifySurfaceIsTheDrawOfTheFields();
  void draw() { clickThroughWindow(control(panel_.get(), "Button1")); }
  void wheel(QPoint at, int angle);
  TDraw2DWindow& plot() { return panel_->draw2DWindow(); }
};

void TestPlotView::init() {
  startPanel();
  QVERIFY(QTest::qWaitForWindowExposed(&plot()));
}

QStringList TestPlotView::scaleTexts() const {
  QStringList texts;
  for (const TPanelField field : kScaleFields) texts << panel_->edit(field)->text();
  return texts;
}

void TestPlotView::verifySurfaceIsTheDrawOfTheFields() {
  Headless headless(panel_->readFields());
  QCOMPARE(static_cast<int>(headless.outcome.kind), static_cast<int>(TDrawOutcome::Kind::Drawn));
  QVERIFY(surfaceBytes(panel_->plane()) == surfaceBytes(headless.plane));
}

void TestPlotView::wheel(QPoint at, int angle) {
  QWheelEvent event(QPointF(at), QPointF(plot().mapToGlobal(at)), QPoint(), QPoint(0, angle),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&plot(), &event);
}

void TestPlotView::gesturesBeforeAnyDrawDoNothing() {
  const auto white = surfaceBytes(panel_->plane());
  const QStringList texts = scaleTexts();
  wheel({100, 100}, 120);
  QTest::mousePress(&plot(), Qt::LeftButton, Qt::NoModifier, {200, 200});
  QTest::mouseMove(&plot(), {260, 230});
  QTest::mouseRelease(&plot(), Qt::LeftButton, Qt::NoModifier, {260, 230});
  QTest::mousePress(&plot(), Qt::LeftButton, Qt::ShiftModifier, {100, 100});
  QTest::mouseMove(&plot(), {300, 300});
  QTest::mouseRelease(&plot(), Qt::LeftButton, Qt::ShiftModifier, {300, 300});
  for (const Qt::Key key : {Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Left, Qt::Key_Home})
    QTest::keyClick(&plot(), key);
  QTest::keyClick(&plot(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(scaleTexts(), texts);
  QVERIFY(surfaceBytes(panel_->plane()) == white);
  QVERIFY(!panel_->explorer().history().HasView());
  QCOMPARE(panel_->explorer().coordinatesText(), QString());
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
}

void TestPlotView::wheelZoomsAboutThePointerAndAddsUpFineSteps() {
  draw();
  // Three eighths of a notch do nothing; the fourth completes it.
  for (int i = 0; i < 3; ++i) wheel({100, 400}, 30);
  QCOMPARE(scaleTexts(), (QStringList{"-4", "4", "-4", "4"}));
  wheel({100, 400}, 30);
  // World (-2.4, -2.4) under pixel (100, 400); the window shrinks to 6.4 about it.
  QCOMPARE(scaleTexts(), (QStringList{"-3.68", "2.72", "-3.68", "2.72"}));
  verifySurfaceIsTheDrawOfTheFields();
  QCOMPARE(panel_->plane().MapX(-2.4), 100);
  QCOMPARE(panel_->plane().MapY(-2.4), 400);

  // Many notches in and out: the point under the pointer stays within a pixel.
  for (int i = 0; i < 12; ++i) wheel({100, 400}, 120);
  QVERIFY(qAbs(panel_->plane().MapX(-2.4) - 100) <= 1);
  QVERIFY(qAbs(panel_->plane().MapY(-2.4) - 400) <= 1);
  wheel({100, 400}, -240);
  QVERIFY(qAbs(panel_->plane().MapX(-2.4) - 100) <= 1);
  QCOMPARE(panel_->explorer().history().Steps(), std::size_t{15});
  verifySurfaceIsTheDrawOfTheFields();
}

void TestPlotView::dragPansWhileMovingAsOneStep() {
  draw();
  QTest::mousePress(&plot(), Qt::LeftButton, Qt::NoModifier, {200, 200});
  QTest::mouseMove(&plot(), {250, 200});
  // The curve follows while the button is still down: 50 pixels of 0.016.
  QCOMPARE(scaleTexts(), (QStringList{"-4.8", "3.2", "-4", "4"}));
  verifySurfaceIsTheDrawOfTheFields();
  QTest::mouseMove(&plot(), {250, 250});
  QCOMPARE(scaleTexts(), (QStringList{"-4.8", "3.2", "-3.2", "4.8"}));
  QTest::mouseRelease(&plot(), Qt::LeftButton, Qt::NoModifier, {250, 250});
  verifySurfaceIsTheDrawOfTheFields();
  QCOMPARE(panel_->explorer().history().Steps(), std::size_t{1});

  QTest::keyClick(&plot(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(scaleTexts(), (QStringList{"-4", "4", "-4", "4"}));
  verifySurfaceIsTheDrawOfTheFields();
  QCOMPARE(panel_->explorer().history().Steps(), std::size_t{0});
}

void TestPlotView::shiftDragZoomsToTheRectangle() {
  draw();
  QTest::mousePress(&plot(), Qt::LeftButton, Qt::ShiftModifier, {375, 250});
  QTest::mouseMove(&plot(), {125, 125});
  auto* band = plot().findChild<QWidget*>(QStringLiteral("ZoomRectangle"));
  QVERIFY(band != nullptr && band->isVisible());
  QCOMPARE(band->geometry(), QRect(125, 125, 250, 125));
  // Nothing changes until the button is let go.
  QCOMPARE(scaleTexts(), (QStringList{"-4", "4", "-4", "4"}));
  QTest::mouseRelease(&plot(), Qt::LeftButton, Qt::ShiftModifier, {125, 125});
  QVERIFY(!band->isVisible());
  QCOMPARE(scaleTexts(), (QStringList{"-2", "2", "0", "2"}));
  verifySurfaceIsTheDrawOfTheFields();

  // A rectangle without height changes nothing.
  QTest::mousePress(&plot(), Qt::LeftButton, Qt::ShiftModifier, {10, 100});
  QTest::mouseRelease(&plot(), Qt::LeftButton, Qt::ShiftModifier, {300, 100});
  QCOMPARE(scaleTexts(), (QStringList{"-2", "2", "0", "2"}));
}

void TestPlotView::keysZoomPanStepBackAndGoHome() {
  draw();
  QTest::keyClick(&plot(), Qt::Key_Plus);
  QCOMPARE(scaleTexts(), (QStringList{"-3.2", "3.2", "-3.2", "3.2"}));
  QTest::keyClick(&plot(), Qt::Key_Right);  // a tenth of 6.4
  QCOMPARE(scaleTexts(), (QStringList{"-2.56", "3.84", "-3.2", "3.2"}));
  QTest::keyClick(&plot(), Qt::Key_Up);
  QCOMPARE(scaleTexts(), (QStringList{"-2.56", "3.84", "-2.56", "3.84"}));
  QTest::keyClick(&plot(), Qt::Key_Minus);
  QCOMPARE(scaleTexts(), (QStringList{"-3.36", "4.64", "-3.36", "4.64"}));
  QTest::keyClick(&plot(), Qt::Key_Left);
  QTest::keyClick(&plot(), Qt::Key_Down);
  QCOMPARE(scaleTexts(), (QStringList{"-4.16", "3.84", "-4.16", "3.84"}));
  verifySurfaceIsTheDrawOfTheFields();

  // One step back a key.
  QTest::keyClick(&plot(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(scaleTexts(), (QStringList{"-4.16", "3.84", "-3.36", "4.64"}));
  QTest::keyClick(&plot(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(scaleTexts(), (QStringList{"-3.36", "4.64", "-3.36", "4.64"}));
  verifySurfaceIsTheDrawOfTheFields();

  // Home: the view of the last click of "Draw", itself a step that Ctrl+Z takes back.
  QTest::keyClick(&plot(), Qt::Key_Home);
  QCOMPARE(scaleTexts(), (QStringList{"-4", "4", "-4", "4"}));
  verifySurfaceIsTheDrawOfTheFields();
  QTest::keyClick(&plot(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(scaleTexts(), (QStringList{"-3.36", "4.64", "-3.36", "4.64"}));
  for (int i = 0; i < 10; ++i) QTest::keyClick(&plot(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(scaleTexts(), (QStringList{"-4", "4", "-4", "4"}));

  // Forward again, by either key, through the steps that Ctrl+Z went back over.
  QTest::keyClick(&plot(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(scaleTexts(), (QStringList{"-3.2", "3.2", "-3.2", "3.2"}));
  QTest::keyClick(&plot(), Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(scaleTexts(), (QStringList{"-2.56", "3.84", "-3.2", "3.2"}));
  verifySurfaceIsTheDrawOfTheFields();
  // A new step drops the steps ahead: forward then does nothing.
  QTest::keyClick(&plot(), Qt::Key_Plus);
  const QStringList zoomed = scaleTexts();
  QTest::keyClick(&plot(), Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(scaleTexts(), zoomed);
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
}

// Texts typed since the last Draw are not where a gesture starts; the Draw it runs reads them.
void TestPlotView::gesturesStartFromTheWindowOnScreen() {
  draw();
  typeInto(control<QLineEdit>(panel_.get(), "EditX1"), QStringLiteral("-1"));
  typeInto(control<QLineEdit>(panel_.get(), "EditEq1"), QStringLiteral("2*sin(3*t)"));
  QTest::keyClick(&plot(), Qt::Key_Plus);
  QCOMPARE(scaleTexts(), (QStringList{"-3.2", "3.2", "-3.2", "3.2"}));
  QCOMPARE(panel_->readFields().EditEq1, std::string("2*sin(3*t)"));
  verifySurfaceIsTheDrawOfTheFields();
}

void TestPlotView::refusedChangeLeavesEverythingAsItWas_data() {
  QTest::addColumn<QStringList>("window");
  QTest::addColumn<QString>("equation");
  QTest::addColumn<QString>("why");
  // 1500 / 6.4e-7 pixels from the middle no longer fits 32 bits; 1500 / 8e-7 does. The note
  // names the field where it failed and says what the text means.
  QTest::newRow("far points leave the 32-bit range")
      << QStringList{"-4e-7", "4e-7", "-4", "4"} << QString()
      << QStringLiteral(
             "View not changed: x to: Invalid floating point operation (a result is "
             "undefined or outside the integer range)");
  QTest::newRow("an equation typed since that does not compile")
      << QStringList{"-4", "4", "-4", "4"} << QStringLiteral("2 * T")
      << QStringLiteral("View not changed: x equation: Chybny vyraz (invalid expression)");
}

void TestPlotView::refusedChangeLeavesEverythingAsItWas() {
  QFETCH(QStringList, window);
  QFETCH(QString, equation);
  QFETCH(QString, why);
  for (int i = 0; i < 4; ++i) typeInto(panel_->edit(kScaleFields[i]), window[i]);
  draw();
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
  if (!equation.isEmpty()) typeInto(control<QLineEdit>(panel_.get(), "EditEq1"), equation);
  const auto picture = surfaceBytes(panel_->plane());
  const TControl_Panel model = panel_->model();
  const double x1 = panel_->plane().X1, kx = panel_->plane().KX;

  QTest::keyClick(&plot(), Qt::Key_Plus);
  wheel({30, 40}, 120);

  QCOMPARE(scaleTexts(), window);
  QVERIFY(surfaceBytes(panel_->plane()) == picture);
  QCOMPARE(panel_->plane().X1, x1);
  QCOMPARE(panel_->plane().KX, kx);
  QCOMPARE(panel_->model().ErrText, model.ErrText);
  QCOMPARE(panel_->model().EqX, model.EqX);
  QCOMPARE(panel_->explorer().history().Steps(), std::size_t{0});
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
  QCOMPARE(panel_->explorer().noteText(), why);
  // The note lies below the picture, never over it, in the window that grew to hold it.
  auto* note = plot().findChild<QWidget*>(QStringLiteral("PlotNote"));
  QVERIFY(note != nullptr && note->isVisible());
  QVERIFY(!plot().pictureRect().intersects(note->geometry()));
  QVERIFY(plot().rect().contains(note->geometry()));
}

// Near 1000 the 6-byte real steps by 2^-30: once a quarter pixel is finer than that, texts
// that say the window soon cannot be found, and the zoom stops there, though the Draw itself
// would still draw.
void TestPlotView::zoomStopsWhereTheFieldsCannotHoldTheWindow() {
  typeInto(control<QLineEdit>(panel_.get(), "EditEq1"), QStringLiteral("1000+t/1000000"));
  typeInto(control<QLineEdit>(panel_.get(), "EditX1"), QStringLiteral("1000"));
  typeInto(control<QLineEdit>(panel_.get(), "EditX2"), QStringLiteral("1000.00001"));
  clickThroughWindow(control(panel_.get(), "CheckBox1"));  // no axis far away at x = 0
  draw();
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
  int zooms = 0;
  while (zooms < 40 && panel_->explorer().zoomAt(QPointF(200, 250), 1.25)) ++zooms;
  QVERIFY2(zooms >= 5 && zooms < 40, qPrintable(QString::number(zooms)));
  QCOMPARE(panel_->explorer().noteText(),
           QStringLiteral("View not changed: the fields cannot hold this window"));
  verifySurfaceIsTheDrawOfTheFields();
  // Still a window, many of the 6-byte real's steps wide.
  const TPanelTexts fields = panel_->readFields();
  QVERIFY(FieldNumber(fields.EditX2) - FieldNumber(fields.EditX1) > 100 * 0x1p-30);
}

void TestPlotView::drawClickStartsANewHistory() {
  draw();
  QTest::keyClick(&plot(), Qt::Key_Plus);
  QTest::keyClick(&plot(), Qt::Key_Plus);
  typeInto(control<QLineEdit>(panel_.get(), "EditY2"), QStringLiteral("3"));
  draw();
  QCOMPARE(panel_->explorer().history().Steps(), std::size_t{0});
  QTest::keyClick(&plot(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(scaleTexts(), (QStringList{"-2.56", "2.56", "-2.56", "3"}));
  QTest::keyClick(&plot(), Qt::Key_Left);
  QTest::keyClick(&plot(), Qt::Key_Home);
  QCOMPARE(scaleTexts(), (QStringList{"-2.56", "2.56", "-2.56", "3"}));
}

void TestPlotView::coordinatesUnderThePointerAreNotDrawn() {
  QTest::mouseMove(&plot(), {250, 250});
  QCOMPARE(panel_->explorer().coordinatesText(), QString());  // no window yet
  draw();
  const auto picture = surfaceBytes(panel_->plane());
  QTest::mouseMove(&plot(), {251, 249});
  QCOMPARE(panel_->explorer().coordinatesText(), QStringLiteral("x = 0.016   y = 0.016"));
  QTest::mouseMove(&plot(), {250, 250});
  QCOMPARE(panel_->explorer().coordinatesText(), QStringLiteral("x = 0   y = 0"));
  QTest::mouseMove(&plot(), {0, 499});
  QCOMPARE(panel_->explorer().coordinatesText(), QStringLiteral("x = -4   y = -3.984"));
  auto* label = plot().findChild<QWidget*>(QStringLiteral("PointerCoordinates"));
  QVERIFY(plot().rect().contains(label->geometry()));
  QVERIFY(surfaceBytes(panel_->plane()) == picture);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&plot(), &leave);
  QCOMPARE(panel_->explorer().coordinatesText(), QString());
}

void TestPlotView::contextMenuAndShortcutsKeepThePicture() {
  TPlotExplorer& explorer = panel_->explorer();
  QMenu& menu = explorer.contextMenu();
  QAction* command = menu.actions().at(2);
  QVERIFY(!command->isEnabled());  // no picture drawn from texts yet

  typeInto(control<QLineEdit>(panel_.get(), "EditEq1"), QStringLiteral("2*sin(t)"));
  draw();
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(100, 100),
                          plot().mapToGlobal(QPoint(100, 100)));
  QCoreApplication::sendEvent(&plot(), &event);
  QTRY_VERIFY(menu.isVisible());
  QStringList texts;
  for (QAction* a : menu.actions()) texts << a->text() + "|" + a->shortcut().toString();
  // The plot's files follow the picture's entries, behind a separator of their own.
  QCOMPARE(texts, (QStringList{"Save Image...|Ctrl+E",
                               "Copy Image|Ctrl+C",
                               "Copy as Command|",
                               "Trace|T",
                               "Copy Points|",
                               "Table of Points|Ctrl+T",
                               "Add Curve|Ctrl+Shift+N",
                               "Fit Picture to Window|Ctrl+Shift+F",
                               "Picture Size...|",
                               "Show Grid|G",
                               "Draw Defined Parts|Ctrl+Shift+D",
                               "Draw as You Type|Ctrl+Shift+T",
                               "|",
                               "Open Plot...|Ctrl+O",
                               "Save Plot|Ctrl+S",
                               "Save Plot As...|Ctrl+Shift+S",
                               "Play Curve|P",
                               "Save Sound...|",
                               "Animate...|",
                               "Save Animation...|",
                               "|",
                               "Show Control Panel|F6",
                               "Equation Syntax|",
                               "About paramcurve|"}));
  command->trigger();
  menu.close();
  QCOMPARE(QGuiApplication::clipboard()->text(),
           QStringLiteral("paramcurve render --x='2*sin(t)' --y='3*cos(5*t)' --x-from='-4'"
                          " --x-to='4' --y-from='-4' --y-to='4' --t-from='0' --t-to='6.2833'"
                          " --segments='500' --output='plot.png'"));

  // Ctrl+C in the plot window: the surface's pixels, colour for colour.
  plot().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&plot()));
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(&plot(), Qt::Key_C, Qt::ControlModifier);
  const QImage copied = QGuiApplication::clipboard()->image();
  QCOMPARE(copied.size(), QSize(500, 500));
  const QImage surface = surfaceImage(panel_->plane().Image1.Picture);
  for (int y = 0; y < 500; y += 7)
    for (int x = 0; x < 500; ++x)
      QCOMPARE(copied.pixel(x, y) & 0xFFFFFFu, surface.pixel(x, y) & 0xFFFFFFu);

  // The windows that other parts open come after the picture's and the files' entries, behind
  // one separator each.
  constexpr int kFiles = 8;     // seven entries and their separator
  constexpr int kPicture = 12;  // the picture's entries
  QCOMPARE(menu.actions().size(), kPicture + kFiles + 4);
  QVERIFY(menu.actions().at(kPicture)->isSeparator());
  QVERIFY(menu.actions().at(kPicture + kFiles)->isSeparator());
  QCOMPARE(menu.actions().at(kPicture + kFiles + 3)->objectName(), QStringLiteral("about"));
}

void TestPlotView::savingWritesThePictureOrSaysWhyNot() {
  TPlotExplorer& explorer = panel_->explorer();
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("plot.png"));
  QStringList failures;
  explorer.chooseSavePath = [&] { return path; };
  explorer.showWriteFailure = [&](const QString& text) { failures << text; };
  // Before any Draw there are no texts to draw the vectors from.
  path = dir.filePath(QStringLiteral("early.svg"));
  explorer.saveImage();
  QCOMPARE(failures.size(), 1);
  QVERIFY(!QFile::exists(path));
  failures.clear();
  path = dir.filePath(QStringLiteral("plot.png"));
  draw();
  QTest::keyClick(&plot(), Qt::Key_Plus);

  plot().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&plot()));
  QTest::keyClick(&plot(), Qt::Key_E, Qt::ControlModifier);
  QVERIFY(failures.isEmpty());
  TPngContents png;
  QCOMPARE(QString::fromStdString(ReadPng(path.toStdString(), png)), QString());
  QVERIFY(png.Pixels == surfaceBytes(panel_->plane()));
  Headless headless(panel_->readFields());
  QVERIFY(png.Pixels == surfaceBytes(headless.plane));

  // ".svg" in any case: the same plot as vectors, from the texts of the picture on screen.
  path = dir.filePath(QStringLiteral("plot.SVG"));
  explorer.saveImage();
  QVERIFY(failures.isEmpty());
  QFile svg(path);
  QVERIFY(svg.open(QIODevice::ReadOnly));
  QCOMPARE(svg.readAll().toStdString(), plotSvg(panel_->readFields()));

  path = dir.filePath(QStringLiteral("missing/plot.png"));
  explorer.saveImage();
  QCOMPARE(failures.size(), 1);
  QVERIFY2(failures[0].contains(path + ": "), qPrintable(failures[0]));

  // Cancelled: nothing written, nothing said.
  path.clear();
  explorer.saveImage();
  QCOMPARE(failures.size(), 1);
}

// Equations not drawn before may take seconds: the busy cursor shows while the Draw runs, and
// is gone when it has ended.
void TestPlotView::busyCursorWhileADrawOfUnknownCostRuns() {
  TDraw2D& plane = panel_->plane();
  const auto repaint = plane.Image1.OnRepaint;
  std::optional<Qt::CursorShape> during;
  plane.Image1.OnRepaint = [&] {
    const QCursor* cursor = QApplication::overrideCursor();
    during = cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
    repaint();
  };
  typeInto(control<QLineEdit>(panel_.get(), "EditEq1"), QStringLiteral("3*sin(2*t)"));
  draw();
  plane.Image1.OnRepaint = repaint;
  QCOMPARE(during, std::optional<Qt::CursorShape>(Qt::WaitCursor));
  QCOMPARE(QApplication::overrideCursor(), nullptr);
}

QTEST_MAIN(TestPlotView)
#include "tst_plot_view.moc"
