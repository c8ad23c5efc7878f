// paramcurve render: the Draw command once, on a plane fresh from start-up, and the surface as
// it then stands written to a palette PNG, or the same plot as SVG vectors; the fields as a plot
// file; the curve as sound; or an animation of one number field, as a GIF or as frame files.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/show_place.h"
#include "engine/text.h"
#include "panel/animation.h"
#include "panel/control_panel.h"
#include "panel/curve_sound.h"
#include "panel/draw_diagnosis.h"
#include "panel/frame_values.h"
#include "panel/plot_export.h"
#include "panel/plot_file.h"
#include "panel/start_up.h"
#include "plane/bitmap_canvas.h"
#include "plane/draw2d.h"
#include "plane/file_writer.h"
#include "plane/gif_writer.h"
#include "plane/png.h"

namespace paramcurve {

namespace {

// The output name that stands for standard output.
constexpr std::string_view kStandardOutput = "-";

enum class TOutputFormat : std::uint8_t { Png, Svg, Plot, Gif };

// The format an explicit --format names, or the one the file name asks for.
bool chooseFormat(const std::string* format, const std::string& output, TOutputFormat& chosen) {
  if (format == nullptr) {
    if (EndsWithNoCase(output, kPlotFileExtension)) {
      chosen = TOutputFormat::Plot;
    } else if (EndsWithNoCase(output, ".gif")) {
      chosen = TOutputFormat::Gif;
    } else {
      chosen =
          imageFormatFor(output) == TImageFormat::Svg ? TOutputFormat::Svg : TOutputFormat::Png;
    }
    return true;
  }
  if (*format == "png") {
    chosen = TOutputFormat::Png;
  } else if (*format == "svg") {
    chosen = TOutputFormat::Svg;
  } else if (*format == "plot") {
    chosen = TOutputFormat::Plot;
  } else if (*format == "gif") {
    chosen = TOutputFormat::Gif;
  } else {
    return false;
  }
  return true;
}

// The surface a Draw command left as PNG bytes, or the plot as the SVG document it was drawn
// into. When the labels went without their glyphs (the face would not load: short of memory,
// or a broken installation), the surface is not the plot: noFace is set and nothing is encoded.
void imageBytes(const TFreshDraw& drawn, const TPanelTexts& fields, TSvgPlot& svg,
                TOutputFormat format, std::string& bytes, std::string& failure, bool& noFace) {
  if (format == TOutputFormat::Svg) {
    bytes = svg.Document(fields, drawn.Outcome, drawn.Panel.Drawn);
    return;
  }
  noFace = drawn.Plane->FontFailed();
  if (!noFace) failure = EncodePalettePng(drawn.Plane->Image1.Picture, bytes);
}

// The Draw command on a plane as start-up leaves it (the 500 x 500 surface with the fixed
// palette, cleared to white), and its picture as imageBytes gives it.
TDrawOutcome drawImage(const TPanelTexts& fields, TOutputFormat format, std::string& bytes,
                       std::string& failure, bool& noFace) {
  TFreshDraw drawn;
  TSvgPlot svg(*drawn.Plane);
  DrawFresh(drawn, fields, format == TOutputFormat::Svg ? svg.Seams() : TDrawSeams{});
  imageBytes(drawn, fields, svg, format, bytes, failure, noFace);
  return drawn.Outcome;
}

int usage(std::ostream& err, std::string_view what) {
  err << "paramcurve: " << what << " (try 'paramcurve --help')\n";
  return kExitUsage;
}

// Writes bytes to the named file, or to standard output for "-". Empty on success, otherwise
// one line naming the file.
std::string writeOutput(const std::string& output, std::string_view bytes, std::ostream& out) {
  if (output == kStandardOutput) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return out ? std::string() : std::string("cannot write the image to standard output");
  }
  return writeFileWhole(output, bytes);
}

// The outcome's line on stderr and its exit status; a drawn plot says nothing here.
int reportOutcome(const TDrawOutcome& outcome, const TPanelTexts& fields, std::ostream& err,
                  std::string_view prefix = {}) {
  return ReportDrawOutcome(outcome, fields, err, prefix);
}

int noFaceExit(std::ostream& err) {
  err << "paramcurve: cannot load the label face " << BuiltInFontFile() << "\n";
  return kExitNoResources;
}

// A whole number within [low, high], written in plain decimal digits.
std::optional<std::int32_t> boundedNumber(const std::string& text, std::int32_t low,
                                          std::int32_t high) {
  std::int32_t value = 0;
  const char* last = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), last, value);
  if (ec != std::errc() || ptr != last || text.empty() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// A frame file name holds exactly one %d or %0Nd and no other '%'. Returns the name of frame
// k, or nothing (with the count of conversions found) for a name that is no pattern.
struct TFramePattern {
  std::string before, after;
  std::int32_t width = 0;  // %0Nd: N; %d: 0
  std::string name(std::int32_t k) const {
    std::string digits = std::to_string(k);
    if (digits.size() < static_cast<std::size_t>(width))
      digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return before + digits + after;
  }
};

// The number of '%' in the name; the pattern when the name holds exactly one and it is %d or
// %0Nd.
std::optional<TFramePattern> framePattern(const std::string& name, std::size_t& percents) {
  percents = static_cast<std::size_t>(std::count(name.begin(), name.end(), '%'));
  if (percents != 1) return std::nullopt;
  const std::size_t at = name.find('%');
  std::size_t i = at + 1;
  TFramePattern pattern;
  if (i < name.size() && name[i] == '0') {
    ++i;
    const std::size_t digitsStart = i;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
    if (i == digitsStart || i - digitsStart > 2) return std::nullopt;
    pattern.width = std::stoi(name.substr(digitsStart, i - digitsStart));
  }
  if (i >= name.size() || name[i] != 'd') return std::nullopt;
  pattern.before = name.substr(0, at);
  pattern.after = name.substr(i + 1);
  return pattern;
}

struct TRenderOptions {
  const std::string* output = nullptr;
  const std::string* format = nullptr;
  const std::string* plot = nullptr;
  const std::string* sound = nullptr;
  const std::string* animate = nullptr;
  const std::string* frames = nullptr;
  const std::string* fps = nullptr;
  const std::string* loop = nullptr;
};

TRenderOptions renderOptions(const CliArgs& args) {
  TRenderOptions o;
  for (const auto& [name, text] : args.options) {
    if (name == "output") o.output = &text;
    if (name == "format") o.format = &text;
    if (name == "plot") o.plot = &text;
    if (name == "sound") o.sound = &text;
    if (name == "animate") o.animate = &text;
    if (name == "frames") o.frames = &text;
    if (name == "fps") o.fps = &text;
    if (name == "loop") o.loop = &text;
  }
  return o;
}

// "--NAME must be a whole number from 1 to HIGH".
std::string wholeNumberFrom1(std::string_view name, std::int32_t high) {
  return "--" + std::string(name) + " must be a whole number from 1 to " + std::to_string(high);
}

// Reads --animate, --frames, --fps and --loop; a usage error's text on failure. Without
// --animate, the others are refused.
std::string readAnimation(const TRenderOptions& o, std::optional<TAnimationSettings>& animation) {
  animation.reset();
  if (o.animate == nullptr) {
    if (o.frames != nullptr || o.fps != nullptr || o.loop != nullptr)
      return "--frames, --fps and --loop go with --animate=NAME:FROM:TO";
    return {};
  }
  TAnimationSettings a;
  const std::string& text = *o.animate;
  const std::size_t first = text.find(':');
  const std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
  const std::string name = text.substr(0, first);
  const TFieldRow* row = fieldRowNamed(name);
  if (row == nullptr || row->kind != TFieldKind::Number)
    return "--animate needs a number field's name, not '" + name + "': " + numberFieldNames();
  a.Field = row->field;
  if (second == std::string::npos) return "--animate needs NAME:FROM:TO";
  a.From = text.substr(first + 1, second - first - 1);
  a.To = text.substr(second + 1);
  if (a.From.empty() || a.To.empty()) return "--animate needs NAME:FROM:TO";
  if (o.frames == nullptr) return "--animate needs --frames=N";
  const auto frames = boundedNumber(*o.frames, 1, TAnimationSettings::kMaxFrames);
  if (!frames) return wholeNumberFrom1("frames", TAnimationSettings::kMaxFrames);
  a.Frames = *frames;
  if (o.fps != nullptr) {
    const auto fps = boundedNumber(*o.fps, 1, TAnimationSettings::kMaxFps);
    if (!fps) return wholeNumberFrom1("fps", TAnimationSettings::kMaxFps);
    a.Fps = *fps;
  }
  if (o.loop != nullptr) {
    const auto loop = LoopFromName(*o.loop);
    if (!loop) return "--loop must be once, loop or bounce";
    a.Loop = *loop;
  }
  animation = std::move(a);
  return {};
}

TGifSettings gifSettings(const TAnimationSettings& a) {
  TGifSettings gif;
  gif.Fps = a.Fps;
  gif.LoopForever = a.Loop != TLoop::Once;
  return gif;
}

std::string framePrefix(std::int32_t k) {
  return "frame=" + std::to_string(k) + ": ";
}

// The frames of an animation (or the one plot, a pass of one frame that moves no field) as a
// GIF, written only when every frame drew.
int renderGif(const TPanelTexts& base, const std::optional<TAnimationSettings>& animation,
              const std::string& output, std::ostream& out, std::ostream& err) {
  TAnimationSettings one;
  one.Field = TPanelField::None;
  one.Frames = 1;
  const TAnimationSettings& a = animation ? *animation : one;
  std::optional<TGifWriter> writer;
  TAnimationPass pass(base, a);
  pass.Run([&](const TAnimationFrame& frame, const TFreshDraw& drawn) {
    if (drawn.Plane->FontFailed()) return false;
    // The way back of a back-and-forth pass shows frames already told.
    if (frame.Place < a.Frames) {
      if (animation) err << "frame=" << frame.Index << " ";
      (output == kStandardOutput || animation ? err : out)
          << "points=" << frame.Outcome.Points << "\n";
    }
    const TBitmap& picture = drawn.Plane->Image1.Picture;
    if (!writer)
      writer.emplace(picture.Width(), picture.Height(), picture.ColorTable(), gifSettings(a));
    writer->AddFrame(picture);
    return true;
  });
  if (pass.Drawn().Plane->FontFailed()) return noFaceExit(err);
  const TAnimationFrame& last = pass.Frame();
  if (!last.drawn()) {
    return reportOutcome(last.Outcome, last.Fields, err,
                         animation ? framePrefix(last.Index) : std::string());
  }
  std::string bytes;
  std::string failure = writer->Finish(bytes);
  if (failure.empty()) {
    failure = writeOutput(output, bytes, out);
  } else {
    failure = "cannot write " + output + ": " + failure;
  }
  if (!failure.empty()) {
    err << "paramcurve: " << failure << "\n";
    return kExitCantWrite;
  }
  return kExitOk;
}

// One image file per frame, numbered by the frame; a failing frame stops the run and the
// files before it stay.
int renderFrameFiles(const TPanelTexts& base, const TAnimationSettings& a,
                     const TFramePattern& pattern, TOutputFormat format, std::ostream& err) {
  // Each frame once, whatever the loop: the files are the frames, not a showing of them.
  TAnimationSettings once = a;
  once.Loop = TLoop::Once;
  TAnimationPass pass(base, once);
  while (!pass.Done()) {
    TSvgPlot svg(*pass.Drawn().Plane);
    const TAnimationFrame& frame =
        pass.DrawNext(format == TOutputFormat::Svg ? svg.Seams() : TDrawSeams{});
    if (pass.Drawn().Plane->FontFailed()) return noFaceExit(err);
    if (!frame.drawn())
      return reportOutcome(frame.Outcome, frame.Fields, err, framePrefix(frame.Index));
    std::string bytes, failure;
    bool noFace = false;
    imageBytes(pass.Drawn(), frame.Fields, svg, format, bytes, failure, noFace);
    const std::int32_t k = frame.Index;
    const std::string name = pattern.name(k);
    failure =
        failure.empty() ? writeFileWhole(name, bytes) : "cannot write " + name + ": " + failure;
    if (!failure.empty()) {
      err << "paramcurve: " << failure << "\n";
      return kExitCantWrite;
    }
    err << "frame=" << k << " points=" << frame.Outcome.Points << "\n";
  }
  return kExitOk;
}

// The picture of the plot (PNG or SVG), written whatever the outcome: after a message or a
// fault it shows the plot as far as it was drawn.
int renderImage(const TPanelTexts& fields, TOutputFormat format, const std::string& output,
                std::ostream& out, std::ostream& err) {
  std::string bytes, failure;
  bool noFace = false;
  const TDrawOutcome outcome = drawImage(fields, format, bytes, failure, noFace);
  if (noFace) return noFaceExit(err);
  const bool toStandardOutput = output == kStandardOutput;
  if (!failure.empty()) {
    failure = "cannot write " + output + ": " + failure;
  } else {
    failure = writeOutput(output, bytes, out);
  }
  if (!failure.empty()) {
    err << "paramcurve: " << failure << "\n";
    return kExitCantWrite;
  }
  // Standard output holds the image alone; the count goes beside the messages.
  if (outcome.kind == TDrawOutcome::Kind::Drawn)
    (toStandardOutput ? err : out) << "points=" << outcome.Points << "\n";
  return reportOutcome(outcome, fields, err);
}

// The curve as a WAV file, written only when the Draw command drew it.
int renderSound(const TPanelTexts& fields, const std::string& path, bool tell, std::ostream& out,
                std::ostream& err) {
  std::vector<std::int16_t> samples;
  const TDrawOutcome outcome = drawSound(fields, samples);
  if (outcome.kind != TDrawOutcome::Kind::Drawn) return reportOutcome(outcome, fields, err);
  const std::string failure = writeOutput(path, waveFile(samples), out);
  if (!failure.empty()) {
    err << "paramcurve: " << failure << "\n";
    return kExitCantWrite;
  }
  if (tell) (path == kStandardOutput ? err : out) << "points=" << outcome.Points << "\n";
  return kExitOk;
}

}  // namespace

