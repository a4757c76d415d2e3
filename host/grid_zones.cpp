// Laying a grid of window-sized zones over the inked part of a page.
#include "grid_zones.h"

#include <algorithm>
#include <cmath>

namespace pgorient_host {
namespace {

// A cell holds text when its ink covers between these shares of it: less
// is specks or a rule, more a figure or a dark border.
constexpr double kLeastInk = 0.01;
constexpr double kMostInk = 0.45;
// Body text covers about this share; cells nearest to it come first, so
// that the first windows the sampler cuts hold running text.
constexpr double kTextInk = 0.12;

}  // namespace

std::vector<OrtZone> GridZones(Pix* page, int kind, int maxZones) {
  struct Cell {
    OrtZone zone;
    double offText;  // how far its ink share is from body text's
  };
  std::vector<Cell> cells;
  const int width = static_cast<int>(pixGetWidth(page));
  const int height = static_cast<int>(pixGetHeight(page));
  const int side = std::max(16, static_cast<int>(pixGetXRes(page)) * 400 / 300);
  for (int top = 0; top + side / 2 < height; top += side)
    for (int left = 0; left + side / 2 < width; left += side) {
      const int right = std::min(width - 1, left + side - 1);
      const int bottom = std::min(height - 1, top + side - 1);
      BoxPtr box(boxCreate(left, top, right - left + 1, bottom - top + 1));
      l_int32 ink = 0;
      if (!box || pixCountPixelsInRect(page, box.get(), &ink, nullptr) != 0) continue;
      const double share = static_cast<double>(ink) / ((right - left + 1.0) * (bottom - top + 1.0));
      if (share < kLeastInk || share > kMostInk) continue;
      OrtZone cell{};
      cell.rect = {left, top, right, bottom};
      cells.push_back({cell, std::abs(share - kTextInk)});
    }
  // The zone sampler takes one line of each zone, largest first and of
  // equal ones the earlier: the cells most like body text go first.
  std::stable_sort(cells.begin(), cells.end(),
                   [](const Cell& a, const Cell& b) { return a.offText < b.offText; });
  const int perKind = kind == 2 ? std::max(1, maxZones / 2) : maxZones;
  std::vector<OrtZone> zones;
  const size_t keep = std::min(cells.size(), static_cast<size_t>(perKind));
  for (size_t i = 0; i < keep; ++i) {
    OrtZone cell = cells[i].zone;
    for (int k : {0, 1}) {
      if (kind != 2 && k != kind) continue;
      cell.kind = static_cast<uint8_t>(k);
      zones.push_back(cell);
    }
  }
  return zones;
}

}  // namespace pgorient_host
