// SampleTrace: what the host saw of one AutoOrient call, for the debug
// picture. The library reports nothing of its own, so the trace rebuilds
// its view from the requests: where each sample was cut (by finding the
// unturned sample on the page), the four scores the library computes from
// the answers given, and whether the published thresholds accept them.
#ifndef PGORIENT_HOST_SAMPLE_TRACE_H
#define PGORIENT_HOST_SAMPLE_TRACE_H

#include <cstdint>
#include <vector>

#include "pgorient/pgorient.h"
#include "tesseract_model.h"

namespace pgorient_host {

struct TracedSample {
  int number = 0;     // order in the call, from 0
  bool line = false;  // a line of the host's layout, drawn for the fallback pass
  int zone = -1, lineIndex = -1;
  bool found = false;     // rect is known
  OrtRect rect{};         // on the page, inclusive
  bool vertical = false;  // its text runs vertically (unturned)
  int positions = 0;      // positions read, 4 when complete
  double scores[4] = {255.0, 255.0, 255.0, 255.0};
  bool accepted = false;  // by the library's acceptance test for its kind
};

// The library's acceptance tests, recomputed with the published thresholds
// of thresholdMode (only its low 16 bits count).
bool SampleScoresAccepted(const double scores[4], int32_t thresholdMode);
bool LineScoresAccepted(const double scores[4], int32_t thresholdMode);
// Clear scores: the lowest within the clear limit, the runner-up more than
// the margin limit above it.
bool ScoresClear(const double scores[4], int32_t thresholdMode);

// Where a sample image cut from the page lies: the sample's rows are whole
// bytes of page rows, so it is searched at byte columns. Exact copies win;
// otherwise the sample whose black pixels all lie on the page's and that
// differs least (erased rule lines) is taken. False when there is none.
bool LocateSample(const uint8_t* const* pageRows, int pageWidth, int pageHeight,
                  const uint8_t* const* sampleRows, int sampleWidth, int sampleHeight,
                  OrtRect& rect);

// The host's view of the content box: each side moved in from a margin of
// 32 pixels to the first row or column with at least x-resolution * 15 / 300
// black pixels.
OrtRect ContentBoxOf(const uint8_t* const* pageRows, int width, int height, int xRes);

class SampleTrace {
 public:
  // Without locate, samples are not searched on the page and the content
  // box is not worked out: only the scores and verdicts are kept.
  explicit SampleTrace(bool locate = true) : locate_(locate) {}

  // A new AutoOrient call on a page: what the last one left is dropped. The
  // rows are read until the call ends.
  void StartCall(const uint8_t* const* pageRows, int width, int height, int xRes,
                 int32_t thresholdMode);
  // The host drew a line of its layout (rect in page pixels) for the
  // fallback pass; the next four readings are that line's.
  void LineDrawn(int zone, int lineIndex, const OrtRect& rect);
  // A recognizer request and the symbols the host reported for it.
  void Read(const RecogRequest& request, const std::vector<RecognizedSymbol>& symbols);

  const std::vector<TracedSample>& samples() const { return samples_; }
  OrtRect contentBox() const { return contentBox_; }
  int32_t thresholdMode() const { return thresholdMode_; }

 private:
  bool locate_;
  const uint8_t* const* pageRows_ = nullptr;
  int width_ = 0, height_ = 0;
  int32_t thresholdMode_ = 0;
  OrtRect contentBox_{};
  std::vector<TracedSample> samples_;
  bool pendingLine_ = false;
  TracedSample line_;
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_SAMPLE_TRACE_H
