/*
 * Steps an animation pass a frame at a time. The constructor fixes the pass length from the frame
 * count and loop mode. Next writes the frame's field text into a copy of the base texts, and
 * DrawNext draws those texts on the held plane. Run repeats this until the pass is done or
 * stopped. Apart from the pass, it bounds the memory a GIF may take and words the refusal when the
 * free memory is smaller.
 */
#include "panel/animation.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <utility>

#include "engine/fpu.h"

namespace paramcurve {

TAnimationPass::TAnimationPass(TPanelTexts base, TAnimationSettings settings)
    : base_(std::move(base)),
      settings_(std::move(settings)),
      length_(PassLength(settings_.Frames, settings_.Loop)) {}

bool TAnimationPass::Next(const TPanelTexts& base) {
  TAnimationFrame& f = frame_;
  // The place advances before the frame text is made, so a frame whose text faults still uses up
  // its place.
  f.Place = place_++;
  f.Index = PassFrame(settings_.Frames, settings_.Loop, f.Place);
  f.Text.clear();
  f.Fields = base;
  f.Outcome = TDrawOutcome{};
  if (settings_.Field == TPanelField::None) return true;
  try {
    f.Text = FrameFieldText(settings_.From, settings_.To, settings_.Frames, f.Index);
  } catch (const FloatFault& fault) {
    f.Outcome.kind = TDrawOutcome::Kind::Fault;
    f.Outcome.Text = std::string(faultText(fault.kind()));
    return false;
  }
  FieldText(f.Fields, settings_.Field) = f.Text;
  return true;
}

const TAnimationFrame& TAnimationPass::DrawNext(TDrawSeams seams) {
  // A frame whose text faulted is not drawn and keeps that fault as its outcome.
  if (Next(base_)) {
    DrawFresh(drawn_, frame_.Fields, std::move(seams));
    frame_.Outcome = drawn_.Outcome;
  }
  return frame_;
}

void TAnimationPass::Run(const TFrameCallback& onFrame) {
  while (!Done()) {
    const TAnimationFrame& f = DrawNext();
    if (!f.drawn() || !onFrame(f, drawn_)) return;
  }
}

std::uint64_t GifMemoryBound(TPictureSize size, std::int32_t frames) {
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(size.Width) * static_cast<std::uint64_t>(size.Height);
  // 12 bits a pixel, a length byte for every 255 bytes of data, and a frame's own header.
  const std::uint64_t perFrame = pixels * 3 / 2 + pixels * 3 / 2 / 255 + 1024;
  // The frames in the encoders' queue, the one before each, the plane and the frame added.
  constexpr std::uint64_t kSurfacesHeld = 8;
  // A negative frame count is taken as zero, leaving only the held surfaces.
  return perFrame * static_cast<std::uint64_t>(std::max(frames, 0)) + pixels * kSurfacesHeld;
}

std::optional<std::uint64_t> AvailableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string name, unit;
  std::uint64_t value = 0;
  while (meminfo >> name >> value >> unit) {
    // Only a MemAvailable line given in kB counts; an unreadable file or a file without that line
    // gives nullopt.
    if (name == "MemAvailable:" && unit == "kB") return value * 1024;
  }
  return std::nullopt;
}

namespace {

// Bytes in the largest unit that keeps a whole number before the point, to one decimal.
std::string bytesText(std::uint64_t bytes) {
  constexpr std::array<const char*, 4> kUnits{"KB", "MB", "GB", "TB"};
  // Decimal units: 2400000000 bytes gives 2400000 KB, then 2400 MB, then 2.4 GB; TB is the last
  // unit, so larger values stay in TB above 1000.
  double value = static_cast<double>(bytes) / 1000.0;
  std::size_t unit = 0;
  while (value >= 1000.0 && unit + 1 < kUnits.size()) {
    value /= 1000.0;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  return text;
}

}  // namespace

std::string GifMemoryRefusal(TPictureSize size, std::int32_t frames,
                             std::optional<std::uint64_t> available) {
  const std::uint64_t bound = GifMemoryBound(size, frames);
  // The empty string means go ahead, both when nothing is known of the memory and when the bound
  // fits.
  if (!available || bound <= *available) return {};
  return "a GIF of " + std::to_string(frames) + (frames == 1 ? " frame" : " frames") + " at " +
         std::to_string(size.Width) + "x" + std::to_string(size.Height) + " may take up to " +
         bytesText(bound) + " of memory, and " + bytesText(*available) +
         " is free: take fewer frames or a smaller picture";
}

}  // namespace paramcurve
