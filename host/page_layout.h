// PageLayout: Tesseract's layout analysis of a page as the library's
// HostLayout (text blocks as zones of kind 2 with their lines), the line
// drawing for the fallback pass, and text zones for the zone sampler.
#ifndef PGORIENT_HOST_PAGE_LAYOUT_H
#define PGORIENT_HOST_PAGE_LAYOUT_H

#include <cstdint>
#include <vector>

#include "packed_bitmap.h"
#include "pgorient/pgorient.h"
#include "tesseract_model.h"

namespace pgorient_host {

class PageLayout {
 public:
  // The fallback pass reads every line it is offered (four recognitions
  // each, and agreement ends only the current zone), so a page offers at
  // most this many of its lines, the longer ones, spread over the page.
  static constexpr int kMaxOfferedLines = 16;

  // Analyses page (1 bit) with the engine of analyser, at most at mostDpi
  // (TesseractModel::AnalyseLayout); pageBitmap is the same page as a row
  // table, which the HostLayout carries. Both must outlive the layout.
  PageLayout(TesseractModel& analyser, Pix* page, PackedBitmap& pageBitmap, int mostDpi);
  // A layout of given blocks of lines, for tests.
  PageLayout(Pix* page, PackedBitmap& pageBitmap, std::vector<LayoutBlock> blocks);
  PageLayout(const PageLayout&) = delete;
  PageLayout& operator=(const PageLayout&) = delete;

  HostLayout* host() { return &layout_; }
  const HostLayout* host() const { return &layout_; }
  // The lines offered to the fallback pass, by block.
  const std::vector<LayoutBlock>& offered() const { return blocks_; }
  int lineCount() const;  // lines found

  // One zone per text block found, kind 0 when most of its lines run
  // horizontally, 1 when most run vertically; inclusive rectangles.
  std::vector<OrtZone> TextZones() const;

  // The line-image protocol: phase 0 stores the line's size in lineDesc,
  // phase 1 draws the line into lineDesc.rows and sets its direction.
  // A zone or line the layout does not have gets size 0 and no drawing.
  int32_t DrawLine(int32_t zoneIndex, int32_t lineIndex, RecogRequest& lineDesc,
                   int32_t phase) const;

 private:
  void Publish(PackedBitmap& pageBitmap);

  Pix* page_;
  std::vector<LayoutBlock> found_;
  std::vector<LayoutBlock> blocks_;  // offered
  std::vector<HostLineSet> lineSets_;
  std::vector<HostZone> zones_;
  HostLayout layout_{};
};

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_PAGE_LAYOUT_H
