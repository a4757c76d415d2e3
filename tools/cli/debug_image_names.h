// Where the debug pictures of a file's pages go, checked before any page
// is detected.
#ifndef PGORIENT_TOOLS_DEBUG_IMAGE_NAMES_H
#define PGORIENT_TOOLS_DEBUG_IMAGE_NAMES_H

#include <string>

#include "atomic_output.h"

namespace pgorient_tools {

// OUT.png for the first page of a file, OUT-pageN.png for page N after it.
std::string DebugImagePath(const std::string& out, size_t page);

// Throws InputError unless every one of the pages' pictures may be written.
void CheckDebugImages(const std::string& out, size_t pages, const OutputPermission& permission);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_DEBUG_IMAGE_NAMES_H
