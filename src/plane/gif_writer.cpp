#include "plane/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <future>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "plane/file_writer.h"

namespace paramcurve {

namespace {

constexpr int kColours = 256;
constexpr int kColourBits = 8;
constexpr int kBackground = kIndexWhite;
constexpr char kOutOfMemory[] = "out of memory";

// A frame's pixels, width x height bytes with no padding, rows top to bottom.
using TPixels = std::vector<std::uint8_t>;

struct TRect {
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

// What giflib writes through its output function is appended here. A failed append is reported
// to giflib as a short write (an exception must not cross its C frames) and remembered.
struct TSink {
  std::string Bytes;
  bool OutOfMemory = false;
};

int appendOutput(GifFileType* gif, const GifByteType* data, int length) {
  auto* sink = static_cast<TSink*>(gif->UserData);
  try {
    sink->Bytes.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    sink->OutOfMemory = true;
    return 0;
  }
  return length;
}

std::string gifFailure(int error, const TSink& sink) {
  if (sink.OutOfMemory || error == E_GIF_ERR_NOT_ENOUGH_MEM) return kOutOfMemory;
  const char* text = GifErrorString(error);
  return text != nullptr ? std::string(text) : std::string("cannot encode the animation");
}

// One giflib stream writing into memory, its screen described with the colour table as the
// global one. The frame encoders keep one each and take from it only the bytes of their frames.
class TGifStream {
 public:
  TGifStream(std::int32_t width, std::int32_t height, const TColorTable& table) {
    int error = E_GIF_SUCCEEDED;
    gif_ = EGifOpen(&sink_, appendOutput, &error);
    if (gif_ == nullptr) {
      failure_ = gifFailure(error, sink_);
      return;
    }
    // The graphic control extensions that carry the delays and the transparency are GIF89a's.
    EGifSetGifVersion(gif_, true);
    std::array<GifColorType, kColours> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
      colours[i] = GifColorType{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue};
    }
    ColorMapObject* map = GifMakeMapObject(kColours, colours.data());
    if (map == nullptr) {
      failure_ = kOutOfMemory;
      return;
    }
    const int put = EGifPutScreenDesc(gif_, width, height, kColourBits, kBackground, map);
    GifFreeMapObject(map);
    if (put == GIF_ERROR) failure_ = gifFailure(gif_->Error, sink_);
  }

  ~TGifStream() {
    if (gif_ != nullptr) {
      int error = E_GIF_SUCCEEDED;
      EGifCloseFile(gif_, &error);
    }
  }
  TGifStream(const TGifStream&) = delete;
  TGifStream& operator=(const TGifStream&) = delete;

  GifFileType* Gif() { return gif_; }
  std::string& Bytes() { return sink_.Bytes; }
  const std::string& Failure() const { return failure_; }

  // Records giflib's failure of the last call, if it failed; true when all is well so far.
  bool Check(int result) {
    if (result == GIF_ERROR && failure_.empty()) failure_ = gifFailure(gif_->Error, sink_);
    return failure_.empty();
  }

  // Loop for ever: the NETSCAPE2.0 application extension, its sub-block 1 with a count of 0.
  bool PutLoopForever() {
    static constexpr char kApplication[] = "NETSCAPE2.0";
    static constexpr GifByteType kLoopCount[] = {1, 0, 0};
    return Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE)) &&
           Check(EGifPutExtensionBlock(gif_, sizeof kApplication - 1, kApplication)) &&
           Check(EGifPutExtensionBlock(gif_, sizeof kLoopCount, kLoopCount)) &&
           Check(EGifPutExtensionTrailer(gif_));
  }

  // Ends the file; the stream takes no more.
  bool Close() {
    int error = E_GIF_SUCCEEDED;
    const int result = EGifCloseFile(gif_, &error);
    gif_ = nullptr;
    if (result == GIF_ERROR && failure_.empty()) failure_ = gifFailure(error, sink_);
    return failure_.empty();
  }

 private:
  TSink sink_;
  GifFileType* gif_ = nullptr;
  std::string failure_;
};

