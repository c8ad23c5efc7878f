// The control panel's form: its controls, texts, places, fonts and focus order, and the plot
// window that start-up makes beside it.
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "gui/app/control_panel_window.h"
#include "gui/app/desktop.h"
#include "gui/shared/draw2d_window.h"
#include "gui_test_util.h"

using namespace paramcurve;
using namespace paramcurve::test;

// init gives each test function a freshly started panel and cleanup closes it, so no test sees
// another's edits, focus or surface writes.
class TestPanelWindow : public QObject, private DesktopFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { configureApplication(); }
  void init() { startPanel(); }
  void cleanup() { closePanel(); }

  void windows();
  void controls_data();
  void controls();
  void staticTextsStayClearOfOtherControls();
  void fieldsStartWithTheDefaults();
  void editsTakeAnyLength();
  void focusOrder();
  void drawHasTheFocusAtOpen();
  void surfaceImageWrapsThePlaneBytes();
  void engineText_data();
  void engineText();
};

void TestPanelWindow::windows() {
  QCOMPARE(panel_->windowTitle(), QStringLiteral("Control_Panel"));
  QCOMPARE(panel_->pos(), QPoint(202, 38));
  QCOMPARE(panel_->size(), QSize(183, 325));
  QVERIFY(panel_->isVisible());

  TDraw2DWindow& plot = panel_->draw2DWindow();
  QCOMPARE(plot.windowTitle(), QStringLiteral("Parametric Curve"));
  QCOMPARE(plot.pos(), QPoint(400, 40));
  QCOMPARE(plot.size(), QSize(500, 500));
  // Equal minimum and maximum sizes hold the plot window at 500 by 500.
  QCOMPARE(plot.minimumSize(), QSize(500, 500));
  QCOMPARE(plot.maximumSize(), QSize(500, 500));
  QVERIFY(plot.isVisible());
  QVERIFY(!plot.isAncestorOf(panel_.get()) && !panel_->isAncestorOf(&plot));
}

void TestPanelWindow::controls_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QRect>("place");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("fontPixels");
  // Each row's tag is the control's objectName, and controls() looks the widget up by that tag.
  // Each rectangle is x, y, width, height in panel coordinates.
  auto row = [](const char* name, const char* kind, QRect r, const char* text, int px) {
    QTest::newRow(name) << QString::fromLatin1(kind) << r << QString::fromLatin1(text) << px;
  };
  row("Button1", "QPushButton", {20, 7, 65, 26}, "Draw", 10);
  row("Button2", "QPushButton", {98, 7, 59, 26}, "Exit", 10);
  row("StaticText3", "QLabel", {26, 46, 64, 20}, "Equations", 15);
  row("StaticText4", "QLabel", {26, 65, 20, 20}, "x =", 15);
  row("EditEq1", "QLineEdit", {52, 65, 118, 21}, "3*sin(3*t)", 10);
  row("StaticText6", "QLabel", {26, 91, 21, 20}, "y =", 15);
  row("EditEq2", "QLineEdit", {52, 98, 118, 21}, "3*cos(5*t)", 10);
  row("StaticText5", "QLabel", {26, 130, 39, 20}, "Scale", 15);
  row("StaticText2", "QLabel", {26, 156, 10, 20}, "x", 15);
  row("EditX1", "QLineEdit", {39, 156, 40, 21}, "-4", 10);
  row("EditX2", "QLineEdit", {91, 156, 40, 21}, "4", 10);
  row("StaticText7", "QLabel", {26, 188, 11, 20}, "y", 15);
  row("EditY1", "QLineEdit", {39, 188, 40, 21}, "-4", 10);
  row("EditY2", "QLineEdit", {91, 188, 40, 21}, "4", 10);
  row("StaticText1", "QLabel", {26, 221, 7, 20}, "t", 15);
  row("EditT1", "QLineEdit", {39, 221, 40, 21}, "0", 10);
  row("EditT2", "QLineEdit", {91, 221, 40, 21}, "6.2833", 10);
  row("EditSeg", "QLineEdit", {39, 254, 40, 21}, "500", 10);
  row("StaticText8", "QLabel", {91, 254, 78, 20}, "No of Segm.", 15);
  row("CheckBox1", "QCheckBox", {13, 286, 163, 20}, "Show Axes", 15);
}

