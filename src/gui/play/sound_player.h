// The curve heard in the plot window: "Play Curve" (P) plays the sound of the curve traced (the
// first shown while no trace shows), the same samples that "Save Sound..." and `render --sound`
// write, Space pauses and goes on, Escape stops. While it plays, playingPoint names the point being
// heard, for the marker that follows it. The sound device is reached through the audio module,
// loaded only when sound is first played; where there is none (no module, no device, a device that
// refuses) a note in the plot window says so and points to "Save Sound...".
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/play/sound_output.h"
#include "gui/shared/window_actions.h"
#include "panel/control_panel.h"

namespace paramcurve {

class TPanelControls;

// The audio module's output, from the module file at path: none, and why, when the module
// cannot be loaded or has no factory.
std::unique_ptr<TSoundOutput> loadSoundModule(const QString& path, std::string& why);
// The module's file in its folder beside the running desktop program.
QString soundModulePath();

class TSoundPlayer final : public QObject {
  Q_OBJECT
 public:
  enum class State : std::uint8_t { Stopped, Playing, Paused };
  // How often the point being heard is looked up.
  static constexpr int kFollowMs = 30;

  explicit TSoundPlayer(TPanelControls& panel);
  ~TSoundPlayer() override;

  // The texts of the last Draw command run on the plot window's plane; none before the first.
  std::function<std::optional<TPanelTexts>()> drawnTexts;
  // The sound device, made when sound is first played: the audio module's beside the program
  // by default (none, and why, when there is none). Tests put a fake in.
  std::function<std::unique_ptr<TSoundOutput>(std::string& why)> makeOutput;

  // "Play Curve": the traced curve's sound (or the first shown's) from its start, in place of any
  // sound playing.
  void play();
  // Space: pauses the sound, or goes on with it.
  void playPause();
  // Escape: the sound ends where it is.
  void stop();
  // The plot window's keys and menu entries that are the sound's: true when the action was the
  // sound's alone. Space is the sound's while it plays or is paused (Escape is decided by the
  // window, which stops the sound with stop()).

  State state() const { return state_; }
  bool active() const { return state_ != State::Stopped; }
  // The note of a sound that cannot play ("" when none shows). It stays until the next play:
  // a device that is missing is still missing after a Draw.
  QString noteText() const;

 signals:
  // The point being heard changed: its index in the curve's points, counted from 0, in t order.
  void playingPoint(int index);
  // The sound ended: played to its end, stopped, or the device failed.
  void ended();
  // A note was shown with this text (to be told once).
  void noted(const QString& text);

 private:
  void follow();
  void finish();
  void showNote(const QString& text);

  TPanelControls& panel_;
  std::unique_ptr<TSoundOutput> output_;
  QTimer timer_;
  State state_ = State::Stopped;
  int points_ = 0;
  std::int32_t frames_ = 0;
  int heard_ = -1;
};

}  // namespace paramcurve
