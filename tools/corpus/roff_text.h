// Running text out of a man page: roff requests dropped, escapes resolved,
// lines joined into paragraphs, for rendering sample pages.
#ifndef PGORIENT_TOOLS_ROFF_TEXT_H
#define PGORIENT_TOOLS_ROFF_TEXT_H

#include <string>
#include <vector>

namespace pgorient_tools {

// The paragraphs of roff source, as UTF-32 text.
std::vector<std::u32string> ParagraphsFromRoff(const std::string& roff);

// Reads a man page, gzip-compressed or plain. Throws std::runtime_error.
std::string ReadManPage(const std::string& path);

// The share of Chinese or Japanese characters (ideographs, kana, CJK
// punctuation, full-width forms) among the non-space characters of text.
double CjkShare(const std::u32string& text);

std::u32string DecodeUtf8(const std::string& utf8);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_ROFF_TEXT_H
