// The scripted host of the AutoOrient tests.
#include "scripted_host.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "failing_allocator.h"

namespace pgorient_test {

namespace {
// Plays the host's side of AutoOrient from one shared DriverHost, which tests fill with a script
// and a layout and whose logs they read afterwards. The recognizer answers by call number, and the
// line callback reports a size in phase 0 and draws in the other phase. Records are filled with a
// junk byte before their known fields are set, so a read of an unset field does not find a
// harmless zero. DriverTest resets this state around each test and compares the live block counts.
constexpr uint16_t kCharCode = 0x4E00;
constexpr uint8_t kJunk = 0xA5;

DriverHost& HostStorage() {
  static DriverHost host;
  return host;
}

size_t RowBytes(const RecogRequest* lineDesc) {
  return static_cast<size_t>((lineDesc->width + 7) / 8);
}

// Compares whole bytes, so the padding bits after the last pixel must be 0 too.
bool RowsWhite(const RecogRequest* lineDesc) {
  for (int32_t y = 0; y < lineDesc->height; ++y) {
    const uint8_t* const row = lineDesc->rows[y];
    for (size_t b = 0; b < RowBytes(lineDesc); ++b) {
      if (row[b] != 0) return false;
    }
  }
  return true;
}

void CopyLine(const HostLine& line, bool inkOnly, RecogRequest* lineDesc) {
  for (int32_t y = 0; y < lineDesc->height; ++y) {
    uint8_t* const row = lineDesc->rows[y];
    // With inkOnly the old contents stay, so bits left in the rows would show up in the drawn
    // line.
    if (!inkOnly) std::memset(row, 0, RowBytes(lineDesc));
    // A line without a source draws no ink; its rows are still cleared unless inkOnly is set.
    if (line.source == nullptr) continue;
    for (int32_t x = 0; x < lineDesc->width; ++x) {
      if (line.source->Get(line.sourceLeft + x, line.sourceTop + y)) {
        row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
      }
    }
  }
}
}  // namespace

void TestLayout::AddZone(uint8_t kind, std::vector<HostLine> lines) {
  HostZone zone = {};
  std::memset(&zone, kJunk, sizeof zone);
  zone.kind = kind;
  zones_.push_back(zone);
  HostLineSet set = {};
  std::memset(&set, kJunk, sizeof set);
  set.numLines = static_cast<int32_t>(lines.size());
  lineSets_.push_back(set);
  lines_.push_back(std::move(lines));
}

void TestLayout::SetPageSize(int32_t width, int32_t height) {
  pageWidth_ = width;
  pageHeight_ = height;
}

HostLayout* TestLayout::Layout() {
  std::memset(&layout_, kJunk, sizeof layout_);
  layout_.width = pageWidth_;
  layout_.height = pageHeight_;
  layout_.pageRows = nullptr;
  // The pointers are set here, not in AddZone, because a later push_back may move the elements of
  // lineSets_.
  for (size_t i = 0; i < zones_.size(); ++i) zones_[i].lineSet = &lineSets_[i];
  layout_.zoneList.count = static_cast<int32_t>(zones_.size());
  layout_.zoneList.data = zones_.empty() ? nullptr : zones_.data();
  return &layout_;
}

const HostLine& TestLayout::Line(int32_t zone, int32_t line) const {
  return lines_[static_cast<size_t>(zone)][static_cast<size_t>(line)];
}

void AddPageLines(TestLayout& layout, const GlyphPage& page, uint8_t kind) {
  std::vector<HostLine> lines;
  for (const OrtRect& r : page.lines) {
    HostLine line;
    // Rectangles are inclusive: left 64 and right 91 make a width of 28.
    line.width = r.right - r.left + 1;
    line.height = r.bottom - r.top + 1;
    line.direction = page.vertical ? 1 : 0;
    line.source = &page.page;
    line.sourceLeft = r.left;
    line.sourceTop = r.top;
    lines.push_back(line);
  }
  layout.AddZone(kind, std::move(lines));
}

DriverHost& Host() { return HostStorage(); }

void ResetHost() {
  // Assigning a fresh host drops the script, logs, layout pointer and hook together.
  HostStorage() = DriverHost();
  ResetAllocator();
}

void ReportCharacter(RecogRequest* request, int32_t distance) {
  uint8_t candidate[16];
  std::memset(candidate, kJunk, sizeof candidate);
  // The code is stored low byte first, 00 then 4E, and the distance is cut to one byte at index
  // 10.
  candidate[0] = static_cast<uint8_t>(kCharCode & 0xFF);
  candidate[1] = static_cast<uint8_t>(kCharCode >> 8);
  candidate[10] = static_cast<uint8_t>(distance);
  request->collect(kCharCode, 1, 2, 3, 4, candidate, 0, 0, 0, request->context);
}

int32_t ScriptedScoreRecognizer(RecogRequest* request) {
  DriverHost& host = Host();
  // Read before the push below, so the first call has number 0.
  const size_t call = host.recogCalls.size();
  host.recogCalls.push_back(RecogCall{request->width, request->height, request->direction});
  // Four calls make a sample: call 6 is sample 1, position 2. Calls past the end of the script
  // stay silent.
  const size_t sample = call / 4;
  const int32_t distance = sample < host.script.size() ? host.script[sample][call % 4] : kSilent;
  if (distance != kSilent) ReportCharacter(request, distance);
  if (host.onRecognize) host.onRecognize(request);
  return 0;
}

int32_t TestLineImage(HostLayout* /*layout*/, RecogRequest* request, int32_t zoneIndex,
                      int32_t lineIndex, RecogRequest* lineDesc, int32_t phase) {
  DriverHost& host = Host();
  EXPECT_EQ(request->direction, 2);
  const bool rowsGiven = lineDesc->rows != nullptr;
  // Logged before CopyLine, which would hide whether the rows arrived white. RowsWhite runs only
  // when rows were given, since it dereferences them.
  host.lineCalls.push_back(LineCall{zoneIndex, lineIndex, phase, LiveBlocks(), AllocationCount(),
                                    rowsGiven, phase == 1 && rowsGiven && RowsWhite(lineDesc)});
  // Lines come from the registered layout, not from the argument, so host.layout must be set
  // before the call.
  const HostLine& line = host.layout->Line(zoneIndex, lineIndex);
  if (phase == 0) {
    if (line.reportSize) {
      lineDesc->width = line.width;
      lineDesc->height = line.height;
    }
    return 0;
  }
  // Drawing comes before the size overrides, because CopyLine takes its extents from lineDesc; a
  // larger drawnWidth set first would make it write further.
  CopyLine(line, host.drawInkOnly, lineDesc);
  lineDesc->direction = line.direction;
  if (line.drawnWidth != kAsGiven) lineDesc->width = line.drawnWidth;
  if (line.drawnHeight != kAsGiven) lineDesc->height = line.drawnHeight;
  return 0;
}

OrientParam MakeParam(const TestPage& page, const OrtZone* zones, int32_t zoneCount,
                      HostLayout* layout, int32_t orientation) {
  OrientParam param;
  std::memset(&param, kJunk, sizeof param);
  param.width = page.width;
  param.height = page.height;
  param.pageRows = page.Rows();
  param.xRes = 300;
  param.yRes = 300;
  param.zoneCount = zoneCount;
  param.zones = zones;
  param.recognizer = ScriptedScoreRecognizer;
  param.lineImage = TestLineImage;
  param.orientation = orientation;
  param.layout = layout;
  return param;
}

// Snapshots the record around the call and compares the bytes on either side of orientation,
// padding included, so only that field may differ.
int32_t CallAutoOrient(OrientParam* param, int32_t thresholdMode) {
  unsigned char before[sizeof(OrientParam)];
  std::memcpy(before, param, sizeof before);
  const int32_t status = AutoOrient(param, thresholdMode);
  unsigned char after[sizeof(OrientParam)];
  std::memcpy(after, param, sizeof after);
  const size_t at = offsetof(OrientParam, orientation);
  EXPECT_EQ(std::memcmp(before, after, at), 0) << "bytes before orientation changed";
  const size_t rest = at + sizeof(int32_t);
  EXPECT_EQ(std::memcmp(before + rest, after + rest, sizeof before - rest), 0)
      << "bytes after orientation changed";
  return status;
}

void DriverTest::SetUp() {
  ResetHost();
  // Taken after the reset, so TearDown compares against the count this test began with.
  liveBlocks_ = LiveBlocks();
}

void DriverTest::TearDown() {
  // Must precede ResetHost, which also resets the allocator's counts.
  EXPECT_EQ(LiveBlocks(), liveBlocks_) << "blocks left behind";
  ResetHost();
}

const GlyphPage& StandardPage() {
  // Built on first use and then shared by later callers, hence const.
  static const GlyphPage page = MakeGlyphPage(1000, 1400, false);
  return page;
}

}  // namespace pgorient_test
