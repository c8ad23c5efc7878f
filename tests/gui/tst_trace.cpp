// The trace in the plot window: its readout against the lines of `paramcurve points`, the
// pointer's snap (the lowest point on a tie) and the keys' moves along t, the keys of the two
// modes, "Copy Points" against `points --format=csv`, and the surface left as the Draw drew it.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "gui/app/control_panel_window.h"
#include "gui/app/desktop.h"
#include "gui/play/animation.h"
#include "gui/plot/plot_speech.h"
#include "gui/plot/plot_view.h"
#include "gui/plot/point_window.h"
#include "gui/plot/trace.h"
#include "gui/shared/draw2d_window.h"
#include "gui_test_util.h"
#include "panel/fields.h"

using namespace paramcurve;
using namespace paramcurve::test;

namespace {

// The panel's texts with these changed from their initial ones.
TPanelTexts texts(std::initializer_list<std::pair<TPanelField, const char*>> changed) {
  TPanelTexts fields;
  for (const auto& [field, text] : changed) FieldText(fields, field) = text;
  return fields;
}

// What `paramcurve points` prints for these texts, with the options of the field table.
std::string pointsOutput(const TPanelTexts& fields, const char* format) {
  std::vector<std::string> args{"points", std::string("--format=") + format};
  for (const TFieldRow& row : kFieldRows) {
    // A later curve's option would add the curve to the plot.
    if (!fieldInPlot(row.field, CurveCount(fields))) continue;
    const std::string name(row.name);
    if (isTextField(row)) {
      args.push_back("--" + name + "=" + FieldText(fields, row.field));
    } else {
      args.push_back((FieldFlag(fields, row.field) ? "--" : "--no-") + name);
    }
  }
  std::ostringstream out, err;
  runCli(args, out, err);
  return out.str();
}

// The readout a line of the tab-separated table stands for.
QString readoutOfLine(const QString& line, int count) {
  const QStringList f = line.split(QLatin1Char('\t'));
  QString text = QStringLiteral("point %1 of %2  t = %3  x = %4  y = %5")
                     .arg(f[0], QString::number(count), f[1], f[2], f[3]);
  if (f[4] == QLatin1String("no")) text += QStringLiteral("  (off the window)");
  return text;
}

// Whether a number as spoken stands for the exact one of `points`: six significant digits at
// most, and the exact value rounded to them.
bool spokenAs(const QString& spoken, const QString& exact) {
  QString digits = spoken;
  digits.remove(QRegularExpression(QStringLiteral("e[-+]?\\d+$"))).remove(QLatin1Char('-'));
  digits.remove(QLatin1Char('.'));
  while (digits.startsWith(QLatin1Char('0')) && digits.size() > 1) digits.remove(0, 1);
  if (digits.size() > 6) return false;
  return QString::number(exact.toDouble(), 'g', 6) == spoken;
}

// The readout for the ear against a line of the tab-separated table: the point's number, its
// t, x and y to six digits, which end of the curve it is at, and whether it is off the window.
QString spokenMismatch(const QString& spoken, const QString& line, int index, int count) {
  const QStringList f = line.split(QLatin1Char('\t'));
  QString rest = spoken;
  const QString end = index == 0           ? QStringLiteral("first point, ")
                      : index == count - 1 ? QStringLiteral("last point, ")
                                           : QString();
  if (!rest.startsWith(end)) return QStringLiteral("no end: ") + spoken;
  rest.remove(0, end.size());
  const QRegularExpression form(
      QStringLiteral("^point (\\d+) of (\\d+), t (\\S+), x (\\S+), y ([^,]+)(, off the window)?$"));
  const QRegularExpressionMatch m = form.match(rest);
  if (!m.hasMatch()) return QStringLiteral("not the form: ") + spoken;
  if (m.captured(1) != f[0] || m.captured(2).toInt() != count)
    return QStringLiteral("number: ") + spoken;
  for (int i = 1; i <= 3; ++i) {
    if (!spokenAs(m.captured(i + 2), f[i]))
      return QStringLiteral("digits: ") + spoken + " / " + line;
  }
  if (m.captured(6).isEmpty() != (f[4] == QLatin1String("yes")))
    return QStringLiteral("off the window: ") + spoken;
  return {};
}

// Three curves on the line y = 1, the second hidden: curve 1's five points at t = 0, 3, 6, 9
// and 12, curve 3's three at t = 0, 9 and 18 (the Draw steps once past "t to"). Curve 3's first
// two points lie on curve 1's points 1 and 4.
TPanelTexts threeCurvesOnALine() {
  TPanelTexts fields = texts({{TPanelField::EditEq1, "T"},
                              {TPanelField::EditEq2, "1"},
                              {TPanelField::EditX1, "-1"},
                              {TPanelField::EditX2, "20"},
                              {TPanelField::EditY1, "-1"},
                              {TPanelField::EditY2, "3"},
                              {TPanelField::EditT2, "9"},
                              {TPanelField::EditSeg, "3"}});
  AddCurve(fields, 1);
  FieldFlag(fields, curveField(2, TCurvePart::Hidden)) = true;
  AddCurve(fields, 1);
  FieldText(fields, curveField(3, TCurvePart::Segments)) = "1";
  return fields;
}

// A figure eight that passes its crossing three times: at t = 0, t = PI and t = 2*PI.
const TPanelTexts kFigureEight = texts({{TPanelField::EditEq1, "SIN(2*T)"},
                                        {TPanelField::EditEq2, "SIN(T)"},
                                        {TPanelField::EditX1, "-1.5"},
                                        {TPanelField::EditX2, "1.5"},
                                        {TPanelField::EditY1, "-1.5"},
                                        {TPanelField::EditY2, "1.5"},
                                        {TPanelField::EditT2, "6.283185307179586"},
                                        {TPanelField::EditSeg, "200"}});

}  // namespace

