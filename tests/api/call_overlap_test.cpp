// Calls that overlap: one made from inside a host callback is refused at once
// and leaves the running call as it was; one made from another thread waits
// for the running call to return; RotateOrientImage waits for nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "glyph_reader.h"
#include "pgorient/pgorient.h"
#include "reading_scene.h"
#include "scripted_host.h"

namespace pgorient_test {
namespace {

using CallOverlap = DriverTest;

// The 3 x 2 one-bit image of the exported turn's own example and its turn.
bool SmallTurnWorks() {
  const uint8_t row0 = 0xC0;
  const uint8_t row1 = 0x00;
  const uint8_t* const src[2] = {&row0, &row1};
  uint8_t out[3] = {0xFF, 0xFF, 0xFF};
  uint8_t* const dst[3] = {&out[0], &out[1], &out[2]};
  RotateParam param{3, 2, 1, src, dst, 1};
  return RotateOrientImage(&param) == 0 && out[0] == 0x40 && out[1] == 0x40 && out[2] == 0x00;
}

// What a call inside a callback got, and the record it was given.
struct NestedCall {
  OrientParam param;
  int32_t status = -1;
  bool recordKept = false;
  bool turnWorked = false;
  size_t hostCallsDuring = 0;
};
NestedCall nested;
int32_t nestAtCall = -1;  // the host call (recognizer and line calls counted together) that nests
int32_t hostCalls = 0;

void MaybeCallFromInside() {
  if (hostCalls++ != nestAtCall) return;
  OrientParam& p = nested.param;
  unsigned char before[sizeof p];
  std::memcpy(before, &p, sizeof p);
  const size_t logged = Host().recogCalls.size() + Host().lineCalls.size();
  nested.status = AutoOrient(&p, 1);
  nested.hostCallsDuring = Host().recogCalls.size() + Host().lineCalls.size() - logged;
  unsigned char after[sizeof p];
  std::memcpy(after, &p, sizeof p);
  const size_t at = offsetof(OrientParam, orientation);
  nested.recordKept = std::memcmp(before, after, at) == 0 &&
                      std::memcmp(before + at + 4, after + at + 4, sizeof p - at - 4) == 0;
  nested.turnWorked = SmallTurnWorks();
}

int32_t NestingRecognizer(RecogRequest* request) {
  MaybeCallFromInside();
  return GlyphReadingRecognizer(request);
}

int32_t NestingLineImage(HostLayout* layout, RecogRequest* request, int32_t zoneIndex,
                         int32_t lineIndex, RecogRequest* lineDesc, int32_t phase) {
  MaybeCallFromInside();
  return TestLineImage(layout, request, zoneIndex, lineIndex, lineDesc, phase);
}

struct Outcome {
  int32_t status;
  int32_t orientation;
  std::vector<RecogCall> recogCalls;
  std::vector<LineCall> lineCalls;
};

Outcome RunScene(OrientPath path, int32_t nestAt) {
  ResetHost();
  ReadingScene scene(false, 3, path, 1);
  scene.param.recognizer = NestingRecognizer;
  scene.param.lineImage = NestingLineImage;
  nested = NestedCall();
  nested.param = scene.param;  // a sound record: only the overlap is wrong
  nested.param.orientation = 2;
  nestAtCall = nestAt;
  hostCalls = 0;
  const int32_t status = CallAutoOrient(&scene.param, 1);
  return Outcome{status, scene.param.orientation, Host().recogCalls, Host().lineCalls};
}

bool SameLineCalls(const std::vector<LineCall>& a, const std::vector<LineCall>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].zone != b[i].zone || a[i].line != b[i].line || a[i].phase != b[i].phase ||
        a[i].rowsGiven != b[i].rowsGiven) {
      return false;
    }
  }
  return true;
}

bool SameRecogCalls(const std::vector<RecogCall>& a, const std::vector<RecogCall>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].width != b[i].width || a[i].height != b[i].height ||
        a[i].direction != b[i].direction) {
      return false;
    }
  }
  return true;
}

