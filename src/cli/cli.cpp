// Dispatch of the headless commands and their option parsing.
#include "cli/cli.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <string_view>

#include "panel/fields.h"

namespace paramcurve {

void exitWhenOutOfMemory() {
  std::set_new_handler([] {
    // Nothing that allocates: the message is written as it stands.
    constexpr std::string_view message = "paramcurve: out of memory\n";
    [[maybe_unused]] const ssize_t written = ::write(2, message.data(), message.size());
    ::_exit(kExitNoResources);
  });
}

namespace {

struct CommandSpec {
  std::string_view name;
  int (*run)(const CliArgs&, std::ostream&, std::ostream&);
  std::vector<std::string_view> options;  // --name=TEXT
  std::vector<std::string_view> flags;    // --name
  std::size_t maxPositionals;
};

// The field table's options, as `render` takes them: --NAME=TEXT for a text field; for a flag
// the form that turns it away from its default first (--no-NAME for one that is on), then the
// other, which sets it whatever a plot file said. Made once; the views stay valid for the
// program's run.
struct FieldOptions {
  std::vector<std::string> texts, flags;
  FieldOptions() {
    for (const TFieldRow& row : kFieldRows) {
      if (isTextField(row)) {
        texts.push_back(optionName(row));
      } else {
        flags.push_back(optionName(row));
        const std::string on(row.name);
        flags.push_back(optionName(row) == on ? "no-" + on : on);
      }
    }
  }
};

// The parameters' values as options (--param-K=TEXT), which eval takes beside --t. Made once,
// as the field options are.
const std::vector<std::string>& parameterOptions() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const TParameterFields& p : kParameterFields) v.emplace_back(fieldRow(p.value).name);
    return v;
  }();
  return names;
}

const FieldOptions& fieldOptions() {
  static const FieldOptions options;
  return options;
}

std::vector<std::string_view> views(std::vector<std::string_view> first,
                                    const std::vector<std::string>& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

const std::array<CommandSpec, 4>& commands() {
  static const std::array<CommandSpec, 4> table{{
      {"eval", runEval, views({"t"}, parameterOptions()), {}, 1},
      {"compile", runCompile, {}, {}, 1},
      {"render", runRender,
       views({"output", "format", "plot", "sound", "animate", "frames", "fps", "loop"},
             fieldOptions().texts),
       views({}, fieldOptions().flags), 0},
      {"points", runPoints, views({"plot", "format", "curve"}, fieldOptions().texts),
       views({}, fieldOptions().flags), 0},
  }};
  return table;
}

// The usage text after render's synopsis, up to the names an animation takes.
constexpr std::string_view kUsageRender =
    "       paramcurve points [--plot=FILE] [field options as render] [--format=csv]\n"
    "                         [--curve=N]\n"
    "       paramcurve FILE.pcurve             open the desktop program with a plot file\n"
    "       paramcurve --help | --version\n"
    "\n"
    "render writes PNG, or SVG when FILE ends in .svg or --format=svg, a plot file for .pcurve\n"
    "or --format=plot, a GIF for .gif or --format=gif; --output=- writes to standard output.\n"
    "--plot=FILE starts from a plot file's texts (- reads standard input); each option then\n"
    "sets its field. --sound=FILE.wav writes the curve as sound, with or without --output.\n"
    "--animate=NAME:FROM:TO --frames=N [--fps=F] [--loop=once|loop|bounce] moves a number\n"
    "field through N frames into --output=FILE.gif or frame files --output=frame-%03d.png.\n"
    "Curve K from 2 to 16 takes curve 1's options followed by .K (--x.2=TEXT, --hidden.3);\n"
    "the plot has the curves up to the highest named, each after the one before it.\n"
    "--colour=NAME is blue, orange, green, purple, black or olive.\n"
    "--grid draws a grid through the ticks; --defined-parts leaves out the points that have\n"
    "no value; --family=param-K:N draws each curve using K N times, K from its from to its to.\n";

// The rest of the usage text, after the names.
constexpr std::string_view kUsageTail =
    "points prints each sampled point: point, t, x, y and visible, by tabs or commas; with\n"
    "several curves each shown curve's, after its number (curve); --curve=N only curve N's.\n"
    "\n"
    "Equations: numbers with a decimal point or comma (no exponent), T (the parameter),\n"
    "PI, X Y R S Z K N (0 unless --param-K=TEXT sets K), + - * / ^ and brackets, and SIN\n"
    "COS TAN ARCSIN ARCCOS ARCTAN EXP LN SQR SQRT ABS FA, each followed by '('. No spaces.\n"
    "Functions bind tightest, then ^, then * and /, then + and -, all from left to right; a\n"
    "leading '-' negates up to the next + or -. Number fields take a decimal point and an\n"
    "exponent.\n"
    "\n"
    "Exit status: 0 success, 1 engine message, 2 floating-point fault, 3 cannot write,\n"
    "64 usage error, 65 bad plot file, 66 plot file cannot be read, 69 no display,\n"
    "71 out of memory or the label face would not load.\n"
    "More in the manual page paramcurve(1).\n";

// render's synopsis is at most this wide; an option that would reach beyond starts a new line,
// under the first option.
constexpr std::size_t kUsageWidth = 84;
// The width of the prose below it.
constexpr std::size_t kProseWidth = 89;

// The names an animation takes, as a sentence of the usage text, broken at spaces.
std::string animationNames() {
  const std::string sentence = "NAME is " + numberFieldNames() + ".";
  std::string text;
  std::size_t column = 0, start = 0;
  while (start < sentence.size()) {
    std::size_t end = sentence.find(' ', start);
    if (end == std::string::npos) end = sentence.size();
    const std::size_t length = end - start;
    if (column > 0 && column + 1 + length > kProseWidth) {
      text += '\n';
      column = 0;
    } else if (column > 0) {
      text += ' ';
      ++column;
    }
    text.append(sentence, start, length);
    column += length;
    start = end + 1;
  }
  return text + "\n";
}

// render's synopsis: the output, the field table's options, the format.
std::string renderSynopsis() {
  const std::string start = "       paramcurve render ";
  const std::string indent(start.size(), ' ');
  std::vector<std::string> words{"--output=FILE.png"};
  // A later curve's options are curve 1's with ".K": said once, not fifteen times.
  auto later = [](const std::string& name) { return name.find('.') != std::string::npos; };
  for (const std::string& name : fieldOptions().texts) {
    if (!later(name)) words.push_back("[--" + name + "=TEXT]");
  }
  for (const std::string& name : fieldOptions().flags) {
    if (!later(name)) words.push_back("[--" + name + "]");
  }
  for (const char* word : {"[--NAME.K=TEXT]", "[--hidden.K]", "[--format=png|svg|gif|plot]",
                           "[--plot=FILE]", "[--sound=FILE.wav]", "[--animate=NAME:FROM:TO",
                           "--frames=N]", "[--fps=F]", "[--loop=once|loop|bounce]"})
    words.push_back(word);
  std::string text = start + words.front();
  std::size_t column = text.size();
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (column + 1 + words[i].size() > kUsageWidth) {
      text += "\n" + indent + words[i];
      column = indent.size() + words[i].size();
    } else {
      text += " " + words[i];
      column += 1 + words[i].size();
    }
  }
  return text + "\n";
}

