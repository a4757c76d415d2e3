// PageAttempt: the AutoOrient calls on one bitmap of a page, all answered by
// the page's one recognizer: the random search (or the given zones), then
// with the host's layout for the fallback pass, then with the layout's text
// blocks as zones.
#ifndef PGORIENT_HOST_PAGE_ATTEMPT_H
#define PGORIENT_HOST_PAGE_ATTEMPT_H

#include <cstdint>
#include <memory>
#include <vector>

#include "packed_bitmap.h"
#include "page_layout.h"
#include "page_orienter.h"
#include "page_recognizer.h"
#include "vote_replay.h"

namespace pgorient_host {

struct CallResult {
  int32_t status = 0;
  int32_t orientation = 0;
  bool decided = false;       // the orientation is the library's decision, not a default
  std::vector<Scores> votes;  // as the host worked them out
};

class PageAttempt {
 public:
  // page (1 bit, with its resolution) must outlive the attempt.
  PageAttempt(ModelSet& models, Pix* page, const OrientSettings& settings,
              PageRecognizer& recognizer);

  // Asks until a call decides or every kind of call was made once; asked
  // again (in the other language), it makes them again.
  CallResult Run();

  // The last call once more, for its time alone: every answer comes from the
  // recognizer's memory.
  double TimeLastCall();

  double layoutMs() const { return layoutMs_; }
  int layoutLines() const { return layout_ ? layout_->lineCount() : 0; }

 private:
  CallResult Call(const OrientParam& asked);
  void Analyse();

  ModelSet& models_;
  Pix* page_;
  const OrientSettings& settings_;
  PageRecognizer& recognizer_;
  PackedBitmap bitmap_;
  SampleTrace votesOnly_{false};
  SampleTrace* trace_;
  std::unique_ptr<PageLayout> layout_;
  double layoutMs_ = 0;
  std::vector<OrtZone> zones_;        // given or from the layout
  std::vector<OrtZone> layoutZones_;  // the layout's blocks, for the last call
  OrientParam param_{};
  OrientParam zoned_{};
  const OrientParam* last_ = nullptr;
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_PAGE_ATTEMPT_H
