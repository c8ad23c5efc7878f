// Animations in the plot window: frames drawn at a steady rate through the Draw command, each
// leaving its text in the field; Space pauses, Escape stops; a frame that fails stops the run
// at the frame before with a note and no box; "Save Animation..." writes the same frames.
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "gui/app/control_panel_window.h"
#include "gui/gui_test_util.h"
#include "gui/play/animation.h"
#include "gui/play/animation_dialog.h"
#include "gui/plot/plot_speech.h"
#include "gui/plot/plot_view.h"
#include "gui/shared/draw2d_window.h"
#include "panel/frame_values.h"
#include "support/gif.h"

namespace paramcurve::test {

class TestAnimation : public QObject, public DesktopFixture {
  Q_OBJECT
 private slots:
  void init() { startPanel(); }
  void cleanup() { closePanel(); }
  void framesEndOnTheLastFramesTextsAndPicture_data();
  void framesEndOnTheLastFramesTextsAndPicture();
  void aFailingFrameStopsAtTheFrameBefore();
  void spacePausesAndEscapeStops();
  void theMenuEntryAsksForTheSettings();
  void savedGifHoldsEachFramesPicture();
  void aRunIsOneStepBack();
  void theDialogReadsItsBoxes_data();
  void theDialogReadsItsBoxes();
  void aRunIsToldWithTheFieldsValue();

 private:
  TAnimator& animator() { return panel_->animator(); }
  TDraw2DWindow& plot() { return panel_->draw2DWindow(); }
  // A run of a field through five frames at 50 a second.
  static TAnimationSettings fiveFrames(TPanelField field, const char* from, const char* to) {
    TAnimationSettings s;
    s.Field = field;
    s.From = from;
    s.To = to;
    s.Frames = 5;
    s.Fps = 50;
    return s;
  }
  // The surface that these fields draw on a fresh plane.
  static std::vector<std::uint8_t> alone(const TPanelTexts& fields) {
    Headless headless(fields);
    return SurfaceBytes(headless.plane.Image1.Picture);
  }
};

void TestAnimation::framesEndOnTheLastFramesTextsAndPicture_data() {
  QTest::addColumn<int>("field");
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::addColumn<int>("loop");
  QTest::addColumn<QString>("last");  // the text the field ends with
  QTest::newRow("t to, once") << int(TPanelField::EditT2) << "1"
                              << "6.2833" << int(TLoop::Once)
                              << QString::fromStdString(FrameFieldText("1", "6.2833", 5, 4));
  QTest::newRow("x from, once") << int(TPanelField::EditX1) << "-8"
                                << "-2" << int(TLoop::Once) << "-2";
}

void TestAnimation::framesEndOnTheLastFramesTextsAndPicture() {
  QFETCH(int, field);
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(int, loop);
  QFETCH(QString, last);
  TAnimationSettings s;
  s.Field = static_cast<TPanelField>(field);
  s.From = from.toStdString();
  s.To = to.toStdString();
  s.Frames = 5;
  s.Fps = 50;
  s.Loop = static_cast<TLoop>(loop);
  QSignalSpy ended(&animator(), &TAnimator::ended);
  animator().start(s);
  QVERIFY(animator().running());
  QTRY_VERIFY(!animator().running());
  QCOMPARE(ended.count(), 1);
  QCOMPARE(animator().framesDrawn(), 5);
  QCOMPARE(panel_->edit(s.Field)->text(), last);
  QCOMPARE(surfaceBytes(panel_->plane()), alone(panel_->readFields()));
  QVERIFY(animator().noteText().isEmpty());
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
}

// Segments 500, 700, 900: the third frame has more points than the list holds.
void TestAnimation::aFailingFrameStopsAtTheFrameBefore() {
  TAnimationSettings s = fiveFrames(TPanelField::EditSeg, "500", "1300");
  animator().start(s);
  QTRY_VERIFY(!animator().running());
  QCOMPARE(animator().framesDrawn(), 2);
  QCOMPARE(panel_->edit(TPanelField::EditSeg)->text(), QStringLiteral("700"));
  QCOMPARE(surfaceBytes(panel_->plane()), alone(panel_->readFields()));
  const QString note = animator().noteText();
  QVERIFY2(
      note.startsWith(QStringLiteral("Animation stopped: frame 2 (number of segments = 900): ")),
      qPrintable(note));
  QVERIFY2(!note.contains(QStringLiteral("bod")), qPrintable(note));  // English, not the Czech
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  // The next run starts without the note.
  s.To = "600";
  animator().start(s);
  QTRY_VERIFY(!animator().running());
  QVERIFY(animator().noteText().isEmpty());
}

void TestAnimation::spacePausesAndEscapeStops() {
  TAnimationSettings s;
  s.From = "1";
  s.To = "6.2833";
  s.Frames = 40;
  s.Fps = 10;
  s.Loop = TLoop::Bounce;
  plot().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&plot()));
  animator().start(s);
  QTest::keyClick(&plot(), Qt::Key_Space);
  QVERIFY(animator().paused());
  const int drawn = animator().framesDrawn();
  QTest::qWait(250);
  QCOMPARE(animator().framesDrawn(), drawn);
  QTest::keyClick(&plot(), Qt::Key_Space);
  QVERIFY(animator().running() && !animator().paused());
  QTRY_VERIFY(animator().framesDrawn() > drawn);
  QTest::keyClick(&plot(), Qt::Key_Escape);
  QVERIFY(!animator().running());
  // Whatever frame it stopped at, the fields hold its texts and the picture is theirs.
  QCOMPARE(surfaceBytes(panel_->plane()), alone(panel_->readFields()));
  // Space after the end starts nothing.
  QTest::keyClick(&plot(), Qt::Key_Space);
  QVERIFY(!animator().running());
}

