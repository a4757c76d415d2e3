// Turning a Leptonica image by quarter turns with the library's
// RotateOrientImage, at 1, 8 or 24 bits, resolution carried along.
#ifndef PGORIENT_TOOLS_TURN_PIX_H
#define PGORIENT_TOOLS_TURN_PIX_H

#include "leptonica_handles.h"

namespace pgorient_tools {

// pix turned quarterTurns (0 to 3) clockwise. 1- and 8-bit images keep their
// depth; 32-bit colour turns as 24-bit RGB (any alpha is dropped).
pgorient_host::PixPtr TurnClockwise(Pix* pix, int quarterTurns);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_TURN_PIX_H