// Nested in the recognizer on each path, and in the line-image callback in
// both phases: refused with 2 and orientation 0, nothing else of its record
// written, no host call made for it, the exported turn still working, and
// the running call's requests and answer exactly those of a call without it.
TEST_F(CallOverlap, CallFromInsideACallbackIsRefused) {
  const struct {
    const char* what;
    OrientPath path;
    int32_t nestAt;
  } cases[] = {
      {"first recognizer call, random search", OrientPath::kRandom, 0},
      {"sixth recognizer call, zones", OrientPath::kZones, 5},
      {"size request of the first line", OrientPath::kHostLines, 0},
      {"drawing request of the second line", OrientPath::kHostLines, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome alone = RunScene(c.path, -1);
    ASSERT_EQ(alone.status, PGORIENT_STATUS_OK);
    ASSERT_EQ(alone.orientation, 3);
    const Outcome withNested = RunScene(c.path, c.nestAt);
    ASSERT_GT(hostCalls, c.nestAt) << "the call never got that far";
    EXPECT_EQ(nested.status, PGORIENT_STATUS_NOTHING_TO_DO);
    EXPECT_EQ(nested.param.orientation, 0);
    EXPECT_TRUE(nested.recordKept);
    EXPECT_EQ(nested.hostCallsDuring, 0u);
    EXPECT_TRUE(nested.turnWorked);
    EXPECT_EQ(withNested.status, alone.status);
    EXPECT_EQ(withNested.orientation, alone.orientation);
    EXPECT_TRUE(SameRecogCalls(withNested.recogCalls, alone.recogCalls));
    EXPECT_TRUE(SameLineCalls(withNested.lineCalls, alone.lineCalls));
  }
}

// How many recognizers run at once, across all threads.
std::atomic<int32_t> inside{0};
std::atomic<int32_t> mostInside{0};

int32_t CountingRecognizer(RecogRequest* request) {
  const int32_t now = ++inside;
  int32_t most = mostInside.load();
  while (now > most && !mostInside.compare_exchange_weak(most, now)) {
  }
  const int32_t result = GlyphReadingRecognizer(request);
  --inside;
  return result;
}

// Hosts orienting pages on several threads at once get each page's own turn:
// the calls run one after another, never two at a time.
TEST_F(CallOverlap, CallsFromSeveralThreadsAreSerialised) {
  constexpr int32_t kThreads = 4;
  constexpr int32_t kRounds = 3;
  std::vector<std::unique_ptr<ReadingScene>> scenes;
  for (int32_t t = 0; t < kThreads; ++t) {
    const OrientPath path = t % 2 == 0 ? OrientPath::kZones : OrientPath::kRandom;
    scenes.push_back(std::make_unique<ReadingScene>(t >= 2, t, path, 1));
    scenes.back()->param.recognizer = CountingRecognizer;
  }
  inside = 0;
  mostInside = 0;
  std::vector<std::thread> threads;
  std::vector<std::vector<int32_t>> answers(kThreads);
  std::atomic<bool> go{false};
  for (int32_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int32_t round = 0; round < kRounds; ++round) {
        OrientParam param = scenes[static_cast<size_t>(t)]->param;
        const int32_t status = AutoOrient(&param, 1);
        answers[static_cast<size_t>(t)].push_back(status == PGORIENT_STATUS_OK ? param.orientation
                                                                               : -1 - status);
      }
    });
  }
  go = true;
  for (std::thread& thread : threads) thread.join();
  for (int32_t t = 0; t < kThreads; ++t) {
    EXPECT_EQ(answers[static_cast<size_t>(t)], std::vector<int32_t>(kRounds, t)) << "thread " << t;
  }
  EXPECT_EQ(mostInside.load(), 1);
}

// A gate that a recognizer waits at until the test opens it.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool reached = false;
  bool open = false;

  void ReachAndWait() {
    std::unique_lock<std::mutex> lock(mutex);
    reached = true;
    changed.notify_all();
    changed.wait(lock, [this] { return open; });
  }
  void WaitUntilReached() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return reached; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    changed.notify_all();
  }
};
Gate* gate = nullptr;
std::atomic<int32_t> sequence{0};
std::atomic<int32_t> firstCallHeld{-1};
std::atomic<int32_t> lastCallHeld{-1};
std::atomic<int32_t> firstCallWaiting{-1};

int32_t HeldRecognizer(RecogRequest* request) {
  const int32_t n = sequence++;
  if (firstCallHeld.load() < 0) {
    firstCallHeld = n;
    gate->ReachAndWait();
  }
  lastCallHeld = n;
  return GlyphReadingRecognizer(request);
}

int32_t WaitingRecognizer(RecogRequest* request) {
  const int32_t n = sequence++;
  int32_t unset = -1;
  firstCallWaiting.compare_exchange_strong(unset, n);
  return GlyphReadingRecognizer(request);
}

// While one call is held inside its recognizer, a call from another thread
// does not begin; once the first returns, the second runs and is right.
TEST_F(CallOverlap, CallFromAnotherThreadWaitsForTheRunningOne) {
  ReadingScene held(false, 1, OrientPath::kZones, 0);
  ReadingScene waiting(true, 2, OrientPath::kZones, 0);
  held.param.recognizer = HeldRecognizer;
  waiting.param.recognizer = WaitingRecognizer;
  Gate g;
  gate = &g;
  sequence = 0;
  firstCallHeld = -1;
  lastCallHeld = -1;
  firstCallWaiting = -1;

  std::future<int32_t> first =
      std::async(std::launch::async, [&] { return AutoOrient(&held.param, 1); });
  g.WaitUntilReached();
  std::future<int32_t> second =
      std::async(std::launch::async, [&] { return AutoOrient(&waiting.param, 1); });
  // Time for the second call to start, were it let in.
  EXPECT_EQ(second.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  EXPECT_EQ(firstCallWaiting.load(), -1);
  g.Open();
  EXPECT_EQ(first.get(), PGORIENT_STATUS_OK);
  EXPECT_EQ(second.get(), PGORIENT_STATUS_OK);
  EXPECT_EQ(held.param.orientation, 1);
  EXPECT_EQ(waiting.param.orientation, 2);
  EXPECT_GT(firstCallWaiting.load(), lastCallHeld.load());
  gate = nullptr;
}

// The exported turn takes no lock: it completes on another thread while a
// call is held inside its recognizer.
TEST_F(CallOverlap, RotateOrientImageRunsWhileACallIsInside) {
  ReadingScene held(false, 1, OrientPath::kZones, 0);
  held.param.recognizer = HeldRecognizer;
  Gate g;
  gate = &g;
  sequence = 0;
  firstCallHeld = -1;
  std::future<int32_t> call =
      std::async(std::launch::async, [&] { return AutoOrient(&held.param, 1); });
  g.WaitUntilReached();
  std::future<bool> turn = std::async(std::launch::async, SmallTurnWorks);
  // Generous: it only has to be long enough to tell waiting from a deadlock.
  const bool finished = turn.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  EXPECT_TRUE(finished) << "RotateOrientImage waited for AutoOrient";
  g.Open();
  EXPECT_EQ(call.get(), PGORIENT_STATUS_OK);
  EXPECT_EQ(held.param.orientation, 1);
  if (finished) {
    EXPECT_TRUE(turn.get());
  }
  gate = nullptr;
}

}  // namespace
}  // namespace pgorient_test
