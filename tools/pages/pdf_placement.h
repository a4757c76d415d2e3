// What a PDF page draws and how it is displayed: the images its content
// places with their matrices, whether anything else marks the page, every
// image it could draw, and how an image's rows end up turned on the
// displayed page.
#ifndef PGORIENT_TOOLS_PDF_PLACEMENT_H
#define PGORIENT_TOOLS_PDF_PLACEMENT_H

#include <cstdint>
#include <optional>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <vector>

#include "pdf_image.h"

namespace pgorient_tools {

struct PlacedImage {
  QPDFObjectHandle image;  // the image XObject
  QPDFMatrix placement;    // maps the image's unit square into default user space
};

struct PageDrawing {
  std::vector<PlacedImage> images;  // drawn directly by the page's content
  bool otherMarks = false;          // visible text, paths, shadings, inline images, forms
  // Where every image is painted, as maps of its unit square into default
  // user space: those above, inline ones, and those of the forms drawn
  // (soft masks too) and of the tiling patterns in the resources.
  std::vector<QPDFMatrix> placements;
  // A form or pattern drawn inside itself, or forms and patterns drawn more
  // often or nested deeper than the scan follows: what they place cannot
  // be checked.
  bool nestedBeyondScan = false;
  // The sizes its inline images declare: 0 by 0 where qpdf cannot read one.
  std::vector<PdfImageSize> inlineSizes;
  // A word that starts as a number but is none to qpdf ("11+520000"):
  // poppler reads numbers out of it, a placement of any size.
  bool brokenNumber = false;
  // Content of the page or of a form it draws that qpdf stopped parsing
  // (at an integer too large for it, which poppler reads as a real number,
  // or at an object it gave up on): what the rest places cannot be checked.
  bool unparsed = false;
};

// How far the scan follows the forms and tiling patterns a page draws.
constexpr int kMostFormDraws = 10000;
constexpr int kDeepestForms = 32;

// The page's content walked operator by operator, into the forms it draws
// and the tiling patterns it could paint.
// A page content stream qpdf cannot parse counts as unparsed.
PageDrawing ScanPageDrawing(QPDFPageObjectHelper& page);

// Every image the page could draw. Rendering decodes what the page draws,
// even where its content is too damaged for qpdf to say what that is.
struct ReachableImageSet {
  // The image XObjects in its resources, those of the forms, tiling
  // patterns, soft masks and Type 3 fonts they hold, its annotations'
  // appearances, and the masks of those images, each once.
  std::vector<QPDFObjectHandle> xobjects;
  // The sizes the inline images of those forms, patterns and appearances
  // declare (the page's own are in its PageDrawing): 0 by 0 where qpdf
  // cannot read one.
  std::vector<PdfImageSize> inlineSizes;
  // In those contents, as in PageDrawing, or content qpdf stopped parsing.
  bool brokenNumber = false;
  // The values of the sampled functions in the shadings, colour spaces and
  // graphics states of those resources, which poppler reads whole, each
  // function once (saturating).
  uint64_t functionValues = 0;
};
// None when an XObject the resources name is an object qpdf cannot read as
// a stream: its size cannot be checked before poppler decodes it.
std::optional<ReachableImageSet> ReachableImages(QPDFPageObjectHelper& page);

// The page's /Rotate (inherited if need be) as viewers apply it: 0, 90, 180
// or 270 degrees clockwise; a value that is no multiple of 90 counts as 0.
int DisplayedRotate(QPDFPageObjectHelper& page);

// How an image's own rows appear on the displayed page: mirrored left to
// right first when mirrored, then quarterTurns clockwise.
struct DisplayTurn {
  bool mirrored = false;
  int quarterTurns = 0;
};

// Empty when the placement is not axis-aligned (skewed or turned by some
// other angle) or flat.
std::optional<DisplayTurn> TurnOnDisplay(const QPDFMatrix& placement, int rotateDegrees);

// Pixels per inch along the image's rows (x) and columns (y) as placed; 0
// for a flat placement.
struct PlacedResolution {
  double x = 0;
  double y = 0;
};
PlacedResolution ResolutionOf(const QPDFMatrix& placement, int width, int height);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_PDF_PLACEMENT_H
