// An animation: a number field stepped from one text to another through a number of frames,
// each frame the field's frame text written into the texts and the Draw command run on them.
// The command line draws a pass to its end (a GIF, frame files); a window draws a frame at each
// tick of its clock. Both take the settings and the frames from here, so that a frame is the
// same picture wherever it is drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "panel/control_panel.h"
#include "panel/fields.h"
#include "panel/frame_values.h"
#include "panel/start_up.h"

namespace paramcurve {

struct TAnimationSettings {
  static constexpr std::int32_t kMaxFrames = 10000;
  static constexpr std::int32_t kMaxFps = 50;

  // A number field; None animates nothing, and every frame is the base texts' plot.
  TPanelField Field = TPanelField::EditT2;
  std::string From = "1";  // texts, read as the field reads its own
  std::string To = "6.2833";
  std::int32_t Frames = 50;  // 1 to kMaxFrames
  std::int32_t Fps = 25;     // 1 to kMaxFps
  TLoop Loop = TLoop::Once;
};

// A frame as the pass drew it.
struct TAnimationFrame {
  std::int32_t Place = 0;  // in the pass, from 0
  std::int32_t Index = 0;  // the frame, from 0 to Frames - 1
  // The text written into the animated field: empty when the field is None, or when "from" or
  // "to" lies beyond the field's range (then the outcome is that fault, and nothing was drawn).
  std::string Text;
  TPanelTexts Fields;    // the texts the frame was drawn from
  TDrawOutcome Outcome;  // how its Draw command ended
  bool drawn() const { return Outcome.kind == TDrawOutcome::Kind::Drawn; }
};

// One pass of an animation (PassLength places, PassFrame's frames), drawn a frame at a time on
// one plane started up afresh for each frame.
class TAnimationPass {
 public:
  // Told of each frame once it has been drawn, with the plane it was drawn on; false stops the
  // pass there.
  using TFrameCallback = std::function<bool(const TAnimationFrame&, const TFreshDraw&)>;

  TAnimationPass(TPanelTexts base, TAnimationSettings settings);

  const TAnimationSettings& Settings() const { return settings_; }
  std::int32_t Length() const { return length_; }
  // The place of the next frame; Length() when the pass is over.
  std::int32_t Place() const { return place_; }
  bool Done() const { return place_ >= length_; }

  // Moves on to the next place and makes its frame's texts, without drawing them: these texts
  // with the frame's text in the animated field. False when "from" or "to" lies beyond the
  // field's range; the frame's outcome is then that fault. Not after the pass is over.
  bool Next(const TPanelTexts& base);
  // Draws the frame at the next place and moves on: Next on the base texts, then DrawFresh with
  // the seams. Not after the pass is over.
  const TAnimationFrame& DrawNext(TDrawSeams seams = {});
  // Back to the first place, for a run that loops.
  void Restart() { place_ = 0; }

  // Draws the frames left, telling each to onFrame; ends after the first frame that did not
  // draw, or the one that onFrame stopped at. The last frame drawn or tried is Frame().
  void Run(const TFrameCallback& onFrame);

  // The last frame drawn or tried, and the plane and panel it left.
  const TAnimationFrame& Frame() const { return frame_; }
  const TFreshDraw& Drawn() const { return drawn_; }

 private:
  TPanelTexts base_;
  TAnimationSettings settings_;
  std::int32_t length_ = 0;
  std::int32_t place_ = 0;
  TAnimationFrame frame_;
  TFreshDraw drawn_;
};

// The most memory a GIF of `frames` frames of this size may hold while it is made: the whole
// file is kept until it is written, and a frame that changes everywhere codes at worst one
// 12-bit code a pixel; besides the file, the frames that wait to be encoded and the planes they
// come from.
std::uint64_t GifMemoryBound(TPictureSize size, std::int32_t frames);
// The memory free for the program to take (MemAvailable), when the system says.
std::optional<std::uint64_t> AvailableMemory();
// Why a GIF of `frames` frames of this size is not begun: it might not fit in the memory
// available ("a GIF of 100 frames at 4000x4000 may take up to 2.4 GB of memory, and 1.2 GB is
// free: take fewer frames or a smaller picture"); empty when it fits, or when nothing is known
// of the memory.
std::string GifMemoryRefusal(TPictureSize size, std::int32_t frames,
                             std::optional<std::uint64_t> available);

}  // namespace paramcurve
