// JSON output lines that any JSON reader takes, whatever bytes the file
// names in them hold.
#ifndef PGORIENT_TOOLS_JSON_LINE_H
#define PGORIENT_TOOLS_JSON_LINE_H

#include <nlohmann/json.hpp>
#include <string>

namespace pgorient_tools {

// True when text is well-formed UTF-8.
bool IsUtf8(const std::string& text);

// object on one line, ending in a newline. Every byte of its strings that
// is not UTF-8 becomes U+FFFD; when the "file" member was not UTF-8,
// "file_hex" follows it with the name's exact bytes as hexadecimal digits.
std::string JsonLine(const nlohmann::ordered_json& object);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_JSON_LINE_H
