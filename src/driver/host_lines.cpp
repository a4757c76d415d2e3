// The fallback pass: every line of the host's kind-2 zones is drawn by the
// host, scored as it stands in four positions and judged like a sample.
#include "driver/host_lines.h"

#include <cstring>

#include "decide/accept_scores.h"
#include "decide/vote_consistency.h"
#include "driver/fresh_scores.h"
#include "image/dib.h"
#include "state/ort_state.h"

namespace pgorient {

namespace {

constexpr uint8_t kLineZoneKind = 2;

enum class LineEnd { kNextLine, kZoneDone };

// A size the host may report for a line: at least one pixel each way, and a
// padded 1-bit buffer whose byte count stays within signed 32 bits, the
// limit of the library's size arithmetic. The layout's page size bounds
// nothing: a host may report none, or draw its lines at another scale.
bool IsUsableLineSize(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return false;
  const int64_t stride = 4 * ((static_cast<int64_t>(width) + 31) / 32);
  return stride * height <= INT32_MAX;
}

int32_t Smaller(int32_t a, int32_t b) { return a < b ? a : b; }

// Asks the host for line i of zone z, scores it and stores it as a vote when
// it passes. The line image holds pixels only inside this function.
LineEnd VoteOnLine(OrientRun& run, HostLayout* layout, int32_t z, int32_t i, COrtImage& lineImage) {
  // Cleared for every line: a host that reports no size must not get the
  // previous line's size, nor rows that went back with it.
  RecogRequest lineDesc;
  std::memset(&lineDesc, 0, sizeof lineDesc);
  run.context.RequestLineImage(layout, z, i, &lineDesc, 0);
  const int32_t madeWidth = lineDesc.width;
  const int32_t madeHeight = lineDesc.height;
  if (!IsUsableLineSize(madeWidth, madeHeight)) return LineEnd::kNextLine;
  if (lineImage.Create(madeWidth, madeHeight, 1) == 0) {
    lineImage.Release();
    return LineEnd::kNextLine;
  }
  // White, so that a host that draws only its ink hands back only its ink.
  lineImage.ClearPixels();

  lineDesc.rows = lineImage.rows;
  run.context.RequestLineImage(layout, z, i, &lineDesc, 1);
  // The host may lower the size to what it drew; a size raised beyond the
  // image it was given is cut back to that image.
  const int32_t w = Smaller(lineDesc.width, madeWidth);
  const int32_t h = Smaller(lineDesc.height, madeHeight);
  bool scored = false;
  if (w > 0 && h > 0) {
    lineImage.width = w;
    lineImage.height = h;
    OrtRect samples[2] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    samples[lineDesc.direction == 0 ? 0 : 1] = OrtRect{0, 0, w - 1, h - 1};
    scored = ScoreFreshly(samples, &run.vote, &run.context, &lineImage, 1);
  }
  lineImage.Release();
  if (!scored || !AcceptLineScores(run.vote.scores, run.thresholds)) return LineEnd::kNextLine;

  run.status = PGORIENT_STATUS_OK;
  run.vote.sampleNo = run.voteCounter;
  if (run.votes.Append(run.vote) < 0) {
    run.status = PGORIENT_STATUS_NO_MEMORY;
    return LineEnd::kZoneDone;
  }
  if (run.votes.count >= 3 && CheckVoteConsistency(run.votes) == 1) {
    run.status = PGORIENT_STATUS_OK;
    return LineEnd::kZoneDone;
  }
  ++run.voteCounter;
  return LineEnd::kNextLine;
}

}  // namespace

void VoteOnHostLines(OrientRun& run) {
  HostLayout* const layout = ortState.param.layout;
  COrtImage lineImage;
  // The zone count is read again before every zone, as the host keeps it.
  for (int32_t z = 0; z < layout->zoneList.count; ++z) {
    const HostZone* const zones = static_cast<const HostZone*>(layout->zoneList.data);
    if (zones == nullptr) break;
    const HostZone& zone = zones[z];
    if (zone.kind != kLineZoneKind || zone.lineSet == nullptr) continue;
    const int32_t lineCount = zone.lineSet->numLines;
    for (int32_t i = 0; i < lineCount; ++i) {
      if (VoteOnLine(run, layout, z, i, lineImage) == LineEnd::kZoneDone) break;
    }
  }
}

}  // namespace pgorient
