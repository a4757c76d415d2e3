// The page, zones, layout and record of a ReadingScene.
#include "reading_scene.h"

#include "glyph_reader.h"

namespace pgorient_test {

// Builds the turned page, registers its lines as the host's layout and fills the caller's record
// for the chosen path. The record points into the scene's own members.
ReadingScene::ReadingScene(bool vertical, int32_t turns, OrientPath path, int32_t callerOrientation)
    : page_(TurnCounterclockwise(MakeGlyphPage(900, 1100, vertical), turns)) {
  zones_ = {ZoneAroundLines(page_, 0, 3), ZoneAroundLines(page_, 4, 7),
            ZoneAroundLines(page_, 8, 11)};
  AddPageLines(layout_, page_);
  Host().layout = &layout_;
  // Starts with no zones and no layout, which kRandom keeps; the other paths add theirs below.
  param = MakeParam(page_.page, nullptr, 0, nullptr, callerOrientation);
  param.recognizer = GlyphReadingRecognizer;
  if (path == OrientPath::kZones) {
    param.zones = zones_.data();
    param.zoneCount = static_cast<int32_t>(zones_.size());
  }
  if (path == OrientPath::kHostLines) {
    param.zoneCount = -5;
    param.layout = layout_.Layout();
  }
}

}  // namespace pgorient_test
