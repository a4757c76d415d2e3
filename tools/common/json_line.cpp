// A file name is bytes, JSON text is Unicode: the name goes in as valid
// text for reading and as hexadecimal for finding the file again.
#include "json_line.h"

namespace pgorient_tools {

bool IsUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
      length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
      length = 3;
      if (lead == 0xe0) low = 0xa0;   // no overlong forms
      if (lead == 0xed) high = 0x9f;  // no surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
      length = 4;
      if (lead == 0xf0) low = 0x90;
      if (lead == 0xf4) high = 0x8f;  // nothing past U+10FFFF
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf)) return false;
    }
    i += length;
  }
  return true;
}

std::string JsonLine(const nlohmann::ordered_json& object) {
  const auto file = object.find("file");
  if (file == object.end() || !file->is_string() || IsUtf8(file->get_ref<const std::string&>()))
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  for (auto it = object.begin(); it != object.end(); ++it) {
    line[it.key()] = it.value();
    if (it.key() != "file") continue;
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : it.value().get_ref<const std::string&>()) {
      hex += kDigits[static_cast<unsigned char>(c) >> 4];
      hex += kDigits[static_cast<unsigned char>(c) & 15];
    }
    line["file_hex"] = hex;
  }
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace pgorient_tools
