// The caller's text zones for --zones FILE: a JSON list of
// {"rect": [left, top, right, bottom], "kind": 0 or 1}, sides inclusive.
#ifndef PGORIENT_TOOLS_ZONE_LIST_FILE_H
#define PGORIENT_TOOLS_ZONE_LIST_FILE_H

#include <string>
#include <vector>

#include "pgorient/pgorient.h"

namespace pgorient_tools {

// Throws InputError with one sentence naming the file and the fault.
std::vector<OrtZone> ReadZoneList(const std::string& path);
std::vector<OrtZone> ParseZoneList(const std::string& json, const std::string& source);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_ZONE_LIST_FILE_H
