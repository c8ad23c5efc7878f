// Typed but not drawn: after typing into a field of each kind without drawing, everything that
// shows or keeps the picture (its description, the trace's readout, the sound played and saved,
// the animation saved, the image saved and copied, the command and the points copied) still
// gives the picture on screen; after Draw each gives the new picture, as a fresh program that
// draws the same texts does. A zoom after typing draws the typed texts in the new view.
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "gui/app/control_panel_window.h"
#include "gui/files/plot_files.h"
#include "gui/gui_test_util.h"
#include "gui/play/animation.h"
#include "gui/play/sound_player.h"
#include "gui/plot/plot_speech.h"
#include "gui/plot/plot_view.h"
#include "gui/plot/trace.h"
#include "gui/shared/draw2d_window.h"
#include "panel/render_command.h"

namespace paramcurve::test {

namespace {

// A sound device that keeps the bytes it is given.
class KeepingOutput final : public TSoundOutput {
 public:
  explicit KeepingOutput(QByteArray& bytes) : bytes_(bytes) {}
  std::string start(const QByteArray& bytes, const TSoundFormat&) override {
    bytes_ = bytes;
    return {};
  }
  void pause() override {}
  void resume() override {}
  void stop() override {}
  std::int64_t playedFrames() const override { return 0; }

