// Turning keeps every depth, palette and alpha exactly: each turn against
// Leptonica's own quarter turns.
#include "turn_pix.h"

#include <gtest/gtest.h>

namespace {

using pgorient_host::PixPtr;

// Pixels that differ everywhere, so that any misplaced one shows.
PixPtr Pattern(int depth, int samples, int colours) {
  // The sides differ, so a turn that forgets to swap them shows, and 37 is no multiple of 8, so
  // 1-bit rows end inside a byte.
  PixPtr pix(pixCreate(37, 21, depth));
  // Without alpha, the fourth byte of a 32-bit pixel means nothing.
  const l_uint32 top = depth == 32 ? (samples == 4 ? 0xffffffffu : 0xffffff00u) : (1u << depth) - 1;
  for (l_int32 y = 0; y < 21; ++y)
    for (l_int32 x = 0; x < 37; ++x) {
      // Unsigned products wrap by definition, which scatters the values over all 32 bits. With a
      // palette the value is then reduced to an index below colours, for example 0 to 199 for 200
      // colours, so no pixel points past the last entry.
      const l_uint32 value =
          (static_cast<l_uint32>(x) * 2654435761u) ^ (static_cast<l_uint32>(y) * 40503u);
      pixSetPixel(pix.get(), x, y,
                  (colours > 0 ? value % static_cast<l_uint32>(colours) : value) & top);
    }
  if (colours > 0) {
    PIXCMAP* map = pixcmapCreate(depth);
    // Entry 1 becomes (40, 225, 7); the test looks up its green, 225, after each turn.
    for (int i = 0; i < colours; ++i) pixcmapAddColor(map, 40 * i, 255 - 30 * i, 7 * i);
    // The pix owns the map from here on, so it is not freed separately.
    pixSetColormap(pix.get(), map);
  }
  pixSetSpp(pix.get(), samples);
  // Different values for the two axes make a missed swap visible.
  pixSetResolution(pix.get(), 300, 200);
  return pix;
}

bool SamePixels(Pix* a, Pix* b) {
  l_int32 same = 0;
  // A comparison that fails to run counts as different.
  return pixEqualWithAlpha(a, b, 1, &same) == 0 && same == 1;
}

TEST(TurnPixTest, TurnsEveryDepthPaletteAndAlphaExactly) {
  const struct {
    const char* name;
    int depth, samples, colours;
  } cases[] = {{"1-bit", 1, 1, 0},        {"1-bit palette", 1, 1, 2}, {"2-bit palette", 2, 1, 4},
               {"4-bit gray", 4, 1, 0},   {"8-bit gray", 8, 1, 0},    {"8-bit palette", 8, 1, 200},
               {"16-bit gray", 16, 1, 0}, {"RGB", 32, 3, 0},          {"RGBA", 32, 4, 0}};
  for (const auto& c : cases) {
    PixPtr source = Pattern(c.depth, c.samples, c.colours);
    for (int turns = 0; turns < 4; ++turns) {
      PixPtr turned = pgorient_tools::TurnClockwise(source.get(), turns);
      PixPtr expected(pixRotateOrth(source.get(), turns));
      EXPECT_TRUE(SamePixels(turned.get(), expected.get())) << c.name << " by " << turns;
      EXPECT_EQ(pixGetSpp(turned.get()), c.samples) << c.name;
      PIXCMAP* map = pixGetColormap(turned.get());
      // Must stop the test on a mismatch, since the checks below depend on whether there is a map.
      ASSERT_EQ(map != nullptr, c.colours > 0) << c.name;
      if (map != nullptr) {
        EXPECT_EQ(pixcmapGetCount(map), c.colours);
        l_int32 r = 0, g = 0, b = 0;
        pixcmapGetColor(map, 1, &r, &g, &b);
        EXPECT_EQ(g, 225) << c.name;
      }
      // An odd number of turns swaps the axes, so 300 x 200 dpi becomes 200 x 300; an even number
      // keeps them.
      EXPECT_EQ(pixGetXRes(turned.get()), turns % 2 == 1 ? 200 : 300) << c.name;
      EXPECT_EQ(pixGetYRes(turned.get()), turns % 2 == 1 ? 300 : 200) << c.name;
    }
  }
}

}  // namespace
