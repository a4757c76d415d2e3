// Reading and writing the corpus manifest as tab-separated text.
#include "corpus_manifest.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pgorient_tools {
namespace {

// ReadManifest finds columns by position and not by these names, so the order here, in the writer
// and in the reader must change together.
constexpr const char* kHeader = "file\tcode\tslice\tdpi\tlang\tlayout\tfont";

// Empty fields between tabs are kept, but a tab at the end adds none: "a\t\tb" gives three fields,
// "a\t" one. Callers must therefore check the count before using a column.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

// Text that is no number or overflows int makes stoi throw, which ends as used == 0. Comparing
// used with the length refuses trailing text: "300dpi" stops at 3 of 6 characters.
int ParseInt(const std::string& text, int low, int high, const std::string& where) {
  size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || value < low || value > high)
    throw std::runtime_error(where + ": \"" + text + "\" is not a number from " +
                             std::to_string(low) + " to " + std::to_string(high) + ".");
  return value;
}

}  // namespace

void WriteManifest(const std::string& path, const std::vector<ManifestRow>& rows) {
  // One row with a stored resolution adds the column for the whole file; rows without one leave it
  // blank.
  const bool stored = std::any_of(rows.begin(), rows.end(),
                                  [](const ManifestRow& row) { return row.storedDpi >= 0; });
  std::ofstream out(path);
  out << kHeader << (stored ? "\tstored_dpi" : "") << '\n';
  for (const ManifestRow& row : rows) {
    out << row.file << '\t' << row.code << '\t' << row.slice << '\t' << row.dpi << '\t' << row.lang
        << '\t' << row.layout << '\t' << row.font;
    if (stored) out << '\t' << (row.storedDpi >= 0 ? std::to_string(row.storedDpi) : "");
    out << '\n';
  }
  // The only check for failure: a file that did not open leaves the stream failed, and flushing
  // brings out errors of buffered writes.
  if (!out.flush()) throw std::runtime_error("Cannot write the manifest " + path + ".");
}

std::vector<ManifestRow> ReadManifest(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("Cannot read the manifest " + path + ".");
  const size_t slash = path.find_last_of('/');
  // Keeps the slash: "set/pages.tsv" gives "set/". A bare name gives an empty folder, so its files
  // stay relative to the working directory.
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::vector<ManifestRow> rows;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before lines are skipped, so messages give the line's true place in the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A header is only recognised on the very first line; without one, that line is read as data.
    if (line.empty() || line[0] == '#' || (number == 1 && line.rfind("file\t", 0) == 0)) continue;
    const std::vector<std::string> fields = SplitTabs(line);
    const std::string where = path + " line " + std::to_string(number);
    if (fields.size() < 4 || fields[0].empty())
      throw std::runtime_error(where + ": expected file, code, slice and dpi.");
    ManifestRow row;
    row.file = fields[0][0] == '/' ? fields[0] : folder + fields[0];
    row.code = ParseInt(fields[1], 0, 3, where);
    row.slice = fields[2];
    row.dpi = ParseInt(fields[3], 30, 4800, where);
    if (fields.size() > 4) row.lang = fields[4];
    if (fields.size() > 5) row.layout = fields[5];
    if (fields.size() > 6) row.font = fields[6];
    // A missing or blank field keeps the default -1, distinct from a stored 0.
    if (fields.size() > 7 && !fields[7].empty())
      row.storedDpi = ParseInt(fields[7], 0, 4800, where);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace pgorient_tools
