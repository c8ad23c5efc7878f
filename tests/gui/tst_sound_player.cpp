// The curve heard in the plot window, through a fake sound device put in place of the audio
// module: the device gets the WAV file's samples, Space pauses and goes on, Escape stops (the
// animation too), the point heard runs through the curve in t order; without a device (the
// module missing, no device, a device that refuses) a note in the plot window, not a box,
// points to "Save Sound...".
#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "gui/app/control_panel_window.h"
#include "gui/files/plot_files.h"
#include "gui/gui_test_util.h"
#include "gui/play/animation.h"
#include "gui/play/sound_player.h"
#include "gui/plot/plot_view.h"
#include "gui/plot/trace.h"
#include "gui/shared/draw2d_window.h"
#include "panel/curve_sound.h"

namespace paramcurve::test {

namespace {

// What the fake device was asked, and what it answers.
struct DeviceLog {
  QByteArray bytes;
  TSoundFormat format;
  int starts = 0, pauses = 0, resumes = 0, stops = 0;
  std::int64_t played = 0;  // the frames it says it has played
  std::string refusal;      // its answer to start
  TSoundOutput* live = nullptr;
};

class FakeOutput final : public TSoundOutput {
 public:
  explicit FakeOutput(DeviceLog& log) : log_(log) { log_.live = this; }
  ~FakeOutput() override { log_.live = nullptr; }
  std::string start(const QByteArray& bytes, const TSoundFormat& format) override {
    ++log_.starts;
    log_.bytes = bytes;
    log_.format = format;
    log_.played = 0;
    return log_.refusal;
  }
  void pause() override { ++log_.pauses; }
  void resume() override { ++log_.resumes; }
  void stop() override { ++log_.stops; }
  std::int64_t playedFrames() const override { return log_.played; }

 private:
  DeviceLog& log_;
};

}  // namespace

class TestSoundPlayer : public QObject, public DesktopFixture {
  Q_OBJECT
 private slots:
  void init() {
    startPanel();
    log_ = DeviceLog();
    player().makeOutput = [this](std::string&) { return std::make_unique<FakeOutput>(log_); };
    plot().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&plot()));
  }
  void cleanup() { closePanel(); }
  void theDeviceGetsTheWavesSamplesAndTheMarkerFollowsInTOrder();
  void spacePausesTheSoundBeforeTheAnimationAndEscapeStopsBoth();
  void theSoundsEndLeavesTheMarkerOnTheLastPoint();
  void withoutADeviceANotePointsToSaveSound_data();
  void withoutADeviceANotePointsToSaveSound();
  void nothingDrawnOrAFailedDrawPlaysNothing();
  void ofSeveralCurvesTheTracedCurveIsHeard();

 private:
  TSoundPlayer& player() { return panel_->player(); }
  TDraw2DWindow& plot() { return panel_->draw2DWindow(); }
  // Draws a curve of twelve points from the panel, as "Draw" does.
  void drawTwelvePoints() {
    typeInto(panel_->edit(TPanelField::EditEq1), QStringLiteral("T"));
    typeInto(panel_->edit(TPanelField::EditSeg), QStringLiteral("10"));
    panel_->Param_Curve();
    QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
    plot().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&plot()));
  }
  QAction* menuAction(const char* name) {
    for (QAction* a : panel_->explorer().contextMenu().actions())
      if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
  }
  DeviceLog log_;
};

