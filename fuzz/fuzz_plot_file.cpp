// Arbitrary bytes through the plot file's reader, as a file's whole content.
//
// Checked on every input: the reader returns; a refusal is one of bad content (no file system
// is involved here), its text one line beginning with the file's name and holding no control
// character; a file that reads gives fields that are written (the input is small, far below
// the size limit), read back to the same fields, and written again to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "panel/control_panel.h"
#include "panel/fields.h"
#include "panel/plot_file.h"

namespace {

using namespace paramcurve;

constexpr std::string_view kName = "fuzz.pcurve";

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz_plot_file: %s\n", what);
    std::abort();
  }
}

// Every field, flags and the curve count among them.
bool sameFields(const TPanelTexts& a, const TPanelTexts& b) {
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TPlotFileReading read = parsePlotFile(bytes, kName);
  if (!read.ok()) {
    check(read.kind == TPlotFileReading::Kind::BadContent, "a refusal that is not bad content");
    check(read.Text.starts_with(std::string(kName) + ":"), "a refusal that does not name the file");
    for (const char c : read.Text) {
      check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a control character in a refusal");
    }
    return 0;
  }
  const std::optional<std::string> written = plotFileText(read.Fields);
  check(written.has_value(), "fields read from a small file are not written");
  const TPlotFileReading again = parsePlotFile(*written, kName);
  check(again.ok(), "the written file is refused");
  check(sameFields(again.Fields, read.Fields), "the written file reads to other fields");
  check(plotFileText(again.Fields) == written, "writing again gives other bytes");
  return 0;
}
