// A scripted host for the AutoOrient tests: a recognizer that reports a
// scripted score per position, a line-image callback over a HostLayout built
// in the test, call logs, and the caller's record with its byte check.
#ifndef PGORIENT_TESTS_SUPPORT_SCRIPTED_HOST_H
#define PGORIENT_TESTS_SUPPORT_SCRIPTED_HOST_H

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "glyph_page.h"
#include "pgorient/pgorient.h"

namespace pgorient_test {

// Distances per position for one sample; kSilent reports nothing (255.0).
using ScriptedScores = std::array<int32_t, 4>;
constexpr int32_t kSilent = 255;
constexpr ScriptedScores kNoAnswer = {kSilent, kSilent, kSilent, kSilent};

struct RecogCall {
  int32_t width;
  int32_t height;
  uint8_t direction;
};

struct LineCall {
  int32_t zone;
  int32_t line;
  int32_t phase;
  int64_t liveBlocks;   // blocks the library held when the host was called
  int64_t allocations;  // allocations made so far in the call
  bool rowsGiven;       // phase 1: the library handed rows to draw into
  bool rowsWhite;       // phase 1: every byte of those rows was 0
};

constexpr int32_t kAsGiven = INT32_MIN;

// What the host does with one of its lines.
struct HostLine {
  int32_t width = 120;
  int32_t height = 40;
  uint8_t direction = 0;
  bool reportSize = true;            // phase 0 stores the size
  int32_t drawnWidth = kAsGiven;     // phase 1 stores this width unless kAsGiven
  int32_t drawnHeight = kAsGiven;    // and this height
  const TestPage* source = nullptr;  // copied from this page at (sourceLeft, sourceTop)
  int32_t sourceLeft = 0;
  int32_t sourceTop = 0;
};

// The host's layout: zones of a kind, each with its lines.
class TestLayout {
 public:
  void AddZone(uint8_t kind, std::vector<HostLine> lines);
  // The page size the layout reports; 2480 x 3508 unless set.
  void SetPageSize(int32_t width, int32_t height);
  // The layout as the library reads it; valid while this object lives and
  // no zone is added.
  HostLayout* Layout();
  const HostLine& Line(int32_t zone, int32_t line) const;

 private:
  HostLayout layout_ = {};
  int32_t pageWidth_ = 2480;
  int32_t pageHeight_ = 3508;
  std::vector<HostZone> zones_;
  std::vector<HostLineSet> lineSets_;
  std::vector<std::vector<HostLine>> lines_;
};

// The lines of a glyph page as the host would draw them.
void AddPageLines(TestLayout& layout, const GlyphPage& page, uint8_t kind = 2);

// The host's state during one test.
struct DriverHost {
  std::vector<ScriptedScores> script;  // sample s, position p: call 4 * s + p
  std::vector<RecogCall> recogCalls;
  std::vector<LineCall> lineCalls;
  const TestLayout* layout = nullptr;
  // The line drawer sets the black pixels only, trusting the rows it is
  // handed to be white.
  bool drawInkOnly = false;
  // Runs inside every recognizer call, after the scripted answer.
  std::function<void(RecogRequest*)> onRecognize;
};

DriverHost& Host();
// A fresh host; also resets the allocator's counts.
void ResetHost();

int32_t ScriptedScoreRecognizer(RecogRequest* request);
int32_t TestLineImage(HostLayout* layout, RecogRequest* request, int32_t zoneIndex,
                      int32_t lineIndex, RecogRequest* lineDesc, int32_t phase);
// Reports one character with the given distance through the request's collector.
void ReportCharacter(RecogRequest* request, int32_t distance);

// The caller's record for a page at 300 dots per inch with the test host's
// callbacks, every byte the library must not read filled with junk.
OrientParam MakeParam(const TestPage& page, const OrtZone* zones, int32_t zoneCount,
                      HostLayout* layout, int32_t orientation);

// Calls AutoOrient and checks that no byte of the record but orientation changed.
int32_t CallAutoOrient(OrientParam* param, int32_t thresholdMode);

// A fresh host for every test, and no block left behind by any call.
class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  int64_t liveBlocks_ = 0;
};

// The horizontal glyph page, upright, 1000 x 1400: 22 lines of 24 glyphs.
const GlyphPage& StandardPage();

}  // namespace pgorient_test

#endif
