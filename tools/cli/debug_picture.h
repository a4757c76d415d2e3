// The debug picture of one page: the page scaled down, the content box,
// every sample with its number and four scores (accepted in green,
// rejected in red), the fallback pass's lines, and the decision.
#ifndef PGORIENT_TOOLS_DEBUG_PICTURE_H
#define PGORIENT_TOOLS_DEBUG_PICTURE_H

#include <cstdint>
#include <string>

#include "atomic_output.h"
#include "leptonica_handles.h"
#include "page_outcome.h"
#include "sample_trace.h"

namespace pgorient_tools {

// The picture of the outcome's last call, traced by trace, as a 32-bit Pix
// at most maxSide pixels on its longer side.
pgorient_host::PixPtr DrawDebugPicture(Pix* page, const SampleTrace& trace,
                                       const pgorient_host::PageOutcome& outcome,
                                       int32_t thresholdMode, int maxSide);

// Draws and writes it as PNG where permission allows. Throws
// std::runtime_error (InputError for what the permission forbids).
void WriteDebugPicture(Pix* page, const SampleTrace& trace,
                       const pgorient_host::PageOutcome& outcome, int32_t thresholdMode,
                       const std::string& path, const OutputPermission& permission);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_DEBUG_PICTURE_H
