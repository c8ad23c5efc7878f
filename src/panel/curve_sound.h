// The plot as sound, for a listener who cannot see it: the curve's points heard in t order,
// each held for an equal share of the sound. A point in the window is a tone whose pitch is
// its height (two octaves, A3 at the bottom row to A5 at the top) and whose balance is its
// place from left to right; a point off the window is silence, marked by a short click.
// Toolkit-free: the plot window plays these samples, `render` writes them as a WAV file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panel/control_panel.h"
#include "plane/draw2d.h"

namespace paramcurve {

// 16-bit PCM, stereo; a frame is one left and one right sample.
inline constexpr std::int32_t kSoundRate = 44100;  // frames a second
inline constexpr std::int32_t kSoundChannels = 2;
inline constexpr std::size_t kWaveHeaderSize = 44;

// The frames the sound of count points lasts: count * 10 ms, at least 3 s and at most 20 s.
// No points, no sound. A count beyond the point list is read as the whole list, as the
// polyline reads it.
std::int32_t soundFrames(int count);

// The first frame of point i's hold, floor(i * frames / count); i = count gives the end.
// Holds differ by at most one frame and fill the sound without a gap.
std::int32_t holdStart(int count, int i);

// The point heard at a frame of the sound (0 <= frame < soundFrames(count)).
int pointAtFrame(int count, std::int32_t frame);

// The sound of a drawn curve's points as the plane maps them, left and right samples
// interleaved. A point whose pixel cannot be formed (the mapping faults: it lies further out
// than a 32-bit pixel reaches) is heard as off the window: the Draw command never gets that
// far with such a point, and a sound made from any other plane still describes every point.
std::vector<std::int16_t> curveSamples(const TDraw2D& plane, const TDrawnCurve& curve);

// The curve a sound plays among those drawn: curve number `curve` when it was drawn, else the
// first drawn (the first shown); null when none was.
const TDrawnCurve* soundCurve(const std::vector<TDrawnCurve>& drawn, std::size_t curve);

// A WAV file of interleaved 16-bit stereo samples at kSoundRate: the 44-byte RIFF header,
// then the samples, little-endian.
std::string waveFile(const std::vector<std::int16_t>& samples);

// The Draw command on a plane fresh from start-up, and in samples the sound of one of its curves
// (empty unless it drew): soundCurve's for `curve` (0: the first shown). The outcome is the Draw
// command's, the same as the picture's; `heardPoints`, when given, gets the points heard (0 when
// no curve sounds).
TDrawOutcome drawSound(const TPanelTexts& fields, std::vector<std::int16_t>& samples,
                       std::size_t curve = 0, int* heardPoints = nullptr);

// The WAV of the samples, written through the one file writer: empty on success, otherwise
// the writer's one-line failure.
std::string writeSoundFile(const std::string& path, const std::vector<std::int16_t>& samples);

}  // namespace paramcurve