int ReportDrawOutcome(const TDrawOutcome& outcome, const TPanelTexts& fields, std::ostream& err,
                      std::string_view prefix) {
  if (outcome.kind == TDrawOutcome::Kind::Drawn) {
    // The defined parts drew what had a value: the points left out are told, not an error.
    if (const std::string note = LeftOutNote(outcome); !note.empty()) err << prefix << note << "\n";
    return kExitOk;
  }
  // The outcome does not say which curve failed; the command run again, observed, does. Only a
  // failure pays for it, and only a plot of several curves.
  std::string curve;
  if (CurveCount(fields) > 1) {
    const std::size_t k = DiagnoseDraw(fields).Curve;
    if (k != 1) curve = "curve " + std::to_string(k) + ": ";
  }
  const bool message = outcome.kind == TDrawOutcome::Kind::Message;
  err << prefix << curve << outcome.Text << (message ? "\n" : ".\n");
  showDrawPlace(err, fields);
  return message ? kExitMessage : kExitFault;
}

void ApplyFieldOptions(const CliArgs& args, TPanelTexts& fields) {
  // The plot has every curve up to the highest an option names (and those a plot file gave).
  for (const auto& [name, text] : args.options) {
    if (const TFieldRow* row = fieldRowNamed(name); row != nullptr)
      fields.Curves.Count = std::max(fields.Curves.Count, curveOf(row->field));
  }
  for (const std::string& flag : args.flags) {
    const TFieldRow* row = fieldRowNamed(flag.starts_with("no-") ? flag.substr(3) : flag);
    if (row != nullptr) fields.Curves.Count = std::max(fields.Curves.Count, curveOf(row->field));
  }
  for (const TFieldRow& row : kFieldRows) {
    if (isTextField(row)) {
      for (const auto& [name, text] : args.options) {
        if (name == row.name) FieldText(fields, row.field) = text;
      }
      continue;
    }
    for (const std::string& flag : args.flags) {
      if (flag == row.name) FieldFlag(fields, row.field) = true;
      if (flag == "no-" + std::string(row.name)) FieldFlag(fields, row.field) = false;
    }
  }
}

