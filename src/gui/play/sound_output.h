// The sound device as the plot window's player sees it: a small interface that the audio
// module (a library of its own, loaded when sound is first played) implements with Qt
// Multimedia, so that the desktop program itself never links Qt Multimedia and starts as fast
// without it. Nothing of Qt Multimedia appears here; the tests put a fake of their own in.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <string>

namespace paramcurve {

// Interleaved signed 16-bit samples in the host's byte order.
struct TSoundFormat {
  std::int32_t rate = 0;  // frames a second
  std::int32_t channels = 0;
};

class TSoundOutput {
 public:
  TSoundOutput() = default;
  virtual ~TSoundOutput() = default;
  TSoundOutput(const TSoundOutput&) = delete;
  TSoundOutput& operator=(const TSoundOutput&) = delete;

  // Starts playing the bytes from their start, in place of whatever played before. Empty when
  // the sound plays; otherwise why it cannot (no device, the device refused), one line.
  virtual std::string start(const QByteArray& bytes, const TSoundFormat& format) = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  // Ends the sound at once; neither callback follows.
  virtual void stop() = 0;
  // The frames of the bytes the device has taken since start (counting none while paused).
  virtual std::int64_t playedFrames() const = 0;

  // Called on the thread that started the sound: it has played to its end, or the device
  // failed while it played (one line).
  std::function<void()> onEnded;
  std::function<void(const std::string&)> onError;
};

// The audio module's one export: a new output, owned by the caller.
using TSoundOutputFactory = TSoundOutput* (*)();
inline constexpr char kSoundOutputFactoryName[] = "paramcurve_new_sound_output";
// The module's file from the desktop program's folder, the same in the build tree and in the
// installed layout. A folder of its own keeps it out of the linker's search: below /usr/lib
// itself the package would have to run ldconfig for a library that nothing links.
inline constexpr char kSoundModuleFile[] = "audio/libparamcurve_audio.so";

}  // namespace paramcurve
