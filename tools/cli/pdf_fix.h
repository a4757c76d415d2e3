// Writing a PDF with its pages turned upright by their /Rotate alone: no
// image is decoded or encoded again, and every other object is kept.
#ifndef PGORIENT_TOOLS_PDF_FIX_H
#define PGORIENT_TOOLS_PDF_FIX_H

#include <string>
#include <vector>

#include "atomic_output.h"

namespace pgorient_tools {

// Throws InputError unless path ends in .pdf.
void CheckPdfOutputName(const std::string& path);

// Writes the PDF in to out with page i turned quarterTurns[i] clockwise,
// added to the /Rotate it is displayed with; a page with 0 is left exactly
// as it was. Through an OutputFile, so out appears whole or not at all.
// Throws InputError or std::runtime_error.
void WriteTurnedPdf(const std::string& in, const std::vector<int>& quarterTurns,
                    const std::string& out, const OutputPermission& permission);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_PDF_FIX_H