const std::string& usage() {
  static const std::string text =
      "usage: paramcurve                      open the desktop program\n"
      "       paramcurve eval EQUATION [--t=NUMBER] [--param-K=TEXT ...]\n"
      "       paramcurve compile EQUATION\n" +
      renderSynopsis() + std::string(kUsageRender) + animationNames() + std::string(kUsageTail);
  return text;
}

// An argument is an option when it spells "--" and a name that starts with a letter (either
// case: --param-K) and goes on in letters, hyphens, digits and dots (a later curve's --x.2),
// with or without "=TEXT". Anything else (an equation such as "-2^2" or "--1" included) is
// positional.
bool looksLikeOption(std::string_view arg, std::string_view& name, std::string_view& text,
                     bool& hasText) {
  if (arg.size() < 3 || arg.substr(0, 2) != "--") return false;
  const std::size_t eq = arg.find('=');
  name = arg.substr(2, eq == std::string_view::npos ? std::string_view::npos : eq - 2);
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (name.empty() || !letter(name.front()) || !std::all_of(name.begin(), name.end(), [&](char c) {
        return letter(c) || c == '-' || c == '.' || (c >= '0' && c <= '9');
      })) {
    return false;
  }
  hasText = eq != std::string_view::npos;
  text = hasText ? arg.substr(eq + 1) : std::string_view{};
  return true;
}

bool contains(const std::vector<std::string_view>& v, std::string_view s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

int usageError(std::ostream& err, std::string_view what) {
  err << "paramcurve: " << what << " (try 'paramcurve --help')\n";
  return kExitUsage;
}

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return usageError(err, "no command given");
  const std::string& word = args[0];
  if (word == "--help" || word == "-h") {
    out << usage();
    return kExitOk;
  }
  if (word == "--version") {
    out << "paramcurve " << PARAMCURVE_VERSION << "\n";
    return kExitOk;
  }
  const auto& table = commands();
  const auto command = std::find_if(table.begin(), table.end(),
                                    [&](const CommandSpec& c) { return c.name == word; });
  if (command == table.end()) return usageError(err, "unknown command '" + word + "'");

  CliArgs parsed;
  bool optionsEnded = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string_view name, text;
    bool hasText = false;
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || !looksLikeOption(arg, name, text, hasText)) {
      parsed.positionals.push_back(arg);
      continue;
    }
    const bool known = hasText ? contains(command->options, name) : contains(command->flags, name);
    if (!known) return usageError(err, "unknown option '" + arg + "' for " + word);
    const bool repeated =
        std::any_of(parsed.options.begin(), parsed.options.end(),
                    [&](const auto& o) { return o.first == name; }) ||
        contains(std::vector<std::string_view>(parsed.flags.begin(), parsed.flags.end()), name);
    if (repeated) return usageError(err, "option '--" + std::string(name) + "' given twice");
    if (hasText) {
      parsed.options.emplace_back(std::string(name), std::string(text));
    } else {
      parsed.flags.emplace_back(name);
    }
  }
  if (parsed.positionals.size() > command->maxPositionals) {
    return usageError(err, "unexpected argument '" + parsed.positionals.back() + "'");
  }
  return command->run(parsed, out, err);
}

}  // namespace paramcurve
