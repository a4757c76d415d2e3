// Turning a Leptonica image by quarter turns exactly as stored: 1-, 8- and
// 24-bit pixels, palette indices and alpha through the library's
// RotateOrientImage, 2-, 4- and 16-bit pixels through Leptonica's; the
// colormap, alpha and resolution carried along.
#ifndef PGORIENT_TOOLS_TURN_PIX_H
#define PGORIENT_TOOLS_TURN_PIX_H

#include "leptonica_handles.h"

namespace pgorient_tools {

// pix turned quarterTurns (0 to 3) clockwise. Throws std::runtime_error.
pgorient_host::PixPtr TurnClockwise(Pix* pix, int quarterTurns);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_TURN_PIX_H
