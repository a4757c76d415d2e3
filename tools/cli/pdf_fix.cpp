// qpdf opens the input, sets the turned pages' /Rotate and writes every
// stream as it found it.
#include "pdf_fix.h"

#include <algorithm>
#include <cctype>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "page_source.h"
#include "pdf_placement.h"

namespace pgorient_tools {

// Turns a PDF's pages by rewriting their /Rotate and saving through qpdf. The name check looks at
// the last four characters in lower case, so scan.PDF passes and a name of under four characters
// fails. The writer then pairs pages with turns by index, so both lists must have the same length.
void CheckPdfOutputName(const std::string& path) {
  std::string ending = path.size() >= 4 ? path.substr(path.size() - 4) : "";
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ending != ".pdf")
    throw InputError("A PDF is fixed into a PDF; end the output's name " + path + " in .pdf.");
}

void WriteTurnedPdf(const std::string& in, const std::vector<int>& quarterTurns,
                    const std::string& out, const OutputPermission& permission) {
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  std::vector<QPDFPageObjectHelper> pages;
  try {
    pdf.processFile(in.c_str());
    pages = QPDFPageDocumentHelper(pdf).getAllPages();
  } catch (const QPDFExc& error) {
    throw InputError("Cannot read the PDF file " + in + " (" + error.getMessageDetail() + ").");
  }
  if (pages.size() != quarterTurns.size())
    throw std::runtime_error(in + " changed while it was read.");
  for (size_t i = 0; i < pages.size(); ++i) {
    if (quarterTurns[i] % 4 == 0) continue;
    // The sum is an absolute angle, hence false for qpdf's relative flag: a page displayed at 270
    // with 2 quarter turns gets (270 + 180) % 360 = 90.
    pages[i].rotatePage((DisplayedRotate(pages[i]) + 90 * quarterTurns[i]) % 360, false);
  }
  OutputFile file(out, permission);
  {
    // The block destroys the writer before Commit, so qpdf is done with the temporary file by
    // then.
    QPDFWriter writer(pdf, file.temporaryPath());
    // Streams go out as they came in: nothing decoded, nothing compressed.
    writer.setDecodeLevel(qpdf_dl_none);
    writer.setCompressStreams(false);
    writer.write();
  }
  file.Commit();
}

}  // namespace pgorient_tools