TPanelTexts RenderFields(const CliArgs& args) {
  TPanelTexts fields;
  ApplyFieldOptions(args, fields);
  return fields;
}

std::string CheckCurveOptions(const CliArgs& args, std::size_t curves) {
  // The option that first names each curve, in the order given.
  std::array<std::string, kMaxCurves + 1> named;
  auto note = [&](const std::string& option, std::string_view name) {
    const TFieldRow* row = fieldRowNamed(name);
    if (row == nullptr || curveOf(row->field) == 0) return;
    std::string& first = named[curveOf(row->field)];
    if (first.empty()) first = option;
  };
  for (const auto& [name, text] : args.options) {
    note("--" + name, name);
    const TFieldRow* row = fieldRowNamed(name);
    if (row != nullptr && row->kind == TFieldKind::Colour && curveColourNamed(text) == nullptr) {
      return "--" + name + " must be " + curveColourNames() + ", not '" + text + "'";
    }
    if (row != nullptr && row->kind == TFieldKind::Family && !text.empty() && !FamilyOf(text))
      return "--" + name + " must be " + std::string(kFamilyRule) + ", not '" + text + "'";
  }
  for (const std::string& flag : args.flags)
    note("--" + flag, flag.starts_with("no-") ? std::string_view(flag).substr(3) : flag);
  for (std::size_t k = 3; k <= kMaxCurves; ++k) {
    if (!named[k].empty() && k - 1 > curves && named[k - 1].empty()) {
      return named[k] + " names curve " + std::to_string(k) + ", but no option names curve " +
             std::to_string(k - 1);
    }
  }
  return {};
}