void TestAnimation::theMenuEntryAsksForTheSettings() {
  int asked = 0;
  animator().chooseSettings = [&](const TAnimationSettings& last, bool forGif) {
    ++asked;
    std::optional<TAnimationSettings> s = last;
    if (forGif) return std::optional<TAnimationSettings>();
    s->Frames = 3;
    s->Fps = 50;
    return s;
  };
  QAction* animate = plot().findChild<QAction*>(QStringLiteral("animate"));
  QVERIFY(animate != nullptr);
  QCOMPARE(animate->text(), QStringLiteral("Animate..."));
  animate->trigger();
  QCOMPARE(asked, 1);
  QTRY_VERIFY(!animator().running());
  QCOMPARE(animator().framesDrawn(), 3);
  QCOMPARE(panel_->edit(TPanelField::EditT2)->text(), QStringLiteral("6.2833"));
}

void TestAnimation::savedGifHoldsEachFramesPicture() {
  QTemporaryDir dir;
  TAnimationSettings s;
  s.Field = TPanelField::EditT2;
  s.From = "1";
  s.To = "6.2833";
  s.Frames = 3;
  s.Fps = 20;
  s.Loop = TLoop::Bounce;
  const std::string path = QFile::encodeName(dir.filePath(QStringLiteral("a.gif"))).toStdString();
  QCOMPARE(QString::fromStdString(animator().writeGif(s, path)), QString());
  QFile f(QString::fromStdString(path));
  QVERIFY(f.open(QIODevice::ReadOnly));
  TGifContents gif;
  QCOMPARE(QString::fromStdString(DecodeGif(f.readAll().toStdString(), gif)), QString());
  QCOMPARE(gif.Frames.size(), std::size_t{4});  // 0 1 2 1
  QVERIFY(gif.LoopCount == 0);
  for (std::int32_t i = 0; i < 4; ++i) {
    TPanelTexts fields = panel_->readFields();
    fields.EditT2 = FrameFieldText(s.From, s.To, 3, PassFrame(3, TLoop::Bounce, i));
    QCOMPARE(gif.Frames[static_cast<std::size_t>(i)].Pixels, alone(fields));
    QCOMPARE(gif.Frames[static_cast<std::size_t>(i)].Delay, 5);
  }
  // A frame that fails writes nothing.
  s.Field = TPanelField::EditSeg;
  s.From = "500";
  s.To = "1300";
  const std::string bad = QFile::encodeName(dir.filePath(QStringLiteral("b.gif"))).toStdString();
  // It says so, numbering the frames from 0 as the frame files do; it failed to draw, not to
  // write.
  const QString failure = QString::fromStdString(animator().writeGif(s, bad));
  QVERIFY2(failure.startsWith(QStringLiteral("frame 1 (number of segments = 900) failed, nothing "
                                             "was written to ") +
                              QString::fromStdString(bad) + QStringLiteral(": ")),
           qPrintable(failure));
  QVERIFY(!QFile::exists(QString::fromStdString(bad)));
  // The fields are not touched by writing.
  QCOMPARE(panel_->edit(TPanelField::EditSeg)->text(), QStringLiteral("500"));
}

// However many frames a run drew (a scale field included, which moves the view), Ctrl+Z in
// the plot returns to the picture and the texts before it; until then the history's view is
// the last frame's.
void TestAnimation::aRunIsOneStepBack() {
  panel_->Param_Curve();
  const std::vector<std::uint8_t> before = surfaceBytes(panel_->plane());
  const QString x2Before = panel_->edit(TPanelField::EditX2)->text();
  animator().start(fiveFrames(TPanelField::EditX2, "4", "8"));
  QTRY_VERIFY(!animator().running());
  QCOMPARE(panel_->explorer().history().Steps(), std::size_t{1});
  QCOMPARE(panel_->explorer().history().Current().Texts[1], std::string("8"));
  QVERIFY(panel_->explorer().stepBack());
  QCOMPARE(panel_->edit(TPanelField::EditX2)->text(), x2Before);
  QCOMPARE(surfaceBytes(panel_->plane()), before);
}

