// An animation as the command line and the windows make one: a number field stepped through
// its frame texts, each frame the Draw command run on those texts, the frames of a pass written
// as a GIF. Each decoded frame must be the surface its texts draw on a fresh plane.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace paramcurve
