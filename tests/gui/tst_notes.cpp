// The notes that say why something did not happen (a refused view change, "K not changed", an
// animation that stopped, a sound with no device): each is told once through the one
// notification, shows its text whole, and stays until what it says changes, which for all but
// the sound is the next picture drawn.
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/app/control_panel_window.h"
#include "gui/files/plot_files.h"
#include "gui/gui_test_util.h"
#include "gui/panel/parameter_rows.h"
#include "gui/play/animation.h"
#include "gui/play/sound_player.h"
#include "gui/plot/plot_speech.h"
#include "gui/plot/plot_view.h"
#include "gui/plot/trace.h"
#include "gui/shared/draw2d_window.h"

namespace paramcurve::test {

// Counts the times a widget is shown: each is a time a screen reader is told of it.
struct ShowCounter : QObject {
  int& n;
  QWidget& label;
  ShowCounter(int& count, QWidget& l) : n(count), label(l) { label.installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &label && event->type() == QEvent::Show) ++n;
    return false;
  }
};

enum class NoteKind { RefusedStep, ParameterStep, AnimationStopped, NoAudioDevice };

// A sound device that takes every sound and plays none of it.
struct SilentOutput final : TSoundOutput {
  std::string start(const QByteArray&, const TSoundFormat&) override { return {}; }
  void pause() override {}
  void resume() override {}
  void stop() override {}
  std::int64_t playedFrames() const override { return 0; }
};

class TestNotes : public QObject, public DesktopFixture {
  Q_OBJECT
 private slots:
  void init() { startPanel(); }
  void cleanup() { closePanel(); }
  void eachNoteIsToldOnceAndStaysUntilItsStateChanges_data();
  void eachNoteIsToldOnceAndStaysUntilItsStateChanges();
  void aLongParameterNoteIsShownWhole();
  void eachNoteIsWholeBesideThePictureUntilItsStateChanges_data();
  void eachNoteIsWholeBesideThePictureUntilItsStateChanges();
  void eachOutcomeIsToldOnce_data();
  void eachOutcomeIsToldOnce();

 private:
  // Makes the note of this kind; returns the note's text as its owner shows it.
  QString makeNote(NoteKind kind);
  QString noteOf(NoteKind kind);
  static void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
};

QString TestNotes::noteOf(NoteKind kind) {
  switch (kind) {
    case NoteKind::RefusedStep:
      return panel_->explorer().noteText();
    case NoteKind::ParameterStep:
      return panel_->parameterRows().noteText();
    case NoteKind::AnimationStopped:
      return panel_->animator().noteText();
    case NoteKind::NoAudioDevice:
      return panel_->player().noteText();
  }
  return {};
}

QString TestNotes::makeNote(NoteKind kind) {
  switch (kind) {
    case NoteKind::RefusedStep:
      // Typed but not drawn: the zoom draws it, and it is too many points.
      typeInto(panel_->edit(TPanelField::EditSeg), QStringLiteral("1000"));
      panel_->actions().run(TWindowAction::ZoomIn);
      break;
    case NoteKind::ParameterStep:
      panel_->parameterRows().slider('K')->setValue(0);
      settle();
      break;
    case NoteKind::AnimationStopped: {
      TAnimationSettings s;
      s.Field = TPanelField::EditSeg;
      s.From = "100";
      s.To = "1000";
      s.Frames = 2;
      panel_->animator().start(s);
      if (!QTest::qWaitFor([this] { return !panel_->animator().running(); }, 10000))
        qWarning("the animation did not end");
      break;
    }
    case NoteKind::NoAudioDevice:
      panel_->player().makeOutput = [](std::string& why) {
        why = "no sound device";
        return std::unique_ptr<TSoundOutput>();
      };
      panel_->player().play();
      break;
  }
  return noteOf(kind);
}

void TestNotes::eachNoteIsToldOnceAndStaysUntilItsStateChanges_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("starts");
  QTest::addColumn<bool>("goesWithAPicture");
  QTest::newRow("refused step") << int(NoteKind::RefusedStep)
                                << "View not changed: number of segments: " << true;
  QTest::newRow("K not changed") << int(NoteKind::ParameterStep)
                                 << "K not changed: x equation: " << true;
  QTest::newRow("animation stopped")
      << int(NoteKind::AnimationStopped)
      << "Animation stopped: frame 1 (number of segments = 1000): " << true;
  QTest::newRow("no audio device")
      << int(NoteKind::NoAudioDevice) << "Cannot play the sound: no sound device." << false;
}

