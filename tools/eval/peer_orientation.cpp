// Tesseract's orientation and script detection as the peer.
#include "peer_orientation.h"

#include <tesseract/baseapi.h>

#include <chrono>
#include <stdexcept>

namespace pgorient_tools {

// The peer reports the page as turned that many degrees clockwise, so the
// page takes the rest of the full turn to come upright.
int OrientationFromPeerDegrees(int degrees) {
  const int turns = ((degrees / 90) % 4 + 4) % 4;
  return (4 - turns) % 4;
}

PeerOrienter::PeerOrienter(const std::string& tessdataDir)
    : api_(std::make_unique<tesseract::TessBaseAPI>()) {
  api_->SetVariable("debug_file", "/dev/null");
  if (api_->Init(tessdataDir.c_str(), "osd", tesseract::OEM_TESSERACT_ONLY) != 0)
    throw std::runtime_error("Cannot load osd.traineddata from " + tessdataDir +
                             "; install the Debian package tesseract-ocr-osd.");
  api_->SetPageSegMode(tesseract::PSM_OSD_ONLY);
}

PeerOrienter::~PeerOrienter() { api_->End(); }

PeerAnswer PeerOrienter::Detect(Pix* page) {
  PeerAnswer answer;
  const auto start = std::chrono::steady_clock::now();
  api_->SetImage(page);
  const int dpi = static_cast<int>(pixGetYRes(page));
  if (dpi > 0) api_->SetSourceResolution(dpi);
  int degrees = 0;
  float scriptConfidence = 0;
  const char* script = nullptr;
  answer.decided =
      api_->DetectOrientationScript(&degrees, &answer.confidence, &script, &scriptConfidence);
  api_->Clear();
  answer.ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (answer.decided) answer.orientation = OrientationFromPeerDegrees(degrees);
  return answer;
}

}  // namespace pgorient_tools
