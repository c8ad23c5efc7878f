// The sound device through Qt Multimedia's audio sink, reading the whole sound from memory.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

#include "gui/play/sound_output.h"

namespace paramcurve {

namespace {

std::string errorText(QAudio::Error error) {
  switch (error) {
    case QAudio::OpenError:
      return "the audio device cannot be opened";
    case QAudio::IOError:
      return "the audio device failed";
    case QAudio::UnderrunError:
      return "the audio device ran out of sound";
    case QAudio::FatalError:
      return "the audio device is not usable";
    case QAudio::NoError:
      break;
  }
  return "the audio device stopped";
}

class TQtSoundOutput final : public TSoundOutput {
 public:
  TQtSoundOutput() {
    drain_.setSingleShot(true);
    QObject::connect(&drain_, &QTimer::timeout, &drain_, [this] {
      stop();
      if (onEnded) onEnded();
    });
  }
  ~TQtSoundOutput() override { stop(); }

  std::string start(const QByteArray& bytes, const TSoundFormat& format) override {
    stop();
    if (QMediaDevices::audioOutputs().isEmpty()) return "no audio output device";
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return "no audio output device";
    QAudioFormat f;
    f.setSampleRate(format.rate);
    f.setChannelCount(format.channels);
    f.setSampleFormat(QAudioFormat::Int16);
    rate_ = format.rate;
    buffer_ = std::make_unique<QBuffer>();
    buffer_->setData(bytes);
    buffer_->open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device, f);
    QObject::connect(sink_.get(), &QAudioSink::stateChanged, sink_.get(),
                     [this](QAudio::State state) { changed(state); });
    sink_->start(buffer_.get());
    if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
      const std::string why = errorText(sink_->error());
      stop();
      return why;
    }
    return {};
  }

  void pause() override {
    if (!sink_) return;
    sink_->suspend();
    // The rest of the sound waits with the device.
    if (drain_.isActive()) {
      drainLeftMs_ = drain_.remainingTime();
      drain_.stop();
    }
  }
  void resume() override {
    if (!sink_) return;
    sink_->resume();
    if (drainLeftMs_ >= 0) drain_.start(drainLeftMs_);
    drainLeftMs_ = -1;
  }

  // The sink may be stopping from inside one of its own signals: it is deleted once that is done.
  void stop() override {
    drain_.stop();
    drainLeftMs_ = -1;
    if (!sink_) return;
    QObject::disconnect(sink_.get(), nullptr, nullptr, nullptr);
    sink_->stop();
    sink_.release()->deleteLater();
    // The buffer goes after the sink, which reads it until it stops.
    buffer_.release()->deleteLater();
  }

  std::int64_t playedFrames() const override {
    return sink_ ? sink_->processedUSecs() * rate_ / 1000000 : 0;
  }

 private:
  void changed(QAudio::State state) {
    if (state == QAudio::IdleState && buffer_->atEnd()) {
      // The sink has taken the last bytes; the device still holds up to a buffer of them to
      // play. The end is told once that has been heard, unless the sound has stopped by then.
      const std::int64_t frameBytes = 2 * std::int64_t{sink_->format().channelCount()};
      const auto drainMs = static_cast<int>(sink_->bufferSize() * 1000 / (frameBytes * rate_));
      drain_.start(drainMs);
    } else if (state == QAudio::StoppedState && sink_->error() != QAudio::NoError) {
      const std::string why = errorText(sink_->error());
      stop();
      if (onError) onError(why);
    }
  }

  std::unique_ptr<QBuffer> buffer_;
  std::unique_ptr<QAudioSink> sink_;
  std::int64_t rate_ = 0;
  // Runs from the sink's taking the last bytes to their being heard.
  QTimer drain_;
  int drainLeftMs_ = -1;  // while paused in it
};

}  // namespace

}  // namespace paramcurve

// The factory the desktop program looks up by kSoundOutputFactoryName.
extern "C" Q_DECL_EXPORT paramcurve::TSoundOutput* paramcurve_new_sound_output() {
  return new paramcurve::TQtSoundOutput;
}
