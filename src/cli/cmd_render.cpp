// paramcurve render: the Draw command once, on a plane fresh from start-up, and the surface as
// it then stands written to a palette PNG.
#include <memory>
#include <string_view>

#include "cli/cli.h"
#include "panel/control_panel.h"
#include "plane/bitmap_canvas.h"
#include "plane/draw2d.h"
#include "plane/png.h"

namespace paramcurve {

namespace {

// Which field each option fills; an option left out keeps the field's initial text.
struct TFieldOption {
  std::string_view name;
  std::string TPanelTexts::*field;
};

constexpr TFieldOption kFieldOptions[] = {
    {"x", &TPanelTexts::EditEq1},        {"y", &TPanelTexts::EditEq2},
    {"x-from", &TPanelTexts::EditX1},    {"x-to", &TPanelTexts::EditX2},
    {"y-from", &TPanelTexts::EditY1},    {"y-to", &TPanelTexts::EditY2},
    {"t-from", &TPanelTexts::EditT1},    {"t-to", &TPanelTexts::EditT2},
    {"segments", &TPanelTexts::EditSeg},
};

constexpr int kSurfaceSize = 500;

}  // namespace

int runRender(const CliArgs& args, std::ostream& out, std::ostream& err) {
  const std::string* output = nullptr;
  TPanelTexts fields;
  for (const auto& [name, text] : args.options) {
    if (name == "output") output = &text;
    for (const TFieldOption& option : kFieldOptions) {
      if (name == option.name) fields.*option.field = text;
    }
  }
  for (const std::string& flag : args.flags) {
    if (flag == "no-axes") fields.CheckBox1 = false;
  }
  if (output == nullptr || output->empty()) {
    err << "paramcurve: render needs --output=FILE.png (try 'paramcurve --help')\n";
    return kExitUsage;
  }

  // As start-up leaves it: the 500 x 500 surface with the fixed palette, cleared to white.
  auto plane = std::make_unique<TDraw2D>();
  plane->InitPlane(kSurfaceSize, kSurfaceSize);
  plane->FillPlane(kIndexWhite);
  TControl_Panel panel;
  const TDrawOutcome outcome = panel.Param_Curve(fields, *plane);

  // Labels drawn without their glyphs (the face would not load: short of memory, or a broken
  // installation) make a picture that is not the plot: nothing is written.
  if (const auto* canvas = dynamic_cast<const TBitmapCanvas*>(&plane->Canvas());
      canvas != nullptr && canvas->FontFailed()) {
    err << "paramcurve: cannot load the label face " << BuiltInFontFile() << "\n";
    return kExitNoResources;
  }

  // The surface is written whatever the outcome: after a message or a fault it shows the plot
  // as far as it was drawn.
  const std::string failure = WritePalettePng(*output, plane->Image1.Picture);
  if (!failure.empty()) {
    err << "paramcurve: " << failure << "\n";
    return kExitCantWrite;
  }
  switch (outcome.kind) {
    case TDrawOutcome::Kind::Drawn:
      out << "points=" << outcome.Points << "\n";
      return kExitOk;
    case TDrawOutcome::Kind::Message:
      err << outcome.Text << "\n";
      return kExitMessage;
    case TDrawOutcome::Kind::Fault:
      err << outcome.Text << ".\n";
      return kExitFault;
  }
  return kExitFault;
}

}  // namespace paramcurve