void TestNotes::eachNoteIsToldOnceAndStaysUntilItsStateChanges() {
  QFETCH(int, row);
  const auto kind = static_cast<NoteKind>(row);
  QFETCH(QString, starts);
  QFETCH(bool, goesWithAPicture);
  panel_->edit(parameterField('K'))->setText(QStringLiteral("5"));
  panel_->edit(TPanelField::EditEq1)->setText(QStringLiteral("3*sin(3*t)+ln(k)"));
  panel_->Param_Curve();
  QVERIFY(reporter_.errors.isEmpty());

  QWidget& told = panel_->speech().notification();
  int shown = 0;
  ShowCounter counter(shown, told);

  const QString note = makeNote(kind);
  QVERIFY2(note.startsWith(starts), qPrintable(note));
  QCOMPARE(shown, 1);
  QCOMPARE(panel_->speech().announcement(), note);

  // A Draw of other texts is a new picture: the notes about the one before go with it.
  typeInto(panel_->edit(TPanelField::EditSeg), QStringLiteral("400"));
  panel_->Param_Curve();
  QCOMPARE(noteOf(kind).isEmpty(), goesWithAPicture);
}

void TestNotes::aLongParameterNoteIsShownWhole() {
  panel_->edit(parameterField('K'))->setText(QStringLiteral("5"));
  panel_->edit(TPanelField::EditEq1)->setText(QStringLiteral("3*sin(3*t)+ln(k)"));
  panel_->Param_Curve();
  const int before = panel_->height();
  makeNote(NoteKind::ParameterStep);
  auto* note = panel_->findChild<QLabel*>(QStringLiteral("ParameterNote"));
  QVERIFY(note != nullptr);
  // Every line of the wrapped text fits the note, and the panel grew to hold it.
  QVERIFY(note->height() >= note->heightForWidth(note->width()));
  QVERIFY(note->geometry().bottom() < panel_->height());
  QVERIFY(panel_->height() >= before);
  // An edit of the row it is about: what it said no longer holds.
  QTest::keyClick(panel_->edit(parameterField('K', TParameterEnd::From)), Qt::Key_1);
  QVERIFY(panel_->parameterRows().noteText().isEmpty());
  QCOMPARE(panel_->height(), before);
}

void TestNotes::eachNoteIsWholeBesideThePictureUntilItsStateChanges_data() {
  QTest::addColumn<int>("row");
  // The note's area: the plot window's, or the panel's.
  QTest::addColumn<QString>("area");
  // How long the note once stayed before a timer hid it (0: no timer hid it).
  QTest::addColumn<int>("timerMs");
  // What changes the state the note is about: a Draw of other texts, an edit of the field it
  // is about, the next run of what failed.
  QTest::addColumn<QString>("change");
  QTest::newRow("refused step") << int(NoteKind::RefusedStep) << "PlotNote" << 3000 << "draw";
  QTest::newRow("K not changed") << int(NoteKind::ParameterStep) << "ParameterNote" << 3000
                                 << "edit K from";
  QTest::newRow("animation stopped")
      << int(NoteKind::AnimationStopped) << "PlotNote" << 0 << "next animation";
  QTest::newRow("no audio device")
      << int(NoteKind::NoAudioDevice) << "PlotNote" << 10000 << "next play";
}

