/*
 * Connects the plot window's file actions to the panel's document: opening a plot file into the
 * fields, saving the typed texts, saving the curve's sound, and asking about unsaved changes
 * before the plot window may close. The constructor binds the four actions, hooks the window's
 * close check, follows document notices to keep the title current, and installs dialog and box
 * callbacks that tests may replace. Both open and saveTo end in document_.savedAs, so what was
 * last read or written is what modified() compares the typed texts with. The destructor removes
 * the close hook, because that hook calls into this object.
 */
#include "gui/files/plot_files.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <string>
#include <vector>

#include "gui/shared/draw2d_window.h"
#include "gui/shared/panel_controls.h"
#include "gui/shared/reporter.h"
#include "panel/curve_sound.h"
#include "panel/plot_file.h"

namespace paramcurve {

namespace {

// Turns a Qt path into the bytes the file functions take, in the file system's own encoding;
// filePath decodes it back with QFile::decodeName, so a path keeps its form through
// document_.path().
std::string fileName(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace

TPlotFiles::TPlotFiles(TPanelControls& panel) : panel_(panel), document_(panel.document()) {
  // Every dialog and box below is parented to the plot window, which the lambdas capture by
  // reference.
  QWidget& plot = panel_.draw2DWindow();
  // Closing the plot window ends the program: not before the user has answered for the file.
  panel_.draw2DWindow().mayClose = [this] { return mayClose(); };
  TActionBoard& actions = panel_.actions();
  actions.bind(TWindowAction::OpenPlot, [this] { openPlot(); });
  actions.bind(TWindowAction::SavePlot, [this] { savePlot(); });
  actions.bind(TWindowAction::SavePlotAs, [this] { savePlotAs(); });
  actions.bind(TWindowAction::SaveSound, [this] { saveSound(); });
  // With no file open there is nothing to compare with, and every keystroke stays as cheap as
  // it was; with one, the title follows whether the texts differ from it.
  document_.observe([this](const TDocumentNotice& notice) {
    if (document_.path().empty()) return;
    // The title is rewritten only when the file changes or the modified flag differs from the one
    // the title last showed, so keystrokes that leave the flag as it is do not retitle the window.
    if (notice.changed(kFileChanged) || document_.modified() != shownModified_) showTitle();
  });

  chooseOpenPath = [&plot] {
    return QFileDialog::getOpenFileName(&plot, QStringLiteral("Open Plot"), QString(),
                                        QStringLiteral("Plot files (*.pcurve);;All files (*)"));
  };
  chooseSavePath = [&plot](const QString& title, const QString& filter, const QString& suffix,
                           const QString& proposed) {
    QFileDialog dialog(&plot, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({filter, QStringLiteral("All files (*)")});
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(proposed);
    // A cancelled dialog, or one that returned no file, gives an empty text, which every caller
    // takes as no name chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
  };
  showFailure = [&plot](const QString& text) {
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, &plot);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  };
  askSaveChanges = [this, &plot] {
    QMessageBox box(QMessageBox::Warning, applicationTitle(),
                    QStringLiteral("Save the changes to %1?").arg(QFileInfo(filePath()).fileName()),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &plot);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
      case QMessageBox::Save:
        return Answer::Save;
      case QMessageBox::Discard:
        return Answer::Discard;
      // Any other result of the box counts as Cancel.
      default:
        return Answer::Cancel;
    }
  };
}

TPlotFiles::~TPlotFiles() {
  panel_.draw2DWindow().mayClose = nullptr;
}

void TPlotFiles::fail(const std::string& text) {
  // Messages from the file functions are decoded as local 8-bit text. With no showFailure set, a
  // failure is silent, but the callers still return false.
  if (showFailure) showFailure(QString::fromLocal8Bit(text.data(), qsizetype(text.size())));
}

bool TPlotFiles::open(const QString& path) {
  const TPlotFileReading reading = readPlotFile(fileName(path));
  if (!reading.ok()) {
    fail(reading.Text);
    return false;
  }
  // One step of the plot window's history: Ctrl+Z there returns to the plot before the file.
  panel_.drawAsStep(reading.Fields);
  // The texts as they then stand are what a later save compares with.
  document_.savedAs(fileName(path));
  emit told(QStringLiteral("plot opened: ") + QFileInfo(path).fileName());
  return true;
}

void TPlotFiles::openPlot() {
  // Opening replaces the fields, so unsaved changes are asked about first; a cancel there, or a
  // save that does not go through, opens nothing.
  if (!mayClose()) return;
  const QString path = chooseOpenPath ? chooseOpenPath() : QString();
  if (!path.isEmpty()) open(path);
}

bool TPlotFiles::saveTo(const QString& path) {
  // The texts as typed: nothing typed is lost, drawn or not.
  const std::string failure = savePlotFile(fileName(path), document_.typed());
  if (!failure.empty()) {
    fail(failure);
    return false;
  }
  document_.savedAs(fileName(path));
  emit told(QStringLiteral("plot saved: ") + QFileInfo(path).fileName());
  return true;
}

bool TPlotFiles::savePlot() {
  // With no file open, Save works as Save As; otherwise it writes over the open file without
  // asking.
  return document_.path().empty() ? savePlotAs() : saveTo(filePath());
}

bool TPlotFiles::savePlotAs() {
  // With a file named curve.pcurve open, the dialog proposes curve.pcurve; with none, plot.pcurve.
  const QString proposed =
      document_.path().empty() ? QStringLiteral("plot.pcurve") : QFileInfo(filePath()).fileName();
  const QString path = chooseSavePath ? chooseSavePath(QStringLiteral("Save Plot As"),
                                                       QStringLiteral("Plot files (*.pcurve)"),
                                                       QStringLiteral("pcurve"), proposed)
                                      : QString();
  // saveTo runs only when a name was chosen, so a cancelled dialog writes nothing and returns
  // false, which also keeps mayClose from letting the window close.
  return !path.isEmpty() && saveTo(path);
}

bool TPlotFiles::saveSound() {
  const QString path =
      chooseSavePath
          ? chooseSavePath(QStringLiteral("Save Sound"), QStringLiteral("WAV sound (*.wav)"),
                           QStringLiteral("wav"), QStringLiteral("plot.wav"))
          : QString();
  return !path.isEmpty() && saveSoundTo(path);
}

bool TPlotFiles::saveSoundTo(const QString& path) {
  // The sound of the picture on screen, as "Play Curve" plays it: the traced curve's, or the
  // first shown's.
  const TPanelTexts* drawn = document_.pictureTexts();
  if (drawn == nullptr) {
    if (showFailure) showFailure(QStringLiteral("No sound: no curve has been drawn yet."));
    return false;
  }
  std::vector<std::int16_t> samples;
  const TDrawOutcome outcome = drawSound(*drawn, samples, panel_.tracedCurve());
  // Only a Drawn outcome leaves samples worth writing; any other kind carries the Draw command's
  // message in Text.
  if (outcome.kind != TDrawOutcome::Kind::Drawn) {
    // The Draw command's own text: the same message that "Draw" would show.
    if (showFailure) {
      showFailure(QStringLiteral("No sound: the curve is not drawn: ") + fromUtf8(outcome.Text));
    }
    return false;
  }
  const std::string failure = writeSoundFile(fileName(path), samples);
  if (!failure.empty()) {
    fail(failure);
    return false;
  }
  emit told(QStringLiteral("sound saved: ") + QFileInfo(path).fileName());
  return true;
}

QString TPlotFiles::filePath() const {
  return QFile::decodeName(QByteArray::fromStdString(document_.path()));
}

bool TPlotFiles::modified() const {
  return document_.modified();
}

bool TPlotFiles::mayClose() {
  if (!modified()) return true;
  // With no askSaveChanges set, an unsaved plot is treated as Cancel, so closing is refused and
  // the changes stay.
  switch (askSaveChanges ? askSaveChanges() : Answer::Cancel) {
    case Answer::Save:
      // The result is whether the save went through: a cancelled Save As or a failed write keeps
      // the program running.
      return savePlot();
    case Answer::Discard:
      return true;
    case Answer::Cancel:
      break;
  }
  return false;
}

void TPlotFiles::showTitle() {
  // With no file open the title is left as it stands.
  if (document_.path().empty()) return;
  // Records what the title now shows, for the document observer to compare with; unsaved changes
  // to curve.pcurve give "*curve.pcurve - Parametric Curve".
  shownModified_ = modified();
  panel_.draw2DWindow().setWindowTitle((shownModified_ ? QStringLiteral("*") : QString()) +
                                       QFileInfo(filePath()).fileName() + QStringLiteral(" - ") +
                                       QLatin1String(kCaption));
}

}  // namespace paramcurve