void TestPanelWindow::controls() {
  QFETCH(QString, kind);
  QFETCH(QRect, place);
  QFETCH(QString, text);
  QFETCH(int, fontPixels);

  QWidget* w = control(panel_.get(), QTest::currentDataTag());
  QVERIFY(w != nullptr);
  // className is compared exactly, so a subclass of the expected kind fails.
  QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
  QCOMPARE(w->parentWidget(), panel_.get());
  QVERIFY(w->isVisible());

  QString shown;
  // A QCheckBox is a QAbstractButton, so buttons and the check box share this cast. Each kind
  // matches only one of the three casts.
  if (auto* b = qobject_cast<QAbstractButton*>(w)) shown = b->text();
  if (auto* l = qobject_cast<QLabel*>(w)) shown = l->text();
  if (auto* e = qobject_cast<QLineEdit*>(w)) shown = e->text();
  QCOMPARE(shown, text);

  QCOMPARE(w->font().family(), QStringLiteral("DejaVu Sans"));
  // QFontInfo reports the face actually resolved, so a font the system substitutes fails here even
  // when the requested family matches.
  QCOMPARE(QFontInfo(w->font()).family(), QStringLiteral("DejaVu Sans"));
  // pixelSize() is -1 for a font sized in points, so this also checks that the size was set in
  // pixels.
  QCOMPARE(w->font().pixelSize(), fontPixels);

  QCOMPARE(w->pos(), place.topLeft());
  QCOMPARE(w->height(), place.height());
  if (kind == QLatin1String("QLabel")) {
    // A static text keeps its width unless its caption needs more in this face; it never cuts
    // its caption off.
    const int needed = QFontMetrics(w->font()).horizontalAdvance(text);
    QVERIFY2(w->width() >= needed, "the caption is cut off");
    QVERIFY(w->width() == place.width() || (w->width() > place.width() && needed > place.width()));
  } else {
    QCOMPARE(w->width(), place.width());
  }
  // rect() starts at 0,0 with the panel's size, so this checks that the control lies wholly inside
  // the client area.
  QVERIFY2(panel_->rect().contains(w->geometry()), "the control reaches outside the client area");
}

// The letters of a static text, where the window shows them.
QRect captionInk(const QLabel* label) {
  // tightBoundingRect is relative to the baseline, with negative y above it. Adding the ascent and
  // the top margin puts it in label coordinates, and the label's x and y move it into panel
  // coordinates. This assumes the caption starts at the label's top left.
  const QFontMetrics metrics(label->font());
  // The text starts inside the label's margins.
  const QMargins margins = label->contentsMargins();
  return metrics.tightBoundingRect(label->text())
      .translated(label->x() + margins.left(), label->y() + margins.top() + metrics.ascent());
}

// No static text's letters run into another control or another caption. (The form's rectangles
// themselves may touch: "Equations" reaches one row into "x =", below its letters.)
void TestPanelWindow::staticTextsStayClearOfOtherControls() {
  // Only the panel's direct children are compared against; the labels below are found at any
  // depth.
  const auto children = panel_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QLabel* label : panel_->findChildren<QLabel*>()) {
    const QRect ink = captionInk(label);
    QVERIFY(label->geometry().contains(ink));
    for (QWidget* other : children) {
      if (other == label) continue;
      const auto* otherLabel = qobject_cast<QLabel*>(other);
      // Another caption counts only by its letters, since the form's label rectangles may touch.
      // Any other control counts by its whole rectangle.
      const QRect occupied = otherLabel != nullptr ? captionInk(otherLabel) : other->geometry();
      QVERIFY2(
          !ink.intersects(occupied),
          qPrintable(label->objectName() + QLatin1String(" runs into ") + other->objectName()));
    }
  }
}

void TestPanelWindow::fieldsStartWithTheDefaults() {
  // A default-constructed TPanelTexts holds the values the fields must start with.
  const TPanelTexts defaults;
  const TPanelTexts read = panel_->readFields();
  QCOMPARE(read.EditEq1, defaults.EditEq1);
  QCOMPARE(read.EditEq2, defaults.EditEq2);
  QCOMPARE(read.EditX1, defaults.EditX1);
  QCOMPARE(read.EditX2, defaults.EditX2);
  QCOMPARE(read.EditY1, defaults.EditY1);
  QCOMPARE(read.EditY2, defaults.EditY2);
  QCOMPARE(read.EditT1, defaults.EditT1);
  QCOMPARE(read.EditT2, defaults.EditT2);
  QCOMPARE(read.EditSeg, defaults.EditSeg);
  QVERIFY(read.CheckBox1);
  QVERIFY(control<QCheckBox>(panel_.get(), "CheckBox1")->isChecked());
}

void TestPanelWindow::editsTakeAnyLength() {
  auto* edit = control<QLineEdit>(panel_.get(), "EditEq1");
  // 100000 characters is past QLineEdit's default maxLength of 32767, so an edit left at that
  // limit fails here.
  const QString longText(100000, QLatin1Char('t'));
  edit->setText(longText);
  QCOMPARE(edit->text().size(), longText.size());
  // Each 't' becomes one byte in the engine text, so the std::string also holds 100000 bytes.
  QCOMPARE(panel_->readFields().EditEq1.size(), std::size_t{100000});
}

