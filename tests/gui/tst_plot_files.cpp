// The plot's files in the windows: a plot file opened, edited, saved and closed through the
// windows; a bad file changes nothing; the sound saved is the curve's.
#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "gui/app/control_panel_window.h"
#include "gui/files/plot_files.h"
#include "gui/gui_test_util.h"
#include "gui/plot/plot_view.h"
#include "gui/shared/draw2d_window.h"
#include "panel/curve_sound.h"
#include "panel/plot_file.h"

namespace paramcurve::test {

class TestPlotFiles : public QObject, public DesktopFixture {
  Q_OBJECT
 private slots:
  void init();
  void cleanup() { closePanel(); }
  void openFillsTheFieldsDrawsAndNamesTheWindow();
  void editsMarkTheTitleAndSaveWritesThem();
  void saveAsNamesTheFileFirstSaved();
  void aBadFileChangesNothing_data();
  void aBadFileChangesNothing();
  void closingWithUnsavedChangesAsks_data();
  void closingWithUnsavedChangesAsks();
  void exitCancelledGoesOn();
  void noFileOpenAsksNothing();
  void keysWorkInBothWindows();
  void saveSoundWritesTheCurvesWave();
  void openingIsOneStepBack();

 private:
  TPlotFiles& files() { return panel_->plotFiles(); }
  TDraw2DWindow& plot() { return panel_->draw2DWindow(); }
  QLineEdit* edit(TPanelField field) { return panel_->edit(field); }
  QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  // A plot file at name holding these fields.
  QString writePlot(const char* name, const TPanelTexts& fields) {
    const QString p = path(name);
    const std::string failure = savePlotFile(QFile::encodeName(p).toStdString(), fields);
    if (!failure.empty()) qWarning("%s", failure.c_str());
    return p;
  }
  static std::string bytesOf(const QString& p) {
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
  }

