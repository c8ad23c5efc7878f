/*
 * Links the plot window to a plot file: it opens and saves plots, writes the drawn curve as a WAV
 * sound, and tracks whether the panel's fields differ from those last read or saved. Menu actions
 * arrive through run. The file dialogs, the failure box and the save prompt are callable members
 * set in the constructor, and each caller checks that they are set. path_ and saved_ are the
 * shared state: modified compares saved_ with the panel's current fields, and showTitle puts a
 * star in the caption. An event filter on the plot window asks before a close would lose changes.
 */
#include "gui/plot_files.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <string>
#include <vector>

#include "gui/draw2d_window.h"
#include "gui/panel_controls.h"
#include "gui/reporter.h"
#include "panel/curve_sound.h"
#include "panel/plot_file.h"

namespace paramcurve {

namespace {

// Turns the path into the file system's 8-bit encoding, the form that the plot and sound file
// functions take.
std::string fileName(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace

TPlotFiles::TPlotFiles(TPanelControls& panel) : panel_(panel) {
  QWidget& plot = panel_.draw2DWindow();
  plot.installEventFilter(this);
  // Each edit or check box of the field rows reports its changes, so the star in the title follows
  // typing; a row with neither is skipped.
  for (const TFieldRow& row : kFieldRows) {
    if (QLineEdit* e = panel_.edit(row.field)) {
      connect(e, &QLineEdit::textChanged, this, &TPlotFiles::fieldsChanged);
    } else if (QCheckBox* box = panel_.checkBox(row.field)) {
      connect(box, &QCheckBox::toggled, this, &TPlotFiles::fieldsChanged);
    }
  }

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
    // Cancelling, or accepting with no file, gives an empty path, which every caller treats as
    // nothing to do.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
  };
  showFailure = [&plot](const QString& text) {
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, &plot);
    // Plain text, so a message quoting a path with < or & shows as written.
    box.setTextFormat(Qt::PlainText);
    box.exec();
  };
  askSaveChanges = [this, &plot] {
    QMessageBox box(QMessageBox::Warning, applicationTitle(),
                    QStringLiteral("Save the changes to %1?").arg(QFileInfo(path_).fileName()),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &plot);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Save);
    // Any result other than Save or Discard, such as the box being closed, counts as Cancel.
    switch (box.exec()) {
      case QMessageBox::Save:
        return Answer::Save;
      case QMessageBox::Discard:
        return Answer::Discard;
      default:
        return Answer::Cancel;
    }
  };
}

TPlotFiles::~TPlotFiles() {
  // Without this, the window would go on sending its events to this object after it is destroyed.
  panel_.draw2DWindow().removeEventFilter(this);
}

void TPlotFiles::run(TWindowAction action) {
  switch (action) {
    case TWindowAction::OpenPlot:
      openPlot();
      break;
    case TWindowAction::SavePlot:
      savePlot();
      break;
    case TWindowAction::SavePlotAs:
      savePlotAs();
      break;
    case TWindowAction::SaveSound:
      saveSound();
      break;
    default:
      break;
  }
}

void TPlotFiles::fail(const std::string& text) {
  if (showFailure) showFailure(QString::fromLocal8Bit(text.data(), qsizetype(text.size())));
}

bool TPlotFiles::open(const QString& path) {
  // On a failed read, path_, saved_ and the fields stay as they were.
  const TPlotFileReading reading = readPlotFile(fileName(path));
  if (!reading.ok()) {
    fail(reading.Text);
    return false;
  }
  // The file is taken as open before the fields change, so that the title follows them.
  path_ = path;
  saved_ = reading.Fields;
  // One step of the plot window's history: Ctrl+Z there returns to the plot before the file.
  panel_.drawAsStep(reading.Fields);
  // What the edits hold of the texts is what a later save compares with.
  saved_ = panel_.readFields();
  showTitle();
  return true;
}