// Tab walks the focus through the form's order and comes back round to "Draw".
void TestPanelWindow::focusOrder() {
  // The panel must be the active window for the Tab key clicks to move the focus.
  QApplication::setActiveWindow(panel_.get());
  QVERIFY(QTest::qWaitForWindowActive(panel_.get()));
  // Thirteen names for twelve Tab presses: the last press returns to Button1, which shows that the
  // order wraps.
  const QStringList expected = {"Button1", "Button2",   "EditX1", "EditX2", "EditY1",
                                "EditY2",  "CheckBox1", "EditT1", "EditT2", "EditEq1",
                                "EditEq2", "EditSeg",   "Button1"};
  QStringList walked{QApplication::focusWidget()->objectName()};
  for (int i = 1; i < expected.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    walked << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(walked, expected);

  // Shift+Tab goes the same way back.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("EditSeg"));
}

void TestPanelWindow::drawHasTheFocusAtOpen() {
  // The panel's focusWidget() is the child that holds the focus within it, even before the window
  // is active.
  QCOMPARE(panel_->focusWidget(), control(panel_.get(), "Button1"));
  // Start-up activates the panel itself.
  QVERIFY(QTest::qWaitForWindowActive(panel_.get()));
  QCOMPARE(QApplication::focusWidget(), control(panel_.get(), "Button1"));
  // No static text ever takes the focus.
  for (QLabel* label : panel_->findChildren<QLabel*>()) QCOMPARE(label->focusPolicy(), Qt::NoFocus);
}

void TestPanelWindow::surfaceImageWrapsThePlaneBytes() {
  TBitmap& bm = panel_->plane().Image1.Picture;
  const QImage image = surfaceImage(bm);
  QCOMPARE(image.format(), QImage::Format_Indexed8);
  QCOMPARE(image.size(), QSize(500, 500));
  QCOMPARE(image.bytesPerLine(), static_cast<qsizetype>(bm.BytesPerLine()));
  // Equal pointers show that the image wraps the surface's own bytes, so the write below shows in
  // the image.
  QVERIFY2(image.constBits() == bm.Bits(), "the image copied the surface");
  QCOMPARE(image.colorCount(), 256);
  // The checked indices fit a 6x6x6 cube with 51 per step: red from i%6, green from (i/6)%6, blue
  // from i/36. For 180 that is 0, 0, 5, which is pure blue; for 43 it is 1, 1, 1, which gives (51,
  // 51, 51).
  QCOMPARE(image.color(0), qRgb(0, 0, 0));
  QCOMPARE(image.color(5), qRgb(255, 0, 0));
  QCOMPARE(image.color(180), qRgb(0, 0, 255));
  QCOMPARE(image.color(215), qRgb(255, 255, 255));
  QCOMPARE(image.color(255), qRgb(255, 255, 255));
  QCOMPARE(image.color(43), qRgb(51 * (43 % 6), 51 * ((43 / 6) % 6), 51 * (43 / 36)));

  // A byte written into the surface is what the window shows there.
  bm.ScanLine(7)[3] = 180;
  QCOMPARE(image.pixel(3, 7), qRgb(0, 0, 255));
}

void TestPanelWindow::engineText_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QByteArray>("bytes");
  // toEngineText gives one byte per character: a character up to U+00FF keeps its Latin-1 value,
  // and any other becomes 0x80.
  QTest::newRow("ascii") << QStringLiteral("3*sin(3*t)") << QByteArray("3*sin(3*t)");
  QTest::newRow("empty") << QString() << QByteArray();
  QTest::newRow("latin-1 letter") << QStringLiteral("t\u00e9") << QByteArray("t\xe9");
  QTest::newRow("latin-1 U+00FF") << QStringLiteral("\u00ff") << QByteArray("\xff");
  QTest::newRow("beyond latin-1") << QStringLiteral("2\u03a9") << QByteArray("2\x80");
  // U+1D70B is a surrogate pair in the QString, yet it still yields a single 0x80 byte. The
  // literal is split so that \x80 does not take the following 2 as another hex digit.
  QTest::newRow("beyond the basic plane is one byte") << QStringLiteral("1\U0001D70B2")
                                                      << QByteArray(
                                                             "1\x80"
                                                             "2");
}

void TestPanelWindow::engineText() {
  QFETCH(QString, typed);
  QFETCH(QByteArray, bytes);
  QCOMPARE(QByteArray::fromStdString(toEngineText(typed)), bytes);
}

QTEST_MAIN(TestPanelWindow)
#include "tst_panel_window.moc"
