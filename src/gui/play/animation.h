// Animations in the plot window: a number field stepped from one text to another, each frame
// the field's frame text written into it and the Draw command run, shown at a steady rate; or
// the same frames written as an animated GIF. Each frame runs on copies of the plane and of the
// panel's state, taken over only when it drew, so that a frame that fails stops the animation
// with the picture and the fields of the last frame drawn, and a note rather than a box.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "gui/shared/window_actions.h"
#include "panel/animation.h"
#include "panel/control_panel.h"
#include "panel/frame_values.h"

namespace paramcurve {

class TPanelControls;

class TAnimator final : public QObject {
  Q_OBJECT
 public:
  static constexpr std::int32_t kMaxFrames = TAnimationSettings::kMaxFrames;
  static constexpr std::int32_t kMaxFps = TAnimationSettings::kMaxFps;

  explicit TAnimator(TPanelControls& panel);
  ~TAnimator() override;

  // The settings of the next animation (an empty answer when the user cancels); a dialog by
  // default, which starts from the last settings. `forGif`: the dialog of "Save Animation...".
  std::function<std::optional<TAnimationSettings>(const TAnimationSettings&, bool forGif)>
      chooseSettings;
  // Where "Save Animation..." writes ("" when cancelled), and how its failure is told.
  std::function<QString()> chooseGifPath;
  std::function<void(const QString&)> showFailure;

  // The menu entries: ask for the settings, then animate or write the GIF.
  void animate();
  void saveAnimation();

  // Starts an animation with these settings; its first frame is drawn at once. A running one
  // stops first.
  void start(const TAnimationSettings& settings);
  // A parameter row's play button: its parameter from the row's "from" to its "to" through the
  // slider's steps, once; on the row of the animation running it pauses or goes on instead.
  void playParameter(const TParameterFields& parameter);
  // Space: pauses a running animation, or goes on with a paused one.
  void playPause();
  // Escape: the animation stops where it is.
  void stop();
  bool running() const { return running_; }
  bool paused() const { return running_ && !timer_.isActive(); }
  std::int32_t framesDrawn() const { return drawn_; }
  // The note of a frame that failed ("" when none shows). It stays until the next picture or
  // the next run.
  QString noteText() const;
  void hideNote();

  // Writes the frames of one pass as a GIF, each drawn on a plane of its own from the fields
  // with the frame's text; the file is whole or not written. Empty on success, otherwise one
  // line.
  std::string writeGif(const TAnimationSettings& settings, const std::string& path);

 signals:
  // The animation ended (the last frame of a pass run once, Escape, or a frame that failed):
  // the picture and the fields are those of the last frame drawn.
  void ended();
  // It started, paused, went on or ended: the field it moves while it plays, None otherwise.
  void playing(TPanelField field);
  // A note was shown with this text (to be told once).
  void noted(const QString& text);
  // What a screen reader's user hears of a run (its start, a pause, going on and its end, each
  // with the value of the field it moves: "animation paused, K = 3.4") and of what the user
  // asked for ("animation saved: ..."), each told once.
  void told(const QString& text);

 private:
  bool drawFrame();
  void tick();
  // Ends the run; `tell` says so (a frame that failed has told its note instead).
  void finish(bool tell = true);
  // The field the run moves and its text now: "K = 3.4", "t to = 6.2".
  QString fieldValue() const;
  QString startValue_;
  void showNote(const QString& text);

  TPanelControls& panel_;
  TAnimationSettings settings_;
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 dueMs_ = 0;
  // The run's pass: which frame comes next, and its texts.
  std::optional<TAnimationPass> pass_;
  std::int32_t drawn_ = 0;
  bool running_ = false;
};

}  // namespace paramcurve
