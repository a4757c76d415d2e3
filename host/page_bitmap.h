// PageBitmap: one bitmap of a page (as given, or with thickened strokes) as
// the library reads it, Tesseract's layout of it once analysed, and the
// AutoOrient calls made on it with the host's callbacks.
#ifndef PGORIENT_HOST_PAGE_BITMAP_H
#define PGORIENT_HOST_PAGE_BITMAP_H

#include <cstdint>
#include <memory>
#include <vector>

#include "library_rules.h"
#include "orient_settings.h"
#include "packed_bitmap.h"
#include "page_layout.h"
#include "page_recognizer.h"
#include "vote_recorder.h"

namespace pgorient_host {

struct CallResult {
  int32_t status = 0;
  int32_t orientation = 0;
  bool decided = false;       // the orientation is the library's decision, not a default
  std::vector<Scores> votes;  // as the host worked them out
};

class PageBitmap {
 public:
  // page (1 bit, with its resolution) and settings must outlive the bitmap.
  // With ZoneSource::kAuto the layout is analysed at once.
  PageBitmap(ModelSet& models, Pix* page, const OrientSettings& settings);

  // Analyses the layout unless that was done.
  void AnalyseLayout();
  bool analysed() const { return layout_ != nullptr; }
  // The layout's text blocks as zones (none before the analysis).
  const std::vector<OrtZone>& layoutZones() const { return layoutZones_; }

  // One AutoOrient call: the caller's zones or the random search, or with
  // layoutZones the layout's blocks. The layout, once analysed, goes with it.
  CallResult Call(bool layoutZones, PageRecognizer& recognizer, VoteRecorder& recorder);

  double layoutMs() const { return layoutMs_; }
  int layoutLines() const { return layout_ ? layout_->lineCount() : 0; }

 private:
  ModelSet& models_;
  Pix* page_;
  const OrientSettings& settings_;
  PackedBitmap bitmap_;
  std::unique_ptr<PageLayout> layout_;
  double layoutMs_ = 0;
  std::vector<OrtZone> zones_;        // given or from the layout
  std::vector<OrtZone> layoutZones_;  // the layout's blocks
  OrientParam param_{};
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_PAGE_BITMAP_H