  QTemporaryDir dir_;
  QStringList failures_;
  QStringList chosen_;  // the names the save dialog is answered with, first first
  QString openAnswer_;
};

namespace {

// Texts no field shows by default, spaces before and after a number among them.
TPanelTexts awkwardFields() {
  return parsePlotFile(
             "paramcurve-plot 1\n"
             "x = \"2*sin(2*t)\"\ny = \"2*cos(3*t)\"\n"
             "x-from = \"-3\"\nx-to = \" 3\"\ny-from = \"-3\"\ny-to = \"3 \"\n"
             "t-from = \"0\"\nt-to = \"7\"\nsegments = \"300\"\naxes = no\n",
             "awkward")
      .Fields;
}

bool sameTexts(const TPanelTexts& a, const TPanelTexts& b) {
  return plotFileText(a) == plotFileText(b);
}

}  // namespace

void TestPlotFiles::init() {
  startPanel();
  QVERIFY(dir_.isValid());
  failures_.clear();
  chosen_.clear();
  openAnswer_.clear();
  files().showFailure = [this](const QString& text) { failures_ << text; };
  files().chooseSavePath = [this](const QString&, const QString&, const QString&, const QString&) {
    return chosen_.isEmpty() ? QString() : chosen_.takeFirst();
  };
  files().chooseOpenPath = [this] { return openAnswer_; };
}

void TestPlotFiles::openFillsTheFieldsDrawsAndNamesTheWindow() {
  QCOMPARE(plot().windowTitle(), QStringLiteral("Parametric Curve"));
  const TPanelTexts fields = awkwardFields();
  const QString p = writePlot("awkward.pcurve", fields);
  QVERIFY(files().open(p));
  QVERIFY(failures_.isEmpty());
  QVERIFY(sameTexts(panel_->readFields(), fields));
  QCOMPARE(edit(TPanelField::EditX2)->text(), QStringLiteral(" 3"));
  QCOMPARE(edit(TPanelField::EditY2)->text(), QStringLiteral("3 "));
  QVERIFY(!panel_->checkBox(TPanelField::CheckBox1)->isChecked());
  QCOMPARE(plot().windowTitle(), QStringLiteral("awkward.pcurve - Parametric Curve"));
  QCOMPARE(files().filePath(), p);
  QVERIFY(!files().modified());
  const Headless headless(fields);
  QVERIFY2(headless.outcome.kind == TDrawOutcome::Kind::Drawn, headless.outcome.Text.c_str());
  QCOMPARE(surfaceBytes(panel_->plane()), SurfaceBytes(headless.plane.Image1.Picture));
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
}

void TestPlotFiles::editsMarkTheTitleAndSaveWritesThem() {
  const QString p = writePlot("edit.pcurve", awkwardFields());
  QVERIFY(files().open(p));
  typeInto(edit(TPanelField::EditSeg), QStringLiteral("400"));
  QCOMPARE(plot().windowTitle(), QStringLiteral("*edit.pcurve - Parametric Curve"));
  // Typed back to what the file holds, the fields hold nothing unsaved.
  typeInto(edit(TPanelField::EditSeg), QStringLiteral("300"));
  QCOMPARE(plot().windowTitle(), QStringLiteral("edit.pcurve - Parametric Curve"));
  panel_->checkBox(TPanelField::CheckBox1)->setChecked(true);
  QCOMPARE(plot().windowTitle(), QStringLiteral("*edit.pcurve - Parametric Curve"));

  QVERIFY(files().savePlot());
  QCOMPARE(plot().windowTitle(), QStringLiteral("edit.pcurve - Parametric Curve"));
  const TPlotFileReading back = readPlotFile(QFile::encodeName(p).toStdString());
  QVERIFY(back.ok());
  QVERIFY(sameTexts(back.Fields, panel_->readFields()));
  QVERIFY(back.Fields.CheckBox1);
  // The one writer's bytes, the same as the module writes for these fields.
  QCOMPARE(bytesOf(p), *plotFileText(panel_->readFields()));
}

void TestPlotFiles::saveAsNamesTheFileFirstSaved() {
  // "Save Plot" with no file open asks for a name; a cancelled dialog writes nothing.
  QVERIFY(!files().savePlot());
  QCOMPARE(plot().windowTitle(), QStringLiteral("Parametric Curve"));
  chosen_ << path("first.pcurve");
  QVERIFY(files().savePlot());
  QCOMPARE(plot().windowTitle(), QStringLiteral("first.pcurve - Parametric Curve"));
  const TPlotFileReading back = readPlotFile(QFile::encodeName(path("first.pcurve")).toStdString());
  QVERIFY(back.ok());
  QVERIFY(sameTexts(back.Fields, TPanelTexts{}));

  typeInto(edit(TPanelField::EditEq1), QStringLiteral("t"));
  chosen_ << path("second.pcurve");
  QVERIFY(files().savePlotAs());
  QCOMPARE(plot().windowTitle(), QStringLiteral("second.pcurve - Parametric Curve"));
  QCOMPARE(files().filePath(), path("second.pcurve"));
  QVERIFY(readPlotFile(QFile::encodeName(path("first.pcurve")).toStdString()).Fields.EditEq1 !=
          "t");
}

void TestPlotFiles::aBadFileChangesNothing_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("bytes");  // what the file holds; none: no file at all
  QTest::addColumn<QString>("says");
  QTest::newRow("no such file") << "missing.pcurve" << QByteArray() << "missing.pcurve";
  QTest::newRow("not a plot file")
      << "image.pcurve" << QByteArray("\x89PNG\r\n", 6) << "image.pcurve:1:";
  QTest::newRow("an unknown name")
      << "unknown.pcurve" << QByteArray("paramcurve-plot 1\nz = \"1\"\n") << "unknown.pcurve:2:";
  QTest::newRow("a newer version")
      << "newer.pcurve" << QByteArray("paramcurve-plot 3\n") << "newer.pcurve";
  QTest::newRow("an unterminated quote")
      << "quote.pcurve" << QByteArray("paramcurve-plot 1\nx = \"t\n") << "quote.pcurve:2:";
}