Q_DECLARE_METATYPE(TPanelTexts)

class TestTrace : public QObject, private DesktopFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { configureApplication(); }
  void init();
  void cleanup() { closePanel(); }

  void readoutsAreThePointsLines_data();
  void readoutsAreThePointsLines();
  void crossingSnapsToItsLowestPointAndRightFollowsT();
  void keysMoveTheMarkerInsteadOfPanning();
  void drawsKeepThePointOrEndTheTrace();
  void copyPointsIsThePointsCommand();
  void theSurfaceStaysTheDraws();
  void jumpsGoToThePointsOfInterestAndSayWhatTheyAre();
  void theTableOfPointsFollowsTheTraceBothWays();
  void severalCurvesUpAndDownSnapAndReadouts();
  void severalCurvesInTheTableOfPoints();

 private:
  TDraw2DWindow& plot() { return panel_->draw2DWindow(); }
  TTracer& tracer() { return panel_->tracer(); }
  void draw(const TPanelTexts& fields);
  // Draws every curve of the texts, the later ones too, as "Draw" does.
  void drawAll(const TPanelTexts& fields);
  void key(Qt::Key k) { QTest::keyClick(&plot(), k); }
  QStringList scaleTexts() const;
  // The window's point over the middle of a surface pixel.
  QPoint windowPoint(TPixelPoint pixel);
};

void TestTrace::init() {
  startPanel();
  QVERIFY(QTest::qWaitForWindowExposed(&plot()));
}

void TestTrace::draw(const TPanelTexts& fields) {
  panel_->writeFields(fields);
  panel_->Param_Curve();
  plot().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&plot()));
}

void TestTrace::drawAll(const TPanelTexts& fields) {
  panel_->writeFields(fields);
  panel_->document().typeAll(fields);
  panel_->Param_Curve();
  plot().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&plot()));
}

QStringList TestTrace::scaleTexts() const {
  QStringList texts;
  for (const TPanelField field : kScaleFields) texts << panel_->edit(field)->text();
  return texts;
}

QPoint TestTrace::windowPoint(TPixelPoint pixel) {
  const qreal toWindow = 1.0 / plot().surfacePoint(QPointF(1, 0)).x();
  return QPointF((pixel.Col + 0.5) * toWindow, (pixel.Row + 0.5) * toWindow).toPoint();
}

