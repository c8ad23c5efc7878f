// The plot window at a picture size other than 500 x 500: the window takes the picture's size,
// the pointer, the wheel and the keys map through it, a picture larger than the screen scrolls,
// "Picture Size..." refuses a text that is no size, and "Fit Picture to Window" makes a resize
// one step of the history. The offscreen screen is 1920 x 1200 (offscreen_screen.json).
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <string>

#include "gui/app/control_panel_window.h"
#include "gui/app/desktop.h"
#include "gui/files/plot_files.h"
#include "gui/gui_test_util.h"
#include "gui/play/animation.h"
#include "gui/plot/picture_size.h"
#include "gui/plot/plot_view.h"
#include "gui/shared/draw2d_window.h"
#include "gui/shared/plot_notes.h"
#include "gui/shared/window_actions.h"
#include "panel/number_text.h"
#include "panel/plot_file.h"
#include "panel/view.h"
#include "plane/png.h"
#include "support/gif.h"

namespace paramcurve::test {

class TestPictureSize : public QObject, public DesktopFixture {
  Q_OBJECT
 private slots:
  void initTestCase();
  void init();
  void cleanup() { closePanel(); }
  void aDrawOfAnotherSizeSizesTheWindow();
  void pointerWheelAndKeysMapThroughANonSquarePicture();
  void aPictureLargerThanTheScreenScrolls();
  void sizeDialogRefusesWhatIsNoSize_data();
  void sizeDialogRefusesWhatIsNoSize();
  void sizeDialogDrawsOneStep();
  void fitFollowsAResizeAsOneStep();
  void fitIsKeptBetweenRuns();
  void fileCopyAndGifHaveThePicturesSize();

