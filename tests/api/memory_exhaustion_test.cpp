// Memory that runs out in the middle of a call and stays out: from inside a
// chosen host call, or between two answers the recognizer reports, every
// later allocation fails. The call must still end as documented, never name
// a wrong turn, and give back every block. (One failing allocation at a time
// is the driver tests' part.)
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "failing_allocator.h"
#include "glyph_reader.h"
#include "pgorient/pgorient.h"
#include "reading_scene.h"
#include "scripted_host.h"

namespace pgorient_test {
namespace {

constexpr int32_t kTurns = 3;
constexpr int32_t kCallerValue = 1;

int32_t hostCalls = 0;
int32_t exhaustAtCall = -1;  // host call (recognizer and line calls together) that runs out
bool midAnswers = false;     // run out after the first answer of that call instead of before it
CollectCallback libraryCollect = nullptr;
int32_t answers = 0;

void RunOutAt(int32_t call) {
  if (call == exhaustAtCall) FailAllAllocations(true);
}

int32_t CollectThenRunOut(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                          const uint8_t* a6, int32_t a7, int32_t a8, int32_t a9, void* a10) {
  const int32_t kept = libraryCollect(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10);
  if (++answers == 1) FailAllAllocations(true);
  return kept;
}

int32_t ExhaustingRecognizer(RecogRequest* request) {
  const int32_t call = hostCalls++;
  if (call != exhaustAtCall || !midAnswers) {
    RunOutAt(call);
    return GlyphReadingRecognizer(request);
  }
  // The host calls whatever collector it holds: this one passes each answer
  // on, then runs memory out after the first.
  libraryCollect = request->collect;
  answers = 0;
  request->collect = CollectThenRunOut;
  const int32_t result = GlyphReadingRecognizer(request);
  request->collect = libraryCollect;
  return result;
}

int32_t ExhaustingLineImage(HostLayout* layout, RecogRequest* request, int32_t zoneIndex,
                            int32_t lineIndex, RecogRequest* lineDesc, int32_t phase) {
  RunOutAt(hostCalls++);
  return TestLineImage(layout, request, zoneIndex, lineIndex, lineDesc, phase);
}

struct ExhaustionCase {
  const char* name;
  OrientPath path;
};

void PrintTo(const ExhaustionCase& c, std::ostream* os) { *os << c.name; }

class MemoryExhaustion : public DriverTest, public ::testing::WithParamInterface<ExhaustionCase> {};

TEST_P(MemoryExhaustion, RunningOutForGoodEndsTheCallCleanly) {
  const OrientPath path = GetParam().path;
  int32_t calls = 0;
  for (int32_t at = -1; at < calls; ++at) {
    for (const bool mid : {false, true}) {
      if (at < 0 && mid) continue;
      SCOPED_TRACE(testing::Message() << "out of memory from host call " << at
                                      << (mid ? ", after its first answer" : ""));
      ResetHost();
      ReadingScene scene(true, kTurns, path, kCallerValue);
      scene.param.recognizer = ExhaustingRecognizer;
      scene.param.lineImage = ExhaustingLineImage;
      hostCalls = 0;
      exhaustAtCall = at;
      midAnswers = mid;
      const int64_t live = LiveBlocks();
      const int32_t status = CallAutoOrient(&scene.param, 1);
      ResetAllocator();
      EXPECT_EQ(LiveBlocks(), live);
      const int32_t orientation = scene.param.orientation;
      if (at < 0) {
        // The run that counts the host calls, with memory to spare.
        ASSERT_EQ(status, PGORIENT_STATUS_OK);
        ASSERT_EQ(orientation, kTurns);
        calls = hostCalls;
        RecordProperty("hostCalls", calls);
        continue;
      }
      switch (status) {
        case PGORIENT_STATUS_OK:
          EXPECT_TRUE(orientation == kTurns || orientation == 0 || orientation == kCallerValue)
              << orientation;
          break;
        case PGORIENT_STATUS_NO_SAMPLE:
        case PGORIENT_STATUS_NO_MEMORY:
        case PGORIENT_STATUS_ZONE_SAMPLER_FAILED:
          EXPECT_EQ(orientation, 0);
          break;
        default:
          ADD_FAILURE() << "status " << status;
      }
    }
  }
  EXPECT_GT(calls, 0);
}

std::string CaseName(const ::testing::TestParamInfo<ExhaustionCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Paths, MemoryExhaustion,
                         ::testing::Values(ExhaustionCase{"Random", OrientPath::kRandom},
                                           ExhaustionCase{"Zones", OrientPath::kZones},
                                           ExhaustionCase{"HostLines", OrientPath::kHostLines}),
                         CaseName);

}  // namespace
}  // namespace pgorient_test
