// Stripping roff markup from man pages, and reading them through zlib.
#include "roff_text.h"

#include <zlib.h>

#include <cctype>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace pgorient_tools {
namespace {

// Whole Unicode blocks are tested, so U+3000, the ideographic space, counts as CJK too. Ideographs
// beyond U+FFFF do not.
bool IsCjk(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

bool IsFontOrTextMacro(const std::string& name) {
  static const char* const kMacros[] = {"B", "I", "BR", "BI", "IR", "RB", "IB", "RI", "SM", "SB"};
  for (const char* macro : kMacros)
    if (name == macro) return true;
  return false;
}

// These only end the paragraph; their arguments are dropped, so the headings after SH and SS do
// not reach the text, while a TP tag, which stands on the next line, does.
bool StartsParagraph(const std::string& name) {
  static const char* const kMacros[] = {"PP", "P", "LP", "TP", "IP", "SH", "SS", "HP", "br", "sp"};
  for (const char* macro : kMacros)
    if (name == macro) return true;
  return false;
}

// Resolves the escapes of one line of text; a comment ends it.
std::string ResolveEscapes(const std::string& line) {
  std::string out;
  // Each branch leaves i on the last character it used, and the loop steps past it.
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\') {
      out += line[i];
      continue;
    }
    if (++i >= line.size()) break;
    const char c = line[i];
    // Starts with i on the escape letter: \fB moves it by one, \f(CW by three to the W, and
    // \f[name] to the closing bracket. Without that bracket the rest of the line is dropped.
    auto skipName = [&]() {  // a one-letter name, (xx or [name]
      if (i + 1 >= line.size()) return;
      if (line[i + 1] == '(') {
        i += 3;
      } else if (line[i + 1] == '[') {
        const size_t close = line.find(']', i + 2);
        i = close == std::string::npos ? line.size() : close;
      } else {
        i += 1;
      }
    };
    switch (c) {
      case '"':
        return out;
      case 'f':
      case '*':
      case 'n':
        skipName();
        break;
      case 's':
        if (i + 1 < line.size() && (line[i + 1] == '+' || line[i + 1] == '-')) ++i;
        while (i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))) ++i;
        break;
      case '(': {
        const std::string name = line.substr(i + 1, 2);
        i += 2;
        // The characters are written as UTF-8 bytes because DecodeUtf8 reads the line afterwards.
        // Names not listed here print nothing.
        if (name == "em" || name == "en")
          out += "\xE2\x80\x94";
        else if (name == "lq")
          out += "\xE2\x80\x9C";
        else if (name == "rq")
          out += "\xE2\x80\x9D";
        else if (name == "bu")
          out += "\xE3\x83\xBB";
        break;
      }
      case '[': {
        const size_t close = line.find(']', i + 1);
        i = close == std::string::npos ? line.size() : close;
        break;
      }
      case '-':
        out += '-';
        break;
      case 'e':
      case '\\':
        out += '\\';
        break;
      case ' ':
      case '~':
        out += ' ';
        break;
      default:  // \& \/ \, \: \c \% and the like print nothing
        break;
    }
  }
  return out;
}

std::string MacroArguments(const std::string& rest) {
  std::string out;
  for (char c : rest)
    if (c != '"') out += c;
  return out;
}

}  // namespace

// The lead byte tells how many bytes follow, each adding six bits: E4 B8 AD starts with 4, becomes
// 0x138 and ends as 0x4E2D. A sequence cut short by the end of the string stops there.
std::u32string DecodeUtf8(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
    char32_t c = extra == 0   ? lead
                 : extra == 1 ? (lead & 0x1Fu)
                 : extra == 2 ? (lead & 0x0Fu)
                              : (lead & 0x07u);
    size_t j = i + 1;
    for (; extra > 0 && j < utf8.size(); --extra, ++j)
      c = (c << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3Fu);
    out += c;
    i = j;
  }
  return out;
}

// Spaces and tabs count on neither side: "ls" followed by two ideographs gives 2 of 4, or 0.5.
// Text with nothing else gives 0, so it fails a positive minimum.
double CjkShare(const std::u32string& text) {
  int cjk = 0;
  int total = 0;
  for (char32_t c : text) {
    if (c == U' ' || c == U'\t') continue;
    ++total;
    if (IsCjk(c)) ++cjk;
  }
  return total == 0 ? 0.0 : static_cast<double>(cjk) / total;
}

// Collects lines in current until a paragraph macro or the end of the source. Other requests, such
// as TH, are dropped without ending the paragraph.
std::vector<std::u32string> ParagraphsFromRoff(const std::string& roff) {
  std::vector<std::u32string> paragraphs;
  std::u32string current;
  // The check keeps macros in a row, such as SH and PP, from giving empty paragraphs.
  auto finish = [&]() {
    if (!current.empty()) paragraphs.push_back(current);
    current.clear();
  };
  auto append = [&](const std::string& text) {
    const std::u32string piece = DecodeUtf8(text);
    if (piece.empty()) return;
    // Chinese and Japanese lines join without a space; Latin words with one.
    if (!current.empty() && !IsCjk(current.back()) && !IsCjk(piece.front()) &&
        current.back() != U' ')
      current += U' ';
    current += piece;
  };
  std::istringstream lines(roff);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && (line[0] == '.' || line[0] == '\'')) {
      const size_t nameEnd = line.find_first_of(" \t", 1);
      const std::string name =
          line.substr(1, nameEnd == std::string::npos ? std::string::npos : nameEnd - 1);
      const std::string rest = nameEnd == std::string::npos ? "" : line.substr(nameEnd + 1);
      if (StartsParagraph(name)) {
        finish();
      } else if (IsFontOrTextMacro(name)) {
        append(ResolveEscapes(MacroArguments(rest)));
      }
      continue;
    }
    append(ResolveEscapes(line));
  }
  finish();
  return paragraphs;
}

std::string ReadManPage(const std::string& path) {
  struct GzCloser {
    void operator()(gzFile_s* file) const { gzclose(file); }
  };
  // zlib passes plain files through unchanged, so no check of the file type is needed; the deleter
  // closes the file on the throwing paths too.
  std::unique_ptr<gzFile_s, GzCloser> file(gzopen(path.c_str(), "rb"));
  if (!file) throw std::runtime_error("Cannot open the man page " + path + ".");
  std::string text;
  char buffer[16384];
  int got = 0;
  while ((got = gzread(file.get(), buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(got));
  // gzread gives 0 at the end and -1 on an error, so text read before a failure is not returned as
  // a whole page.
  if (got < 0) throw std::runtime_error("Cannot read the man page " + path + ".");
  return text;
}

}  // namespace pgorient_tools
