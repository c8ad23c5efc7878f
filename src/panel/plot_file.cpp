#include "panel/plot_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "plane/file_writer.h"

namespace paramcurve {

namespace {

constexpr std::string_view kYes = "yes";
constexpr std::string_view kNo = "no";
constexpr char kHexDigits[] = "0123456789ABCDEF";

unsigned char byteAt(std::string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]);
}

// The escape a text byte is written as, or nothing for a byte written as it is (ASCII) or as
// the UTF-8 of its Latin-1 character (0xA0 to 0xFF).
std::string_view shortEscape(unsigned char c) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\n':
      return "\\n";
    case '\t':
      return "\\t";
    case '\r':
      return "\\r";
    default:
      return {};
  }
}
// The control characters of ASCII and of Latin-1, which an editor would not show.
bool hexEscaped(unsigned char c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Where the run of bytes from i that stand for themselves both in the file and in a field
// ends: printable ASCII but for the quote and the backslash. Texts are mostly such runs, and
// copying them whole keeps a file of many megabytes quick to write and read.
std::size_t plainRunEnd(std::string_view s, std::size_t i) {
  while (i < s.size()) {
    const unsigned char c = byteAt(s, i);
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') break;
    ++i;
  }
  return i;
}

// What appendQuoted appends, in bytes.
std::size_t quotedSize(std::string_view text) {
  std::size_t size = 2;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = plainRunEnd(text, i);
    size += end - i;
    if (end == text.size()) break;
    const unsigned char c = byteAt(text, end);
    size += shortEscape(c).empty() && hexEscaped(c) ? 4 : 2;
    i = end + 1;
  }
  return size;
}

void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t end = plainRunEnd(text, i);
    out.append(text, i, end - i);
    if (end == text.size()) break;
    const unsigned char c = byteAt(text, end);
    i = end + 1;
    if (const std::string_view e = shortEscape(c); !e.empty()) {
      out += e;
    } else if (hexEscaped(c)) {
      out += "\\x";
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0xF];
    } else {  // 0xA0 to 0xFF
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  out += '"';
}

