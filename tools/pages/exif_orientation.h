// A JPEG's Exif orientation: how a viewer turns or mirrors the stored
// pixels to show the picture. Cameras and phones store their sensor's rows
// and say so; Leptonica reads the rows as stored (it already applies a
// TIFF's own orientation tag), so the tool applies the JPEG's, and the page
// it reads, reports on and writes is the one people see.
#ifndef PGORIENT_TOOLS_EXIF_ORIENTATION_H
#define PGORIENT_TOOLS_EXIF_ORIENTATION_H

#include <cstddef>
#include <cstdint>

#include "leptonica_handles.h"

namespace pgorient_tools {

// The orientation (1 to 8, as Exif numbers them) that the Exif segment of
// the JPEG in bytes gives its first image, or 1, as stored, when it has
// none, or a damaged or unknown one.
int JpegExifOrientation(const uint8_t* bytes, size_t size);

// pix as a viewer shows it under the Exif orientation: for 5 to 8, turned a
// quarter (and mirrored for 5 and 7), its two resolutions swapped with its
// sides. Null when out of memory; a copy for 1 or an unknown orientation.
pgorient_host::PixPtr ApplyExifOrientation(Pix* pix, int orientation);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_EXIF_ORIENTATION_H