void TestPlotFiles::aBadFileChangesNothing() {
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  QFETCH(QString, says);
  // A picture and fields of its own first, opened from a good file.
  QVERIFY(files().open(writePlot("good.pcurve", awkwardFields())));
  typeInto(edit(TPanelField::EditEq2), QStringLiteral("t"));
  const TPanelTexts before = panel_->readFields();
  const std::vector<std::uint8_t> picture = surfaceBytes(panel_->plane());
  const QString title = plot().windowTitle();

  const QString p = path(name.toLatin1().constData());
  if (!bytes.isEmpty()) {
    QFile f(p);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QVERIFY(!files().open(p));
  QCOMPARE(failures_.size(), 1);
  QVERIFY2(failures_.first().contains(says), qPrintable(failures_.first()));
  QVERIFY(!failures_.first().contains(QLatin1Char('\n')));
  QVERIFY(sameTexts(panel_->readFields(), before));
  QCOMPARE(surfaceBytes(panel_->plane()), picture);
  QCOMPARE(plot().windowTitle(), title);
  QCOMPARE(files().filePath(), path("good.pcurve"));
}

// Closing the plot window with unsaved changes asks; the real box is answered from a timer.
void TestPlotFiles::closingWithUnsavedChangesAsks_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<bool>("closes");
  QTest::addColumn<bool>("saved");
  QTest::newRow("Save") << int(QMessageBox::Save) << true << true;
  QTest::newRow("Discard") << int(QMessageBox::Discard) << true << false;
  QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << false;
}

void TestPlotFiles::closingWithUnsavedChangesAsks() {
  QFETCH(int, button);
  QFETCH(bool, closes);
  QFETCH(bool, saved);
  // askSaveChanges is left as it is made: the real box.
  const QString p = writePlot("close.pcurve", awkwardFields());
  QVERIFY(files().open(p));
  const std::string onDisk = bytesOf(p);
  typeInto(edit(TPanelField::EditT2), QStringLiteral("6"));

  bool asked = false;
  QTimer::singleShot(0, this, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box != nullptr);
    QCOMPARE(box->text(), QStringLiteral("Save the changes to close.pcurve?"));
    QCOMPARE(box->buttons().size(), 3);
    asked = true;
    box->button(QMessageBox::StandardButton(button))->click();
  });
  closeModalBoxLater(this);
  if (closes) {
    // A close that goes through ends the program's event loops, and with them every later
    // box of this test program: the answers that let it close are asked as the close asks.
    QVERIFY(files().mayClose());
  } else {
    QCloseEvent close;
    QApplication::sendEvent(&plot(), &close);
    QVERIFY(!close.isAccepted());
    QVERIFY(plot().isVisible());
  }
  QVERIFY(asked);
  if (saved) {
    QCOMPARE(readPlotFile(QFile::encodeName(p).toStdString()).Fields.EditT2, std::string("6"));
    QCOMPARE(plot().windowTitle(), QStringLiteral("close.pcurve - Parametric Curve"));
  } else {
    QCOMPARE(bytesOf(p), onDisk);
  }
}

void TestPlotFiles::exitCancelledGoesOn() {
  int asked = 0;
  files().askSaveChanges = [&] {
    ++asked;
    return TPlotFiles::Answer::Cancel;
  };
  QVERIFY(files().open(writePlot("exit.pcurve", awkwardFields())));
  typeInto(edit(TPanelField::EditT2), QStringLiteral("6"));
  panel_->Finish();
  QCOMPARE(asked, 1);
  QVERIFY(plot().isVisible());
  // Nothing blocks the input: the panel still takes typing.
  typeInto(edit(TPanelField::EditT2), QStringLiteral("5"));
  QCOMPARE(edit(TPanelField::EditT2)->text(), QStringLiteral("5"));
}

// With no file open, or the file's texts in the fields, closing asks nothing.
void TestPlotFiles::noFileOpenAsksNothing() {
  int asked = 0;
  files().askSaveChanges = [&] {
    ++asked;
    return TPlotFiles::Answer::Cancel;
  };
  typeInto(edit(TPanelField::EditEq1), QStringLiteral("t"));
  QVERIFY(files().mayClose());
  QCOMPARE(plot().windowTitle(), QStringLiteral("Parametric Curve"));
  QVERIFY(files().open(writePlot("same.pcurve", awkwardFields())));
  QVERIFY(files().mayClose());
  QCOMPARE(asked, 0);
}