// The dialog's From and To are read as the panel's number fields are, a text that is not well
// formed marked with what it reads as; Frames and Frames a second out of their ranges keep it
// open with a line naming the range.
void TestAnimation::theDialogReadsItsBoxes_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("frames");
  QTest::addColumn<QString>("fps");
  QTest::addColumn<QString>("fromNote");
  QTest::addColumn<QString>("framesNote");
  QTest::addColumn<QString>("fpsNote");
  const QString none;
  const QString frameRange = QStringLiteral("a whole number from 1 to 10000");
  const QString fpsRange = QStringLiteral("a whole number from 1 to 50");
  QTest::newRow("all well") << "1.5"
                            << "20"
                            << "25" << none << none << none;
  QTest::newRow("from not a number") << "abc"
                                     << "20"
                                     << "25"
                                     << "not a number, read as 0" << none << none;
  QTest::newRow("from cut short") << "4x"
                                  << "20"
                                  << "25"
                                  << "not a number, read as 4" << none << none;
  QTest::newRow("fps beyond") << "1"
                              << "20"
                              << "99" << none << none << fpsRange;
  QTest::newRow("frames beyond") << "1"
                                 << "10001"
                                 << "50" << none << frameRange << none;
  QTest::newRow("frames none") << "1"
                               << "0"
                               << "1" << none << frameRange << none;
  QTest::newRow("frames not a count") << "1"
                                      << "-3"
                                      << "x" << none << frameRange << fpsRange;
  QTest::newRow("frames empty") << "1"
                                << ""
                                << "2.5" << none << frameRange << fpsRange;
}

void TestAnimation::theDialogReadsItsBoxes() {
  QFETCH(QString, from);
  QFETCH(QString, frames);
  QFETCH(QString, fps);
  QFETCH(QString, fromNote);
  QFETCH(QString, framesNote);
  QFETCH(QString, fpsNote);
  TAnimationDialog dialog(&plot(), fiveFrames(TPanelField::EditSeg, "100", "200"), false);
  dialog.from()->setText(from);
  dialog.frames()->setText(frames);
  dialog.fps()->setText(fps);
  QCOMPARE(dialog.noteOf(dialog.from()), fromNote);
  dialog.accept();
  const bool whole = framesNote.isEmpty() && fpsNote.isEmpty();
  QCOMPARE(dialog.result(), whole ? int(QDialog::Accepted) : int(QDialog::Rejected));
  QCOMPARE(dialog.noteOf(dialog.frames()), framesNote);
  QCOMPARE(dialog.noteOf(dialog.fps()), fpsNote);
  if (!fpsNote.isEmpty()) {
    QCOMPARE(dialog.fps()->accessibleDescription(), QStringLiteral("invalid: ") + fpsNote);
    // Editing the box takes its line away.
    QTest::keyClick(dialog.fps(), Qt::Key_Backspace);
    QCOMPARE(dialog.noteOf(dialog.fps()), QString());
  }
  if (whole) {
    const auto s = dialog.settings();
    QVERIFY(s.has_value());
    QCOMPARE(QString::fromStdString(s->From), from);
    QCOMPARE(s->Frames, frames.toInt());
    QCOMPARE(s->Fps, fps.toInt());
  }
}

// What a screen reader's user hears of a run: its start (once a second frame has drawn, so that
// a run that fails at once tells only its note), a pause, going on and its end, each with the
// value the field then holds; a parameter by its letter.
void TestAnimation::aRunIsToldWithTheFieldsValue() {
  QSignalSpy told(&animator(), &TAnimator::told);
  const auto toldTexts = [&told] {
    QStringList texts;
    for (const QList<QVariant>& args : told) texts << args.at(0).toString();
    return texts;
  };
  animator().start(fiveFrames(TPanelField::EditT2, "1", "6.2833"));
  QTRY_VERIFY(!animator().running());
  QCOMPARE(toldTexts(),
           (QStringList{"animation started, t to = 1", "animation ended, t to = 6.2833"}));

  told.clear();
  panel_->edit(TPanelField::EditEq1)->setText(QStringLiteral("3*sin(k*t)"));
  panel_->Param_Curve();
  TAnimationSettings s = fiveFrames(parameterField('K'), "0", "4");
  s.Frames = 40;
  s.Fps = 10;
  animator().start(s);
  QTRY_VERIFY(animator().framesDrawn() >= 2);
  animator().playPause();
  const QString paused = panel_->edit(parameterField('K'))->text();
  animator().playPause();
  animator().stop();
  const QString ended = panel_->edit(parameterField('K'))->text();
  QCOMPARE(toldTexts(),
           (QStringList{"animation started, K = 0", "animation paused, K = " + paused,
                        "animation goes on, K = " + paused, "animation ended, K = " + ended}));
  QCOMPARE(panel_->speech().announcement(), told.constLast().at(0).toString());

  // Segments 500, 700, 900: a run that fails at its third frame tells its start and the note,
  // not an end.
  told.clear();
  animator().start(fiveFrames(TPanelField::EditSeg, "500", "1300"));
  QTRY_VERIFY(!animator().running());
  QCOMPARE(toldTexts(), QStringList{"animation started, number of segments = 500"});
}

}  // namespace paramcurve::test

QTEST_MAIN(paramcurve::test::TestAnimation)
#include "tst_animation.moc"
