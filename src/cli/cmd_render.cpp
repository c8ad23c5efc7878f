// paramcurve render: the Draw command once, on a plane fresh from start-up, and the surface as
// it then stands written to a palette PNG, or the same plot as SVG vectors.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "cli/show_place.h"
#include "panel/control_panel.h"
#include "panel/plot_export.h"
#include "panel/start_up.h"
#include "plane/bitmap_canvas.h"
#include "plane/draw2d.h"
#include "plane/file_writer.h"
#include "plane/png.h"

namespace paramcurve {

namespace {

// The output name that stands for standard output.
constexpr std::string_view kStandardOutput = "-";

// The format an explicit --format names, or the one the file name asks for.
bool chooseFormat(const std::string* format, const std::string& output, TImageFormat& chosen) {
  chosen = imageFormatFor(output);
  if (format == nullptr) return true;
  if (*format == "png") {
    chosen = TImageFormat::Png;
  } else if (*format == "svg") {
    chosen = TImageFormat::Svg;
  } else {
    return false;
  }
  return true;
}

// The Draw command's surface as PNG bytes, or the same plot as an SVG document. When the
// labels went without their glyphs (the face would not load: short of memory, or a broken
// installation), the surface is not the plot: noFace is set and nothing is encoded.
TDrawOutcome drawImage(const TPanelTexts& fields, TImageFormat format, std::string& bytes,
                       std::string& failure, bool& noFace) {
  if (format == TImageFormat::Svg) {
    TDrawOutcome outcome;
    bytes = plotSvg(fields, outcome);
    return outcome;
  }
  // As start-up leaves it: the 500 x 500 surface with the fixed palette, cleared to white.
  auto plane = std::make_unique<TDraw2D>();
  StartUpPlane(*plane);
  TControl_Panel panel;
  const TDrawOutcome outcome = panel.Param_Curve(fields, *plane);
  noFace = plane->FontFailed();
  if (!noFace) failure = EncodePalettePng(plane->Image1.Picture, bytes);
  return outcome;
}

}  // namespace

TPanelTexts RenderFields(const CliArgs& args) {
  TPanelTexts fields;
  for (const TFieldRow& row : kFieldRows) {
    const std::string option = optionName(row);
    if (isTextField(row)) {
      for (const auto& [name, text] : args.options) {
        if (name == option) FieldText(fields, row.field) = text;
      }
    } else if (std::find(args.flags.begin(), args.flags.end(), option) != args.flags.end()) {
      FieldFlag(fields, row.field) = !flagDefault(row);
    }
  }
  return fields;
}

int runRender(const CliArgs& args, std::ostream& out, std::ostream& err) {
  const std::string* output = nullptr;
  const std::string* format = nullptr;
  for (const auto& [name, text] : args.options) {
    if (name == "output") output = &text;
    if (name == "format") format = &text;
  }
  const TPanelTexts fields = RenderFields(args);
  if (output == nullptr || output->empty()) {
    err << "paramcurve: render needs --output=FILE.png (try 'paramcurve --help')\n";
    return kExitUsage;
  }
  TImageFormat imageFormat = TImageFormat::Png;
  if (!chooseFormat(format, *output, imageFormat)) {
    err << "paramcurve: --format must be png or svg (try 'paramcurve --help')\n";
    return kExitUsage;
  }

  // The image is written whatever the outcome: after a message or a fault it shows the plot
  // as far as it was drawn.
  std::string bytes, failure;
  bool noFace = false;
  const TDrawOutcome outcome = drawImage(fields, imageFormat, bytes, failure, noFace);
  if (noFace) {
    err << "paramcurve: cannot load the label face " << BuiltInFontFile() << "\n";
    return kExitNoResources;
  }
  const bool toStandardOutput = *output == kStandardOutput;
  if (!failure.empty()) {
    failure = "cannot write " + *output + ": " + failure;
  } else if (toStandardOutput) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) failure = "cannot write the image to standard output";
  } else {
    failure = writeFileWhole(*output, bytes);
  }
  if (!failure.empty()) {
    err << "paramcurve: " << failure << "\n";
    return kExitCantWrite;
  }
  switch (outcome.kind) {
    case TDrawOutcome::Kind::Drawn:
      // Standard output holds the image alone; the count goes beside the messages.
      (toStandardOutput ? err : out) << "points=" << outcome.Points << "\n";
      return kExitOk;
    case TDrawOutcome::Kind::Message:
      err << outcome.Text << "\n";
      showDrawPlace(err, fields);
      return kExitMessage;
    case TDrawOutcome::Kind::Fault:
      err << outcome.Text << ".\n";
      showDrawPlace(err, fields);
      return kExitFault;
  }
  return kExitFault;
}

}  // namespace paramcurve
