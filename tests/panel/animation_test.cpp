// An animation as the command line and the windows make one: a number field stepped through
// its frame texts, each frame the Draw command run on those texts, the frames of a pass written
// as a GIF. Each decoded frame must be the surface its texts draw on a fresh plane.
#include "panel/animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/fpu.h"
#include "engine/messages.h"
#include "panel/control_panel.h"
#include "panel/frame_values.h"
#include "panel/start_up.h"
#include "plane/gif_writer.h"
#include "support/gif.h"
#include "support/surface.h"

namespace paramcurve {
namespace {

// "t to" from 1 to the default 6.2833: the curve grows, and the axes and labels stay.
TPanelTexts frameTexts(std::int32_t frames, std::int32_t k) {
  TPanelTexts fields;
  fields.EditT2 = FrameFieldText("1", "6.2833", frames, k);
  return fields;
}

std::vector<std::uint8_t> drawnAlone(const TPanelTexts& fields) {
  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  TControl_Panel panel;
  EXPECT_EQ(panel.Param_Curve(fields, *plane).kind, TDrawOutcome::Kind::Drawn);
  return test::SurfaceBytes(plane->Image1.Picture);
}

TEST(AnimationTest, EveryFrameOfABouncingGifIsTheSurfaceOfItsTexts) {
  constexpr std::int32_t kFrames = 5;
  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  TControl_Panel panel;
  TGifWriter writer(kSurfaceSize, kSurfaceSize, FixedPalette(), {10, true, 0});
  const std::int32_t length = PassLength(kFrames, TLoop::Bounce);
  for (std::int32_t i = 0; i < length; ++i) {
    panel.Param_Curve(frameTexts(kFrames, PassFrame(kFrames, TLoop::Bounce, i)), *plane);
    writer.AddFrame(plane->Image1.Picture);
  }
  std::string bytes;
  ASSERT_EQ(writer.Finish(bytes), "");

  test::TGifContents gif;
  ASSERT_EQ(test::DecodeGif(bytes, gif), "");
  EXPECT_EQ(gif.LoopCount, 0);
  ASSERT_EQ(gif.Frames.size(), 8u);  // 0 1 2 3 4 3 2 1
  for (std::int32_t i = 0; i < length; ++i) {
    const std::int32_t k = PassFrame(kFrames, TLoop::Bounce, i);
    SCOPED_TRACE("frame " + std::to_string(k) + ", t to " + frameTexts(kFrames, k).EditT2);
    EXPECT_EQ(gif.Frames[static_cast<std::size_t>(i)].Pixels, drawnAlone(frameTexts(kFrames, k)));
    EXPECT_EQ(gif.Frames[static_cast<std::size_t>(i)].Delay, 10);
  }
}

// The pass draws every frame on one plane started up again each time: each must be the picture
// its texts draw alone, and the pass must visit PassFrame's frames in order.
TEST(AnimationPassTest, EachFrameOfABouncingPassIsTheSurfaceOfItsTexts) {
  TAnimationSettings settings;
  settings.From = "1";
  settings.To = "6.2833";
  settings.Frames = 4;
  settings.Loop = TLoop::Bounce;
  TAnimationPass pass(TPanelTexts{}, settings);
  ASSERT_EQ(pass.Length(), 6);  // 0 1 2 3 2 1
  std::vector<std::int32_t> shown;
  pass.Run([&](const TAnimationFrame& frame, const TFreshDraw& drawn) {
    SCOPED_TRACE("place " + std::to_string(frame.Place));
    EXPECT_EQ(frame.Place, static_cast<std::int32_t>(shown.size()));
    EXPECT_EQ(frame.Fields, frameTexts(4, frame.Index));
    EXPECT_EQ(frame.Text, frame.Fields.EditT2);
    EXPECT_EQ(test::SurfaceBytes(drawn.Plane->Image1.Picture), drawnAlone(frame.Fields));
    shown.push_back(frame.Index);
    return true;
  });
  EXPECT_EQ(shown, (std::vector<std::int32_t>{0, 1, 2, 3, 2, 1}));
  EXPECT_TRUE(pass.Done());
}

// A frame that fails ends the pass there, untold: the frames before it were told, and the
// failing frame says why with the texts it was drawn from.
TEST(AnimationPassTest, AFrameThatFailsEndsThePass) {
  TPanelTexts base;
  base.EditEq1 = "ln(K)*t";
  TAnimationSettings settings;
  settings.Field = parameterField('K');
  settings.From = "1";
  settings.To = "-1";
  settings.Frames = 3;  // K = 1, 0, -1
  TAnimationPass pass(base, settings);
  std::int32_t told = 0;
  pass.Run([&](const TAnimationFrame&, const TFreshDraw&) { return ++told > 0; });
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(pass.Done());
  const TAnimationFrame& failed = pass.Frame();
  EXPECT_EQ(failed.Index, 1);
  EXPECT_EQ(failed.Text, "0");
  EXPECT_EQ(FieldText(failed.Fields, parameterField('K')), "0");
  EXPECT_EQ(failed.Outcome.kind, TDrawOutcome::Kind::Message);
  EXPECT_EQ(failed.Outcome.Text, kMsgBadLogArgument);
}

// The window's way to stop: the callback answers false, and the pass goes on from the next
// frame only when asked.
TEST(AnimationPassTest, TheCallbackStopsThePassAfterItsFrame) {
  TAnimationPass pass(TPanelTexts{}, TAnimationSettings{});
  pass.Run([](const TAnimationFrame& frame, const TFreshDraw&) { return frame.Index < 2; });
  EXPECT_EQ(pass.Place(), 3);
  EXPECT_TRUE(pass.Frame().drawn());
  EXPECT_EQ(pass.DrawNext().Index, 3);
}

// A "from" beyond the field's range has no frame text: the first frame is that fault, and
// nothing is drawn.
TEST(AnimationPassTest, AFromBeyondTheFieldsRangeIsTheFirstFramesFault) {
  TAnimationSettings settings;
  settings.From = "1e39";
  TAnimationPass pass(TPanelTexts{}, settings);
  bool told = false;
  pass.Run([&](const TAnimationFrame&, const TFreshDraw&) { return told = true; });
  EXPECT_FALSE(told);
  EXPECT_EQ(pass.Frame().Index, 0);
  EXPECT_EQ(pass.Frame().Text, "");
  EXPECT_EQ(pass.Frame().Fields, TPanelTexts{});
  EXPECT_EQ(pass.Frame().Outcome.kind, TDrawOutcome::Kind::Fault);
  EXPECT_EQ(pass.Frame().Outcome.Text, faultText(FaultKind::Overflow));
}

}  // namespace
}  // namespace paramcurve