// The first place at or after `from` where two rows differ, or `to` if none does before it.
std::int32_t firstDifference(const std::uint8_t* a, const std::uint8_t* b, std::int32_t from,
                             std::int32_t to) {
  std::int32_t i = from;
  for (; i + 8 <= to; i += 8) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return i + __builtin_ctzll(x ^ y) / 8;  // little-endian: the lowest byte first
  }
  for (; i < to; ++i) {
    if (a[i] != b[i]) return i;
  }
  return to;
}

// The last place before `to` and at or after `from` where two rows differ, or from - 1.
std::int32_t lastDifference(const std::uint8_t* a, const std::uint8_t* b, std::int32_t from,
                            std::int32_t to) {
  std::int32_t i = to;
  for (; i - 8 >= from; i -= 8) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, a + i - 8, 8);
    std::memcpy(&y, b + i - 8, 8);
    if (x != y) return i - 1 - __builtin_clzll(x ^ y) / 8;
  }
  for (; i > from; --i) {
    if (a[i - 1] != b[i - 1]) return i - 1;
  }
  return from - 1;
}

// The smallest rectangle that holds every pixel in which two frames differ; none if none does.
std::optional<TRect> changedRect(const TPixels& before, const TPixels& after, std::int32_t width,
                                 std::int32_t height) {
  const auto row = [&](const TPixels& pixels, std::int32_t r) {
    return pixels.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
  };
  const auto rowChanged = [&](std::int32_t r) {
    return std::memcmp(row(before, r), row(after, r), static_cast<std::size_t>(width)) != 0;
  };
  std::int32_t top = 0;
  while (top < height && !rowChanged(top)) ++top;
  if (top == height) return std::nullopt;
  std::int32_t bottom = height - 1;
  while (!rowChanged(bottom)) --bottom;
  // Each row is searched only outside the columns already known to have changed.
  std::int32_t left = width, right = -1;
  for (std::int32_t r = top; r <= bottom; ++r) {
    const std::uint8_t* a = row(before, r);
    const std::uint8_t* b = row(after, r);
    left = firstDifference(a, b, 0, left);
    right = std::max(right, lastDifference(a, b, right + 1, width));
  }
  return TRect{left, top, right - left + 1, bottom - top + 1};
}

// A frame to encode: its place in the file and its pixels, with those of the frame before
// (none for the first frame).
struct TJob {
  std::size_t Index = 0;
  std::shared_ptr<const TPixels> Before;
  std::shared_ptr<const TPixels> Frame;
};

// Encodes frames into the blocks that stand for them in the file (the graphic control
// extension and the image), each with a giflib stream of its own.
class TFrameEncoder {
 public:
  TFrameEncoder(std::int32_t width, std::int32_t height, const TColorTable& table,
                std::int32_t delay)
      : width_(width), height_(height), delay_(delay), stream_(width, height, table) {}

  const std::string& Failure() const { return stream_.Failure(); }

