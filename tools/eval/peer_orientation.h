// The peer the tool is measured against: Tesseract's own orientation
// detection (osd.traineddata) on the whole page, answered in this tool's
// orientation code.
#ifndef PGORIENT_TOOLS_PEER_ORIENTATION_H
#define PGORIENT_TOOLS_PEER_ORIENTATION_H

#include <memory>
#include <string>

#include "leptonica_handles.h"

namespace tesseract {
class TessBaseAPI;
}

namespace pgorient_tools {

struct PeerAnswer {
  bool decided = false;  // the peer found script to judge by
  int orientation = 0;   // clockwise quarter turns that bring the page upright
  float confidence = 0;  // the peer's own orientation confidence
  double ms = 0;
};

// The peer's answer in degrees (the turn it reports the page to have) as an
// orientation code.
int OrientationFromPeerDegrees(int degrees);

class PeerOrienter {
 public:
  // Loads osd.traineddata. Throws std::runtime_error naming the Debian
  // package when it cannot.
  explicit PeerOrienter(const std::string& tessdataDir);
  ~PeerOrienter();
  PeerOrienter(const PeerOrienter&) = delete;
  PeerOrienter& operator=(const PeerOrienter&) = delete;

  PeerAnswer Detect(Pix* page);

 private:
  std::unique_ptr<tesseract::TessBaseAPI> api_;
};

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_PEER_ORIENTATION_H
