// paramcurve points: the Draw command as `render` runs it, and its sampled points as a table,
// one line a point: its number (from 1, as the error places count), t, x and y as the point
// list holds them, and whether its pixel lies on the surface. With several curves, each shown
// curve's points after its number; --curve=N prints curve N alone, as a plot of one curve.
#include <string>

#include "cli/cli.h"
#include "panel/point_table.h"
#include "plane/bitmap_canvas.h"

namespace paramcurve {

int runPoints(const CliArgs& args, std::ostream& out, std::ostream& err) {
  char separator = '\t';
  const std::string* curveOption = nullptr;
  for (const auto& [name, text] : args.options) {
    if (name == "curve") curveOption = &text;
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

  std::size_t curve = 0;
  if (curveOption != nullptr) {
    const std::string& text = *curveOption;
    const std::size_t count = CurveCount(fields);
    const bool digits = !text.empty() && text.size() <= 2 &&
                        text.find_first_not_of("0123456789") == std::string::npos;
    curve = digits ? std::stoul(text) : 0;
    if (curve < 1 || curve > count) {
      err << "paramcurve: --curve must be a curve of the plot, from 1 to " << count
          << " (try 'paramcurve --help')\n";
      return kExitUsage;
    }
    fields = SingleCurve(fields, curve);
    fields.Hidden1 = false;
  }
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
  return ReportDrawOutcome(run.Outcome, fields, err);
}

}  // namespace paramcurve