// Ctrl+O, Ctrl+S and Ctrl+Shift+S in either window; the menu entries run the same.
void TestPlotFiles::keysWorkInBothWindows() {
  const QString p = writePlot("keys.pcurve", awkwardFields());
  openAnswer_ = p;
  panel_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(panel_.get()));
  QTest::keyClick(panel_.get(), Qt::Key_O, Qt::ControlModifier);
  QCOMPARE(files().filePath(), p);
  QVERIFY(sameTexts(panel_->readFields(), awkwardFields()));

  typeInto(edit(TPanelField::EditSeg), QStringLiteral("250"));
  plot().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&plot()));
  QTest::keyClick(&plot(), Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(readPlotFile(QFile::encodeName(p).toStdString()).Fields.EditSeg, std::string("250"));

  chosen_ << path("other.pcurve");
  QTest::keyClick(&plot(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(files().filePath(), path("other.pcurve"));
  QVERIFY(failures_.isEmpty());
}

// The WAV saved from the windows holds the bytes that drawSound and the WAV writer give for
// the texts of the picture on screen, and those that `render --sound` writes for them: a text
// typed since the Draw is not heard until it is drawn.
void TestPlotFiles::saveSoundWritesTheCurvesWave() {
  QVERIFY(!files().saveSoundTo(path("none.wav")));
  QCOMPARE(failures_.size(), 1);
  failures_.clear();
  typeInto(edit(TPanelField::EditSeg), QStringLiteral("120"));
  panel_->Param_Curve();
  typeInto(edit(TPanelField::EditSeg), QStringLiteral("250"));
  chosen_ << path("curve.wav");
  QVERIFY(files().saveSound());
  std::vector<std::int16_t> samples;
  TPanelTexts drawn = panel_->readFields();
  drawn.EditSeg = "120";
  QVERIFY(drawSound(drawn, samples).kind == TDrawOutcome::Kind::Drawn);
  QVERIFY(!samples.empty());
  QCOMPARE(bytesOf(path("curve.wav")), waveFile(samples));
  // The command line's file for the same texts, byte for byte.
  QProcess render;
  render.start(QStringLiteral(PARAMCURVE_COMMAND),
               {QStringLiteral("render"), QStringLiteral("--segments=120"),
                QStringLiteral("--sound=") + path("render.wav")});
  QVERIFY(render.waitForFinished(30000));
  QCOMPARE(render.exitCode(), 0);
  QCOMPARE(bytesOf(path("curve.wav")), bytesOf(path("render.wav")));

  // A curve that does not draw has no sound: told, and nothing written.
  typeInto(edit(TPanelField::EditEq1), QStringLiteral("2 * T"));
  panel_->Param_Curve();
  QVERIFY(!files().saveSoundTo(path("bad.wav")));
  QCOMPARE(failures_.size(), 1);
  QVERIFY(!QFile::exists(path("bad.wav")));
}

// Opening a file after a picture is one step of the plot's history: Ctrl+Z there returns to
// the plot before it, and the title then marks the fields as differing from the file.
void TestPlotFiles::openingIsOneStepBack() {
  panel_->Param_Curve();
  const TPanelTexts before = panel_->readFields();
  const std::vector<std::uint8_t> picture = surfaceBytes(panel_->plane());
  TPanelTexts fields;
  fields.EditEq1 = "2*sin(t)";
  fields.EditX1 = "-4";
  const QString p = writePlot("step.pcurve", fields);
  QVERIFY(files().open(p));
  QVERIFY(sameTexts(panel_->readFields(), fields));
  QVERIFY(!files().modified());
  QVERIFY(panel_->explorer().stepBack());
  QVERIFY(sameTexts(panel_->readFields(), before));
  QCOMPARE(surfaceBytes(panel_->plane()), picture);
  QVERIFY(files().modified());
  QVERIFY(plot().windowTitle().startsWith(QLatin1Char('*')));
  QVERIFY(reporter_.errors.isEmpty() && reporter_.faults.isEmpty());
}

}  // namespace paramcurve::test

QTEST_MAIN(paramcurve::test::TestPlotFiles)
#include "tst_plot_files.moc"