void TestNotes::eachNoteIsWholeBesideThePictureUntilItsStateChanges() {
  QFETCH(int, row);
  const auto kind = static_cast<NoteKind>(row);
  QFETCH(QString, area);
  QFETCH(int, timerMs);
  QFETCH(QString, change);
  TDraw2DWindow& plot = panel_->draw2DWindow();
  panel_->edit(parameterField('K'))->setText(QStringLiteral("5"));
  panel_->edit(TPanelField::EditEq1)->setText(QStringLiteral("3*sin(3*t)+ln(k)"));
  panel_->Param_Curve();
  QVERIFY(reporter_.errors.isEmpty());
  const QRect picture = plot.pictureRect();
  const QSize plotBefore = plot.size(), panelBefore = panel_->size();
  QCOMPARE(plotBefore, picture.size());

  const QString text = makeNote(kind);
  QVERIFY(!text.isEmpty());
  QWidget& window = area == QLatin1String("PlotNote") ? static_cast<QWidget&>(plot)
                                                      : static_cast<QWidget&>(*panel_);
  auto* note = window.findChild<QLabel*>(area);
  QVERIFY(note != nullptr && note->isVisible());
  QCOMPARE(note->text(), text);
  // Whole: every line of its wrapped text fits, inside its window, which grew to hold it.
  QVERIFY2(
      note->height() >= note->heightForWidth(note->width()),
      qPrintable(
          QStringLiteral("%1 < %2").arg(note->height()).arg(note->heightForWidth(note->width()))));
  QVERIFY(window.rect().contains(note->geometry()));
  if (&window == &plot) {
    // Below the picture, which is still the plane's surface, pixel for pixel.
    QVERIFY(!picture.intersects(note->geometry()));
    QCOMPARE(plot.height(), picture.height() + note->height());
    QCOMPARE(plot.grab(picture).toImage().convertToFormat(QImage::Format_RGB32),
             surfaceImage(panel_->plane().Image1.Picture).convertToFormat(QImage::Format_RGB32));
    // Over the note the pointer is off the picture: no coordinates, and a turn of the wheel
    // there changes no view.
    QTest::mouseMove(&plot, picture.center());
    QVERIFY(!panel_->explorer().coordinatesText().isEmpty());
    QTest::mouseMove(note, QPoint(10, 5));
    QCOMPARE(panel_->explorer().coordinatesText(), QString());
    const std::string x1 = panel_->readFields().EditX1;
    QWheelEvent turn(QPointF(10, 5), note->mapToGlobal(QPointF(10, 5)), {}, {0, 120}, Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(note, &turn);
    QCOMPARE(panel_->readFields().EditX1, x1);
  } else {
    // Below the parameters' rows, over none of the panel's controls.
    for (QWidget* control : panel_->findChildren<QWidget*>()) {
      if (control != note && control->isVisible() && control->parentWidget() == panel_.get() &&
          !control->isWindow() && control->objectName() != QLatin1String("FieldExplanation"))
        QVERIFY2(!control->geometry().intersects(note->geometry()),
                 qPrintable(control->objectName()));
    }
    QVERIFY(panel_->height() >= panelBefore.height());
  }

  // Past the time after which a timer once hid it, with other things happening meanwhile.
  if (timerMs > 0) QTest::qWait(timerMs + 500);
  QVERIFY(note->isVisible());
  QCOMPARE(note->text(), text);
  QCOMPARE(noteOf(kind), text);

  if (change == QLatin1String("draw")) {
    typeInto(panel_->edit(TPanelField::EditSeg), QStringLiteral("400"));
    panel_->Param_Curve();
  } else if (change == QLatin1String("edit K from")) {
    QTest::keyClick(panel_->edit(parameterField('K', TParameterEnd::From)), Qt::Key_1);
  } else if (change == QLatin1String("next animation")) {
    TAnimationSettings s;
    s.Field = TPanelField::EditSeg;
    s.From = "100";
    s.To = "200";
    s.Frames = 2;
    panel_->animator().start(s);
    QVERIFY(QTest::qWaitFor([this] { return !panel_->animator().running(); }, 10000));
  } else if (change == QLatin1String("next play")) {
    panel_->player().makeOutput = [](std::string&) { return std::make_unique<SilentOutput>(); };
    panel_->player().play();
    QVERIFY(panel_->player().active());
    panel_->player().stop();
  }
  QCOMPARE(noteOf(kind), QString());
  QVERIFY(note->isHidden());
  // The window is again as high as what it shows.
  if (&window == &plot) QCOMPARE(plot.size(), picture.size());
}

// The outcomes of what the user asked for, each told once by the one notification.
void TestNotes::eachOutcomeIsToldOnce_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("told");
  QTest::newRow("plot saved") << "save plot"
                              << "plot saved: a.pcurve";
  QTest::newRow("plot opened") << "open plot"
                               << "plot opened: a.pcurve";
  QTest::newRow("sound saved") << "save sound"
                               << "sound saved: a.wav";
  QTest::newRow("animation saved") << "save animation"
                                   << "animation saved: a.gif";
  QTest::newRow("points copied") << "copy points"
                                 << "points copied";
  QTest::newRow("trace ended") << "end trace"
                               << "trace ended";
}

void TestNotes::eachOutcomeIsToldOnce() {
  QFETCH(QString, action);
  QFETCH(QString, told);
  QTemporaryDir dir;
  const QString plot = dir.filePath(QStringLiteral("a.pcurve"));
  TPlotFiles& files = panel_->plotFiles();
  files.chooseSavePath = [&](const QString&, const QString&, const QString& suffix,
                             const QString&) {
    return dir.filePath(QStringLiteral("a.") + suffix);
  };
  files.chooseOpenPath = [&] { return plot; };
  panel_->Param_Curve();
  if (action == QLatin1String("open plot")) QVERIFY(files.savePlotAs());
  if (action == QLatin1String("end trace")) panel_->tracer().enter();
  QTest::qWait(TPlotSpeech::kTraceSettleMs * 2);

  int shown = 0;
  ShowCounter counter(shown, panel_->speech().notification());

  if (action == QLatin1String("save plot")) QVERIFY(files.savePlotAs());
  if (action == QLatin1String("open plot")) files.openPlot();
  if (action == QLatin1String("save sound")) QVERIFY(files.saveSound());
  if (action == QLatin1String("save animation")) {
    TAnimator& animator = panel_->animator();
    animator.chooseSettings = [](const TAnimationSettings& s, bool) {
      TAnimationSettings two = s;
      two.Frames = 2;
      return std::optional<TAnimationSettings>(two);
    };
    animator.chooseGifPath = [&] { return dir.filePath(QStringLiteral("a.gif")); };
    panel_->actions().run(TWindowAction::SaveAnimation);
  }
  if (action == QLatin1String("copy points")) panel_->actions().run(TWindowAction::CopyPoints);
  if (action == QLatin1String("end trace")) panel_->actions().run(TWindowAction::Stop);
  QCOMPARE(panel_->speech().announcement(), told);
  // A view drawn by the opened file is told before it, not after.
  QTest::qWait(TPlotSpeech::kViewSettleMs * 2);
  QCOMPARE(panel_->speech().announcement(), told);
  QCOMPARE(shown, 1);
}

}  // namespace paramcurve::test

QTEST_MAIN(paramcurve::test::TestNotes)
#include "tst_notes.moc"