void TestSoundPlayer::theDeviceGetsTheWavesSamplesAndTheMarkerFollowsInTOrder() {
  drawTwelvePoints();
  QSignalSpy heard(&player(), &TSoundPlayer::playingPoint);
  QTest::keyClick(&plot(), Qt::Key_P);
  QCOMPARE(player().state(), TSoundPlayer::State::Playing);
  QCOMPARE(log_.starts, 1);

  // The bytes of the WAV file after its header, in the WAV's format.
  std::vector<std::int16_t> samples;
  QVERIFY(drawSound(panel_->readFields(), samples).kind == TDrawOutcome::Kind::Drawn);
  const std::string wave = waveFile(samples);
  QCOMPARE(log_.bytes, QByteArray::fromStdString(wave.substr(kWaveHeaderSize)));
  QCOMPARE(log_.format.rate, 44100);
  QCOMPARE(log_.format.channels, 2);

  // As the device plays on, each point is named once, in t order; a frame inside a hold names
  // its point.
  const int count = 12;
  for (int i = 0; i < count; ++i) {
    log_.played = holdStart(count, i) + (holdStart(count, i + 1) - holdStart(count, i)) / 2;
    QTRY_COMPARE(heard.last().at(0).toInt(), i);
    // The trace's marker shows the point heard.
    QCOMPARE(panel_->tracer().point().value_or(-1), i);
  }
  QList<int> order;
  for (const QList<QVariant>& signal : heard) order << signal.at(0).toInt();
  QCOMPARE(order, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  QVERIFY(player().noteText().isEmpty());

  // The menu entry starts it again from its start.
  QAction* play = menuAction("play-sound");
  QVERIFY(play != nullptr);
  QCOMPARE(play->text(), QStringLiteral("Play Curve"));
  play->trigger();
  QCOMPARE(log_.starts, 2);
  QCOMPARE(heard.last().at(0).toInt(), 0);
  QCOMPARE(player().state(), TSoundPlayer::State::Playing);
}

void TestSoundPlayer::spacePausesTheSoundBeforeTheAnimationAndEscapeStopsBoth() {
  drawTwelvePoints();
  TAnimationSettings s;
  s.Frames = 40;
  s.Fps = 10;
  s.Loop = TLoop::Bounce;
  panel_->animator().start(s);
  QTest::keyClick(&plot(), Qt::Key_P);
  QCOMPARE(player().state(), TSoundPlayer::State::Playing);

  QSignalSpy heard(&player(), &TSoundPlayer::playingPoint);
  QTest::keyClick(&plot(), Qt::Key_Space);
  QCOMPARE(player().state(), TSoundPlayer::State::Paused);
  QCOMPARE(log_.pauses, 1);
  QVERIFY(panel_->animator().running() && !panel_->animator().paused());
  // Paused, the marker stays where it is.
  log_.played = holdStart(12, 5);
  QTest::qWait(4 * TSoundPlayer::kFollowMs);
  QCOMPARE(heard.count(), 0);
  QTest::keyClick(&plot(), Qt::Key_Space);
  QCOMPARE(player().state(), TSoundPlayer::State::Playing);
  QCOMPARE(log_.resumes, 1);
  QTRY_COMPARE(heard.count(), 1);
  QCOMPARE(heard.last().at(0).toInt(), 5);

  QTest::keyClick(&plot(), Qt::Key_Escape);
  QCOMPARE(player().state(), TSoundPlayer::State::Stopped);
  QCOMPARE(log_.stops, 1);
  QVERIFY(!panel_->animator().running());
  // Escape stopped what played; the marker stays on the point last heard until the next
  // Escape ends the trace.
  QCOMPARE(panel_->tracer().point().value_or(-1), 5);
  QTest::keyClick(&plot(), Qt::Key_Escape);
  QVERIFY(!panel_->tracer().point());
  // With no sound, Space is the animation's again: it has nothing to go on with, and the sound
  // does not start.
  QTest::keyClick(&plot(), Qt::Key_Space);
  QCOMPARE(player().state(), TSoundPlayer::State::Stopped);
  QCOMPARE(log_.starts, 1);
}

void TestSoundPlayer::theSoundsEndLeavesTheMarkerOnTheLastPoint() {
  drawTwelvePoints();
  QSignalSpy heard(&player(), &TSoundPlayer::playingPoint);
  QSignalSpy ended(&player(), &TSoundPlayer::ended);
  player().play();
  log_.played = holdStart(12, 11) - 1;
  QTRY_COMPARE(heard.last().at(0).toInt(), 10);
  log_.live->onEnded();
  QCOMPARE(player().state(), TSoundPlayer::State::Stopped);
  QCOMPARE(ended.count(), 1);
  QCOMPARE(heard.last().at(0).toInt(), 11);

  // A device that fails while it plays ends the sound with a note.
  player().play();
  log_.live->onError("the audio device failed");
  QCOMPARE(player().state(), TSoundPlayer::State::Stopped);
  QCOMPARE(ended.count(), 2);
  QCOMPARE(player().noteText(), QStringLiteral("The sound stopped: the audio device failed."));

  // A new Draw ends the sound of the curve before it.
  player().play();
  panel_->Param_Curve();
  QCOMPARE(player().state(), TSoundPlayer::State::Stopped);
}

void TestSoundPlayer::withoutADeviceANotePointsToSaveSound_data() {
  QTest::addColumn<QString>("module");   // the module file loaded, "" for the fake device
  QTest::addColumn<QString>("refusal");  // what the fake device answers
  QTest::addColumn<QString>("why");      // the start of what the note says
  QTest::newRow("no module") << "/nonexistent/libparamcurve_audio.so"
                             << ""
                             << "the audio module cannot be loaded (";
  QTest::newRow("no device") << ""
                             << "no audio output device"
                             << "no audio output device";
  QTest::newRow("the device refuses") << ""
                                      << "the audio device cannot be opened"
                                      << "the audio device cannot be opened";
  // The real module, as CI and a machine without sound run it.
  QTest::newRow("the audio module") << PARAMCURVE_AUDIO_MODULE << ""
                                    << "no audio output device";
}

void TestSoundPlayer::withoutADeviceANotePointsToSaveSound() {
  QFETCH(QString, module);
  QFETCH(QString, refusal);
  QFETCH(QString, why);
  if (!module.isEmpty()) {
    player().makeOutput = [module](std::string& reason) { return loadSoundModule(module, reason); };
  }
  log_.refusal = refusal.toStdString();
  drawTwelvePoints();
  QTest::keyClick(&plot(), Qt::Key_P);
  if (module == QLatin1String(PARAMCURVE_AUDIO_MODULE) && player().active()) {
    player().stop();
    QSKIP("this machine has a sound device");
  }
  QCOMPARE(player().state(), TSoundPlayer::State::Stopped);
  const QString note = player().noteText();
  QVERIFY2(note.startsWith(QStringLiteral("Cannot play the sound: ") + why), qPrintable(note));
  QVERIFY2(note.contains(QStringLiteral("\"Save Sound...\"")), qPrintable(note));
  // A note in the plot window, read by a screen reader as it reads a label; no box.
  auto* label = plot().findChild<QLabel*>(QStringLiteral("PlotNote"));
  QVERIFY(label != nullptr && label->isVisible());
  QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), note);
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
  // Space and Escape have no sound to act on.
  QTest::keyClick(&plot(), Qt::Key_Space);
  QTest::keyClick(&plot(), Qt::Key_Escape);
  QCOMPARE(player().state(), TSoundPlayer::State::Stopped);
}

