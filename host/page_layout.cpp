// Tesseract's page layout turned into the library's HostLayout records, and
// text lines cut from the page on the library's request.
#include "page_layout.h"

#include <algorithm>
#include <memory>

namespace pgorient_host {
namespace {

// Keeps lines at least three times as long as they are thick (a line of a
// character or two reads poorly in any turn) and, of those, at most
// maxLines spread evenly over the page, in their blocks and order.
std::vector<LayoutBlock> OfferedLines(std::vector<LayoutBlock> blocks, int maxLines) {
  int total = 0;
  for (auto& block : blocks) {
    block.erase(std::remove_if(block.begin(), block.end(),
                               [](const LayoutLine& line) {
                                 return std::max(line.width, line.height) <
                                        3 * std::min(line.width, line.height);
                               }),
                block.end());
    total += static_cast<int>(block.size());
  }
  if (total > maxLines) {
    int index = 0;
    int kept = 0;
    for (auto& block : blocks) {
      std::vector<LayoutLine> chosen;
      for (const LayoutLine& line : block) {
        // Line i is kept when it is the first to reach the next of maxLines even steps.
        if (static_cast<long>(index) * maxLines >= static_cast<long>(kept) * total) {
          chosen.push_back(line);
          ++kept;
        }
        ++index;
      }
      block = std::move(chosen);
    }
  }
  blocks.erase(
      std::remove_if(blocks.begin(), blocks.end(), [](const auto& b) { return b.empty(); }),
      blocks.end());
  return blocks;
}

}  // namespace

PageLayout::PageLayout(TesseractModel& analyser, Pix* page, PackedBitmap& pageBitmap, int mostDpi)
    : page_(page),
      found_(analyser.AnalyseLayout(page, mostDpi)),
      blocks_(OfferedLines(found_, kMaxOfferedLines)) {
  Publish(pageBitmap);
}

PageLayout::PageLayout(Pix* page, PackedBitmap& pageBitmap, std::vector<LayoutBlock> blocks)
    : page_(page), found_(blocks), blocks_(std::move(blocks)) {
  Publish(pageBitmap);
}

void PageLayout::Publish(PackedBitmap& pageBitmap) {
  lineSets_.resize(blocks_.size());
  zones_.resize(blocks_.size());
  for (size_t i = 0; i < blocks_.size(); ++i) {
    lineSets_[i] = HostLineSet{};
    lineSets_[i].numLines = static_cast<int32_t>(blocks_[i].size());
    zones_[i] = HostZone{};
    zones_[i].kind = 2;
    zones_[i].lineSet = &lineSets_[i];
  }
  layout_.width = pageBitmap.width();
  layout_.height = pageBitmap.height();
  layout_.pageRows = pageBitmap.rows();
  layout_.zoneList.count = static_cast<int32_t>(zones_.size());
  layout_.zoneList.capacity = layout_.zoneList.count;
  layout_.zoneList.data = zones_.data();
}

int PageLayout::lineCount() const {
  int count = 0;
  for (const auto& block : found_) count += static_cast<int>(block.size());
  return count;
}

std::vector<OrtZone> PageLayout::TextZones() const {
  std::vector<OrtZone> zones;
  for (const auto& block : found_) {
    OrtZone zone{};
    int left = block.front().left, top = block.front().top;
    int right = left + block.front().width - 1, bottom = top + block.front().height - 1;
    int vertical = 0;
    for (const LayoutLine& line : block) {
      left = std::min(left, line.left);
      top = std::min(top, line.top);
      right = std::max(right, line.left + line.width - 1);
      bottom = std::max(bottom, line.top + line.height - 1);
      if (line.vertical()) ++vertical;
    }
    zone.rect = {left, top, right, bottom};
    zone.kind = 2 * vertical > static_cast<int>(block.size()) ? 1 : 0;
    zones.push_back(zone);
  }
  return zones;
}

int32_t PageLayout::DrawLine(int32_t zoneIndex, int32_t lineIndex, RecogRequest& lineDesc,
                             int32_t phase) const {
  const bool known =
      zoneIndex >= 0 && static_cast<size_t>(zoneIndex) < blocks_.size() && lineIndex >= 0 &&
      static_cast<size_t>(lineIndex) < blocks_[static_cast<size_t>(zoneIndex)].size();
  if (!known) {
    if (phase == 0) lineDesc.width = lineDesc.height = 0;
    return 0;
  }
  const LayoutLine& line = blocks_[static_cast<size_t>(zoneIndex)][static_cast<size_t>(lineIndex)];
  if (phase == 0) {
    lineDesc.width = line.width;
    lineDesc.height = line.height;
    return 1;
  }
  // The library made rows of the phase-0 size; draw no more than that.
  if (lineDesc.rows == nullptr || lineDesc.width < line.width || lineDesc.height < line.height)
    return 0;
  lineDesc.width = line.width;
  lineDesc.height = line.height;
  lineDesc.direction = line.vertical() ? 1 : 0;
  BoxPtr box(boxCreate(line.left, line.top, line.width, line.height));
  PixPtr clip(box ? pixClipRectangle(page_, box.get(), nullptr) : nullptr);
  if (!clip || static_cast<int>(pixGetWidth(clip.get())) != line.width ||
      static_cast<int>(pixGetHeight(clip.get())) != line.height) {
    // Never leave the library's uncleared rows to be read as a line.
    for (int y = 0; y < line.height; ++y)
      std::fill_n(lineDesc.rows[y], (line.width + 7) / 8, uint8_t{0});
    return 0;
  }
  CopyPixToRows(clip.get(), lineDesc.rows);
  return 1;
}

}  // namespace pgorient_host