 private:
  QByteArray& bytes_;
};

// What each feature gives of the picture.
struct Given {
  QString description;
  QString readout;
  QByteArray played;
  QByteArray sound;
  QByteArray gif;
  QByteArray png;
  QByteArray svg;
  QImage copied;
  QString command;
  QString points;
};

// Every feature gives the same of both (the first that differs fails the test).
void compareFeatures(const Given& a, const Given& b) {
  QCOMPARE(a.description, b.description);
  QCOMPARE(a.readout, b.readout);
  QCOMPARE(a.played, b.played);
  QCOMPARE(a.sound, b.sound);
  QCOMPARE(a.gif, b.gif);
  QCOMPARE(a.png, b.png);
  QCOMPARE(a.svg, b.svg);
  QCOMPARE(a.copied, b.copied);
  QCOMPARE(a.command, b.command);
  QCOMPARE(a.points, b.points);
}

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestTypedNotDrawn : public QObject, public DesktopFixture {
  Q_OBJECT
 private slots:
  void init() {
    startPanel();
    QVERIFY(dir_.isValid());
  }
  void cleanup() { closePanel(); }
  void everyFeatureShowsThePictureOnScreen_data();
  void everyFeatureShowsThePictureOnScreen();
  void aZoomDrawsTheTypedTextsInTheNewView();

 private:
  // Types a field's text (or sets the flag from "yes" / "no").
  void type(TPanelField field, const QString& text) {
    if (QLineEdit* e = panel_->edit(field)) {
      typeInto(e, text);
    } else {
      panel_->checkBox(field)->setChecked(text == QLatin1String("yes"));
    }
  }
  Given given(const char* tag);

  QTemporaryDir dir_;
  QByteArray played_;
};

Given TestTypedNotDrawn::given(const char* tag) {
  Given g;
  const QString base = dir_.filePath(QString::fromLatin1(tag));
  g.description = panel_->speech().description();
  panel_->tracer().showPoint(5);
  g.readout = panel_->tracer().readout();
  panel_->tracer().leave();
  panel_->player().makeOutput = [this](std::string&) {
    return std::make_unique<KeepingOutput>(played_);
  };
  played_.clear();
  panel_->player().play();
  g.played = played_;
  panel_->player().stop();
  // The marker follows the sound: it ends with it.
  panel_->tracer().leave();
  panel_->plotFiles().showFailure = [](const QString& text) { qWarning("%s", qPrintable(text)); };
  panel_->plotFiles().saveSoundTo(base + QStringLiteral(".wav"));
  g.sound = bytesOf(base + QStringLiteral(".wav"));
  TAnimationSettings animation;
  animation.Frames = 2;
  const std::string failure =
      panel_->animator().writeGif(animation, QFile::encodeName(base + ".gif").toStdString());
  if (!failure.empty()) qWarning("%s", failure.c_str());
  g.gif = bytesOf(base + QStringLiteral(".gif"));
  for (const char* suffix : {".png", ".svg"}) {
    panel_->explorer().chooseSavePath = [&] { return base + QLatin1String(suffix); };
    panel_->explorer().saveImage();
  }
  g.png = bytesOf(base + QStringLiteral(".png"));
  g.svg = bytesOf(base + QStringLiteral(".svg"));
  panel_->explorer().copyImage();
  g.copied = QGuiApplication::clipboard()->image();
  panel_->explorer().copyAsCommand();
  g.command = QGuiApplication::clipboard()->text();
  panel_->tracer().copyPoints();
  g.points = QGuiApplication::clipboard()->text();
  return g;
}

void TestTypedNotDrawn::everyFeatureShowsThePictureOnScreen_data() {
  QTest::addColumn<QString>("equation");  // the x equation drawn first
  QTest::addColumn<int>("field");
  QTest::addColumn<QString>("text");
  QTest::newRow("equation") << "2*sin(3*t)" << int(TPanelField::EditEq1) << "5*sin(t)";
  QTest::newRow("scale") << "2*sin(3*t)" << int(TPanelField::EditX2) << "8";
  QTest::newRow("t range") << "2*sin(3*t)" << int(TPanelField::EditT2) << "3";
  QTest::newRow("segments") << "2*sin(3*t)" << int(TPanelField::EditSeg) << "60";
  QTest::newRow("axes") << "2*sin(3*t)" << int(TPanelField::CheckBox1) << "no";
  QTest::newRow("parameter") << "r*sin(3*t)" << int(parameterField('R')) << "3";
}

void TestTypedNotDrawn::everyFeatureShowsThePictureOnScreen() {
  QFETCH(QString, equation);
  QFETCH(int, field);
  QFETCH(QString, text);
  type(TPanelField::EditEq1, equation);
  panel_->Param_Curve();
  const Given drawn = given("drawn");
  QVERIFY(!drawn.played.isEmpty() && !drawn.sound.isEmpty() && !drawn.gif.isEmpty());
  QVERIFY(!drawn.png.isEmpty() && !drawn.svg.isEmpty() && !drawn.points.isEmpty());

  type(static_cast<TPanelField>(field), text);
  const Given typed = given("typed");
  compareFeatures(typed, drawn);
  if (QTest::currentTestFailed()) return;

  panel_->Param_Curve();
  const Given redrawn = given("redrawn");
  QCOMPARE(redrawn.command, fromEngineText(RenderCommand(panel_->readFields(), "plot.png")));
  // A fresh program that draws the same texts gives the same, feature by feature.
  const TPanelTexts texts = panel_->readFields();
  closePanel();
  startPanel();
  panel_->writeFields(texts);
  panel_->Param_Curve();
  const Given fresh = given("fresh");
  compareFeatures(redrawn, fresh);
  if (QTest::currentTestFailed()) return;
  QVERIFY(redrawn.command != drawn.command);
}

void TestTypedNotDrawn::aZoomDrawsTheTypedTextsInTheNewView() {
  panel_->Param_Curve();
  typeInto(panel_->edit(TPanelField::EditEq1), QStringLiteral("5*sin(t)"));
  QVERIFY(panel_->explorer().zoomAt(QPointF(250, 250), TPlotExplorer::kZoomStep));
  const TPanelTexts* onScreen = panel_->document().pictureTexts();
  QVERIFY(onScreen != nullptr);
  QCOMPARE(onScreen->EditEq1, std::string("5*sin(t)"));
  QCOMPARE(*onScreen, panel_->readFields());
  Headless headless(panel_->readFields());
  QCOMPARE(surfaceBytes(panel_->plane()), surfaceBytes(headless.plane));
}

}  // namespace paramcurve::test

QTEST_MAIN(paramcurve::test::TestTypedNotDrawn)
#include "tst_typed_not_drawn.moc"