void TestTrace::readoutsAreThePointsLines_data() {
  QTest::addColumn<TPanelTexts>("fields");
  QTest::newRow("circle") << texts({{TPanelField::EditEq1, "3*COS(T)"},
                                    {TPanelField::EditEq2, "3*SIN(T)"},
                                    {TPanelField::EditSeg, "60"}});
  QTest::newRow("figure eight") << kFigureEight;
  QTest::newRow("leaving the window") << texts({{TPanelField::EditEq1, "T*T-2"},
                                                {TPanelField::EditEq2, "1/(T+0.5)"},
                                                {TPanelField::EditSeg, "40"}});
  QTest::newRow("799 segments") << texts({{TPanelField::EditSeg, "799"}});
}

// Every point the keys reach reads as its line of `points`: its number, t, x and y alike, and
// off the window where `points` says it is not visible. The moves come in the order of t.
void TestTrace::readoutsAreThePointsLines() {
  QFETCH(TPanelTexts, fields);
  draw(fields);
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
  QStringList lines = QString::fromStdString(pointsOutput(fields, "tsv")).split(QLatin1Char('\n'));
  QCOMPARE(lines.takeFirst(), QStringLiteral("point\tt\tx\ty\tvisible"));
  QCOMPARE(lines.takeLast(), QString());
  const int count = static_cast<int>(lines.size());
  QVERIFY(count > 1);

  QSignalSpy moved(&tracer(), &TTracer::moved);
  QSignalSpy atEnd(&tracer(), &TTracer::atEnd);
  QVERIFY(!tracer().tracing());
  key(Qt::Key_T);
  QVERIFY(tracer().tracing());
  QCOMPARE(tracer().points(), count);
  // The first point is an end: Left stays there, and says so.
  key(Qt::Key_Left);
  QCOMPARE(tracer().point(), std::optional(0));
  QCOMPARE(atEnd.size(), 1);
  QCOMPARE(atEnd.constLast().at(0).toString(), QStringLiteral("first point"));
  for (int i = 0; i < count; ++i) {
    if (i > 0) key(Qt::Key_Right);
    QCOMPARE(tracer().point(), std::optional(i));
    QCOMPARE(tracer().readout(), readoutOfLine(lines[i], count));
    const QString wrong = spokenMismatch(tracer().spokenReadout(), lines[i], i, count);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
  }
  QCOMPARE(moved.size(), count);
  QCOMPARE(moved.constLast().at(0).toString(), tracer().readout());
  // The last point is the end: Right stays there, and says so.
  key(Qt::Key_Right);
  QCOMPARE(tracer().point(), std::optional(count - 1));
  QCOMPARE(moved.size(), count);
  QCOMPARE(atEnd.size(), 2);
  QCOMPARE(atEnd.constLast().at(0).toString(), QStringLiteral("last point"));
  if (QTest::currentDataTag() == QLatin1String("leaving the window"))
    QVERIFY(lines.filter(QStringLiteral("\tno")).size() > 0);
}

// On the figure eight the crossing's pixel holds points 1, 101 and 201. The pointer there
// snaps to point 1 wherever the marker was; Right then goes on along t, to the point after the
// marker's on whichever branch it lies, never to the crossing's next point.
void TestTrace::crossingSnapsToItsLowestPointAndRightFollowsT() {
  draw(kFigureEight);
  TDraw2D& plane = panel_->plane();
  const TPixelPoint crossing = plane.MapPoint(plane.Points[0]);
  QCOMPARE(plane.MapPoint(plane.Points[100]), crossing);
  QCOMPARE(plane.MapPoint(plane.Points[200]), crossing);
  const QStringList scale = scaleTexts();

  key(Qt::Key_T);
  tracer().showPoint(150);
  QTest::mouseMove(&plot(), windowPoint(crossing));
  QCOMPARE(tracer().point(), std::optional(0));
  key(Qt::Key_Right);
  QCOMPARE(tracer().point(), std::optional(1));

  // A click snaps alike, and drags nothing.
  tracer().showPoint(100);
  key(Qt::Key_Right);
  QCOMPARE(tracer().point(), std::optional(101));
  QVERIFY(plane.MapPoint(plane.Points[101]) != plane.MapPoint(plane.Points[1]));
  QTest::mousePress(&plot(), Qt::LeftButton, {}, windowPoint(crossing));
  QCOMPARE(tracer().point(), std::optional(0));
  QTest::mouseMove(&plot(), windowPoint(plane.MapPoint(plane.Points[40])));
  QCOMPARE(tracer().point(), std::optional(40));
  QTest::mouseRelease(&plot(), Qt::LeftButton, {}, windowPoint(plane.MapPoint(plane.Points[40])));
  QCOMPARE(scaleTexts(), scale);
  QCOMPARE(panel_->explorer().coordinatesText(), QString());
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
}