  // The frame's blocks; false, with Failure() telling why, if giflib failed.
  bool Encode(const TJob& job, std::string& blocks) {
    if (!stream_.Failure().empty()) return false;
    stream_.Bytes().clear();  // the screen's description, or the frame before
    TRect rect{0, 0, width_, height_};
    int transparent = NO_TRANSPARENT_COLOR;
    if (job.Before == nullptr) {
      copyRect(*job.Frame, rect);
    } else if (const std::optional<TRect> changed =
                   changedRect(*job.Before, *job.Frame, width_, height_)) {
      rect = *changed;
      transparent = maskRect(*job.Before, *job.Frame, rect);
    } else {
      // Nothing changed: one pixel written as it stands keeps the frame's place and delay.
      rect = TRect{0, 0, 1, 1};
      copyRect(*job.Frame, rect);
    }
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay_;
    control.TransparentColor = transparent;
    GifByteType extension[4];
    const auto length = static_cast<int>(EGifGCBToExtension(&control, extension));
    GifFileType* gif = stream_.Gif();
    if (!stream_.Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, length, extension)) ||
        !stream_.Check(
            EGifPutImageDesc(gif, rect.Left, rect.Top, rect.Width, rect.Height, false, nullptr))) {
      return false;
    }
    for (std::int32_t r = 0; r < rect.Height; ++r) {
      GifPixelType* line = pixels_.data() + static_cast<std::size_t>(r) * rect.Width;
      if (!stream_.Check(EGifPutLine(gif, line, rect.Width))) return false;
    }
    blocks = std::move(stream_.Bytes());
    stream_.Bytes() = std::string();
    return true;
  }

 private:
  const std::uint8_t* at(const TPixels& pixels, std::int32_t col, std::int32_t row) const {
    return pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(col);
  }

  // The rectangle's pixels as they stand, into the encoder's own buffer (giflib writes into the
  // lines it is given, and the frames are shared between threads).
  void copyRect(const TPixels& frame, const TRect& rect) {
    pixels_.resize(static_cast<std::size_t>(rect.Width) * static_cast<std::size_t>(rect.Height));
    for (std::int32_t r = 0; r < rect.Height; ++r) {
      std::memcpy(pixels_.data() + static_cast<std::size_t>(r) * rect.Width,
                  at(frame, rect.Left, rect.Top + r), static_cast<std::size_t>(rect.Width));
    }
  }

  // Whether some pixel that changed in the rectangle holds the index.
  bool changedHolds(const TPixels& before, const TPixels& frame, const TRect& rect,
                    std::uint8_t index) const {
    for (std::int32_t r = 0; r < rect.Height; ++r) {
      const std::uint8_t* b = at(before, rect.Left, rect.Top + r);
      const std::uint8_t* f = at(frame, rect.Left, rect.Top + r);
      bool holds = false;
      for (std::int32_t c = 0; c < rect.Width; ++c) holds |= (f[c] == index) & (f[c] != b[c]);
      if (holds) return true;
    }
    return false;
  }

  // An index that no changed pixel of the rectangle holds: the last ones of the table first,
  // which a drawing rarely uses (the fixed palette's last forty entries repeat its white, and
  // the canvas stores white as the first of them). None if the changed pixels hold all 256.
  std::optional<std::uint8_t> unusedIndex(const TPixels& before, const TPixels& frame,
                                          const TRect& rect) const {
    constexpr int kQuickTries = 4;
    for (int index = kColours - 2; index >= kColours - 1 - kQuickTries; --index) {
      if (!changedHolds(before, frame, rect, static_cast<std::uint8_t>(index))) {
        return static_cast<std::uint8_t>(index);
      }
    }
    std::array<bool, kColours> used{};
    for (std::int32_t r = 0; r < rect.Height; ++r) {
      const std::uint8_t* b = at(before, rect.Left, rect.Top + r);
      const std::uint8_t* f = at(frame, rect.Left, rect.Top + r);
      for (std::int32_t c = 0; c < rect.Width; ++c) {
        if (f[c] != b[c]) used[f[c]] = true;
      }
    }
    for (int index = kColours - 1; index >= 0; --index) {
      if (!used[static_cast<std::size_t>(index)]) return static_cast<std::uint8_t>(index);
    }
    return std::nullopt;
  }

  // Whether marking the kept pixels leaves fewer places where a row changes its index than
  // the pixels as they stand: the encoder's output grows with those places, not with the
  // pixels. It pays where the rectangle holds much that stays (labels, a curve that grows); it
  // does not where the whole picture is drawn anew, as the old curve must then be painted out.
  bool maskPays(const TPixels& before, const TPixels& frame, const TRect& rect) const {
    std::int64_t plain = 0, masked = 0;
    for (std::int32_t r = 0; r < rect.Height; ++r) {
      const std::uint8_t* b = at(before, rect.Left, rect.Top + r);
      const std::uint8_t* f = at(frame, rect.Left, rect.Top + r);
      for (std::int32_t c = 1; c < rect.Width; ++c) {
        const bool kept = f[c] == b[c], keptBefore = f[c - 1] == b[c - 1];
        const bool changes = f[c] != f[c - 1];
        plain += changes;
        masked += (kept != keptBefore) | (!kept & !keptBefore & changes);
      }
    }
    return masked < plain;
  }

  // The rectangle's pixels, with those left as they were turned into an unused index where that
  // pays; returns that index, or NO_TRANSPARENT_COLOR with the pixels as they stand.
  int maskRect(const TPixels& before, const TPixels& frame, const TRect& rect) {
    const std::optional<std::uint8_t> unused =
        maskPays(before, frame, rect) ? unusedIndex(before, frame, rect) : std::nullopt;
    if (!unused) {
      copyRect(frame, rect);
      return NO_TRANSPARENT_COLOR;
    }
    const std::uint8_t keep = *unused;
    pixels_.resize(static_cast<std::size_t>(rect.Width) * static_cast<std::size_t>(rect.Height));
    for (std::int32_t r = 0; r < rect.Height; ++r) {
      const std::uint8_t* b = at(before, rect.Left, rect.Top + r);
      const std::uint8_t* f = at(frame, rect.Left, rect.Top + r);
      std::uint8_t* out = pixels_.data() + static_cast<std::size_t>(r) * rect.Width;
      for (std::int32_t c = 0; c < rect.Width; ++c) out[c] = f[c] == b[c] ? keep : f[c];
    }
    return keep;
  }

  std::int32_t width_, height_, delay_;
  TGifStream stream_;
  TPixels pixels_;
};

