// Parsing the zone list with nlohmann-json.
#include "zone_list_file.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "page_source.h"

namespace pgorient_tools {

// All or nothing: the first bad zone throws and no partial list comes back, while an empty JSON
// list gives an empty vector. source only serves the messages.
std::vector<OrtZone> ParseZoneList(const std::string& json, const std::string& source) {
  // The last argument turns off the parser's exceptions; a syntax error gives a discarded value
  // instead, reported as InputError below.
  const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
  if (document.is_discarded()) throw InputError(source + " is not valid JSON.");
  if (!document.is_array()) throw InputError(source + " must hold a JSON list of zones.");
  std::vector<OrtZone> zones;
  for (size_t i = 0; i < document.size(); ++i) {
    const nlohmann::json& item = document[i];
    // Zones are counted from 0 in the messages.
    const std::string where = "Zone " + std::to_string(i) + " of " + source;
    // Both keys must be known to exist before the lookups below, because operator[] on a const
    // object has no defined result for a missing key.
    if (!item.is_object() || !item.contains("rect") || !item.contains("kind"))
      throw InputError(where + " needs \"rect\" and \"kind\".");
    const nlohmann::json& rect = item["rect"];
    if (!rect.is_array() || rect.size() != 4)
      throw InputError(where + " needs a \"rect\" of four integers [left, top, right, bottom].");
    int32_t sides[4];
    for (size_t k = 0; k < 4; ++k) {
      // Only JSON integers pass, so 10.0 and "10" are refused. The range is compared in 64 bits
      // before narrowing: 2147483648 throws instead of wrapping to a negative side.
      if (!rect[k].is_number_integer() ||
          rect[k].get<int64_t>() < std::numeric_limits<int32_t>::min() ||
          rect[k].get<int64_t>() > std::numeric_limits<int32_t>::max())
        throw InputError(where + " needs a \"rect\" of four integers [left, top, right, bottom].");
      sides[k] = static_cast<int32_t>(rect[k].get<int64_t>());
    }
    const nlohmann::json& kind = item["kind"];
    if (!kind.is_number_integer() || (kind.get<int64_t>() != 0 && kind.get<int64_t>() != 1))
      throw InputError(where + " needs a \"kind\" of 0 (horizontal lines) or 1 (vertical lines).");
    OrtZone zone{};
    zone.rect = {sides[0], sides[1], sides[2], sides[3]};
    zone.kind = static_cast<uint8_t>(kind.get<int64_t>());
    zones.push_back(zone);
  }
  return zones;
}

// An empty file opens well but then fails in ParseZoneList, since empty text is not JSON.
std::vector<OrtZone> ReadZoneList(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw InputError("Cannot read the zone list " + path + ".");
  std::ostringstream text;
  text << file.rdbuf();
  return ParseZoneList(text.str(), path);
}

}  // namespace pgorient_tools
