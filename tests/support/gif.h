// An animated GIF decoded with giflib's own reader, each frame composited onto the ones before
// as a viewer shows it, for tests that hold an animation against the surfaces it was made of.
// Header-only: a test that includes it links giflib.
#pragma once

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plane/bitmap.h"

namespace paramcurve::test {

struct TGifFrame {
  std::vector<std::uint8_t> Pixels;  // the whole screen once the frame is shown
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;  // the frame's own rectangle
  int Delay = -1;  // in hundredths of a second; -1 without a graphic control extension
  int Disposal = DISPOSAL_UNSPECIFIED;
  int Transparent = NO_TRANSPARENT_COLOR;
};

struct TGifContents {
  std::string Version;  // the file's first six bytes
  std::int32_t Width = 0, Height = 0;
  std::vector<TRGBQuad> Palette;  // the global colour table
  std::optional<int> LoopCount;   // the NETSCAPE2.0 extension's count; none without one
  std::vector<TGifFrame> Frames;
};

namespace detail {

struct TGifInput {
  std::string_view Bytes;
  std::size_t At = 0;
};

inline int readGifInput(GifFileType* gif, GifByteType* into, int length) {
  auto* input = static_cast<TGifInput*>(gif->UserData);
  const std::size_t n = std::min(static_cast<std::size_t>(length), input->Bytes.size() - input->At);
  std::memcpy(into, input->Bytes.data() + input->At, n);
  input->At += n;
  return static_cast<int>(n);
}

inline void readLoopCount(const ExtensionBlock* blocks, int count, TGifContents& contents) {
  for (int i = 0; i + 1 < count; ++i) {
    const ExtensionBlock& b = blocks[i];
    if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
        std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0) {
      const ExtensionBlock& sub = blocks[i + 1];
      if (sub.ByteCount == 3 && sub.Bytes[0] == 1)
        contents.LoopCount = sub.Bytes[1] | sub.Bytes[2] << 8;
    }
  }
}

}  // namespace detail

// Decodes the bytes of a GIF. Returns an empty text on success, otherwise giflib's reason.
inline std::string DecodeGif(std::string_view bytes, TGifContents& contents) {
  contents = TGifContents{};
  contents.Version = std::string(bytes.substr(0, 6));
  detail::TGifInput input{bytes};
  int error = D_GIF_SUCCEEDED;
  GifFileType* gif = DGifOpen(&input, detail::readGifInput, &error);
  if (gif == nullptr) return GifErrorString(error);
  if (DGifSlurp(gif) == GIF_ERROR) {
    const std::string reason = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return reason;
  }
  contents.Width = gif->SWidth;
  contents.Height = gif->SHeight;
  if (gif->SColorMap != nullptr) {
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
      const GifColorType c = gif->SColorMap->Colors[i];
      contents.Palette.push_back(TRGBQuad{c.Blue, c.Green, c.Red, 0});
    }
  }
  std::vector<std::uint8_t> screen(static_cast<std::size_t>(gif->SWidth) * gif->SHeight,
                                   static_cast<std::uint8_t>(gif->SBackGroundColor));
  for (int k = 0; k < gif->ImageCount; ++k) {
    const SavedImage& image = gif->SavedImages[k];
    detail::readLoopCount(image.ExtensionBlocks, image.ExtensionBlockCount, contents);
    TGifFrame frame;
    GraphicsControlBlock control{};
    if (DGifSavedExtensionToGCB(gif, k, &control) == GIF_OK) {
      frame.Delay = control.DelayTime;
      frame.Disposal = control.DisposalMode;
      frame.Transparent = control.TransparentColor;
    }
    const GifImageDesc& d = image.ImageDesc;
    frame.Left = d.Left, frame.Top = d.Top, frame.Width = d.Width, frame.Height = d.Height;
    for (int r = 0; r < d.Height; ++r) {
      for (int c = 0; c < d.Width; ++c) {
        const int index = image.RasterBits[r * d.Width + c];
        if (index == frame.Transparent) continue;
        screen[static_cast<std::size_t>(d.Top + r) * gif->SWidth + d.Left + c] =
            static_cast<std::uint8_t>(index);
      }
    }
    frame.Pixels = screen;
    contents.Frames.push_back(std::move(frame));
  }
  detail::readLoopCount(gif->ExtensionBlocks, gif->ExtensionBlockCount, contents);
  DGifCloseFile(gif, &error);
  return {};
}

}  // namespace paramcurve::test
