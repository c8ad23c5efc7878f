// The plot window on a screen that Qt scales (QT_SCALE_FACTOR, set by the test's registration):
// the surface is shown enlarged by the factor rounded down (at least 1), each surface pixel as a
// square of identical device pixels, and the pointer still finds the surface pixel under it.
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "gui/app/control_panel_window.h"
#include "gui/app/desktop.h"
#include "gui/plot/plot_view.h"
#include "gui/shared/draw2d_window.h"
#include "gui_test_util.h"
#include "panel/number_text.h"
#include "panel/view.h"

using namespace paramcurve;
using namespace paramcurve::test;

class TestPlotScaling : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { configureApplication(); }
  void wholeFactorsOnly_data();
  void wholeFactorsOnly();
  void surfaceIsShownPixelForPixelAtTheWholeFactor();
  void pointerFindsTheSurfacePixel();
  void pointerBetweenWholeCoordinatesReadsThePixelUnderIt();

 private:
  RecordingReporter reporter_;
};

void TestPlotScaling::wholeFactorsOnly_data() {
  QTest::addColumn<double>("ratio");
  QTest::addColumn<int>("factor");
  QTest::newRow("1") << 1.0 << 1;
  QTest::newRow("1.25") << 1.25 << 1;
  QTest::newRow("1.5") << 1.5 << 1;
  QTest::newRow("2, a hair below") << 1.9999999 << 2;
  QTest::newRow("2.75") << 2.75 << 2;
  QTest::newRow("3") << 3.0 << 3;
  QTest::newRow("below 1") << 0.5 << 1;
}

void TestPlotScaling::wholeFactorsOnly() {
  QFETCH(double, ratio);
  QFETCH(int, factor);
  QCOMPARE(wholeScaleFactor(ratio), factor);
}

void TestPlotScaling::surfaceIsShownPixelForPixelAtTheWholeFactor() {
  auto panel = startDesktop(reporter_);
  TDraw2DWindow& plot = panel->draw2DWindow();
  QVERIFY(QTest::qWaitForWindowExposed(&plot));
  clickThroughWindow(control(panel.get(), "Button1"));
  const qreal dpr = plot.devicePixelRatioF();
  const int k = plot.surfaceScale();
  QCOMPARE(k, wholeScaleFactor(dpr));
  QVERIFY2(std::fabs(dpr - qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble()) < 1e-9,
           "the registration's QT_SCALE_FACTOR is the window's ratio");

  const QImage shown = plot.grab().toImage();
  // The window covers the surface at k device pixels a pixel, and no more than one device
  // pixel beyond it where the ratio is fractional.
  QVERIFY(shown.width() >= 500 * k && shown.width() <= 500 * k + 1);
  const QImage surface = surfaceImage(panel->plane().Image1.Picture);
  for (int r = 0; r < 500; r += 3) {
    for (int c = 0; c < 500; ++c) {
      const QRgb want = surface.pixel(c, r) & 0xFFFFFFu;
      for (int dy = 0; dy < k; ++dy) {
        for (int dx = 0; dx < k; ++dx) {
          if ((shown.pixel(c * k + dx, r * k + dy) & 0xFFFFFFu) != want)
            QFAIL(qPrintable(
                QStringLiteral("surface pixel (%1, %2) is not shown as it is").arg(c).arg(r)));
        }
      }
    }
  }
}

void TestPlotScaling::pointerFindsTheSurfacePixel() {
  auto panel = startDesktop(reporter_);
  TDraw2DWindow& plot = panel->draw2DWindow();
  QVERIFY(QTest::qWaitForWindowExposed(&plot));
  const qreal toSurface = plot.devicePixelRatioF() / plot.surfaceScale();
  // A point of the window, in its own coordinates, and the surface pixel under it.
  const QPoint at(60, 130);
  const QPoint pixel(static_cast<int>(std::floor(at.x() * toSurface)),
                     static_cast<int>(std::floor(at.y() * toSurface)));
  QCOMPARE(TDraw2DWindow::surfacePixel(plot.surfacePoint(at)), pixel);

  // A wheel notch there keeps the world point of that pixel on it.
  clickThroughWindow(control(panel.get(), "Button1"));
  const double x = -4 + pixel.x() * 0.016, y = 4 - pixel.y() * 0.016;
  QWheelEvent wheel(QPointF(at), QPointF(plot.mapToGlobal(at)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&plot, &wheel);
  QVERIFY(control<QLineEdit>(panel.get(), "EditX1")->text() != QLatin1String("-4"));
  QVERIFY(std::abs(panel->plane().MapX(x) - pixel.x()) <= 1);
  QVERIFY(std::abs(panel->plane().MapY(y) - pixel.y()) <= 1);
}

// At a factor of 2 the device pixel 2k + 1 lies at k + 0.5 of the window's coordinates: it
// shows surface pixel k, and the coordinates beside the pointer are those of pixel k.
void TestPlotScaling::pointerBetweenWholeCoordinatesReadsThePixelUnderIt() {
  auto panel = startDesktop(reporter_);
  TDraw2DWindow& plot = panel->draw2DWindow();
  QVERIFY(QTest::qWaitForWindowExposed(&plot));
  clickThroughWindow(control(panel.get(), "Button1"));
  const qreal toSurface = plot.devicePixelRatioF() / plot.surfaceScale();
  const TView& v = panel->explorer().history().Current().View;
  const double pixelSize = (v.X2 - v.X1) / 500;
  for (const QPointF at :
       {QPointF(10.5, 20.5), QPointF(99.5, 0.5), QPointF(200.75, 301.5), QPointF(0.25, 149.5)}) {
    const QPoint pixel(static_cast<int>(std::floor(at.x() * toSurface)),
                       static_cast<int>(std::floor(at.y() * toSurface)));
    QMouseEvent move(QEvent::MouseMove, at, plot.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&plot, &move);
    const QString want =
        QStringLiteral("x = %1   y = %2")
            .arg(QString::fromStdString(PointerText(WorldX(v, pixel.x(), 500), pixelSize)),
                 QString::fromStdString(PointerText(WorldY(v, pixel.y(), 500), pixelSize)));
    QCOMPARE(panel->explorer().coordinatesText(), want);
  }
}

QTEST_MAIN(TestPlotScaling)
#include "tst_plot_scaling.moc"
