// The plot file: the plot's field texts written out as a small, plain, versioned UTF-8 file
// (".pcurve", MIME type application/x-paramcurve-plot) that can be saved, reopened, mailed and
// kept under version control. Toolkit-free: the windows and `render` read and write through it.
//
// The format, version 1:
//
//   paramcurve-plot 1
//   # a comment line
//   x = "3*sin(3*t)"
//   y = "3*cos(5*t)"
//   x-from = "-4"
//   ...
//   segments = "500"
//   axes = yes
//
// - The first line is exactly "paramcurve-plot 1": the word and the version after one space.
// - Every other line is blank (spaces and tabs only), a comment (its first character after any
//   spaces is '#'), or `name = value`, with spaces or tabs allowed around the name, the '=' and
//   the value. The names are those of the field table, in any order, each at most once; a name
//   that is missing keeps its default text. A reader refuses a name it does not know.
// - A text field's value is its text in double quotes, stored exactly (leading and trailing
//   spaces included). Within the quotes every character stands for itself except these
//   escapes:
//       \"  a double quote        \\  a backslash
//       \n  a line feed           \t  a tab            \r  a carriage return
//       \xHH  the byte (the Latin-1 character) with the two hex digits HH, in either case
//   A text ends on its own line: a line feed in it is written \n.
// - A flag's value is `yes` or `no`, unquoted.
// - Lines end with a line feed; a carriage return before it is part of the line end, so a file
//   that went through another system's editor still reads. The last line feed may be missing.
//
// Version 2 is version 1 with several curves: its first line is "paramcurve-plot 2", and it
// adds the names of isVersion2Field, curve 1's `colour` and `hidden` and every name of curves 2
// to kMaxCurves, which are curve 1's names followed by ".K" (`x.2 = "..."`, `hidden.3 = yes`).
// A colour's value is one of the six names of kCurveColours, quoted. The plot has every curve
// up to the highest named, and a curve K from 3 is refused unless some name of curve K - 1 is
// given. A version-1 file that uses a version-2 name is refused naming it and its line; a
// version above 2 is refused as newer than this program.
//
// The panel's texts are 8-bit: each byte is the Latin-1 character of that code. The file is
// UTF-8, so a byte above 127 is written as the UTF-8 of its Latin-1 character ("é", byte 0xE9,
// is the two bytes C3 A9 in the file) and read back to the byte; a character beyond Latin-1 in
// a file's text is refused, since no field could hold it. Writing escapes every byte below
// 0x20 (\n, \t, \r, otherwise \xHH), the delete character 0x7F and the Latin-1 control
// characters 0x80 to 0x9F (\xHH; 0x80 is also what the panel makes of a character it cannot
// hold), so a written file shows no invisible characters and reads back byte for byte.
//
// Writing gives the fields that WrittenField names in table order, one line each: every field
// of version 1 but a parameter's at its default text, a version-2 field only where it differs
// from its default (a later curve's x and y always), no field of a curve beyond the plot's. The
// file is version 1 when none of its names is version 2's, so a plot of one curve in its
// default colour, shown, is written as it always was. Writing, reading and writing again gives
// the same bytes, and any valid file reads to the fields that its rewrite holds (comments are
// not kept). A file may hold at most kPlotFileMaxBytes, reading and writing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "panel/control_panel.h"

namespace paramcurve {

inline constexpr std::string_view kPlotFileExtension = ".pcurve";
inline constexpr std::string_view kPlotFileMimeType = "application/x-paramcurve-plot";
// The first line, the version after the space: version 1, and version 2, the newest this
// program reads and the one it writes for a plot that uses a name of version 2.
inline constexpr std::string_view kPlotFileFirstLine = "paramcurve-plot 1";
inline constexpr std::string_view kPlotFileFirstLine2 = "paramcurve-plot 2";

// The names version 2 added: the curves' colour and hidden flag, and every name of a later
// curve ("x.2"). Fields appended to the table after them are version 2's too.
constexpr bool isVersion2Field(TPanelField field) {
  return field >= TPanelField::Colour1 && field < TPanelField::None;
}
// 64 MB: room for a few edits of the 16 MB an edit holds, and a bound on what a bad or
// endless input (a device, a pipe) can make the reader hold.
inline constexpr std::size_t kPlotFileMaxBytes = std::size_t{64} << 20;

// The file's bytes for these fields; nothing when they would be more than kPlotFileMaxBytes.
std::optional<std::string> plotFileText(const TPanelTexts& fields);

// Saves the fields as a plot file through the one file writer (links followed, modes kept,
// regular files replaced whole). Returns an empty text on success, otherwise one line naming
// the file and the reason; a description too large for a plot file is refused and nothing is
// written.
std::string savePlotFile(const std::string& path, const TPanelTexts& fields);

// What reading a plot file gave: the fields, or a refusal. `render` exits 65 for bad content
// and 66 for a file it cannot read.
struct TPlotFileReading {
  enum class Kind : std::uint8_t {
    Read,
    BadContent,  // not a plot file of a version this program reads, or a broken one
    Unreadable,  // the name is no file that can be read: missing, a folder, no permission, ...
  };
  Kind kind = Kind::Read;
  // Read: the fields the file gives, each missing name at its default text.
  TPanelTexts Fields;
  // Otherwise: one line naming the file, the line number where there is one, and what is
  // wrong ("plot.pcurve:4: unknown name \"z\"").
  std::string Text;

  bool ok() const { return kind == Kind::Read; }
};

// Reads a plot file's bytes. `fileName` names the file in a refusal's text.
TPlotFileReading parsePlotFile(std::string_view bytes, std::string_view fileName);

// Reads the plot file at `path`; "-" reads standard input (named "standard input" in a
// refusal). A symbolic link is followed. Nothing beyond kPlotFileMaxBytes is read.
TPlotFileReading readPlotFile(const std::string& path);

}  // namespace paramcurve
