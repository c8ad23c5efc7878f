// Surfaces as the frames of an animated GIF (GIF89a, through giflib): the surface's colour
// table as the global one, so every frame holds exactly the pixels the plot window showed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plane/bitmap.h"

namespace paramcurve {

// A frame's delay in hundredths of a second at a number of frames a second: 100 / fps,
// rounded to the nearest whole hundredth, a half up (fps 8 gives 13, fps 40 gives 3).
std::int32_t GifDelay(std::int32_t fps);

struct TGifSettings {
  std::int32_t Fps = 25;  // every frame is shown for GifDelay(Fps) hundredths
  // Start again after the last frame, for ever (the NETSCAPE2.0 extension with a count of 0);
  // otherwise the frames are shown once. A back-and-forth animation is one pass of its frames
  // forward and back, looped.
  bool LoopForever = false;
  // Threads that encode frames beside the one that adds them: 0 takes the processor's count,
  // at most two; 1 encodes each frame as it is added. The file is the same whatever the count.
  std::int32_t Threads = 0;
};

// Writes the frames given to it, in order, into the bytes of one GIF. The first frame is
// encoded whole; each later frame only in the rectangle that holds every pixel changed since
// the frame before (each frame is left in place for the next). Where the rectangle holds much
// that stays (labels, a curve that grows), the pixels left as they were are given an index that
// no changed pixel holds, marked transparent: the encoder's output grows with the places where
// a row changes its index, and one index for all that stays leaves fewer of them. Where the
// picture is drawn anew (the old curve painted out, the new one drawn) it would leave more, and
// the rectangle is written as it stands. A frame equal to the one before is a single pixel.
class TGifWriter {
 public:
  // Frames of width x height pixels, with this colour table.
  TGifWriter(std::int32_t width, std::int32_t height, const TColorTable& table,
             const TGifSettings& settings);
  ~TGifWriter();
  TGifWriter(const TGifWriter&) = delete;
  TGifWriter& operator=(const TGifWriter&) = delete;

  // The next frame: its pixels are copied, and may be encoded after the call returns. A
  // surface of another size than the writer's is a failure that Finish reports.
  void AddFrame(const TBitmap& surface);

  // Waits for every frame to be encoded and ends the file. Returns an empty text and the whole
  // file in `bytes` (written as it is through writeFileWhole, plane/file_writer.h), or the
  // reason it could not be made ("out of memory", or giflib's own text) and no bytes. A writer
  // without a frame makes no file. After Finish the writer takes no more frames.
  std::string Finish(std::string& bytes);

  std::int32_t Frames() const;

 private:
  struct TState;
  std::unique_ptr<TState> state_;
};

// Encodes the frames with these settings and writes the file through writeFileWhole: whole or
// not at all. Returns an empty text on success, otherwise one line naming the file.
std::string WriteGif(const std::string& path, TGifWriter& writer);

}  // namespace paramcurve
