// Ink by local contrast, from window sums that slide down the columns and
// then along each row, so that each pixel costs the same at any window size.
#include "local_contrast.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pgorient_tools {
namespace {

// Keeps every sum and index of a window within range.
constexpr int kMostHalf = 1 << 16;

// Index i of a row or column of n pixels, mirrored at both ends (the edge
// pixel repeated) as often as it takes.
int Mirrored(int i, int n) {
  const int64_t period = 2 * static_cast<int64_t>(n);
  int64_t at = i % period;
  if (at < 0) at += period;
  return static_cast<int>(at < n ? at : period - 1 - at);
}

}  // namespace

pgorient_host::PixPtr LocalContrastInk(Pix* gray, int half, double share) {
  if (gray == nullptr || pixGetDepth(gray) != 8 || pixGetColormap(gray) != nullptr || half < 1 ||
      half > kMostHalf)
    return nullptr;
  const int width = pixGetWidth(gray), height = pixGetHeight(gray);
  pgorient_host::PixPtr ink(pixCreate(width, height, 1));
  if (!ink) return nullptr;
  pixCopyResolution(ink.get(), gray);
  const l_uint32* grayData = pixGetData(gray);
  const int grayWpl = pixGetWpl(gray);
  l_uint32* inkData = pixGetData(ink.get());
  const int inkWpl = pixGetWpl(ink.get());

  // Each column's sums over the window's rows around the row at hand.
  std::vector<uint64_t> columnSum(static_cast<size_t>(width)), columnSquares(columnSum.size());
  auto addRow = [&](int y, bool add) {
    const l_uint32* row = grayData + static_cast<ptrdiff_t>(y) * grayWpl;
    for (int x = 0; x < width; ++x) {
      const uint64_t v = GET_DATA_BYTE(row, x);
      columnSum[static_cast<size_t>(x)] += add ? v : 0 - v;
      columnSquares[static_cast<size_t>(x)] += add ? v * v : 0 - v * v;
    }
  };
  for (int dy = -half; dy <= half; ++dy) addRow(Mirrored(dy, height), true);

  // The columns that enter and leave the window as it moves on to column x.
  std::vector<size_t> entering(columnSum.size()), leaving(columnSum.size());
  for (int x = 1; x < width; ++x) {
    entering[static_cast<size_t>(x)] = static_cast<size_t>(Mirrored(x + half, width));
    leaving[static_cast<size_t>(x)] = static_cast<size_t>(Mirrored(x - half - 1, width));
  }
  const double perPixel = 1 / (static_cast<double>(2 * half + 1) * (2 * half + 1));
  for (int y = 0; y < height; ++y) {
    if (y > 0) {
      addRow(Mirrored(y - half - 1, height), false);
      addRow(Mirrored(y + half, height), true);
    }
    uint64_t sum = 0, squares = 0;
    for (int dx = -half; dx <= half; ++dx) {
      const auto at = static_cast<size_t>(Mirrored(dx, width));
      sum += columnSum[at];
      squares += columnSquares[at];
    }
    const l_uint32* grayRow = grayData + static_cast<ptrdiff_t>(y) * grayWpl;
    l_uint32* inkRow = inkData + static_cast<ptrdiff_t>(y) * inkWpl;
    for (int x = 0; x < width; ++x) {
      if (x > 0) {
        const size_t in = entering[static_cast<size_t>(x)], out = leaving[static_cast<size_t>(x)];
        sum += columnSum[in] - columnSum[out];
        squares += columnSquares[in] - columnSquares[out];
      }
      // v < m (1 - share) + m share s / 128, squared so as to need no root.
      const double mean = static_cast<double>(sum) * perPixel;
      const double above = GET_DATA_BYTE(grayRow, x) - mean * (1 - share);
      if (above >= 0) {
        const double variance = static_cast<double>(squares) * perPixel - mean * mean;
        const double reach = mean * share / 128;
        if (above * above >= reach * reach * variance) continue;
      }
      SET_DATA_BIT(inkRow, x);
    }
  }
  return ink;
}

}  // namespace pgorient_tools
