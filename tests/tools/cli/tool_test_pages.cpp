// Leptonica and streams around the sample pages.
#include "tool_test_pages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host_test_support.h"

namespace pgorient_test_tools {

using pgorient_host::PixPtr;

std::string Sample(const char* name) { return pgorient_test_host::SamplesDir() + "/" + name; }

PixPtr ReadPix(const std::string& path) {
  PixPtr pix(pixRead(path.c_str()));
  // EXPECT records the failure without ending the test, so the caller can still get a null page.
  EXPECT_TRUE(pix) << path;
  return pix;
}

void WritePix(Pix* pix, const std::string& path, int format) {
  EXPECT_EQ(pixWrite(path.c_str(), pix, format), 0) << path;
}

bool SamePixels(Pix* a, Pix* b) {
  l_int32 same = 0;
  // A null page or a comparison that cannot run counts as different, so an error never passes as
  // equality.
  return a != nullptr && b != nullptr && pixEqualWithAlpha(a, b, 1, &same) == 0 && same == 1;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so a reader can open the file right
  // after the call.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<nlohmann::json> JsonLines(const std::string& out) {
  // parse throws on a line that is not JSON, a blank one included.
  std::vector<nlohmann::json> lines;
  std::istringstream stream(out);
  std::string line;
  while (std::getline(stream, line)) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

PixPtr GrayScan(Pix* bilevel) {
  PixPtr gray(pixConvert1To8(nullptr, bilevel, 235, 40));
  const l_int32 width = pixGetWidth(gray.get()), height = pixGetHeight(gray.get());
  for (l_int32 y = 0; y < height; ++y) {
    for (l_int32 x = 0; x < width; ++x) {
      l_uint32 value = 0;
      pixGetPixel(gray.get(), x, y, &value);
      // The shade grows from 0 at the left edge to at most 39 at the right: paper falls from 235
      // to 196 and ink from 40 to 1. Ink stays above 0, so the unsigned subtraction cannot wrap.
      pixSetPixel(gray.get(), x, y, value - static_cast<l_uint32>(40 * x / width));
    }
  }
  pixCopyResolution(gray.get(), bilevel);
  return gray;
}

}  // namespace pgorient_test_tools
