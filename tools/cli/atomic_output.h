// Writing output files so that they either appear whole or not at all:
// everything goes to a temporary file beside them, which is then renamed.
#ifndef PGORIENT_TOOLS_ATOMIC_OUTPUT_H
#define PGORIENT_TOOLS_ATOMIC_OUTPUT_H

#include <functional>
#include <string>
#include <vector>

#include "leptonica_handles.h"
#include "page_source.h"

namespace pgorient_tools {

// The Leptonica format for an output path, from its extension (.png, .tif,
// .tiff, .pbm/.pgm/.ppm/.pnm, .jpg/.jpeg). Throws InputError otherwise.
int OutputFormatFor(const std::string& path);

// Throws InputError when path exists and force is false.
void CheckOutputFree(const std::string& path, bool force);

// Throws InputError when output names the input file itself, which is never
// replaced, not even with --force.
void CheckNotInput(const std::string& input, const std::string& output);

// Calls write with the name of a fresh temporary file beside path and, once
// it returns, flushes that file to disk and renames it to path; an existing
// path is replaced only with force. When anything throws, the temporary file
// is removed and path is left as it was. Throws std::runtime_error
// (InputError for usage faults).
void WriteAtomically(const std::string& path, bool force,
                     const std::function<void(const std::string& temporaryPath)>& write);

// Writes the pages to path (several only into TIFF) through a temporary
// file that is renamed into place; an existing path is replaced only with
// force. On any failure the temporary file is removed and path is left as
// it was. Throws std::runtime_error (InputError for usage faults).
void WritePagesAtomically(const std::vector<Pix*>& pages, const std::string& path, bool force);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_ATOMIC_OUTPUT_H