 private:
  TDraw2DWindow& plot() { return panel_->draw2DWindow(); }
  TPlotExplorer& explorer() { return panel_->explorer(); }
  TPictureSizer& sizer() { return panel_->pictureSizer(); }
  QSize planeSize() { return {panel_->plane().Image1.Width, panel_->plane().Image1.Height}; }
  // Draws the default plot at a size, as "Draw" does.
  void drawAt(const char* size) {
    panel_->document().type(TPanelField::Size, size);
    clickThroughWindow(control(panel_.get(), "Button1"));
  }
  // Resizes the window as a window manager does, and waits for the picture to follow.
  void resizeTo(QSize size) {
    QSignalSpy drawn(&sizer(), &TPictureSizer::resizeDrawn);
    plot().resize(size);
    QVERIFY(drawn.wait(2000));
  }
};

void TestPictureSize::initTestCase() {
  configureApplication();
  // The program's settings in Qt's test folder, never the user's.
  QStandardPaths::setTestModeEnabled(true);
}

void TestPictureSize::init() {
  QSettings(QStringLiteral("paramcurve"), QStringLiteral("paramcurve")).clear();
  startPanel();
  plot().show();
  QVERIFY(QTest::qWaitForWindowExposed(&plot()));
}

void TestPictureSize::aDrawOfAnotherSizeSizesTheWindow() {
  QCOMPARE(plot().size(), QSize(500, 500));
  drawAt("800x400");
  QCOMPARE(planeSize(), QSize(800, 400));
  QCOMPARE(plot().size(), QSize(800, 400));
  QCOMPARE(plot().minimumSize(), plot().maximumSize());
  QCOMPARE(plot().pictureRect(), QRect(0, 0, 800, 400));
  // The window shows the surface whole, pixel for pixel.
  const QImage shown = plot().grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(shown,
           surfaceImage(panel_->plane().Image1.Picture).convertToFormat(QImage::Format_RGB32));
  // A step back to the picture of 500 x 500 takes the window with it.
  drawAt("300x450");
  QCOMPARE(plot().size(), QSize(300, 450));
  QVERIFY(explorer().zoomAt(QPointF(150, 225), 2));
  QVERIFY(explorer().stepBack());
  QCOMPARE(plot().size(), QSize(300, 450));
}

void TestPictureSize::pointerWheelAndKeysMapThroughANonSquarePicture() {
  drawAt("800x400");
  const TView v = explorer().history().Current().View;
  // The default window is -5..5 both ways: world (0, 0) lies at pixel (400, 200).
  QCOMPARE(WorldX(v, 400, 800), 0.0);
  QCOMPARE(WorldY(v, 200, 400), 0.0);
  QTest::mouseMove(&plot(), QPoint(400, 200));
  const double pixelX = (v.X2 - v.X1) / 800, pixelY = (v.Y2 - v.Y1) / 400;
  QCOMPARE(explorer().coordinatesText(),
           QStringLiteral("x = %1   y = %2")
               .arg(QString::fromStdString(PointerText(0.0, pixelX)),
                    QString::fromStdString(PointerText(0.0, pixelY))));

  // A notch of the wheel there keeps world (0, 0) where it was: the view stays centred on it.
  QWheelEvent wheel(QPointF(400.5, 200.5), plot().mapToGlobal(QPointF(400.5, 200.5)), QPoint(),
                    QPoint(0, TPlotExplorer::kNotch), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&plot(), &wheel);
  const TView zoomed = explorer().history().Current().View;
  QVERIFY(zoomed.X2 - zoomed.X1 < v.X2 - v.X1);
  QCOMPARE(WorldX(zoomed, 400, 800), 0.0);
  QCOMPARE(WorldY(zoomed, 200, 400), 0.0);

  // "+" zooms about the picture's centre; Left moves the view a tenth of the picture's width.
  QVERIFY(explorer().stepBack());
  QTest::keyClick(&plot(), Qt::Key_Plus);
  const TView centred = explorer().history().Current().View;
  QCOMPARE(WorldX(centred, 400, 800), 0.0);
  QCOMPARE(WorldY(centred, 200, 400), 0.0);
  QVERIFY(explorer().stepBack());
  QTest::keyClick(&plot(), Qt::Key_Left);
  const TView panned = explorer().history().Current().View;
  QCOMPARE(WorldX(panned, 480, 800), 0.0);
  QCOMPARE(WorldY(panned, 200, 400), 0.0);
}

void TestPictureSize::aPictureLargerThanTheScreenScrolls() {
  drawAt("2400x1800");
  QCOMPARE(planeSize(), QSize(2400, 1800));
  auto* across = plot().findChild<QScrollBar*>(QStringLiteral("PictureScrollAcross"));
  auto* down = plot().findChild<QScrollBar*>(QStringLiteral("PictureScrollDown"));
  QVERIFY(across != nullptr && down != nullptr);
  QVERIFY(across->isVisible() && down->isVisible());
  // Within the screen, the picture at its own pixels: part of it shows.
  QVERIFY(plot().width() <= 1920 && plot().height() <= 1200);
  const QRect view = plot().pictureRect();
  QCOMPARE(across->maximum(), 2400 - view.width());
  QCOMPARE(down->maximum(), 1800 - view.height());

  across->setValue(300);
  down->setValue(250);
  QCOMPARE(plot().surfacePoint(QPointF(10, 20)), QPointF(310, 270));
  QCOMPARE(plot().windowPoint(QPointF(310, 270)), QPointF(10, 20));
  // What shows is the surface from the scroll offset on, unscaled.
  const QImage shown = plot().grab(view).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage surface = surfaceImage(panel_->plane().Image1.Picture)
                             .copy(QRect(QPoint(300, 250), view.size()))
                             .convertToFormat(QImage::Format_RGB32);
  QCOMPARE(shown, surface);

  // The pointer names the pixel under it in the whole picture; the wheel zooms about it.
  const TView v = explorer().history().Current().View;
  QTest::mouseMove(&plot(), QPoint(300, 200));
  const double pixelX = (v.X2 - v.X1) / 2400, pixelY = (v.Y2 - v.Y1) / 1800;
  QCOMPARE(explorer().coordinatesText(),
           QStringLiteral("x = %1   y = %2")
               .arg(QString::fromStdString(PointerText(WorldX(v, 600, 2400), pixelX)),
                    QString::fromStdString(PointerText(WorldY(v, 450, 1800), pixelY))));
  QVERIFY(explorer().zoomAt(plot().surfacePoint(QPointF(300.5, 200.5)), 2));
  const TView zoomed = explorer().history().Current().View;
  QCOMPARE(WorldX(zoomed, 600, 2400), WorldX(v, 600, 2400));
  QCOMPARE(WorldY(zoomed, 450, 1800), WorldY(v, 450, 1800));

  // Back at 500 x 500 the window holds the whole picture again, without scroll bars.
  drawAt("500x500");
  QCOMPARE(plot().size(), QSize(500, 500));
  QVERIFY(across->isHidden() && down->isHidden());
  QCOMPARE(plot().surfacePoint(QPointF(10, 20)), QPointF(10, 20));
}

void TestPictureSize::sizeDialogRefusesWhatIsNoSize_data() {
  QTest::addColumn<QString>("typed");
  QTest::newRow("no height") << QStringLiteral("12x");
  QTest::newRow("capital X") << QStringLiteral("500X500");
  QTest::newRow("below 50") << QStringLiteral("49x500");
  QTest::newRow("above 4000") << QStringLiteral("500x4001");
  QTest::newRow("a space") << QStringLiteral(" 500x500");
  QTest::newRow("empty") << QString();
}

void TestPictureSize::sizeDialogRefusesWhatIsNoSize() {
  QFETCH(QString, typed);
  drawAt("600x400");
  const std::size_t steps = explorer().history().Steps();
  bool stayedOpen = false;
  QString note;
  sizer().runDialog = [&](TPictureSizeDialog& dialog) {
    QCOMPARE(dialog.edit()->text(), QStringLiteral("600x400"));
    QCOMPARE(dialog.edit()->accessibleName(), QStringLiteral("picture size"));
    dialog.show();
    typeInto(dialog.edit(), typed);
    QTest::keyClick(dialog.edit(), Qt::Key_Return);
    stayedOpen = dialog.isVisible() && dialog.result() != QDialog::Accepted;
    note = dialog.noteText();
    QCOMPARE(dialog.edit()->accessibleDescription(), QStringLiteral("invalid: ") + note);
    dialog.reject();
  };
  panel_->actions().action(TWindowAction::PictureSize)->trigger();
  QVERIFY(stayedOpen);
  QCOMPARE(note, QStringLiteral("\"%1\" is no picture size: %2")
                     .arg(typed, QString::fromLatin1(kPictureSizeRule.data(),
                                                     qsizetype(kPictureSizeRule.size()))));
  QCOMPARE(planeSize(), QSize(600, 400));
  QCOMPARE(panel_->document().typed().Size, std::string("600x400"));
  QCOMPARE(explorer().history().Steps(), steps);
}

void TestPictureSize::sizeDialogDrawsOneStep() {
  drawAt("500x500");
  sizer().runDialog = [](TPictureSizeDialog& dialog) {
    dialog.show();
    typeInto(dialog.edit(), QStringLiteral("640x360"));
    QTest::keyClick(dialog.edit(), Qt::Key_Return);
  };
  panel_->actions().action(TWindowAction::PictureSize)->trigger();
  QCOMPARE(planeSize(), QSize(640, 360));
  QCOMPARE(plot().size(), QSize(640, 360));
  QVERIFY(explorer().stepBack());
  QCOMPARE(planeSize(), QSize(500, 500));
  QCOMPARE(plot().size(), QSize(500, 500));
  QVERIFY(explorer().stepForward());
  QCOMPARE(plot().size(), QSize(640, 360));
}

void TestPictureSize::fitFollowsAResizeAsOneStep() {
  drawAt("500x500");
  QAction* fit = panel_->actions().action(TWindowAction::FitPictureToWindow);
  QVERIFY(fit->isCheckable() && !fit->isChecked());
  QCOMPARE(fit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F")));
  // Off, the window keeps the picture's size.
  QCOMPARE(plot().minimumSize(), QSize(500, 500));
  QCOMPARE(plot().maximumSize(), QSize(500, 500));

  fit->trigger();
  QVERIFY(sizer().fits());
  QVERIFY(plot().maximumSize().width() > 4000);
  // A drag: sizes in quick succession, drawn at most a frame apart, one step back in all.
  const std::size_t steps = explorer().history().Steps();
  QSignalSpy drawn(&sizer(), &TPictureSizer::resizeDrawn);
  for (const int w : {520, 560, 600, 640}) {
    plot().resize(w, w / 2);
    QCoreApplication::processEvents();
  }
  QTRY_COMPARE(planeSize(), QSize(640, 320));
  QVERIFY(drawn.count() < 4);
  QCOMPARE(panel_->document().typed().Size, std::string("640x320"));
  QCOMPARE(plot().grab().toImage().convertToFormat(QImage::Format_RGB32),
           surfaceImage(panel_->plane().Image1.Picture).convertToFormat(QImage::Format_RGB32));
  QCOMPARE(explorer().history().Steps(), steps + 1);
  // Once the window has rested, the next resize is a step of its own.
  QTest::qWait(TPictureSizer::kRestMs + 100);
  resizeTo(QSize(300, 200));
  QCOMPARE(planeSize(), QSize(300, 200));
  QVERIFY(explorer().stepBack());
  QCOMPARE(planeSize(), QSize(640, 320));
  QVERIFY(explorer().stepBack());
  QCOMPARE(planeSize(), QSize(500, 500));
  // A step back resizes the window to its picture, which then draws nothing more.
  QTest::qWait(TPictureSizer::kFrameMs * 4);
  QCOMPARE(plot().size(), QSize(500, 500));
  QCOMPARE(planeSize(), QSize(500, 500));

  // A note below the picture grows the window and leaves the picture as it is.
  const std::size_t before = explorer().history().Steps();
  int owner = 0;
  plot().notes().showNote(&owner, QStringLiteral("a note below the picture"));
  QTest::qWait(TPictureSizer::kFrameMs * 4);
  QVERIFY(plot().notes().isVisible());
  QCOMPARE(plot().height(), 500 + plot().notes().height());
  QCOMPARE(plot().pictureRect(), QRect(0, 0, 500, 500));
  QCOMPARE(planeSize(), QSize(500, 500));
  QCOMPARE(explorer().history().Steps(), before);
  plot().notes().hideNote(&owner);
  QTest::qWait(TPictureSizer::kFrameMs * 4);
  QCOMPARE(plot().size(), QSize(500, 500));
  QCOMPARE(planeSize(), QSize(500, 500));

  // A side held to the picture's limits.
  resizeTo(QSize(40, 300));
  QCOMPARE(planeSize(), QSize(50, 300));

  // Off again: the window is fixed at the picture's size.
  resizeTo(QSize(420, 380));
  fit->trigger();
  QVERIFY(!sizer().fits());
  QCOMPARE(plot().minimumSize(), QSize(420, 380));
  QCOMPARE(plot().maximumSize(), QSize(420, 380));
}

void TestPictureSize::fitIsKeptBetweenRuns() {
  QVERIFY(!sizer().fits());
  panel_->actions().action(TWindowAction::FitPictureToWindow)->trigger();
  closePanel();
  startPanel();
  QVERIFY(sizer().fits());
  QVERIFY(panel_->actions().action(TWindowAction::FitPictureToWindow)->isChecked());
  QVERIFY(panel_->draw2DWindow().followsWindow());
  panel_->actions().action(TWindowAction::FitPictureToWindow)->trigger();
  closePanel();
  startPanel();
  QVERIFY(!sizer().fits());
}

void TestPictureSize::fileCopyAndGifHaveThePicturesSize() {
  QTemporaryDir dir;
  TPanelTexts fields;
  fields.Size = "720x300";
  const QString file = dir.filePath(QStringLiteral("wide.pcurve"));
  QCOMPARE(QString::fromStdString(savePlotFile(QFile::encodeName(file).toStdString(), fields)),
           QString());
  QVERIFY(panel_->plotFiles().open(file));
  QCOMPARE(planeSize(), QSize(720, 300));
  QCOMPARE(plot().size(), QSize(720, 300));

  panel_->actions().action(TWindowAction::CopyImage)->trigger();
  QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(720, 300));

  TAnimationSettings s;
  s.Field = TPanelField::EditT2;
  s.From = "1";
  s.To = "6.2833";
  s.Frames = 1;
  const std::string gif = QFile::encodeName(dir.filePath(QStringLiteral("a.gif"))).toStdString();
  QCOMPARE(QString::fromStdString(panel_->animator().writeGif(s, gif)), QString());
  QFile f(QString::fromStdString(gif));
  QVERIFY(f.open(QIODevice::ReadOnly));
  TGifContents contents;
  QCOMPARE(QString::fromStdString(DecodeGif(f.readAll().toStdString(), contents)), QString());
  QCOMPARE(QSize(contents.Width, contents.Height), QSize(720, 300));
}

}  // namespace paramcurve::test

QTEST_MAIN(paramcurve::test::TestPictureSize)
#include "tst_picture_size.moc"
