// Debug picture names from the one the user gave.
#include "debug_image_names.h"

namespace pgorient_tools {

// Pages count from 0, and the first keeps the name as given. For page 1, "out.png" gives
// "out-page1.png"; a dot in a folder name is not cut at.
std::string DebugImagePath(const std::string& out, size_t page) {
  if (page == 0) return out;
  const size_t dot = out.find_last_of('.');
  const size_t slash = out.find_last_of('/');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExtension ? out.substr(0, dot) : out;
  return stem + "-page" + std::to_string(page) + ".png";
}

void CheckDebugImages(const std::string& out, size_t pages, const OutputPermission& permission) {
  // Each picture is a file of its own, so each is checked as one page.
  for (size_t page = 0; page < pages; ++page) CheckOutput(DebugImagePath(out, page), 1, permission);
}

}  // namespace pgorient_tools
