#include "panel/curve_sound.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/fpu.h"
#include "panel/start_up.h"
#include "plane/canvas.h"
#include "plane/file_writer.h"

namespace paramcurve {

namespace {

constexpr std::int32_t kFramesPerPoint = kSoundRate / 100;  // 10 ms
constexpr std::int32_t kShortest = 3 * kSoundRate;
constexpr std::int32_t kLongest = 20 * kSoundRate;

// 0.3 of full scale, full scale being the largest positive sample, so that the negative half
// wave reaches as far.
constexpr double kAmplitude = 0.3 * 32767.0;
// 5 ms (220.5 frames) rounded to even: the fades at the two ends and the click's length.
constexpr std::int32_t kEdgeFrames = 220;

// The tone: two octaves up from A3 at the bottom row to A5 at the top.
constexpr double kLowestHz = 220.0;
// The surface's last row and column, the ends of the pitch range and of the balance. The
// Draw command draws on start-up's surface, so these are the last ones a point can be seen at.
constexpr double kLastPixel = kSurfaceSize - 1;

// The click: a 2 kHz burst that decays by e every millisecond, so that it has all but died
// away (below 0.7 %) when it is cut off after 5 ms.
constexpr double kClickHz = 2000.0;
constexpr double kClickDecayFrames = kSoundRate / 1000.0;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// How one point sounds: a tone at a pitch with a balance, or (off the window) a click.
struct THeard {
  bool visible = false;
  double hz = 0.0;
  double left = 0.0, right = 0.0;
};

// The point where the polyline puts it: on the surface when DrawPolyline would count it so.
THeard hear(const TDraw2D& plane, const TRealPoint& point) {
  TPixelPoint pixel;
  try {
    pixel = plane.MapPoint(point);
  } catch (const FloatFault&) {
    return {};  // further out than any pixel: off the window
  }
  if (pixel.Col < 0 || pixel.Col >= plane.Image1.Width || pixel.Row < 0 ||
      pixel.Row >= plane.Image1.Height) {
    return {};
  }
  THeard heard;
  heard.visible = true;
  // 220 * 4^h = 220 * 2^(2h): exp2 gives the octaves exactly at the bottom and top rows.
  heard.hz = kLowestHz * std::exp2(2.0 * (kLastPixel - pixel.Row) / kLastPixel);
  // Constant-power panning: left^2 + right^2 = 1, so a tone is as loud at the edge as in the
  // middle.
  const double angle = std::numbers::pi / 2.0 * pixel.Col / kLastPixel;
  heard.left = std::cos(angle);
  heard.right = std::sin(angle);
  return heard;
}

int pointsHeard(int count) {
  return std::clamp(count, 0, kPointCapacity);
}

// Rounded to nearest, ties away from zero whatever the rounding mode, so the bytes depend on
// the values alone. The amplitude keeps every value well inside 16 bits.
std::int16_t sample(double value) {
  return static_cast<std::int16_t>(std::round(value));
}

void putFrame(std::vector<std::int16_t>& samples, std::int32_t frame, double left, double right) {
  const auto at = static_cast<std::size_t>(frame) * kSoundChannels;
  samples[at] = sample(left);
  samples[at + 1] = sample(right);
}

// The tone's share of full loudness: rising over the first 5 ms of the sound and falling over
// the last, so that the sound neither starts nor ends with a step.
double edgeFade(std::int32_t frame, std::int32_t frames) {
  return std::min({1.0, frame / static_cast<double>(kEdgeFrames),
                   (frames - 1 - frame) / static_cast<double>(kEdgeFrames)});
}

// The click over the first 5 ms of a hold, alike in both ears; the rest stays silent. It is
// left out of the fades: a curve that starts off the window says so at once.
void click(std::vector<std::int16_t>& samples, std::int32_t begin, std::int32_t end) {
  const std::int32_t last = std::min(end, begin + kEdgeFrames);
  for (std::int32_t frame = begin; frame < last; ++frame) {
    const double j = frame - begin;
    const double value = kAmplitude * std::sin(kTwoPi * kClickHz * j / kSoundRate) *
                         std::exp(-j / kClickDecayFrames);
    putFrame(samples, frame, value, value);
  }
}

// A canvas that draws nothing: the sound needs the Draw command's points and outcome, not its
// axes, and so never loads the label face.
class TSilentCanvas final : public TCanvas {
 public:
  void SetPenColor(TColor) override {}
  void SetPenWidth(std::int32_t) override {}
  void SetFontColor(TColor) override {}
  void SetFontHeight(std::int32_t) override {}
  void SetBrushColor(TColor) override {}
  void MoveTo(std::int32_t, std::int32_t) override {}
  void LineTo(std::int32_t, std::int32_t) override {}
  void TextOut(std::int32_t, std::int32_t, std::string_view) override {}
};

void putLE(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

}  // namespace

std::int32_t soundFrames(int count) {
  const int n = pointsHeard(count);
  if (n == 0) return 0;
  // Whole frames: 10 ms is 441 frames, and 3 s and 20 s are whole too.
  return std::clamp(n * kFramesPerPoint, kShortest, kLongest);
}

std::int32_t holdStart(int count, int i) {
  const int n = pointsHeard(count);
  if (n == 0) return 0;
  return static_cast<std::int32_t>(std::int64_t{i} * soundFrames(n) / n);
}

// The last point whose hold starts at or before the frame: floor(i * S / n) <= f holds exactly
// when i * S < (f + 1) * n.
int pointAtFrame(int count, std::int32_t frame) {
  const int n = pointsHeard(count);
  if (n == 0) return 0;
  return static_cast<int>((std::int64_t{frame + 1} * n - 1) / soundFrames(n));
}

// The phase runs on from one tone to the next, so a change of pitch or balance makes no step.
// After silence there is nothing to run on from: the tone starts again at phase zero, at a
// zero sample.
std::vector<std::int16_t> curveSamples(const TDraw2D& plane, const TDrawnCurve& curve) {
  const int n = pointsHeard(curve.Count);
  const std::int32_t frames = soundFrames(n);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * kSoundChannels);
  double cycles = 0.0;  // the tone's phase, in cycles, kept below 1 so it stays precise
  bool sounding = false;
  for (int i = 0; i < n; ++i) {
    const TRealPoint& point = curve.Points[static_cast<std::size_t>(i)];
    const std::int32_t begin = holdStart(n, i), end = holdStart(n, i + 1);
    // A point left out keeps its time, silent: not even the click of a point off the window.
    if (!PointDefined(point)) {
      sounding = false;
      continue;
    }
    const THeard heard = hear(plane, point);
    if (!heard.visible) {
      click(samples, begin, end);
      sounding = false;
      continue;
    }
    if (!sounding) cycles = 0.0;
    sounding = true;
    const double step = heard.hz / kSoundRate;
    for (std::int32_t frame = begin; frame < end; ++frame) {
      const double value = kAmplitude * edgeFade(frame, frames) * std::sin(kTwoPi * cycles);
      putFrame(samples, frame, value * heard.left, value * heard.right);
      cycles += step;
      if (cycles >= 1.0) cycles -= 1.0;
    }
  }
  return samples;
}

// The canonical 44-byte header of a PCM WAV: the RIFF chunk, the 16-byte format chunk and the
// data chunk's head, every number little-endian.
std::string waveFile(const std::vector<std::int16_t>& samples) {
  constexpr std::uint32_t kBytesPerSample = 2;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
  std::string bytes;
  bytes.reserve(kWaveHeaderSize + dataBytes);
  bytes += "RIFF";
  putLE(bytes, 36 + dataBytes, 4);  // what follows this field: the rest of the header and data
  bytes += "WAVEfmt ";
  putLE(bytes, 16, 4);  // the format chunk's size
  putLE(bytes, 1, 2);   // integer PCM
  putLE(bytes, kSoundChannels, 2);
  putLE(bytes, kSoundRate, 4);
  putLE(bytes, kSoundRate * kSoundChannels * kBytesPerSample, 4);  // bytes a second
  putLE(bytes, kSoundChannels * kBytesPerSample, 2);               // bytes a frame
  putLE(bytes, 8 * kBytesPerSample, 2);                            // bits a sample
  bytes += "data";
  putLE(bytes, dataBytes, 4);
  for (const std::int16_t s : samples) putLE(bytes, static_cast<std::uint16_t>(s), 2);
  return bytes;
}

const TDrawnCurve* soundCurve(const std::vector<TDrawnCurve>& drawn, std::size_t curve) {
  const auto chosen = std::ranges::find(drawn, curve, &TDrawnCurve::Curve);
  if (chosen != drawn.end()) return &*chosen;
  return drawn.empty() ? nullptr : &drawn.front();
}

TDrawOutcome drawSound(const TPanelTexts& fields, std::vector<std::int16_t>& samples,
                       std::size_t curve, int* heardPoints) {
  const TFreshDraw run = DrawFresh(fields, {.Canvas = std::make_unique<TSilentCanvas>()});
  samples.clear();
  if (heardPoints != nullptr) *heardPoints = 0;
  if (run.Outcome.kind != TDrawOutcome::Kind::Drawn) return run.Outcome;
  if (const TDrawnCurve* heard = soundCurve(run.Panel.Drawn, curve)) {
    samples = curveSamples(*run.Plane, *heard);
    if (heardPoints != nullptr) *heardPoints = heard->Count;
  }
  return run.Outcome;
}

std::string writeSoundFile(const std::string& path, const std::vector<std::int16_t>& samples) {
  return writeFileWhole(path, waveFile(samples));
}

}  // namespace paramcurve
