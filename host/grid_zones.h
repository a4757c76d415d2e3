// GridZones: zones the host lays over a page without analysing its layout,
// so that the library's zone sampler cuts windows spread over the whole
// page. The random search often cuts one window again and again (its
// generator is reseeded from the window it found), so a second opinion
// needs other windows; the layout would find them too, at 70 to 260 ms.
#ifndef PGORIENT_HOST_GRID_ZONES_H
#define PGORIENT_HOST_GRID_ZONES_H

#include <vector>

#include "leptonica_handles.h"
#include "pgorient/pgorient.h"

namespace pgorient_host {

// Cells of the search window's size (400/300 inch at the page's
// resolution) that hold some ink but are not solid, at most maxZones of
// them, those whose ink covers them most as body text does first, as zones
// of kind 0 (horizontal lines), 1 (vertical lines), or, with kind 2, both
// kinds for every cell.
std::vector<OrtZone> GridZones(Pix* page, int kind, int maxZones);

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_GRID_ZONES_H