// The length of the well-formed UTF-8 sequence at i (no overlong form, no surrogate, nothing
// beyond U+10FFFF), or 0.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const unsigned char c = byteAt(s, i);
  if (c < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (s.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char b = byteAt(s, i + k);
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

char32_t codePoint(std::string_view s, std::size_t i, std::size_t length) {
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t c = byteAt(s, i) & kLeadBits[length];
  for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (byteAt(s, i + k) & 0x3Fu);
  return c;
}

// Bytes as a message can show them on its one line: well-formed UTF-8 as it is, a control
// character as its escape, any other byte as \xHH; cut after `limit` bytes with "...".
std::string printable(std::string_view s, std::size_t limit = std::string_view::npos) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    if (i >= limit) {
      out += "...";
      break;
    }
    const unsigned char c = byteAt(s, i);
    const std::size_t length = utf8Length(s, i);
    if (length > 1) {
      out += s.substr(i, length);
      i += length;
      continue;
    }
    if (const std::string_view e = shortEscape(c); !e.empty() && c != '"' && c != '\\') {
      out += e;
    } else if (length == 0 || c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  return out;
}

std::string quotedForMessage(std::string_view s) {
  return '"' + printable(s, 40) + '"';
}

std::string hexCode(char32_t c) {
  std::string digits;
  do {
    digits.insert(digits.begin(), kHexDigits[c & 0xF]);
    c >>= 4;
  } while (c != 0);
  return "U+" + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

TPlotFileReading refusal(TPlotFileReading::Kind kind, std::string text) {
  TPlotFileReading reading;
  reading.kind = kind;
  reading.Text = std::move(text);
  return reading;
}

// "64 MB, the most a plot file may hold", from the limit itself.
std::string theMostAFileHolds() {
  static_assert(kPlotFileMaxBytes % (std::size_t{1} << 20) == 0, "a whole number of MB");
  return std::to_string(kPlotFileMaxBytes >> 20) + " MB, the most a plot file may hold";
}

TPlotFileReading tooLarge(const std::string& name) {
  return refusal(TPlotFileReading::Kind::BadContent, name + ": larger than " + theMostAFileHolds());
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view skipBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  return s;
}

// Reads one file's bytes line by line, filling the fields or stopping at the first fault.
class TPlotFileParser {
 public:
  TPlotFileParser(std::string_view bytes, std::string_view fileName)
      : bytes_(bytes), name_(fileName) {}

  TPlotFileReading run() {
    if (bytes_.size() > kPlotFileMaxBytes) return tooLarge(name_);
    if (!checkText()) return result_;
    if (bytes_.empty()) {
      fail(1,
           "empty; a plot file begins with the line \"" + std::string(kPlotFileFirstLine) + "\"");
      return result_;
    }
    std::string_view rest = bytes_;
    std::size_t line = 0;
    while (!rest.empty()) {
      ++line;
      const std::size_t end = rest.find('\n');
      std::string_view text = rest.substr(0, end);
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
      if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
      const bool ok = line == 1 ? firstLine(text) : fieldLine(text, line, !rest.empty());
      if (!ok) return result_;
    }
    curves();
    return result_;
  }

 private:
  std::string at(std::size_t line) const { return name_ + ":" + std::to_string(line) + ": "; }

  // Refuses the file for what is wrong on this line.
  bool fail(std::size_t line, const std::string& what) {
    result_ = refusal(TPlotFileReading::Kind::BadContent, at(line) + what);
    return false;
  }

  // The whole file is UTF-8 text without a NUL byte; the line of the first byte that is not.
  bool checkText() {
    std::size_t line = 1;
    for (std::size_t i = 0; i < bytes_.size();) {
      i = plainRunEnd(bytes_, i);
      if (i == bytes_.size()) break;
      const unsigned char c = byteAt(bytes_, i);
      if (c == 0) return fail(line, "a NUL byte; a plot file is text");
      const std::size_t length = utf8Length(bytes_, i);
      if (length == 0) return fail(line, "not UTF-8 text (the byte 0x" + hexByte(c) + ")");
      line += c == '\n';
      i += length;
    }
    return true;
  }
  static std::string hexByte(unsigned char c) { return {kHexDigits[c >> 4], kHexDigits[c & 0xF]}; }

  bool firstLine(std::string_view text) {
    if (text == kPlotFileFirstLine) return true;
    if (text == kPlotFileFirstLine2) {
      version_ = 2;
      return true;
    }
    const std::string_view word = kPlotFileFirstLine.substr(0, kPlotFileFirstLine.find(' ') + 1);
    if (text.starts_with(word)) {
      const std::string_view version = text.substr(word.size());
      const bool number = !version.empty() && version.front() >= '1' && version.front() <= '9' &&
                          version.find_first_not_of("0123456789") == std::string_view::npos;
      if (number) {
        return fail(1, "a plot file of version " + std::string(version) +
                           ", newer than this program reads (" +
                           std::string(kPlotFileFirstLine2.substr(word.size())) + ")");
      }
    }
    return fail(
        1, "not a plot file: the first line is not \"" + std::string(kPlotFileFirstLine) + "\"");
  }

  // What the whole file says of its curves: every curve up to the highest named, each named
  // after the one before it.
  bool curves() {
    std::size_t count = 1;
    for (std::size_t k = 2; k <= kMaxCurves; ++k) {
      if (curveLine_[k] == 0) continue;
      if (curveLine_[k - 1] == 0 && k > 2) {
        return fail(curveLine_[k], "curve " + std::to_string(k) +
                                       " is given but no field of curve " + std::to_string(k - 1));
      }
      count = k;
    }
    result_.Fields.Curves.Count = count;
    return true;
  }

  // One line after the first. `more` tells whether another line follows it.
  bool fieldLine(std::string_view text, std::size_t line, bool more) {
    text = skipBlanks(text);
    if (text.empty() || text.front() == '#') return true;
    std::size_t nameEnd = 0;
    while (nameEnd < text.size() && !isBlank(text[nameEnd]) && text[nameEnd] != '=') ++nameEnd;
    const std::string_view name = text.substr(0, nameEnd);
    text = skipBlanks(text.substr(nameEnd));
    if (name.empty()) return fail(line, "a name must stand before \"=\"");
    const TFieldRow* row = fieldRowNamed(name);
    if (row == nullptr) return fail(line, "unknown name " + quotedForMessage(name));
    if (version_ < 2 && isVersion2Field(row->field)) {
      return fail(line, std::string(name) + " is a name of version 2 of the plot file; this file" +
                            " begins \"" + std::string(kPlotFileFirstLine) + "\"");
    }
    if (text.empty() || text.front() != '=') {
      return fail(line, "\"=\" must follow the name " + std::string(name));
    }
    std::size_t& first = seenOn_[static_cast<std::size_t>(row->field)];
    if (first != 0) {
      return fail(line, std::string(name) + " is given twice (first on line " +
                            std::to_string(first) + ")");
    }
    first = line;
    if (std::size_t& curve = curveLine_[curveOf(row->field)]; curve == 0) curve = line;
    text = skipBlanks(text.substr(1));
    std::string_view after;
    switch (row->kind) {
      case TFieldKind::Equation:
      case TFieldKind::Number:
      case TFieldKind::Colour:
      case TFieldKind::Size:
      case TFieldKind::Family:
        if (!quotedText(text, *row, line, more, FieldText(result_.Fields, row->field), after)) {
          return false;
        }
        break;
      case TFieldKind::Flag:
        if (!flag(text, *row, line, FieldFlag(result_.Fields, row->field), after)) return false;
        break;
    }
    if (!skipBlanks(after).empty()) {
      return fail(line, "text after the value of " + std::string(name) + ": " +
                            quotedForMessage(skipBlanks(after)));
    }
    if (row->kind == TFieldKind::Colour) {
      const std::string& colour = FieldText(result_.Fields, row->field);
      if (curveColourNamed(colour) == nullptr) {
        return fail(line, std::string(name) + " is " + curveColourNames() + ", not " +
                              quotedForMessage(colour));
      }
    }
    if (row->kind == TFieldKind::Size && !PictureSize(FieldText(result_.Fields, row->field))) {
      return fail(line, std::string(name) + " is " + std::string(kPictureSizeRule) + ", not " +
                            quotedForMessage(FieldText(result_.Fields, row->field)));
    }
    if (row->kind == TFieldKind::Family && !FieldText(result_.Fields, row->field).empty() &&
        !FamilyOf(FieldText(result_.Fields, row->field))) {
      return fail(line, std::string(name) + " is " + std::string(kFamilyRule) + ", not " +
                            quotedForMessage(FieldText(result_.Fields, row->field)));
    }
    return true;
  }

  bool flag(std::string_view text, const TFieldRow& row, std::size_t line, bool& value,
            std::string_view& after) {
    std::size_t end = 0;
    while (end < text.size() && !isBlank(text[end])) ++end;
    const std::string_view word = text.substr(0, end);
    if (word != kYes && word != kNo) {
      return fail(line, std::string(row.name) + " is yes or no, not " + quotedForMessage(word));
    }
    value = word == kYes;
    after = text.substr(end);
    return true;
  }

  // The quoted text at the start of `text` into `value`; `after` is what follows its quote.
  bool quotedText(std::string_view text, const TFieldRow& row, std::size_t line, bool more,
                  std::string& value, std::string_view& after) {
    const std::string of = " the text of " + std::string(row.name);
    if (text.empty() || text.front() != '"') {
      return fail(line, "the text of " + std::string(row.name) +
                            " must stand in double quotes, found " + quotedForMessage(text));
    }
    std::string read;
    std::size_t i = 1;
    for (;;) {
      const bool lineEnds = i >= text.size() || (text[i] == '\\' && i + 1 == text.size());
      if (lineEnds && more) {
        return fail(line, "the text of " + std::string(row.name) +
                              " goes on to the next line; a text ends on its line with its "
                              "closing quote, a line feed in it is written \\n");
      }
      if (lineEnds) return fail(line, "unterminated quote in" + of);
      if (const std::size_t end = plainRunEnd(text, i); end > i) {
        read.append(text, i, end - i);
        i = end;
        continue;
      }
      const unsigned char c = byteAt(text, i);
      if (c == '"') break;
      if (c == '\\') {
        if (!escape(text, i, read)) {
          return fail(line, "bad escape " + quotedForMessage(badEscape(text.substr(i))) + " in" +
                                of + " (the escapes are \\\" \\\\ \\n \\t \\r and \\xHH)");
        }
        continue;
      }
      const std::size_t length = utf8Length(text, i);  // the whole file is well-formed
      const char32_t code = codePoint(text, i, length);
      if (code > 0xFF) {
        return fail(line, "the character \"" + std::string(text.substr(i, length)) + "\" (" +
                              hexCode(code) + ") in" + of +
                              " is beyond Latin-1, which is all a field can hold");
      }
      read += static_cast<char>(static_cast<unsigned char>(code));
      i += length;
    }
    value = std::move(read);
    after = text.substr(i + 1);
    return true;
  }

  // The bad escape at the start of `text`: the backslash, the character after it and, after an
  // x, what stands where the two hex digits should.
  static std::string_view badEscape(std::string_view text) {
    std::size_t end = 1 + utf8Length(text, 1);
    if (text[1] == 'x') {
      while (end < text.size() && end < 4 && byteAt(text, end) < 0x80 && text[end] != '"') ++end;
    }
    return text.substr(0, end);
  }

  static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // The escape at text[i] (a backslash) onto `read`, moving i past it; false for a bad one.
  static bool escape(std::string_view text, std::size_t& i, std::string& read) {
    if (i + 1 >= text.size()) return false;
    switch (text[i + 1]) {
      case '"':
      case '\\':
        read += text[i + 1];
        break;
      case 'n':
        read += '\n';
        break;
      case 't':
        read += '\t';
        break;
      case 'r':
        read += '\r';
        break;
      case 'x': {
        if (i + 3 >= text.size()) return false;
        const int high = hexValue(text[i + 2]), low = hexValue(text[i + 3]);
        if (high < 0 || low < 0) return false;
        read += static_cast<char>(static_cast<unsigned char>(high * 16 + low));
        i += 4;
        return true;
      }
      default:
        return false;
    }
    i += 2;
    return true;
  }

  std::string_view bytes_;
  std::string name_;
  TPlotFileReading result_;
  // The line each field was given on, 0 while it has not been.
  std::array<std::size_t, kFieldRows.size()> seenOn_{};
  // The line that first named each curve (by number; 0 for the plot's own fields), 0 for none.
  std::array<std::size_t, kMaxCurves + 1> curveLine_{};
  int version_ = 1;
};

TPlotFileReading unreadable(const std::string& name, const std::string& why) {
  return refusal(TPlotFileReading::Kind::Unreadable, "cannot read " + name + ": " + why);
}

// Why a name that cannot be opened cannot be: a dangling link is named as one, since "No such
// file or directory" would be puzzling beside a name that `ls` lists.
std::string openFailure(const std::string& path, int error) {
  struct stat st;
  if (error == ENOENT && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::string target(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    target.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return "a symbolic link to " + printable(target) + ", which does not exist";
  }
  return std::strerror(error);
}

// A field added to the plot at its default is left out, as a missing name reads as its default:
// a plot that sets none is the file it was before those fields were. A later curve's equations
// are always given, so that a curve at its initial texts is still there when read back; a curve
// the plot does not have is never given.
bool leftOut(const TPanelTexts& fields, const TFieldRow& row) {
  return !WrittenField(fields, row);
}

}  // namespace

std::optional<std::string> plotFileText(const TPanelTexts& fields) {
  // Version 1 whenever the plot can be said in it: a program that reads only version 1 still
  // reads every plot of one curve that uses none of the added colours and flags.
  bool version2 = false;
  for (const TFieldRow& row : kFieldRows)
    version2 = version2 || (isVersion2Field(row.field) && !leftOut(fields, row));
  const std::string_view firstLine = version2 ? kPlotFileFirstLine2 : kPlotFileFirstLine;
  std::size_t size = firstLine.size() + 1;
  for (const TFieldRow& row : kFieldRows) {
    if (leftOut(fields, row)) continue;
    size += row.name.size() + 4;                        // " = " and the line feed
    size += row.kind == TFieldKind::Flag ? kYes.size()  // at most
                                         : quotedSize(FieldText(fields, row.field));
  }
  if (size > kPlotFileMaxBytes) return std::nullopt;
  std::string out;
  out.reserve(size);
  out += firstLine;
  out += '\n';
  for (const TFieldRow& row : kFieldRows) {
    if (leftOut(fields, row)) continue;
    out += row.name;
    out += " = ";
    switch (row.kind) {
      case TFieldKind::Equation:
      case TFieldKind::Number:
      case TFieldKind::Colour:
      case TFieldKind::Size:
      case TFieldKind::Family:
        appendQuoted(out, FieldText(fields, row.field));
        break;
      case TFieldKind::Flag:
        out += FieldFlag(fields, row.field) ? kYes : kNo;
        break;
    }
    out += '\n';
  }
  return out;
}

std::string savePlotFile(const std::string& path, const TPanelTexts& fields) {
  const std::optional<std::string> text = plotFileText(fields);
  if (!text) {
    return "cannot write " + printable(path) + ": the plot would be larger than " +
           theMostAFileHolds();
  }
  return writeFileWhole(path, *text);
}

TPlotFileReading parsePlotFile(std::string_view bytes, std::string_view fileName) {
  return TPlotFileParser(bytes, printable(fileName)).run();
}

TPlotFileReading readPlotFile(const std::string& path) {
  const bool standardInput = path == "-";
  const std::string name = standardInput ? "standard input" : printable(path);
  int fd = STDIN_FILENO;
  if (!standardInput) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return unreadable(name, openFailure(path, errno));
  }
  struct CloseOnReturn {
    int fd;
    bool own;
    ~CloseOnReturn() {
      if (own) ::close(fd);
    }
  } closer{fd, !standardInput};

  struct stat st;
  if (::fstat(fd, &st) != 0) return unreadable(name, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return unreadable(name, std::strerror(EISDIR));
  std::string bytes;
  if (S_ISREG(st.st_mode)) {
    if (static_cast<std::uint64_t>(st.st_size) > kPlotFileMaxBytes) return tooLarge(name);
    bytes.reserve(static_cast<std::size_t>(st.st_size));
  }
  // One byte beyond the most a file may hold tells a file that is too large, without reading
  // all of an endless one.
  constexpr std::size_t kChunk = 1 << 16;
  while (bytes.size() <= kPlotFileMaxBytes) {
    const std::size_t had = bytes.size();
    bytes.resize(had + kChunk);
    const ssize_t n = ::read(fd, bytes.data() + had, kChunk);
    if (n < 0) {
      const int error = errno;
      bytes.resize(had);
      if (error == EINTR) continue;
      return unreadable(name, std::strerror(error));
    }
    bytes.resize(had + static_cast<std::size_t>(n));
    if (n == 0) break;
  }
  return TPlotFileParser(bytes, name).run();
}

}  // namespace paramcurve