int ReadRenderFields(const CliArgs& args, TPanelTexts& fields, std::ostream& err) {
  fields = TPanelTexts{};
  for (const TFieldRow& row : kFieldRows) {
    if (isTextField(row)) continue;
    const bool on = std::count(args.flags.begin(), args.flags.end(), std::string(row.name)) != 0;
    const bool off =
        std::count(args.flags.begin(), args.flags.end(), "no-" + std::string(row.name)) != 0;
    if (on && off) {
      return usage(
          err, "--" + std::string(row.name) + " and --no-" + std::string(row.name) + " together");
    }
  }
  for (const auto& [name, text] : args.options) {
    if (name != "plot") continue;
    if (text.empty()) return usage(err, "--plot needs a FILE, or - for standard input");
    const TPlotFileReading reading = readPlotFile(text);
    if (!reading.ok()) {
      err << "paramcurve: " << reading.Text << "\n";
      return reading.kind == TPlotFileReading::Kind::BadContent ? kExitBadPlotFile
                                                                : kExitCantReadPlotFile;
    }
    fields = reading.Fields;
  }
  if (const std::string what = CheckCurveOptions(args, CurveCount(fields)); !what.empty())
    return usage(err, what);
  ApplyFieldOptions(args, fields);
  return kExitOk;
}

