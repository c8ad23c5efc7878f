// The plot's files in the windows: a plot file opened into the fields and drawn, the fields
// saved to it again, and the curve's sound saved as a WAV file. The plot window's title names
// the open file and marks unsaved changes with a leading "*"; while a plot file is open and the
// fields differ from it, closing the plot window or "Exit" asks whether to save them first.
// With no plot file open nothing here changes the windows: the title keeps its caption, and
// closing asks nothing.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "document/plot_document.h"
#include "gui/shared/window_actions.h"
#include "panel/control_panel.h"

namespace paramcurve {

class TPanelControls;

class TPlotFiles final : public QObject {
  Q_OBJECT
 public:
  // The plot window's caption, which the title keeps while no plot file is open.
  static constexpr const char* kCaption = "Parametric Curve";

  // What the question about unsaved changes can be answered.
  enum class Answer { Save, Discard, Cancel };

  explicit TPlotFiles(TPanelControls& panel);
  ~TPlotFiles() override;

  // Where "Open Plot..." reads and where a save writes (an empty text when the user cancels),
  // how a failure is told, and the question about unsaved changes. Dialogs and boxes by
  // default; tests put their own in.
  std::function<QString()> chooseOpenPath;
  // title, name filter, default suffix, the name proposed
  std::function<QString(const QString&, const QString&, const QString&, const QString&)>
      chooseSavePath;
  std::function<void(const QString&)> showFailure;
  std::function<Answer()> askSaveChanges;

  // Opens the plot file at path: the fields take its texts and they are drawn as one step of
  // the plot window's history (before the first picture, and when they do not draw, "Draw" runs
  // as its button does, with its box). A file that cannot be read leaves the fields and the picture
  // as they were and shows the reader's one line. Returns whether the file was read.
  bool open(const QString& path);
  // The actions: each asks for a name where it needs one.
  void openPlot();
  bool savePlot();
  bool savePlotAs();
  // The sound of the picture on screen, as `render --sound` writes it for its texts.
  bool saveSound();
  bool saveSoundTo(const QString& path);

  // The plot file open, "" when none is.
  QString filePath() const;
  // Whether a plot file is open and the texts as typed differ from what it holds.
  bool modified() const;
  // Before the program ends: true when it may (nothing unsaved, or the user saved or
  // discarded it), false when the user cancelled.
  bool mayClose();

 signals:
  // What a file opened or saved tells the user ("plot saved: name.pcurve").
  void told(const QString& text);

 private:
  bool saveTo(const QString& path);
  void showTitle();
  void fail(const std::string& text);

  TPanelControls& panel_;
  TPlotDocument& document_;
  bool shownModified_ = false;
};

}  // namespace paramcurve
