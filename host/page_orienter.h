// OrientPage: runs the tries of the settings on a 1-bit page, with Tesseract
// as the recognizer and Tesseract's layout for the fallback pass, until one
// decides.
#ifndef PGORIENT_HOST_PAGE_ORIENTER_H
#define PGORIENT_HOST_PAGE_ORIENTER_H

#include "leptonica_handles.h"
#include "model_set.h"
#include "orient_settings.h"
#include "page_outcome.h"

namespace pgorient_host {

// page must be 1 bit deep; its resolution is the page's (both axes > 0).
PageOutcome OrientPage(ModelSet& models, Pix* page, const OrientSettings& settings);

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_PAGE_ORIENTER_H
