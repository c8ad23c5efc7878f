#include "gui/play/animation.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <algorithm>
#include <exception>
#include <string_view>

#include "engine/diagnose.h"
#include "gui/play/animation_dialog.h"
#include "gui/shared/draw2d_window.h"
#include "gui/shared/panel_controls.h"
#include "gui/shared/plot_notes.h"
#include "gui/shared/reporter.h"
#include "panel/start_up.h"
#include "plane/gif_writer.h"

namespace paramcurve {

namespace {

// What went wrong in a frame, in English: the frame by its number from 0, as `render` and the
// frame files count them, its field and the meaning of the message; `after` goes between the
// frame and the meaning.
QString frameNote(const TAnimationSettings& s, std::int32_t k, const std::string& text,
                  const std::string& message, const QString& after = {}) {
  const std::string_view meaning = MessageMeaning(message);
  return QStringLiteral("frame %1 (%2 = %3)%4: %5")
      .arg(k)
      .arg(fromEngineText(fieldRow(s.Field).accessibleName), fromEngineText(text), after,
           meaning.empty() ? fromUtf8(message) : fromEngineText(meaning));
}

std::optional<TAnimationSettings> settingsDialog(QWidget* parent, const TAnimationSettings& last,
                                                 bool forGif) {
  TAnimationDialog dialog(parent, last, forGif);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.settings();
}

}  // namespace

TAnimator::TAnimator(TPanelControls& panel) : panel_(panel) {
  timer_.setSingleShot(true);
  // A frame is due at a time, not after a wait: the timer's own precision is a frame's.
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &TAnimator::tick);
  panel_.actions().bind(TWindowAction::Animate, [this] { animate(); });
  panel_.actions().bind(TWindowAction::SaveAnimation, [this] { saveAnimation(); });
  QWidget* plot = &panel_.draw2DWindow();
  chooseSettings = [plot](const TAnimationSettings& last, bool forGif) {
    return settingsDialog(plot, last, forGif);
  };
  chooseGifPath = [plot] {
    return QFileDialog::getSaveFileName(plot, QStringLiteral("Save Animation"),
                                        QStringLiteral("plot.gif"),
                                        QStringLiteral("GIF animation (*.gif)"));
  };
  showFailure = [plot](const QString& text) {
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, plot);
    box.setTextFormat(Qt::PlainText);
    box.exec();
  };
}

TAnimator::~TAnimator() = default;

void TAnimator::animate() {
  if (!chooseSettings) return;
  if (const auto s = chooseSettings(settings_, false)) start(*s);
}

void TAnimator::saveAnimation() {
  if (!chooseSettings) return;
  const auto s = chooseSettings(settings_, true);
  if (!s) return;
  settings_ = *s;
  const QString path = chooseGifPath ? chooseGifPath() : QString();
  if (path.isEmpty()) return;
  const std::string failure = writeGif(*s, QFile::encodeName(path).toStdString());
  if (failure.empty()) {
    emit told(QStringLiteral("animation saved: ") + QFileInfo(path).fileName());
  } else if (showFailure) {
    showFailure(QString::fromLocal8Bit(failure.data(), qsizetype(failure.size())));
  }
}

void TAnimator::start(const TAnimationSettings& settings) {
  if (running_) finish(false);
  settings_ = settings;
  settings_.Frames = std::clamp(settings_.Frames, 1, kMaxFrames);
  settings_.Fps = std::clamp(settings_.Fps, 1, kMaxFps);
  hideNote();
  running_ = true;
  pass_.emplace(panel_.readFields(), settings_);
  drawn_ = 0;
  clock_.start();
  dueMs_ = 0;
  emit playing(settings_.Field);
  startValue_ = QString();
  tick();
}

void TAnimator::tick() {
  if (!running_) return;
  if (!drawFrame()) {
    finish(false);
    return;
  }
  // The start is told once the second frame has drawn, with the first frame's value: a run
  // that fails at once tells only why it stopped, one note and not two on top of each other.
  if (drawn_ == 1) startValue_ = fieldValue();
  if (drawn_ == 2) emit told(QStringLiteral("animation started, ") + startValue_);
  if (pass_->Done()) {
    if (settings_.Loop == TLoop::Once) {
      finish();
      return;
    }
    pass_->Restart();
  }
  // The next frame is due a frame's time after this one was; a frame that took longer than
  // that makes the next one late, never skipped.
  const qint64 now = clock_.elapsed();
  dueMs_ = std::max(dueMs_ + 1000 / settings_.Fps, now);
  timer_.start(static_cast<int>(dueMs_ - now));
}

