// The truth manifest of a page corpus: one row per page image with the
// orientation code it carries, its slice, resolution and language.
#ifndef PGORIENT_TOOLS_CORPUS_MANIFEST_H
#define PGORIENT_TOOLS_CORPUS_MANIFEST_H

#include <string>
#include <vector>

namespace pgorient_tools {

struct ManifestRow {
  std::string file;  // relative to the manifest's folder, or absolute
  int code = 0;      // clockwise quarter turns that bring the page upright
  std::string slice;
  int dpi = 0;
  std::string lang;    // chi_sim, chi_tra or jpn
  std::string layout;  // horizontal or vertical
  std::string font;
  int storedDpi = -1;  // what the file itself stores, 0 for none; -1 when not said
};

// Tab-separated, a header line first: file code slice dpi lang layout font,
// and stored_dpi when any row says it.
void WriteManifest(const std::string& path, const std::vector<ManifestRow>& rows);

// Reads a manifest; file paths come back joined to the manifest's folder.
// The first four columns are required, the others may be missing. Throws
// std::runtime_error naming the line at fault.
std::vector<ManifestRow> ReadManifest(const std::string& path);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_CORPUS_MANIFEST_H
