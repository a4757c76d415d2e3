// Writing images so that the output either appears whole or not at all:
// everything goes to a temporary file beside it, which is then renamed.
#ifndef PGORIENT_TOOLS_ATOMIC_OUTPUT_H
#define PGORIENT_TOOLS_ATOMIC_OUTPUT_H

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

// Writes the pages to path (several only into TIFF) through a temporary
// file that is renamed into place; an existing path is replaced only with
// force. On any failure the temporary file is removed and path is left as
// it was. Throws std::runtime_error (InputError for usage faults).
void WritePagesAtomically(const std::vector<Pix*>& pages, const std::string& path, bool force);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_ATOMIC_OUTPUT_H