// While the trace shows, the arrows, Page Up/Down, Home and End move the marker and leave the
// view (and its history) alone; Escape ends the trace, and the same keys pan again. A drag
// under way stops panning when the trace starts.
void TestTrace::keysMoveTheMarkerInsteadOfPanning() {
  // No curve, no trace.
  key(Qt::Key_T);
  QVERIFY(!tracer().tracing());

  draw(texts({}));
  const QStringList scale = scaleTexts();
  const std::size_t steps = panel_->explorer().history().Steps();
  const int last = tracer().points() - 1;
  QCOMPARE(last, 500);
  QSignalSpy left(&tracer(), &TTracer::left);
  key(Qt::Key_T);
  struct Move {
    Qt::Key key;
    int point;
  };
  const Move moves[] = {
      {Qt::Key_End, last},     {Qt::Key_PageUp, last - 10}, {Qt::Key_Left, last - 11},
      {Qt::Key_Up, last - 11}, {Qt::Key_Down, last - 11},   {Qt::Key_Home, 0},
      {Qt::Key_Left, 0},       {Qt::Key_PageDown, 10},      {Qt::Key_Right, 11},
      {Qt::Key_PageUp, 1},     {Qt::Key_PageUp, 0},         {Qt::Key_T, 0}};
  for (const Move& m : moves) {
    key(m.key);
    QCOMPARE(tracer().point(), std::optional(m.point));
    QCOMPARE(scaleTexts(), scale);
  }
  QCOMPARE(panel_->explorer().history().Steps(), steps);
  // Zooming stays with the keys, and the trace stays on its point.
  key(Qt::Key_Plus);
  QVERIFY(scaleTexts() != scale);
  QCOMPARE(tracer().point(), std::optional(0));
  key(Qt::Key_Z);  // not bound: nothing
  QTest::keyClick(&plot(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(scaleTexts(), scale);

  key(Qt::Key_Escape);
  QVERIFY(!tracer().tracing());
  QCOMPARE(tracer().point(), std::nullopt);
  QCOMPARE(tracer().readout(), QString());
  QCOMPARE(left.size(), 1);
  key(Qt::Key_Escape);  // on to the animation, which has none to stop
  QCOMPARE(left.size(), 1);
  key(Qt::Key_Left);
  QVERIFY(scaleTexts() != scale);
  key(Qt::Key_Home);
  QCOMPARE(scaleTexts(), scale);
  QVERIFY(!tracer().tracing());

  // A drag under way ends when the trace starts: the pointer then moves the marker only.
  QTest::mousePress(&plot(), Qt::LeftButton, Qt::NoModifier, {200, 200});
  QTest::mouseMove(&plot(), {250, 200});
  const QStringList dragged = scaleTexts();
  QVERIFY(dragged != scale);
  key(Qt::Key_T);
  QVERIFY(tracer().tracing());
  QTest::mouseMove(&plot(), {250, 260});
  QTest::mouseRelease(&plot(), Qt::LeftButton, Qt::NoModifier, {250, 260});
  QCOMPARE(scaleTexts(), dragged);
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
}

// A Draw that draws (a click of "Draw", an animation's frame) keeps the marker's point (the last
// of a shorter curve); one that fails ends the trace. showPoint shows the trace where none
// shows.
void TestTrace::drawsKeepThePointOrEndTheTrace() {
  draw(texts({}));
  QSignalSpy left(&tracer(), &TTracer::left);
  QSignalSpy moved(&tracer(), &TTracer::moved);
  tracer().showPoint(450);
  QVERIFY(tracer().tracing());
  QCOMPARE(tracer().point(), std::optional(450));
  QCOMPARE(moved.size(), 1);
  draw(texts({{TPanelField::EditSeg, "600"}}));
  QCOMPARE(tracer().point(), std::optional(450));
  QVERIFY(tracer().readout().startsWith(QStringLiteral("point 451 of 601  t = ")));
  draw(texts({{TPanelField::EditSeg, "100"}}));
  QCOMPARE(tracer().point(), std::optional(100));
  QVERIFY(tracer().readout().startsWith(QStringLiteral("point 101 of 101  t = ")));
  tracer().showPoint(-5);
  QCOMPARE(tracer().point(), std::optional(0));

  // An animation's frames are Draws too: here of fewer and fewer segments, down to 20.
  tracer().showPoint(60);
  TAnimationSettings run;
  run.Field = TPanelField::EditSeg;
  run.From = "100";
  run.To = "20";
  run.Frames = 3;
  run.Fps = 50;
  panel_->animator().start(run);
  QTRY_VERIFY(!panel_->animator().running());
  QCOMPARE(tracer().points(), 21);
  QCOMPARE(tracer().point(), std::optional(20));
  QVERIFY(tracer().readout().startsWith(QStringLiteral("point 21 of 21  t = ")));
  QCOMPARE(left.size(), 0);

  draw(texts({{TPanelField::EditEq1, "LN(T)"}}));
  QCOMPARE(reporter_.errors.size(), 1);
  QVERIFY(!tracer().tracing());
  QCOMPARE(left.size(), 1);
  QCOMPARE(tracer().points(), 0);
  tracer().showPoint(3);
  key(Qt::Key_T);
  QVERIFY(!tracer().tracing());
}

// "Copy Points" puts the table of `points --format=csv` for the texts of the last Draw on the
// clipboard: the points before the message when that Draw failed.
void TestTrace::copyPointsIsThePointsCommand() {
  QAction* copy = plot().findChild<QAction*>(QStringLiteral("copy-points"));
  QVERIFY(copy != nullptr);
  QVERIFY(!copy->isEnabled());
  QVERIFY(panel_->explorer().contextMenu().actions().contains(copy));
  QCOMPARE(copy->text(), QStringLiteral("Copy Points"));

  TPanelTexts noAxes = texts({{TPanelField::EditEq2, "T*1000"}});
  noAxes.CheckBox1 = false;
  for (const TPanelTexts& fields :
       {kFigureEight, texts({{TPanelField::EditEq1, "SQRT(2-T)"}, {TPanelField::EditSeg, "12"}}),
        noAxes, texts({{TPanelField::EditEq1, "1000000000000*T"}, {TPanelField::EditSeg, "4"}})}) {
    draw(fields);
    QVERIFY(copy->isEnabled());
    QGuiApplication::clipboard()->clear();
    copy->trigger();
    const std::string expected = pointsOutput(fields, "csv");
    QVERIFY(expected.size() > 40);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(expected));
  }
  // The square root of a negative number, and the mapping's fault.
  QCOMPARE(reporter_.errors.size(), 1);
  QCOMPARE(reporter_.faults.size(), 1);
}

// The marker and its readout are over the window only: the surface, and with it Copy Image and
// Save Image, keep the Draw's bytes while the window shows them; without the trace the window
// shows the surface alone again.
void TestTrace::theSurfaceStaysTheDraws() {
  draw(kFigureEight);
  const std::vector<std::uint8_t> drawn = surfaceBytes(panel_->plane());
  const QImage before = plot().grab().toImage();
  key(Qt::Key_T);
  key(Qt::Key_PageDown);
  QTest::mouseMove(&plot(), {300, 200});
  QVERIFY(tracer().point().value() > 0);
  QVERIFY(surfaceBytes(panel_->plane()) == drawn);
  QVERIFY(plot().grab().toImage() != before);
  QTest::keyClick(&plot(), Qt::Key_C, Qt::ControlModifier);
  const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(copied,
           surfaceImage(panel_->plane().Image1.Picture).convertToFormat(QImage::Format_RGB32));
  QVERIFY(surfaceBytes(panel_->plane()) == drawn);
  // "Save Image" writes the same file with the trace as without it.
  QTemporaryDir dir;
  QString path;
  panel_->explorer().chooseSavePath = [&] { return path; };
  const auto saved = [&](const char* name) {
    path = dir.filePath(QString::fromLatin1(name));
    panel_->explorer().saveImage();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  const QByteArray tracing = saved("tracing.png");
  QVERIFY(!tracing.isEmpty());
  key(Qt::Key_Escape);
  QCOMPARE(saved("plain.png"), tracing);
  // Without the pointer's coordinates, which show again once the trace has ended.
  QVERIFY(!panel_->explorer().coordinatesText().isEmpty());
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&plot(), &leave);
  QCOMPARE(plot().grab().toImage(), before);
}

// X, Y, A and W (and with Shift, back) move the marker to the points of interest through the
// window's own keys, and each jump says what it found, or that nothing lies that way. The curve's
// points are exact: t = -3 ... 4 (the Draw samples a step past "t to"), y = t*t - 4, the last
// off the window.
void TestTrace::jumpsGoToThePointsOfInterestAndSayWhatTheyAre() {
  draw(texts({{TPanelField::EditEq1, "T"},
              {TPanelField::EditEq2, "T*T-4"},
              {TPanelField::EditX1, "-5"},
              {TPanelField::EditX2, "5"},
              {TPanelField::EditY1, "-5"},
              {TPanelField::EditY2, "6"},
              {TPanelField::EditT1, "-3"},
              {TPanelField::EditT2, "3"},
              {TPanelField::EditSeg, "6"}}));
  QCOMPARE(tracer().points(), 8);
  // Not while the trace is away: X is no key then.
  key(Qt::Key_Y);
  QVERIFY(!tracer().tracing());
  key(Qt::Key_T);
  struct Jump {
    Qt::Key key;
    bool shift;
    int point;
    const char* told;
  };
  const Jump jumps[] = {
      {Qt::Key_Y, false, 3, "local minimum of y, point 4 of 8, t 0, x 0, y -4"},
      {Qt::Key_Y, false, 3, "no further extreme of y"},
      {Qt::Key_X, true, 3, "no earlier extreme of x"},
      {Qt::Key_A, false, 5, "crossing of the x axis, point 6 of 8, t 2, x 2, y 0"},
      {Qt::Key_A, true, 3, "crossing of the y axis, point 4 of 8, t 0, x 0, y -4"},
      {Qt::Key_W, false, 7,
       "leaves the window, last point, point 8 of 8, t 4, x 4, y 12, off the window"},
      {Qt::Key_W, true, 7, "no earlier point where the curve leaves or re-enters the window"},
      {Qt::Key_A, true, 5, "crossing of the x axis, point 6 of 8, t 2, x 2, y 0"},
  };
  for (const Jump& j : jumps) {
    QTest::keyClick(&plot(), j.key, j.shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(tracer().point(), std::optional(j.point));
    QCOMPARE(panel_->speech().announcement(), QString::fromLatin1(j.told));
  }
}

// Ctrl+T shows the `points` table of the picture on screen; a row chosen moves the marker there
// (starting the trace), a marker moved chooses its row, and a new picture renews the table.
void TestTrace::theTableOfPointsFollowsTheTraceBothWays() {
  TPointWindow& points = panel_->pointWindow();
  plot().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&plot()));
  QTest::keyClick(&plot(), Qt::Key_T, Qt::ControlModifier);
  QVERIFY(points.window() != nullptr && points.window()->isVisible());
  QCOMPARE(points.emptyText(), QStringLiteral("Nothing drawn yet."));

  const TPanelTexts fields = texts({{TPanelField::EditSeg, "40"}});
  draw(fields);
  QTableWidget& table = *points.table();
  QStringList lines = QString::fromStdString(pointsOutput(fields, "tsv")).split(QLatin1Char('\n'));
  lines.removeLast();
  QCOMPARE(table.rowCount(), lines.size() - 1);
  QStringList header;
  for (int c = 0; c < table.columnCount(); ++c) header << table.horizontalHeaderItem(c)->text();
  QCOMPARE(header.join(QLatin1Char('\t')), lines.constFirst());
  for (const int row : {0, 17, table.rowCount() - 1}) {
    QStringList cells;
    for (int c = 0; c < table.columnCount(); ++c) cells << table.item(row, c)->text();
    QCOMPARE(cells.join(QLatin1Char('\t')), lines[row + 1]);
  }

  // A row chosen starts the trace there; the marker's keys choose the row.
  table.setCurrentCell(17, 1);
  QCOMPARE(tracer().point(), std::optional(17));
  plot().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&plot()));
  key(Qt::Key_Right);
  QCOMPARE(tracer().point(), std::optional(18));
  QCOMPARE(table.currentRow(), 18);
  // A new picture renews the table and keeps the marker's row.
  draw(texts({{TPanelField::EditSeg, "20"}}));
  QCOMPARE(table.rowCount(), tracer().points());
  QCOMPARE(table.currentRow(), 18);
}

