// Expanding batch inputs and cutting them into shards.
#include "batch_inputs.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "page_source.h"

namespace pgorient_tools {
namespace {

// stat follows symbolic links, so a link to a folder counts as one. A path that cannot be found
// counts as no folder.
bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Adds the images beneath folder to found, depth first. The names are read and the directory
// closed before going deeper, so nested folders do not hold descriptors open; readdir gives no
// fixed order, hence the sort.
void CollectImages(const std::string& folder, std::vector<std::string>& found) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) throw InputError("Cannot read the folder " + folder + ".");
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // Following "." or ".." would lead back into this folder or above it.
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  for (const std::string& name : names) {
    const std::string path = prefix + name;
    // Tested before the name, so a folder called scans.pdf is entered and not taken for a
    // document.
    if (IsFolder(path))
      CollectImages(path, found);
    else if (IsImageName(name))
      found.push_back(path);
  }
}

}  // namespace

Shard ParseShard(const std::string& text) {
  const size_t slash = text.find('/');
  Shard shard;
  bool ok = slash != std::string::npos && slash > 0 && slash + 1 < text.size();
  if (ok) {
    // Only the first slash is exempt, so a second slash, a sign or a space makes the text invalid.
    for (size_t i = 0; i < text.size(); ++i)
      if (i != slash && !std::isdigit(static_cast<unsigned char>(text[i]))) ok = false;
  }
  // At most six digits a side keeps both numbers within int, so std::stoi cannot throw for range.
  if (ok && slash <= 6 && text.size() - slash - 1 <= 6) {
    shard.index = std::stoi(text.substr(0, slash));
    shard.count = std::stoi(text.substr(slash + 1));
    ok = shard.count >= 1 && shard.index >= 1 && shard.index <= shard.count;
  } else {
    ok = false;
  }
  if (!ok)
    throw InputError("--shard takes I/N with 1 <= I <= N, such as 2/8, not \"" + text + "\".");
  return shard;
}

bool IsImageName(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const char* const kKnown[] = {"png", "tif", "tiff", "pbm",  "pgm", "ppm",
                                       "pnm", "jpg", "jpeg", "webp", "pdf"};
  for (const char* known : kKnown)
    if (ext == known) return true;
  return false;
}

std::vector<std::string> ExpandInputs(const std::vector<std::string>& arguments, bool recursive) {
  std::vector<std::string> inputs;
  for (const std::string& argument : arguments) {
    // A lone "@" names no list and is taken as an ordinary path.
    if (argument.size() > 1 && argument[0] == '@') {
      const std::string list = argument.substr(1);
      std::ifstream in(list);
      if (!in) throw InputError("Cannot read the list file " + list + ".");
      std::string line;
      while (std::getline(in, line)) {
        // Lists with CRLF line ends keep the carriage return after getline. It goes before the
        // empty test, so that a blank line still counts as blank.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Lines are kept as they stand: a folder or an @ name inside a list is not expanded.
        inputs.push_back(line);
      }
      continue;
    }
    if (IsFolder(argument)) {
      if (!recursive)
        throw InputError(argument + " is a folder; give -r to read the images in it.");
      CollectImages(argument, inputs);
      continue;
    }
    inputs.push_back(argument);  // a missing file is reported in its place
  }
  return inputs;
}

// Sorting first makes the cut depend on the set of paths, not their order, so runs given the same
// inputs agree on the parts. Duplicates are equal strings, not equal files.
std::vector<std::string> TakeShard(std::vector<std::string> inputs, const Shard& shard) {
  std::sort(inputs.begin(), inputs.end());
  inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
  const size_t n = inputs.size();
  const size_t count = static_cast<size_t>(shard.count);
  const size_t index = static_cast<size_t>(shard.index - 1);
  // One part's end is the next part's start, so nothing is lost or repeated. Ten inputs in 3 parts
  // give 0-3, 3-6 and 6-10; two inputs in 3 parts leave the first part empty.
  const size_t from = n * index / count, to = n * (index + 1) / count;
  return std::vector<std::string>(inputs.begin() + static_cast<std::ptrdiff_t>(from),
                                  inputs.begin() + static_cast<std::ptrdiff_t>(to));
}

}  // namespace pgorient_tools
