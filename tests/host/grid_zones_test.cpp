// The grid of zones the host lays over a page without its layout.
#include "grid_zones.h"

#include <gtest/gtest.h>

#include <set>

namespace pgorient_host {
namespace {

// A 300 dpi page (window cells of 400 pixels) with text-like stripes in
// some cells, a solid block in one and nothing elsewhere.
PixPtr StripedPage() {
  PixPtr page(pixCreate(2000, 1600, 1));
  pixSetResolution(page.get(), 300, 300);
  for (int cell : {0, 2, 6, 9}) {  // cells of a 5 x 4 grid, row-major
    const int left = (cell % 5) * 400, top = (cell / 5) * 400;
    for (int y = top + 20; y < top + 380; y += 40)
      pixRasterop(page.get(), left + 10, y, 380, 12, PIX_SET, nullptr, 0, 0);
  }
  pixRasterop(page.get(), 1600, 1200, 400, 400, PIX_SET, nullptr, 0, 0);  // cell 19, solid
  return page;
}

TEST(GridZonesTest, CellsWithTextBecomeZonesOfTheGivenKind) {
  PixPtr page = StripedPage();
  const std::vector<OrtZone> zones = GridZones(page.get(), 1, 15);
  ASSERT_EQ(zones.size(), 4u);
  std::set<int> lefts;
  for (const OrtZone& zone : zones) {
    EXPECT_EQ(zone.kind, 1);
    EXPECT_EQ(zone.rect.right - zone.rect.left, 399);
    EXPECT_EQ(zone.rect.bottom - zone.rect.top, 399);
    lefts.insert(zone.rect.left);
  }
  EXPECT_EQ(lefts, (std::set<int>{0, 400, 800, 1600}));

  // Both kinds for every cell when the way the lines run is not known.
  EXPECT_EQ(GridZones(page.get(), 2, 16).size(), 8u);
}

TEST(GridZonesTest, TheCellsMostLikeBodyTextComeFirst) {
  PixPtr page = StripedPage();
  // Cell 2's stripes half as thick again: more ink than body text has.
  for (int y = 20; y < 380; y += 40)
    pixRasterop(page.get(), 810, y + 12, 380, 6, PIX_SET, nullptr, 0, 0);
  const std::vector<OrtZone> zones = GridZones(page.get(), 0, 3);
  ASSERT_EQ(zones.size(), 3u);
  for (const OrtZone& zone : zones) EXPECT_NE(zone.rect.left, 800);
  PixPtr blank(pixCreate(800, 800, 1));
  pixSetResolution(blank.get(), 300, 300);
  EXPECT_TRUE(GridZones(blank.get(), 0, 15).empty());
}

}  // namespace
}  // namespace pgorient_host