void TestSoundPlayer::nothingDrawnOrAFailedDrawPlaysNothing() {
  QTest::keyClick(&plot(), Qt::Key_P);
  QCOMPARE(player().noteText(), QStringLiteral("No sound: no curve has been drawn yet."));
  QCOMPARE(log_.starts, 0);

  typeInto(panel_->edit(TPanelField::EditEq1), QStringLiteral("LN(T)"));
  panel_->Param_Curve();
  QCOMPARE(reporter_.errors.size(), 1);
  plot().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&plot()));
  QTest::keyClick(&plot(), Qt::Key_P);
  QCOMPARE(player().noteText(),
           QStringLiteral("No sound: the curve is not drawn: ") + reporter_.errors.first());
  QCOMPARE(log_.starts, 0);
  QCOMPARE(player().state(), TSoundPlayer::State::Stopped);
}

// In a plot of several curves, Play Curve and Save Sound play the curve traced, or else the
// first shown; the marker follows the sound on that curve. Every curve hidden: nothing plays.
void TestSoundPlayer::ofSeveralCurvesTheTracedCurveIsHeard() {
  TPanelTexts fields;
  fields.EditSeg = "10";
  QVERIFY(AddCurve(fields, 1));
  FieldText(fields, curveField(2, TCurvePart::X)) = "2*cos(t)";
  FieldText(fields, curveField(2, TCurvePart::Segments)) = "20";
  QVERIFY(AddCurve(fields, 2));
  FieldText(fields, curveField(3, TCurvePart::Y)) = "t-3";
  panel_->document().typeAll(fields);
  panel_->Param_Curve();
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
  plot().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&plot()));
  const auto wave = [&fields](std::size_t curve) {
    std::vector<std::int16_t> samples;
    drawSound(SingleCurve(fields, curve), samples);
    return QByteArray::fromStdString(waveFile(samples).substr(kWaveHeaderSize));
  };
  QVERIFY(wave(1) != wave(2) && wave(2) != wave(3));

  // No trace: the first curve shown.
  QTest::keyClick(&plot(), Qt::Key_P);
  QCOMPARE(log_.bytes, wave(1));
  QTest::keyClick(&plot(), Qt::Key_Escape);
  // Traced on curve 3: curve 3, the marker staying on it as the sound goes on.
  TTracer& tracer = panel_->tracer();
  QTest::keyClick(&plot(), Qt::Key_T);
  QTest::keyClick(&plot(), Qt::Key_Up);
  QTest::keyClick(&plot(), Qt::Key_Up);
  QCOMPARE(tracer.curve(), std::size_t{3});
  QTest::keyClick(&plot(), Qt::Key_P);
  QCOMPARE(log_.bytes, wave(3));
  log_.played = holdStart(tracer.points(), 7);
  QTRY_COMPARE(tracer.point().value_or(-1), 7);
  QCOMPARE(tracer.curve(), std::size_t{3});
  QTest::keyClick(&plot(), Qt::Key_Escape);
  // Save Sound writes the same curve's sound.
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("three.wav"));
  QVERIFY(panel_->plotFiles().saveSoundTo(path));
  QFile saved(path);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  QCOMPARE(saved.readAll().mid(kWaveHeaderSize), wave(3));
  QTest::keyClick(&plot(), Qt::Key_Escape);
  QVERIFY(!tracer.tracing());
  QTest::keyClick(&plot(), Qt::Key_P);
  QCOMPARE(log_.bytes, wave(1));
  QTest::keyClick(&plot(), Qt::Key_Escape);

  for (const TPanelField hidden :
       {TPanelField::Hidden1, curveField(2, TCurvePart::Hidden), curveField(3, TCurvePart::Hidden)})
    FieldFlag(fields, hidden) = true;
  panel_->document().typeAll(fields);
  panel_->Param_Curve();
  const int starts = log_.starts;
  QTest::keyClick(&plot(), Qt::Key_P);
  QCOMPARE(player().noteText(), QStringLiteral("No sound: every curve is hidden."));
  QCOMPARE(log_.starts, starts);
}

}  // namespace paramcurve::test

QTEST_MAIN(paramcurve::test::TestSoundPlayer)
#include "tst_sound_player.moc"
