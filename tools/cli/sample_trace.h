// SampleTrace: where the library cut each sample of a call, for the debug
// picture. The library reports nothing of its own, so the trace finds each
// unturned sample image on the page, and the host's own content box.
#ifndef PGORIENT_TOOLS_SAMPLE_TRACE_H
#define PGORIENT_TOOLS_SAMPLE_TRACE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "pgorient/pgorient.h"
#include "vote_recorder.h"

namespace pgorient_tools {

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

class SampleTrace : public pgorient_host::SampleObserver {
 public:
  void StartCall(const OrientParam& param) override;
  void Shown(const RecogRequest& request, size_t number,
             const pgorient_host::RecordedSample& sample) override;

  // The last call's content box, and where its sample was cut, if found.
  OrtRect contentBox() const { return contentBox_; }
  std::optional<OrtRect> Located(size_t sample) const;

 private:
  const uint8_t* const* pageRows_ = nullptr;
  int width_ = 0, height_ = 0;
  OrtRect contentBox_{};
  std::vector<std::optional<OrtRect>> located_;
};

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_SAMPLE_TRACE_H
