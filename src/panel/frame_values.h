// The values that an animation and a parameter's slider step through, and the texts they write
// into a field: each frame is the Draw command run on texts, so a frame's value is only ever
// used through the text that says it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace paramcurve {

// Frame k of N between two values: from + (k * (to - from)) / (N - 1), formed in extended
// precision and rounded once to a double. N = 1 (or less) gives `from`; k runs from 0 to N - 1.
double FrameValue(double from, double to, std::int32_t frames, std::int32_t k);

// The same with `from` and `to` as field texts, read as every number field is (FieldNumber,
// with its 6-byte real). A text beyond the field's range ends with its FloatFault.
double FrameValue(std::string_view fromText, std::string_view toText, std::int32_t frames,
                  std::int32_t k);

// The text that a frame writes into its field: the first of the value's texts with 1 to 17
// significant digits that the field reading turns into the same value as the value's exact
// decimal expansion does (the 6-byte real nearest to it). A text is written in plain decimals,
// with a 0 before a point that starts it ("0.25", "-0.00001"), when the value it writes lies in
// [1e-5, 1e15) in magnitude, and otherwise as digits and a decimal exponent ("1e15", "-2.5e-6",
// never a "+" or a leading zero in the exponent). A value halfway between two 6-byte reals may
// have no such text of 17 digits or fewer; it gets the shortest one of up to 21 digits, which
// always exists. A value beyond the field's range (2^127 or more once rounded to the 6-byte real)
// gets its 17-digit text, which the field reading refuses as it would refuse the value.
std::string FrameText(double value);

// Frame k of N as the text its field is given: FrameText(FrameValue(...)).
std::string FrameFieldText(std::string_view fromText, std::string_view toText, std::int32_t frames,
                           std::int32_t k);

// A parameter's slider has this many steps between its "from" and its "to"; step k is frame k
// of kSliderSteps + 1.
inline constexpr std::int32_t kSliderSteps = 100;
double SliderValue(double from, double to, std::int32_t step);
// The step whose value lies nearest to `value` (the lower of two equally near), for placing the
// handle at a value typed into the field; 0 when from and to are equal.
std::int32_t SliderStep(double from, double to, double value);

// How an animation goes on after its last frame: it stops, starts again from the first, or
// comes back through the frames between the two ends before starting again.
enum class TLoop : std::uint8_t { Once, Loop, Bounce };

// The loop's name as the command line writes it ("once", "loop", "bounce"), and back.
std::string_view LoopName(TLoop loop);
std::optional<TLoop> LoopFromName(std::string_view name);

// One pass of an animation of N frames shows this many frames: N, or for Bounce the frames
// forward and then back without showing either end twice (0 1 2 3 2 1, then again).
std::int32_t PassLength(std::int32_t frames, TLoop loop);
// The frame shown at place i (0 to PassLength - 1) of a pass.
std::int32_t PassFrame(std::int32_t frames, TLoop loop, std::int32_t i);

}  // namespace paramcurve