std::string fileFailure(const std::string& path, const std::string& reason) {
  return "cannot write " + path + ": " + reason;
}

}  // namespace

std::int32_t GifDelay(std::int32_t fps) {
  if (fps <= 0) return 0;
  return (200 + fps) / (2 * fps);  // floor(100 / fps + 1/2)
}

struct TGifWriter::TState {
  TState(std::int32_t width, std::int32_t height, const TColorTable& colours,
         const TGifSettings& settings)
      : Width(width),
        Height(height),
        Table(colours),
        Delay(GifDelay(settings.Fps)),
        Window(static_cast<std::size_t>(
            settings.Threads > 0 ? settings.Threads
                                 : std::clamp(std::thread::hardware_concurrency(), 1U, 2U))),
        Encoders(Window),
        Main(width, height, colours) {
    Failure = Main.Failure();
    if (Failure.empty() && settings.LoopForever && !Main.PutLoopForever()) {
      Failure = Main.Failure();
    }
  }

  // Keeps the first failure; running out of memory while keeping it is a failure of its own.
  void Fail(std::string_view reason) noexcept {
    if (Failed()) return;
    try {
      Failure = reason;
    } catch (const std::bad_alloc&) {
      OutOfMemory = true;
    }
  }
  bool Failed() const { return !Failure.empty() || OutOfMemory; }
  std::string FailureText() const {
    return OutOfMemory && Failure.empty() ? std::string(kOutOfMemory) : Failure;
  }

  // A frame's blocks, from the encoder of its place in the window. Never throws: it may run on
  // a thread of its own, and running out of memory is a failure like any other.
  struct TEncoded {
    bool Ok = false;
    std::string Blocks;
  };
  static TEncoded encodeFrame(TFrameEncoder* encoder, const TJob& job) noexcept {
    TEncoded encoded;
    try {
      encoded.Ok = encoder != nullptr && encoder->Encode(job, encoded.Blocks);
    } catch (const std::bad_alloc&) {
      encoded.Ok = false;
    }
    return encoded;
  }

  // Appends the oldest frame being encoded to the file, once it is done.
  void TakeOldest() {
    TEncoded encoded = Pending.front().Encoded.get();
    const TFrameEncoder* encoder = Encoders[Pending.front().Place].get();
    Pending.pop_front();
    if (Failed()) return;
    if (!encoded.Ok) {
      Fail(encoder != nullptr && !encoder->Failure().empty() ? encoder->Failure()
                                                             : std::string_view(kOutOfMemory));
      return;
    }
    try {
      Main.Bytes() += encoded.Blocks;
    } catch (const std::bad_alloc&) {
      Fail(kOutOfMemory);
    }
  }