bool TAnimator::drawFrame() {
  // A frame is a step: it draws the texts as typed with the frame's text in its field.
  if (!pass_->Next(panel_.readFields())) {
    const TAnimationFrame& f = pass_->Frame();
    showNote(QStringLiteral("Animation stopped: ") +
             frameNote(settings_, f.Index, f.Text, f.Outcome.Text));
    return false;
  }
  const TAnimationFrame& f = pass_->Frame();
  // The frames of a run are one step of the plot window's history: Ctrl+Z after it returns to
  // the picture before it. A frame that fails changes nothing.
  if (const std::optional<TStepRefusal> refused = panel_.drawInStep(f.Fields, drawn_ > 0)) {
    showNote(QStringLiteral("Animation stopped: ") +
             frameNote(settings_, f.Index, f.Text, refused->Outcome.Text));
    return false;
  }
  ++drawn_;
  return true;
}

void TAnimator::playParameter(const TParameterFields& parameter) {
  if (running_ && settings_.Field == parameter.value) {
    playPause();
    return;
  }
  const TPanelTexts fields = panel_.readFields();
  TAnimationSettings s = settings_;
  s.Field = parameter.value;
  s.From = FieldText(fields, parameter.from);
  s.To = FieldText(fields, parameter.to);
  s.Frames = kSliderSteps + 1;
  s.Loop = TLoop::Once;
  start(s);
}

void TAnimator::playPause() {
  if (!running_) return;
  if (timer_.isActive()) {
    timer_.stop();
    emit playing(TPanelField::None);
    emit told(QStringLiteral("animation paused, ") + fieldValue());
  } else {
    dueMs_ = clock_.elapsed();
    timer_.start(0);
    emit playing(settings_.Field);
    emit told(QStringLiteral("animation goes on, ") + fieldValue());
  }
}

void TAnimator::stop() {
  if (running_) finish();
}

void TAnimator::finish(bool tell) {
  timer_.stop();
  running_ = false;
  emit playing(TPanelField::None);
  emit ended();
  if (tell) emit told(QStringLiteral("animation ended, ") + fieldValue());
}

QString TAnimator::fieldValue() const {
  const TFieldRow& row = fieldRow(settings_.Field);
  // A letter's value goes by the letter alone, as the equations read it: "K = 3.4".
  const QString name = row.accessibleName.starts_with("parameter ")
                           ? fromEngineText(row.label)
                           : fromEngineText(row.accessibleName);
  return name + QStringLiteral(" = ") +
         fromEngineText(FieldText(panel_.document().typed(), settings_.Field));
}

void TAnimator::showNote(const QString& text) {
  panel_.draw2DWindow().notes().showNote(this, text);
  emit noted(text);
}

void TAnimator::hideNote() {
  panel_.draw2DWindow().notes().hideNote(this);
}

QString TAnimator::noteText() const {
  return panel_.draw2DWindow().notes().noteOf(this);
}

std::string TAnimator::writeGif(const TAnimationSettings& settings, const std::string& path) {
  TAnimationSettings s = settings;
  s.Frames = std::clamp(settings.Frames, 1, kMaxFrames);
  TGifSettings gif;
  gif.Fps = std::clamp(settings.Fps, 1, kMaxFps);
  gif.LoopForever = settings.Loop != TLoop::Once;
  // The frames of the picture on screen, whatever has been typed since it was drawn.
  const TPanelTexts* drawn = panel_.document().pictureTexts();
  const TPanelTexts base = drawn != nullptr ? *drawn : panel_.readFields();
  TAnimationPass pass(base, s);
  // The frames have the size of the picture the texts give; a GIF that might not fit in the
  // memory free is not begun.
  const TPictureSize size = PictureSizeOf(base);
  if (const std::string refusal = GifMemoryRefusal(size, pass.Length(), AvailableMemory());
      !refusal.empty()) {
    return "cannot write " + path + ": " + refusal;
  }
  TGifWriter writer(size.Width, size.Height, panel_.plane().Image1.Picture.ColorTable(), gif);
  try {
    pass.Run([&writer](const TAnimationFrame&, const TFreshDraw& frame) {
      writer.AddFrame(frame.Plane->Image1.Picture);
      return true;
    });
  } catch (const std::exception& e) {
    return "cannot write " + path + ": " + e.what();
  }
  const TAnimationFrame& last = pass.Frame();
  if (!last.drawn()) {
    // Not a write failure: the frame did not draw, and no file was begun.
    return frameNote(s, last.Index, last.Text, last.Outcome.Text,
                     QStringLiteral(" failed, nothing was written to ") +
                         QString::fromLocal8Bit(path.data(), qsizetype(path.size())))
        .toStdString();
  }
  return WriteGif(path, writer);
}

}  // namespace paramcurve