// With several curves the trace follows one, the first shown at its start, and names it. Up and
// Down go to the next and the previous curve shown (a hidden one skipped), to the point as far
// along as the marker was (the lower on a tie), and stop at the last and the first, saying so;
// the other keys stay on the curve. The pointer snaps to any curve's nearest point, the lower
// curve where two share the pixel. A Draw that hides the traced curve moves the trace to the
// first shown.
void TestTrace::severalCurvesUpAndDownSnapAndReadouts() {
  const TPanelTexts fields = threeCurvesOnALine();
  drawAll(fields);
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
  QCOMPARE(panel_->model().Drawn.size(), std::size_t{2});
  const QStringList scale = scaleTexts();
  QSignalSpy atEnd(&tracer(), &TTracer::atEnd);

  key(Qt::Key_T);
  QCOMPARE(tracer().curve(), std::size_t{1});
  QCOMPARE(tracer().points(), 5);
  QCOMPARE(tracer().readout(), QStringLiteral("curve 1, point 1 of 5  t = 0  x = 0  y = 1"));
  QCOMPARE(tracer().spokenReadout(),
           QStringLiteral("curve 1, first point, point 1 of 5, t 0, x 0, y 1"));
  key(Qt::Key_Down);
  QCOMPARE(atEnd.last().at(0).toString(), QStringLiteral("first curve"));
  QCOMPARE(tracer().curve(), std::size_t{1});

  struct Move {
    Qt::Key key;
    std::size_t fromCurve;
    int from;
    std::size_t toCurve;
    int to;
  };
  // From point i of N to the point j of M nearest i/(N-1) = j/(M-1): 1/4 ties 0/2 and 1/2,
  // 3/4 ties 1/2 and 2/2; 2/4 is 1/2.
  const Move moves[] = {
      {Qt::Key_Up, 1, 1, 3, 0},   {Qt::Key_Up, 1, 3, 3, 1},   {Qt::Key_Up, 1, 2, 3, 1},
      {Qt::Key_Up, 1, 4, 3, 2},   {Qt::Key_Down, 3, 1, 1, 2}, {Qt::Key_Down, 3, 2, 1, 4},
      {Qt::Key_Down, 3, 0, 1, 0},
  };
  for (const Move& m : moves) {
    tracer().showCurvePoint(m.fromCurve, m.from);
    QCOMPARE(tracer().curve(), m.fromCurve);
    key(m.key);
    QCOMPARE(tracer().curve(), m.toCurve);
    QCOMPARE(tracer().point(), std::optional(m.to));
  }
  QCOMPARE(tracer().readout(), QStringLiteral("curve 1, point 1 of 5  t = 0  x = 0  y = 1"));
  key(Qt::Key_Up);
  QCOMPARE(tracer().readout(), QStringLiteral("curve 3, point 1 of 3  t = 0  x = 0  y = 1"));
  key(Qt::Key_Right);
  QCOMPARE(tracer().spokenReadout(), QStringLiteral("curve 3, point 2 of 3, t 9, x 9, y 1"));
  key(Qt::Key_End);
  QCOMPARE(tracer().point(), std::optional(2));
  QCOMPARE(tracer().spokenReadout(),
           QStringLiteral("curve 3, last point, point 3 of 3, t 18, x 18, y 1"));
  key(Qt::Key_Up);
  QCOMPARE(atEnd.last().at(0).toString(), QStringLiteral("last curve"));
  QCOMPARE(tracer().curve(), std::size_t{3});
  // Up and Down moved the marker and panned nothing.
  QCOMPARE(scaleTexts(), scale);

  // The pixel of t = 9 holds curve 1's point 4 and curve 3's point 2: the pointer takes curve
  // 1's, wherever the marker was; t = 18 is curve 3's alone.
  TDraw2D& plane = panel_->plane();
  QTest::mouseMove(&plot(), windowPoint(plane.MapPoint({9.0, 1.0})));
  QCOMPARE(tracer().curve(), std::size_t{1});
  QCOMPARE(tracer().point(), std::optional(3));
  QTest::mouseMove(&plot(), windowPoint(plane.MapPoint({18.0, 1.0})));
  QCOMPARE(tracer().curve(), std::size_t{3});
  QCOMPARE(tracer().point(), std::optional(2));
  QTest::mouseMove(&plot(), windowPoint(plane.MapPoint({6.0, 1.0})));
  QCOMPARE(tracer().curve(), std::size_t{1});
  QCOMPARE(tracer().point(), std::optional(2));

  // A Draw that hides the traced curve: the trace goes to the first shown, on its point.
  tracer().showCurvePoint(3, 1);
  TPanelTexts hidden = fields;
  FieldFlag(hidden, curveField(3, TCurvePart::Hidden)) = true;
  drawAll(hidden);
  QVERIFY(tracer().tracing());
  QCOMPARE(tracer().curve(), std::size_t{1});
  QCOMPARE(tracer().point(), std::optional(1));
  QCOMPARE(tracer().readout(), QStringLiteral("curve 1, point 2 of 5  t = 3  x = 3  y = 1"));
  key(Qt::Key_Up);
  QCOMPARE(atEnd.last().at(0).toString(), QStringLiteral("only curve"));
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
}