int runRender(const CliArgs& args, std::ostream& out, std::ostream& err) {
  const TRenderOptions o = renderOptions(args);
  if (o.output != nullptr && o.output->empty()) return usage(err, "--output needs a FILE");
  if (o.sound != nullptr && o.sound->empty()) return usage(err, "--sound needs a FILE.wav");
  if (o.output == nullptr && o.sound == nullptr) {
    return usage(err, "render needs --output=FILE.png or --sound=FILE.wav");
  }
  if (o.output != nullptr && o.sound != nullptr && *o.output == kStandardOutput &&
      *o.sound == kStandardOutput) {
    return usage(err, "--output and --sound cannot both be standard output");
  }
  TOutputFormat format = TOutputFormat::Png;
  if (o.output == nullptr && o.format != nullptr) return usage(err, "--format goes with --output");
  if (o.output != nullptr && !chooseFormat(o.format, *o.output, format)) {
    return usage(err, "--format must be png, svg, gif or plot");
  }
  std::optional<TAnimationSettings> animation;
  if (const std::string what = readAnimation(o, animation); !what.empty()) return usage(err, what);
  std::optional<TFramePattern> pattern;
  if (animation) {
    if (o.output == nullptr) return usage(err, "--animate needs --output=FILE.gif or a pattern");
    if (o.sound != nullptr) return usage(err, "--animate and --sound cannot go together");
    std::size_t percents = 0;
    pattern = framePattern(*o.output, percents);
    if (format == TOutputFormat::Plot) return usage(err, "--animate cannot write a plot file");
    if (format != TOutputFormat::Gif && !pattern) {
      return usage(err, percents == 0 && *o.output != kStandardOutput
                            ? "--animate needs --output=FILE.gif or a name with one %d"
                            : "a frame file name needs exactly one %d or %0Nd");
    }
    if (format == TOutputFormat::Gif) pattern.reset();
  }

  TPanelTexts fields;
  if (const int read = ReadRenderFields(args, fields, err); read != kExitOk) return read;

  if (animation) {
    return pattern ? renderFrameFiles(fields, *animation, *pattern, format, err)
                   : renderGif(fields, animation, *o.output, out, err);
  }
  int code = kExitOk;
  if (o.output != nullptr) {
    switch (format) {
      case TOutputFormat::Plot: {
        // The fields as they stand, not drawn: a plot file may hold a plot that fails.
        std::string failure;
        if (const auto text = plotFileText(fields)) {
          failure = writeOutput(*o.output, *text, out);
        } else {
          failure = "cannot write " + *o.output + ": the plot is larger than a plot file holds";
        }
        if (!failure.empty()) {
          err << "paramcurve: " << failure << "\n";
          return kExitCantWrite;
        }
        break;
      }
      case TOutputFormat::Gif:
        code = renderGif(fields, std::nullopt, *o.output, out, err);
        break;
      case TOutputFormat::Png:
      case TOutputFormat::Svg:
        code = renderImage(fields, format, *o.output, out, err);
        break;
    }
    if (code != kExitOk) return code;
  }
  if (o.sound != nullptr) {
    // The points line is told once: by the picture when there is one.
    const bool tell = o.output == nullptr || format == TOutputFormat::Plot;
    return renderSound(fields, *o.sound, tell, out, err);
  }
  return code;
}

}  // namespace paramcurve
