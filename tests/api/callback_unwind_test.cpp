// A C++ exception thrown by a host callback passes through AutoOrient to the
// host: every block goes back, the caller's orientation is not written, and
// the next call, on the same thread or on another, runs as usual.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "failing_allocator.h"
#include "glyph_reader.h"
#include "pgorient/pgorient.h"
#include "reading_scene.h"
#include "scripted_host.h"

namespace pgorient_test {
namespace {

using CallbackUnwind = DriverTest;

struct HostFailure {};

int32_t throwAtCall = -1;  // host call (recognizer and line calls counted together) that throws
int32_t hostCalls = 0;

void ThrowAt() {
  if (hostCalls++ == throwAtCall) throw HostFailure();
}

// Answers first, so that the collector holds a block when the exception passes.
int32_t ThrowingRecognizer(RecogRequest* request) {
  const int32_t result = GlyphReadingRecognizer(request);
  ThrowAt();
  return result;
}

int32_t ThrowingLineImage(HostLayout* layout, RecogRequest* request, int32_t zoneIndex,
                          int32_t lineIndex, RecogRequest* lineDesc, int32_t phase) {
  ThrowAt();
  return TestLineImage(layout, request, zoneIndex, lineIndex, lineDesc, phase);
}

struct Answer {
  int32_t status;
  int32_t orientation;
};

// The call on a thread of its own. False when it has not returned within a
// bound far beyond its run, which only a call left waiting for a lock misses;
// the thread is then left behind, blocked.
bool ReturnsOnAnotherThread(OrientParam param, Answer* answer) {
  auto result = std::make_shared<std::promise<Answer>>();
  std::future<Answer> done = result->get_future();
  std::thread([result, param]() mutable {
    const int32_t status = AutoOrient(&param, 1);
    result->set_value(Answer{status, param.orientation});
  }).detach();
  if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return false;
  *answer = done.get();
  return true;
}

TEST_F(CallbackUnwind, NextCallsRunAfterAThrowingCallback) {
  const struct {
    const char* what;
    OrientPath path;
    int32_t throwAt;
  } cases[] = {
      {"first recognizer call, random search", OrientPath::kRandom, 0},
      {"sixth recognizer call, zones", OrientPath::kZones, 5},
      {"size request of the first line", OrientPath::kHostLines, 0},
      {"drawing request of the first line", OrientPath::kHostLines, 1},
      {"recognizer reading a host line", OrientPath::kHostLines, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetHost();
    const int64_t idle = LiveBlocks();
    ReadingScene scene(false, 3, c.path, 2);
    OrientParam throwing = scene.param;
    throwing.recognizer = ThrowingRecognizer;
    throwing.lineImage = ThrowingLineImage;
    throwAtCall = c.throwAt;
    hostCalls = 0;
    EXPECT_THROW(AutoOrient(&throwing, 1), HostFailure);
    EXPECT_EQ(hostCalls, c.throwAt + 1);
    EXPECT_EQ(throwing.orientation, 2);
    EXPECT_EQ(LiveBlocks(), idle) << "blocks left behind by the unwound call";

    OrientParam again = scene.param;
    EXPECT_EQ(CallAutoOrient(&again, 1), PGORIENT_STATUS_OK);
    EXPECT_EQ(again.orientation, 3);
    Answer elsewhere{-1, -1};
    ASSERT_TRUE(ReturnsOnAnotherThread(scene.param, &elsewhere))
        << "a call on another thread still waits for the unwound one";
    EXPECT_EQ(elsewhere.status, PGORIENT_STATUS_OK);
    EXPECT_EQ(elsewhere.orientation, 3);
  }
}

}  // namespace
}  // namespace pgorient_test
