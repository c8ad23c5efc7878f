// paramcurve points: the Draw command as `render` runs it, and its sampled points as a table,
// one line a point: its number (from 1, as the error places count), t, x and y as the point
// list holds them, and whether its pixel lies on the surface.
#include <string>

#include "cli/cli.h"
#include "cli/show_place.h"
#include "panel/point_table.h"
#include "plane/bitmap_canvas.h"

namespace paramcurve {

int runPoints(const CliArgs& args, std::ostream& out, std::ostream& err) {
  char separator = '\t';
  for (const auto& [name, text] : args.options) {
    if (name != "format") continue;
    if (text == "csv") {
      separator = ',';
    } else if (text != "tsv") {
      err << "paramcurve: --format must be tsv or csv (try 'paramcurve --help')\n";
      return kExitUsage;
    }
  }
  TPanelTexts fields;
  if (const int read = ReadRenderFields(args, fields, err); read != kExitOk) return read;

  const TPointsRun run = RunPoints(fields, separator);
  if (run.FontFailed) {
    err << "paramcurve: cannot load the label face " << BuiltInFontFile() << "\n";
    return kExitNoResources;
  }
  out << run.Table;
  out.flush();
  if (!out) {
    err << "paramcurve: cannot write the points to standard output\n";
    return kExitCantWrite;
  }
  const TDrawOutcome& outcome = run.Outcome;
  switch (outcome.kind) {
    case TDrawOutcome::Kind::Drawn:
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