  // Encodes the frame beside the drawing of the next ones, the window holding at most one frame
  // a thread; with one thread, or where no thread can be started, as it is added. The frames
  // reach the file in the order they were added.
  void Encode(TJob job) {
    if (Pending.size() == Window) TakeOldest();
    if (Failed()) return;
    const std::size_t place = job.Index % Window;
    if (!Encoders[place]) {
      try {
        Encoders[place] = std::make_unique<TFrameEncoder>(Width, Height, Table, Delay);
      } catch (const std::bad_alloc&) {
        Fail(kOutOfMemory);
        return;
      }
    }
    TFrameEncoder* encoder = Encoders[place].get();
    std::future<TEncoded> encoded;
    if (Window > 1) {
      try {
        // The job is copied (two shared pointers), so that it is still here should no thread start.
        encoded =
            std::async(std::launch::async, [encoder, job] { return encodeFrame(encoder, job); });
      } catch (const std::system_error&) {
      }
    }
    if (!encoded.valid()) {
      std::promise<TEncoded> now;
      now.set_value(encodeFrame(encoder, job));
      encoded = now.get_future();
    }
    Pending.push_back({place, std::move(encoded)});
  }

  void TakeAll() {
    while (!Pending.empty()) TakeOldest();
  }

  const std::int32_t Width, Height;
  const TColorTable Table;
  const std::int32_t Delay;
  const std::size_t Window;
  // One encoder a place of the window: a frame's place is free again once the frame that held
  // it has been taken, so no two frames share an encoder at once.
  std::vector<std::unique_ptr<TFrameEncoder>> Encoders;
  struct TPending {
    std::size_t Place;
    std::future<TEncoded> Encoded;
  };
  std::deque<TPending> Pending;  // the frames being encoded, oldest first
  TGifStream Main;               // the file's head, each frame's blocks as it is taken, the trailer
  bool Finished = false;
  std::size_t Count = 0;
  std::shared_ptr<const TPixels> Last;
  std::string Failure;
  bool OutOfMemory = false;  // when even the failure's text could not be kept
};

TGifWriter::TGifWriter(std::int32_t width, std::int32_t height, const TColorTable& table,
                       const TGifSettings& settings)
    : state_(std::make_unique<TState>(width, height, table, settings)) {}

TGifWriter::~TGifWriter() {
  // The frames still being encoded read the writer's encoders: they end first.
  for (TState::TPending& p : state_->Pending) p.Encoded.wait();
}

std::int32_t TGifWriter::Frames() const {
  return static_cast<std::int32_t>(state_->Count);
}

void TGifWriter::AddFrame(const TBitmap& surface) {
  TState& s = *state_;
  if (s.Finished || s.Failed()) return;  // a file that cannot be made takes no more work
  if (surface.Width() != s.Width || surface.Height() != s.Height) {
    s.Fail("a frame of another size than the animation's");
    return;
  }
  try {
    auto frame = std::make_shared<TPixels>(static_cast<std::size_t>(s.Width) *
                                           static_cast<std::size_t>(s.Height));
    for (std::int32_t r = 0; r < s.Height; ++r) {
      std::memcpy(frame->data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(s.Width),
                  surface.ScanLine(r), static_cast<std::size_t>(s.Width));
    }
    TJob job{s.Count++, s.Last, frame};
    s.Last = std::move(frame);
    s.Encode(std::move(job));
  } catch (const std::bad_alloc&) {
    s.Fail(kOutOfMemory);
  }
}

std::string TGifWriter::Finish(std::string& bytes) {
  TState& s = *state_;
  bytes.clear();
  s.TakeAll();
  s.Last.reset();
  if (s.Finished) s.Fail("the file is made already");
  s.Finished = true;
  if (s.Count == 0) s.Fail("no frames");
  if (s.Failed()) return s.FailureText();
  // The trailer, through the output function into the same bytes.
  if (!s.Main.Close()) {
    s.Fail(s.Main.Failure());
    return s.FailureText();
  }
  bytes = std::move(s.Main.Bytes());
  return {};
}

std::string WriteGif(const std::string& path, TGifWriter& writer) {
  if (path.empty()) return fileFailure(path, "empty file name");
  std::string bytes;
  const std::string reason = writer.Finish(bytes);
  if (!reason.empty()) return fileFailure(path, reason);
  return writeFileWhole(path, bytes);
}

}  // namespace paramcurve
