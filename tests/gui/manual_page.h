// Reading the manual page as the tests that hold it to the program's tables read it: its
// source, its sections, and what a few of its lines show once formatted.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace paramcurve::test {

inline std::string fileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of `text` from the one starting with `from` up to (not including) the next line
// starting with `to`.
inline std::string section(const std::string& text, std::string_view from, std::string_view to) {
  std::istringstream in(text);
  std::string line, out;
  bool inside = false;
  while (std::getline(in, line)) {
    if (inside && line.starts_with(to)) break;
    if (line.starts_with(from)) inside = true;
    if (inside) out += line + '\n';
  }
  return out;
}

// How the manual page writes an option: each "-" as "\-".
inline std::string roff(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '-') out += '\\';
    out += c;
  }
  return out;
}

namespace manual_detail {

// A macro line's arguments: words, or texts in double quotes.
inline std::vector<std::string> arguments(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
    } else if (line[i] == '"') {
      const std::size_t end = line.find('"', i + 1);
      words.emplace_back(line.substr(i + 1, end == std::string_view::npos ? end : end - i - 1));
      i = end == std::string_view::npos ? line.size() : end + 1;
    } else {
      const std::size_t end = line.find(' ', i);
      words.emplace_back(line.substr(i, end == std::string_view::npos ? end : end - i));
      i = end == std::string_view::npos ? line.size() : end;
    }
  }
  return words;
}

// The characters that the escapes of a line stand for; font changes stand for nothing.
inline std::string unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    if (c == 'f') {
      ++i;  // the font's one-letter name
    } else if (c == '(' && i + 2 < text.size()) {
      const std::string_view name = text.substr(i + 1, 2);
      out += name == "aq" ? "'" : name == "lq" || name == "rq" ? "\"" : "?";
      i += 2;
    } else if (c == 'e') {
      out += '\\';
    } else if (c != '&') {
      out += c;  // "\-" a hyphen, "\ " a space
    }
  }
  return out;
}

}  // namespace manual_detail

// Whether `word` stands in `text` on its own: not next to a letter, a digit or any of
// `joiners` (the characters that join it into a longer name: "-" in an option, "+" in a key).
inline bool standsAlone(const std::string& text, const std::string& word,
                        std::string_view joiners) {
  const auto joins = [joiners](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           joiners.find(c) != std::string_view::npos;
  };
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !joins(text[at - 1])) && (end == text.size() || !joins(text[end]))) return true;
  }
  return false;
}

// What some lines of the manual page show, as far as the tests read it: the arguments of .B
// and .I joined by spaces, those of the alternating macros (.BR, .RB, .BI, ...) run together,
// other macro lines left out, font changes dropped, the escapes as the characters they stand
// for, and the lines joined by a space (by nothing after "\c").
inline std::string shownText(const std::string& lines) {
  std::istringstream in(lines);
  std::string out;
  bool runOn = true;
  for (std::string line; std::getline(in, line);) {
    std::string shown = line;
    if (line.starts_with(".")) {
      const std::size_t space = line.find(' ');
      const std::string macro = line.substr(1, space == std::string::npos ? space : space - 1);
      const bool spaced = macro == "B" || macro == "I";
      const auto font = [](char c) { return c == 'B' || c == 'I' || c == 'R'; };
      const bool alternating = macro.size() == 2 && font(macro[0]) && font(macro[1]);
      if (space == std::string::npos || (!spaced && !alternating)) continue;
      shown.clear();
      for (const std::string& word : manual_detail::arguments(line.substr(space + 1))) {
        if (spaced && !shown.empty()) shown += ' ';
        shown += word;
      }
    }
    const bool nextRunsOn = shown.ends_with("\\c");
    if (nextRunsOn) shown.resize(shown.size() - 2);
    if (!runOn) out += ' ';
    out += manual_detail::unescaped(shown);
    runOn = nextRunsOn;
  }
  return out;
}

}  // namespace paramcurve::test
