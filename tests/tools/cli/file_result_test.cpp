// A file's result crosses from a worker byte for byte; a batch's tally
// gives the worst exit status and the summary line.
#include "file_result.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using pgorient_tools::BatchTally;
using pgorient_tools::DecodeFileResult;
using pgorient_tools::EncodeFileResult;
using pgorient_tools::FileResult;

// Checks the encoding that carries one file's result from a worker, and the tally that sums such
// results into an exit status and a summary line. The encoding must be exact: the fields set here
// return as they went in, and data one byte short or one byte long is an error. The tally keeps
// the highest status, not the last one.
TEST(FileResultTest, EveryByteOfTheLinesCrossesUnchanged) {
  FileResult result;
  result.exitCode = 2;
  // The explicit length keeps the zero byte inside the text. It counts 27 characters and the
  // literal's closing zero, so the text ends in a zero byte too.
  result.out = std::string("p\xff.png page 0: undecided\n\0x", 28);
  result.err = "pgorient: \xfe\n";
  result.decided = 3;
  result.undecided = 1;
  result.failed = 2;
  result.stop = true;
  const FileResult back = DecodeFileResult(EncodeFileResult(result));
  EXPECT_EQ(back.out, result.out);
  EXPECT_EQ(back.err, result.err);
  EXPECT_EQ(back.exitCode, 2);
  EXPECT_EQ(back.decided, 3);
  EXPECT_EQ(back.undecided, 1);
  EXPECT_EQ(back.failed, 2);
  EXPECT_TRUE(back.stop);
  const std::string bytes = EncodeFileResult(result);
  EXPECT_THROW(DecodeFileResult(bytes.substr(0, bytes.size() - 1)), std::runtime_error);
  EXPECT_THROW(DecodeFileResult(bytes + "x"), std::runtime_error);
}

TEST(FileResultTest, ABatchEndsWithItsCountsAndTheWorstStatus) {
  BatchTally tally;
  FileResult undecided;
  undecided.decided = 2;
  undecided.undecided = 1;
  undecided.exitCode = 1;
  tally.Add(undecided);
  EXPECT_TRUE(tally.IsBatch());
  EXPECT_EQ(tally.exitCode(), 1);
  FileResult failed;
  failed.failed = 1;
  failed.exitCode = 2;
  tally.Add(failed);
  FileResult decided;
  decided.decided = 1;
  tally.Add(decided);
  EXPECT_EQ(tally.exitCode(), 2);
  // The decided pages add up as 2 + 0 + 1.
  EXPECT_EQ(tally.Summary(), "pgorient: 3 files: 3 pages decided, 1 undecided, 1 failed.\n");

  BatchTally single;
  single.Add(decided);
  EXPECT_FALSE(single.IsBatch());
  EXPECT_EQ(single.Summary(), "pgorient: 1 file: 1 page decided, 0 undecided, 0 failed.\n");
}

}  // namespace
