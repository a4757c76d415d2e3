// Writing output files so that they either appear whole or not at all: the
// contents go into a temporary file beside them, which is then renamed into
// place; and the checks that come before, so that a run fails before its
// work rather than after it.
#ifndef PGORIENT_TOOLS_ATOMIC_OUTPUT_H
#define PGORIENT_TOOLS_ATOMIC_OUTPUT_H

#include <memory>
#include <string>
#include <vector>

#include "leptonica_handles.h"
#include "page_source.h"
#include "temporary_file.h"

namespace pgorient_tools {

// What an output may replace: an existing file only with force, an input
// of the run never (the same file under any name).
struct OutputPermission {
  bool force = false;
  std::vector<std::string> inputs;
};

// The Leptonica format for an output path, from its extension (.png, .tif,
// .tiff, .pbm/.pgm/.ppm/.pnm, .jpg/.jpeg). Throws InputError otherwise.
int OutputFormatFor(const std::string& path);

// Throws InputError unless a file may go to path: a folder that exists and
// can be written, and a path that is no input and exists only with
// permission.force.
void CheckOutputPlace(const std::string& path, const OutputPermission& permission);

// Throws InputError unless pages pages may go to path: a format known from
// its name that holds that many, in a place CheckOutputPlace allows.
void CheckOutput(const std::string& path, size_t pages, const OutputPermission& permission);

// A file written under a temporary name beside path; Commit puts it in
// place. One dropped before Commit leaves path as it was and removes its
// temporary file. Throws std::runtime_error (InputError for the faults
// CheckOutputPlace finds).
class OutputFile {
 public:
  OutputFile(const std::string& path, const OutputPermission& permission);
  const std::string& path() const { return path_; }
  const char* temporaryPath() const { return temporary_->path(); }
  void Commit();

 private:
  std::string path_;
  OutputPermission permission_;
  std::unique_ptr<TemporaryFile> temporary_;
};

// Writes at most pages pages to path (several only into TIFF) through an
// OutputFile. Throws std::runtime_error (InputError for the faults
// CheckOutput finds).
class PageFileWriter {
 public:
  PageFileWriter(const std::string& path, size_t pages, const OutputPermission& permission);
  void Add(Pix* page);
  void Commit();

 private:
  int format_;
  size_t pages_;
  size_t added_ = 0;
  OutputFile file_;
};

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_ATOMIC_OUTPUT_H
