// Owning handles for the Leptonica objects the host and the tool pass around.
#ifndef PGORIENT_HOST_LEPTONICA_HANDLES_H
#define PGORIENT_HOST_LEPTONICA_HANDLES_H

#include <leptonica/allheaders.h>

#include <memory>

namespace pgorient_host {

struct PixDeleter {
  void operator()(Pix* pix) const { pixDestroy(&pix); }
};
struct BoxDeleter {
  void operator()(Box* box) const { boxDestroy(&box); }
};
struct BoxaDeleter {
  void operator()(Boxa* boxa) const { boxaDestroy(&boxa); }
};
struct PixaDeleter {
  void operator()(Pixa* pixa) const { pixaDestroy(&pixa); }
};

using PixPtr = std::unique_ptr<Pix, PixDeleter>;
using BoxPtr = std::unique_ptr<Box, BoxDeleter>;
using BoxaPtr = std::unique_ptr<Boxa, BoxaDeleter>;
using PixaPtr = std::unique_ptr<Pixa, PixaDeleter>;

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_LEPTONICA_HANDLES_H
