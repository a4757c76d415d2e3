// The recorder's view of a call: requests grouped four to a sample, their
// scores and CJK characters, and one fingerprint for copies of one window.
#include "vote_recorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace pgorient_host {
namespace {

struct Image {
  std::vector<uint8_t> bytes;
  std::vector<uint8_t*> rows;
  RecogRequest request{};
  // width x 2 pixels, the padding bits of each row set when junk is true.
  Image(int width, uint8_t first, bool junk) {
    const int perRow = (width + 7) / 8;
    bytes.assign(static_cast<size_t>(2 * perRow), 0);
    bytes[0] = first;
    if (junk) bytes[static_cast<size_t>(perRow - 1)] |= 0x01;
    for (int y = 0; y < 2; ++y) rows.push_back(&bytes[static_cast<size_t>(y * perRow)]);
    request.width = width;
    request.height = 2;
    request.rows = rows.data();
  }
};

TEST(VoteRecorderTest, GroupsScoresAndFingerprintsSamples) {
  VoteRecorder recorder;
  OrientParam param{};
  recorder.StartCall(param, 0);
  const std::vector<RecognizedSymbol> clear = {{u'\u4e2d', 10}, {u'\u6587', 14}, {u'a', 50}};
  const std::vector<RecognizedSymbol> garbage = {{u'l', 200}};
  // The same window twice (its padding bits differ), then another one.
  Image first(15, 0x80, false), copy(15, 0x80, true), other(15, 0x40, false);
  for (Image* image : {&first, &copy, &other})
    for (int position = 0; position < 4; ++position)
      recorder.Read(image->request, position == 1 ? clear : garbage);
  ASSERT_EQ(recorder.samples().size(), 3u);
  const RecordedSample& sample = recorder.samples()[0];
  EXPECT_EQ(sample.positions, 4);
  EXPECT_DOUBLE_EQ(sample.scores[1], (10 + 14 + 50) / 3.0);
  EXPECT_EQ(sample.cjk[1], 2);
  EXPECT_EQ(sample.cjk[0], 0);
  EXPECT_TRUE(sample.accepted);
  EXPECT_EQ(recorder.samples()[1].window, sample.window);
  EXPECT_NE(recorder.samples()[2].window, sample.window);
  EXPECT_EQ(recorder.Accepted().size(), 3u);
}

}  // namespace
}  // namespace pgorient_host