// The table of points lists each curve shown, its number first; a row chosen puts the marker
// on that curve's point, and the marker's moves choose the row. With every curve hidden it
// lists none.
void TestTrace::severalCurvesInTheTableOfPoints() {
  drawAll(threeCurvesOnALine());
  QTest::keyClick(&plot(), Qt::Key_T, Qt::ControlModifier);
  TPointWindow& points = panel_->pointWindow();
  QVERIFY(points.window() != nullptr && points.window()->isVisible());
  QTableWidget& table = *points.table();
  QStringList header;
  for (int c = 0; c < table.columnCount(); ++c) header << table.horizontalHeaderItem(c)->text();
  QCOMPARE(header.join(QLatin1Char('\t')), QStringLiteral("curve\tpoint\tt\tx\ty\tvisible"));
  QCOMPARE(table.rowCount(), 8);
  const auto row = [&table](int r) {
    QStringList cells;
    for (int c = 0; c < table.columnCount(); ++c) cells << table.item(r, c)->text();
    return cells.join(QLatin1Char('\t'));
  };
  QCOMPARE(row(0), QStringLiteral("1\t1\t0\t0\t1\tyes"));
  QCOMPARE(row(4), QStringLiteral("1\t5\t12\t12\t1\tyes"));
  QCOMPARE(row(6), QStringLiteral("3\t2\t9\t9\t1\tyes"));
  table.setCurrentCell(6, 1);
  QCOMPARE(tracer().curve(), std::size_t{3});
  QCOMPARE(tracer().point(), std::optional(1));
  plot().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&plot()));
  key(Qt::Key_Down);
  QCOMPARE(tracer().curve(), std::size_t{1});
  QCOMPARE(table.currentRow(), 2);
  // Every curve hidden: the axes alone, no trace, and the window says why it lists nothing.
  TPanelTexts hidden = threeCurvesOnALine();
  for (std::size_t k = 1; k <= 3; ++k) FieldFlag(hidden, curveField(k, TCurvePart::Hidden)) = true;
  drawAll(hidden);
  QVERIFY(!tracer().tracing());
  QCOMPARE(points.emptyText(), QStringLiteral("Every curve is hidden."));
}

QTEST_MAIN(TestTrace)
#include "tst_trace.moc"