void TPlotFiles::openPlot() {
  // Unsaved changes are offered for saving before another file replaces them; a cancelled prompt
  // or a failed save stops the open.
  if (!mayClose()) return;
  const QString path = chooseOpenPath ? chooseOpenPath() : QString();
  if (!path.isEmpty()) open(path);
}

bool TPlotFiles::saveTo(const QString& path) {
  // The fields are read once, and that same copy is both written and kept as saved_, so modified
  // is false right after a successful save; a failure leaves path_ and saved_ unchanged.
  const TPanelTexts fields = panel_.readFields();
  const std::string failure = savePlotFile(fileName(path), fields);
  if (!failure.empty()) {
    fail(failure);
    return false;
  }
  path_ = path;
  saved_ = fields;
  showTitle();
  return true;
}

bool TPlotFiles::savePlot() {
  return path_.isEmpty() ? savePlotAs() : saveTo(path_);
}

bool TPlotFiles::savePlotAs() {
  const QString proposed =
      path_.isEmpty() ? QStringLiteral("plot.pcurve") : QFileInfo(path_).fileName();
  const QString path = chooseSavePath ? chooseSavePath(QStringLiteral("Save Plot As"),
                                                       QStringLiteral("Plot files (*.pcurve)"),
                                                       QStringLiteral("pcurve"), proposed)
                                      : QString();
  // A cancelled dialog returns false, so a Save chosen at the close prompt that ends in cancelling
  // keeps the window open.
  return !path.isEmpty() && saveTo(path);
}

bool TPlotFiles::saveSound() {
  const QString path =
      chooseSavePath
          ? chooseSavePath(QStringLiteral("Save Sound"), QStringLiteral("WAV sound (*.wav)"),
                           QStringLiteral("wav"), QStringLiteral("plot.wav"))
          : QString();
  // Writing a sound changes neither path_ nor saved_, so the title stays as it is.
  return !path.isEmpty() && saveSoundTo(path);
}

bool TPlotFiles::saveSoundTo(const QString& path) {
  std::vector<std::int16_t> samples;
  // The sound comes from the current fields, so unsaved edits are heard.
  const TDrawOutcome outcome = drawSound(panel_.readFields(), samples);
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
  return true;
}

bool TPlotFiles::modified() const {
  // With no file opened or saved, saved_ is empty and nothing counts as modified, so a new plot
  // closes without asking.
  return saved_.has_value() && *saved_ != panel_.readFields();
}

bool TPlotFiles::mayClose() {
  if (!modified()) return true;
  // With no prompt set, the answer is Cancel and the close is refused.
  switch (askSaveChanges ? askSaveChanges() : Answer::Cancel) {
    case Answer::Save:
      return savePlot();
    case Answer::Discard:
      return true;
    case Answer::Cancel:
      break;
  }
  return false;
}

void TPlotFiles::fieldsChanged() {
  // With no file open there is nothing to compare with, and every keystroke stays as cheap as
  // it was.
  if (!saved_) return;
  // The title is redrawn only when the state flips: the first edit adds the star, and typing the
  // saved text back removes it.
  if (modified() != shownModified_) showTitle();
}

void TPlotFiles::showTitle() {
  // A plot with no file keeps its caption as it is.
  if (path_.isEmpty()) return;
  shownModified_ = modified();
  panel_.draw2DWindow().setWindowTitle((shownModified_ ? QStringLiteral("*") : QString()) +
                                       QFileInfo(path_).fileName() + QStringLiteral(" - ") +
                                       QLatin1String(kCaption));
}

bool TPlotFiles::eventFilter(QObject* watched, QEvent* event) {
  // Ignoring the close and returning true keeps the close from reaching the window; any other
  // event passes on.
  if (watched == &panel_.draw2DWindow() && event->type() == QEvent::Close && !mayClose()) {
    event->ignore();
    return true;
  }
  return false;
}

}  // namespace paramcurve
