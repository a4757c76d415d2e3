// ReadingScene: a turned glyph page with its zones and host lines, and the
// caller's record for one of the three paths of AutoOrient, read by the
// glyph-reading recognizer.
#ifndef PGORIENT_TESTS_SUPPORT_READING_SCENE_H
#define PGORIENT_TESTS_SUPPORT_READING_SCENE_H

#include <cstdint>
#include <vector>

#include "glyph_page.h"
#include "pgorient/pgorient.h"
#include "scripted_host.h"

namespace pgorient_test {

enum class OrientPath {
  kRandom,     // no zones, zoneCount 0
  kZones,      // three zones of four lines each
  kHostLines,  // no sampling attempt; the host draws the page's lines
};

// Registers its layout with the host; stays where it was made.
class ReadingScene {
 public:
  ReadingScene(bool vertical, int32_t turns, OrientPath path, int32_t callerOrientation);
  ReadingScene(const ReadingScene&) = delete;
  ReadingScene& operator=(const ReadingScene&) = delete;

  OrientParam param;

 private:
  GlyphPage page_;
  std::vector<OrtZone> zones_;
  TestLayout layout_;
};

}  // namespace pgorient_test

#endif
