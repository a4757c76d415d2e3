// The requests sent to the host's callbacks and the collection of its answers.
#include <gtest/gtest.h>

#include <cstring>

#include "failing_allocator.h"
#include "recog/recog_context.h"
#include "scripted_recognizer.h"

namespace pgorient {
namespace {

using pgorient_test::Script;

// The script is state shared by the tests, and the requests it records point to images and
// contexts local to one test. Resetting it on both sides keeps them from reaching the next test.
class RecogProtocol : public ::testing::Test {
 protected:
  void SetUp() override { pgorient_test::ResetScript(); }
  void TearDown() override { pgorient_test::ResetScript(); }
};

// The bounds are inclusive: an image 24 pixels wide has right = 23.
void ExpectRect(const OrtRect& r, int32_t right, int32_t bottom) {
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, bottom);
}

// Checks the part that sample and line-image requests have in common. The context pointer matters
// most: the host hands it back as the collector's last argument, and that is how an answer finds
// its result list.
void ExpectLibraryCallbacks(const RecogRequest& r, const RecogContext* context) {
  EXPECT_EQ(r.byteOption, 0);
  EXPECT_EQ(r.option1, 1);
  EXPECT_EQ(r.option2, 0);
  EXPECT_EQ(r.option3, 0);
  EXPECT_EQ(r.context, context);
  // Assigning to the public pointer types first makes the compiler check that each function has
  // the signature the host calls it by.
  const RecogHookCallback hook1 = RecogHook1;
  const RecogHookCallback hook2 = RecogHook2;
  const RecogHookCallback hook3 = RecogHook3;
  const CollectCallback collect = CollectCharResult;
  EXPECT_EQ(r.hook1, hook1);
  EXPECT_EQ(r.hook2, hook2);
  EXPECT_EQ(r.hook3, hook3);
  EXPECT_EQ(r.collect, collect);
  // The hooks are called by the host through the public pointer type.
  EXPECT_EQ(r.hook1(), 1);
  EXPECT_EQ(r.hook2(), 1);
  EXPECT_EQ(r.hook3(), 1);
}

TEST_F(RecogProtocol, SampleRequestDescribesTheWholeSample) {
  COrtImage image;
  ASSERT_EQ(image.Create(24, 3, 1), 1);
  // Set to a nonzero value so that the request's direction, expected to be 1 below, is not
  // mistaken for a zeroed field.
  image.dirFlag = 1;
  RecogContext context;
  context.InstallCallbacks(pgorient_test::ScriptedRecognizer, nullptr);

  EXPECT_EQ(context.RecognizeSample(image), 100);  // the host's value, passed up
  // Fatal, because the next line takes a reference to the first recorded request.
  ASSERT_EQ(Script().seen.size(), 1u);
  const RecogRequest& r = Script().seen[0].request;
  EXPECT_EQ(r.width, 24);
  EXPECT_EQ(r.height, 3);
  EXPECT_EQ(r.rows, image.rows);
  ExpectRect(r.rect, 23, 2);
  EXPECT_EQ(r.direction, 1);
  ExpectLibraryCallbacks(r, &context);
  EXPECT_EQ(context.results.count, 0);  // nothing reported, nothing kept
}

// Covers both ways to have no recognizer: callbacks never installed, and a null one installed.
// Either gives the nothing-to-do status without touching the results.
TEST_F(RecogProtocol, WithoutRecognizerTheHostIsNotCalled) {
  COrtImage image;
  ASSERT_EQ(image.Create(8, 8, 1), 1);
  RecogContext context;
  EXPECT_EQ(context.RecognizeSample(image), PGORIENT_STATUS_NOTHING_TO_DO);
  context.InstallCallbacks(nullptr, nullptr);
  EXPECT_EQ(context.RecognizeSample(image), PGORIENT_STATUS_NOTHING_TO_DO);
  EXPECT_TRUE(Script().seen.empty());
  EXPECT_EQ(context.results.count, 0);
}

// The line-image callback records what it was given.
struct SeenLineRequest {
  int32_t calls = 0;
  HostLayout* layout = nullptr;
  // A copy rather than a pointer, so the test can inspect the request after the callback has
  // returned, whatever the lifetime of the original.
  RecogRequest request{};
  int32_t zoneIndex = 0;
  int32_t lineIndex = 0;
  RecogRequest* lineDesc = nullptr;
  int32_t phase = 0;
};
// Global because the callback is a plain function pointer and cannot capture anything. The fixture
// does not reset it, so a test that reads it must assign a new SeenLineRequest first.
SeenLineRequest seenLine;

// The width 77 and the result 9 are arbitrary marks: the test looks for them to see that the
// callback's write reaches the caller's lineDesc and that its return value is passed up.
int32_t RecordingLineImage(HostLayout* layout, RecogRequest* request, int32_t zoneIndex,
                           int32_t lineIndex, RecogRequest* lineDesc, int32_t phase) {
  ++seenLine.calls;
  seenLine.layout = layout;
  seenLine.request = *request;
  seenLine.zoneIndex = zoneIndex;
  seenLine.lineIndex = lineIndex;
  seenLine.lineDesc = lineDesc;
  seenLine.phase = phase;
  lineDesc->width = 77;
  return 9;
}

TEST_F(RecogProtocol, LineImageRequestDescribesTheLayoutPage) {
  uint8_t row[4] = {};
  // One row is enough although the layout claims 3508, because the test only compares the table's
  // address and the callback reads no pixels.
  uint8_t* pageRows[1] = {row};
  HostLayout layout{};
  layout.width = 2480;
  layout.height = 3508;
  layout.pageRows = pageRows;
  RecogRequest lineDesc{};
  RecogContext context;
  context.InstallCallbacks(nullptr, RecordingLineImage);
  seenLine = SeenLineRequest();

  EXPECT_EQ(context.RequestLineImage(&layout, 3, 5, &lineDesc, 1), 9);
  ASSERT_EQ(seenLine.calls, 1);
  EXPECT_EQ(seenLine.layout, &layout);
  EXPECT_EQ(seenLine.zoneIndex, 3);
  EXPECT_EQ(seenLine.lineIndex, 5);
  EXPECT_EQ(seenLine.lineDesc, &lineDesc);
  EXPECT_EQ(seenLine.phase, 1);
  EXPECT_EQ(lineDesc.width, 77);
  const RecogRequest& r = seenLine.request;
  EXPECT_EQ(r.width, 2480);
  EXPECT_EQ(r.height, 3508);
  EXPECT_EQ(r.rows, pageRows);
  ExpectRect(r.rect, 2479, 3507);
  // The layout was zeroed and given no direction, so this 2 does not come from the fields set
  // above.
  EXPECT_EQ(r.direction, 2);
  ExpectLibraryCallbacks(r, &context);
}

TEST_F(RecogProtocol, WithoutLineImageOrLayoutTheHostIsNotCalled) {
  HostLayout layout{};
  RecogRequest lineDesc;
  // A pattern rather than zeros, so that clearing the record would show as a change. Both records
  // are filled bytewise, which gives their padding the same content and makes the memcmp below
  // valid.
  std::memset(&lineDesc, 0xA5, sizeof lineDesc);
  RecogRequest untouched;
  std::memcpy(&untouched, &lineDesc, sizeof lineDesc);
  RecogContext context;
  seenLine = SeenLineRequest();

  EXPECT_EQ(context.RequestLineImage(&layout, 0, 0, &lineDesc, 0), PGORIENT_STATUS_NOTHING_TO_DO);
  // From here on the callback is present and only the layout is missing, so each call lacks
  // exactly one of the two.
  context.InstallCallbacks(pgorient_test::ScriptedRecognizer, RecordingLineImage);
  EXPECT_EQ(context.RequestLineImage(nullptr, 0, 0, &lineDesc, 0), PGORIENT_STATUS_NOTHING_TO_DO);
  EXPECT_EQ(seenLine.calls, 0);
  EXPECT_EQ(std::memcmp(&lineDesc, &untouched, sizeof lineDesc), 0);
}

TEST_F(RecogProtocol, CollectorKeepsTheLowCodeBitsAndAllCandidateBytes) {
  RecogContext context;
  uint8_t candidate[16];
  // Gives sixteen different bytes, from 0xF0 down to 0x87, so a shifted, swapped or dropped byte
  // cannot go unnoticed.
  for (int i = 0; i < 16; ++i) candidate[i] = static_cast<uint8_t>(0xF0 - 7 * i);
  const CollectCallback collect = CollectCharResult;  // as the host calls it
  // The code has a bit above the low sixteen, and -1 and 0x7FFFFFFF would expose a value stored in
  // a narrower or unsigned field. The arguments 8, 9 and 10 after the candidate are not looked for
  // in the result.
  EXPECT_EQ(collect(0x12345, -1, 2, 3, 0x7FFFFFFF, candidate, 8, 9, 10, &context), 1);
  ASSERT_EQ(context.results.count, 1);
  const CharResult& r = context.results.data[0];
  EXPECT_EQ(r.code, 0x2345);
  EXPECT_EQ(r.value1, -1);
  EXPECT_EQ(r.value2, 2);
  EXPECT_EQ(r.value3, 3);
  EXPECT_EQ(r.value4, 0x7FFFFFFF);
  EXPECT_EQ(std::memcmp(r.candidate, candidate, 16), 0);
}

TEST_F(RecogProtocol, CollectorWithoutMemoryLosesTheAnswer) {
  RecogContext context;
  const uint8_t candidate[16] = {};
  // Armed after the context exists, so that the failure falls on the collector's own allocation.
  // The collector has to report 0 to the host and leave the count as it was.
  pgorient_test::ScopedAllocationFailure fail(1);
  EXPECT_EQ(CollectCharResult(1, 0, 0, 0, 0, candidate, 0, 0, 0, &context), 0);
  EXPECT_EQ(context.results.count, 0);
}

// An answer without its candidate bytes or without the context to keep it in
// is refused, and nothing is read through the null pointer.
TEST_F(RecogProtocol, CollectorRefusesAnAnswerWithoutCandidateOrContext) {
  RecogContext context;
  const uint8_t candidate[16] = {};
  const CollectCallback collect = CollectCharResult;
  const struct {
    const char* what;
    const uint8_t* candidate;
    void* context;
  } cases[] = {
      {"no candidate", nullptr, &context},
      {"no context", candidate, nullptr},
      {"neither", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(collect(1, 0, 0, 0, 0, c.candidate, 0, 0, 0, c.context), 0);
    EXPECT_EQ(context.results.count, 0);
  }
  // The same arguments with both pointers present are accepted, which ties the refusals above to
  // the nulls and shows that they left the context usable.
  EXPECT_EQ(collect(1, 0, 0, 0, 0, candidate, 0, 0, 0, &context), 1);
  EXPECT_EQ(context.results.count, 1);
}

TEST_F(RecogProtocol, ManyAnswersToOneRequestAreAllKept) {
  COrtImage image;
  ASSERT_EQ(image.Create(8, 8, 1), 1);
  std::vector<pgorient_test::ScriptedAnswer> answers;
  // One answer more than 1024, so the expected capacity is the next power of two, 2048. Using the
  // index as the code lets the loop below show that order and earlier entries survive any growth.
  for (int32_t i = 0; i < 1025; ++i) {
    answers.push_back({static_cast<uint16_t>(i), static_cast<uint16_t>(i), 1});
  }
  // One list entry holds the answers for one recognizer call, so all 1025 arrive during the single
  // RecognizeSample below.
  Script().answersPerCall.push_back(answers);
  RecogContext context;
  context.InstallCallbacks(pgorient_test::ScriptedRecognizer, nullptr);
  context.RecognizeSample(image);

  ASSERT_EQ(context.results.count, 1025);
  EXPECT_EQ(context.results.capacity, 2048);
  for (int32_t i = 0; i < 1025; ++i) ASSERT_EQ(context.results.data[i].code, i);
  for (int32_t kept : Script().collectResults) EXPECT_EQ(kept, 1);
}

}  // namespace
}  // namespace pgorient
