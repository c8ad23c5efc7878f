/*
 * Loads the audio module and drives the plot window's sound. play() stops any sound, makes the
 * curve's samples with drawSound, makes the output on first use through makeOutput, and hands it
 * the WAV file's samples without their header; each failure shows a note instead. While the state
 * is Playing, the timer calls follow() every kFollowMs, turning the frames the device has taken
 * into a point index and emitting playingPoint when it changes. finish() is the only way back to
 * Stopped, reached from stop(), the end of the sound or a device error, and it emits ended.
 */
#include "gui/play/sound_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "gui/shared/draw2d_window.h"
#include "gui/shared/panel_controls.h"
#include "gui/shared/plot_notes.h"
#include "panel/curve_sound.h"

namespace paramcurve {

QString soundModulePath() {
  // Beside the program's own file, in the build tree and in the installed layout alike. Its
  // file, not argv[0]: the command that started it (bin/paramcurve) lies elsewhere and passes
  // its own name on.
  std::error_code error;
  // With an error code, read_symlink does not throw; on failure the folder falls back to the
  // application's directory.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const QString folder = error ? QCoreApplication::applicationDirPath()
                               : QString::fromStdString(self.parent_path().string());
  return QDir(folder).filePath(QString::fromLatin1(kSoundModuleFile));
}

std::unique_ptr<TSoundOutput> loadSoundModule(const QString& path, std::string& why) {
  // The library stays loaded for the rest of the run: outputs made by it may live that long.
  auto* library = new QLibrary(path, QCoreApplication::instance());
  const auto factory =
      reinterpret_cast<TSoundOutputFactory>(library->resolve(kSoundOutputFactoryName));
  if (factory == nullptr) {
    why = "the audio module cannot be loaded (" + library->errorString().toStdString() + ")";
    // Nothing has been made by the library yet, so its object can go at once.
    delete library;
    return nullptr;
  }
  // The factory's output is owned by the caller, so it goes straight into a unique_ptr.
  std::unique_ptr<TSoundOutput> output(factory());
  if (!output) why = "the audio module gave no output";
  return output;
}

TSoundPlayer::TSoundPlayer(TPanelControls& panel) : panel_(panel) {
  timer_.setInterval(kFollowMs);
  connect(&timer_, &QTimer::timeout, this, &TSoundPlayer::follow);
  // The default output comes from the module beside the program; tests replace makeOutput before
  // the first play.
  makeOutput = [](std::string& why) { return loadSoundModule(soundModulePath(), why); };
  panel_.actions().bind(TWindowAction::PlaySound, [this] { play(); });
}

TSoundPlayer::~TSoundPlayer() {
  if (output_) output_->stop();
}

void TSoundPlayer::play() {
  // Stopping first lets a new play take the place of a sound still playing; stop() does nothing
  // while Stopped.
  stop();
  panel_.draw2DWindow().notes().hideNote(this);
  const std::optional<TPanelTexts> texts = drawnTexts ? drawnTexts() : std::nullopt;
  if (!texts) {
    showNote(QStringLiteral("No sound: no curve has been drawn yet."));
    return;
  }
  // The one source of the sound: the samples that the WAV file holds, of the curve traced or
  // else the first shown.
  std::vector<std::int16_t> samples;
  TDrawOutcome outcome;
  int points = 0;
  try {
    outcome = drawSound(*texts, samples, panel_.tracedCurve(), &points);
  } catch (const std::exception& e) {
    outcome.kind = TDrawOutcome::Kind::Fault;
    outcome.Text = e.what();
  }
  if (outcome.kind != TDrawOutcome::Kind::Drawn) {
    showNote(QStringLiteral("No sound: the curve is not drawn: ") + fromUtf8(outcome.Text));
    return;
  }
  if (points == 0) {
    showNote(QStringLiteral("No sound: every curve is hidden."));
    return;
  }
  std::string why;
  // The output is made once and kept; when making it fails, output_ stays null and the next play
  // tries again.
  if (!output_) {
    output_ = makeOutput ? makeOutput(why) : nullptr;
    if (output_) {
      output_->onEnded = [this] {
        // The marker comes to rest on the last point heard.
        if (heard_ != points_ - 1) emit playingPoint(heard_ = points_ - 1);
        finish();
      };
      output_->onError = [this](const std::string& text) {
        finish();
        showNote(QStringLiteral("The sound stopped: ") + fromUtf8(text) + QLatin1Char('.'));
      };
    }
  }
  if (output_) {
    const std::string wave = waveFile(samples);
    // The header is cut off so the device gets only the raw samples that TSoundFormat describes.
    const QByteArray data(wave.data() + kWaveHeaderSize,
                          static_cast<qsizetype>(wave.size() - kWaveHeaderSize));
    why = output_->start(data, {kSoundRate, kSoundChannels});
  }
  if (!output_ || !why.empty()) {
    showNote(QStringLiteral("Cannot play the sound: ") + fromUtf8(why) +
             QStringLiteral(". \"Save Sound...\" in this window's context menu writes it as a"
                            " WAV file to play elsewhere."));
    return;
  }
  // These are set only after start succeeds, so follow never runs on the counts of a sound that
  // did not start.
  points_ = points;
  frames_ = soundFrames(points_);
  heard_ = -1;
  state_ = State::Playing;
  // follow runs at once so the marker shows the first point before the timer's first timeout.
  follow();
  timer_.start();
}

void TSoundPlayer::playPause() {
  switch (state_) {
    case State::Playing:
      // output_ is set whenever the state is Playing or Paused, since play() leaves Stopped only
      // after start succeeds.
      output_->pause();
      timer_.stop();
      state_ = State::Paused;
      break;
    case State::Paused:
      output_->resume();
      state_ = State::Playing;
      timer_.start();
      break;
    case State::Stopped:
      break;
  }
}

void TSoundPlayer::stop() {
  if (!active()) return;
  output_->stop();
  finish();
}

void TSoundPlayer::follow() {
  // Clamping keeps the frame within the sound, so a count past its end still maps to the last
  // point.
  const std::int64_t frame = std::clamp<std::int64_t>(output_->playedFrames(), 0, frames_ - 1);
  const int point = pointAtFrame(points_, static_cast<std::int32_t>(frame));
  if (point != heard_) emit playingPoint(heard_ = point);
}

void TSoundPlayer::finish() {
  timer_.stop();
  // The timer stops first so that follow does not run after the sound has ended.
  state_ = State::Stopped;
  emit ended();
}

void TSoundPlayer::showNote(const QString& text) {
  // The notes area keys each note by its owner, so this player's note replaces only its own.
  panel_.draw2DWindow().notes().showNote(this, text);
  emit noted(text);
}

QString TSoundPlayer::noteText() const {
  return panel_.draw2DWindow().notes().noteOf(this);
}

}  // namespace paramcurve
