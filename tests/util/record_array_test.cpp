// CRecordArray: linear growth, insertion, shrinking and failed allocations.
#include "util/record_array.h"

#include <gtest/gtest.h>

#include "failing_allocator.h"

namespace pgorient {
namespace {

struct Point {
  int32_t x;
  int32_t y;
};

TEST(RecordArray, GrowsLinearlyInStepsOf1024) {
  CRecordArray<Point> a;
  EXPECT_EQ(a.capacity, 0);
  EXPECT_EQ(a.data, nullptr);
  // Append returns the new record's index. The first 1024 records fit the first block exactly; the
  // next one forces a second step, after which the earlier records must still be in place.
  for (int32_t i = 0; i < 1024; ++i) ASSERT_EQ(a.Append(Point{i, -i}), i);
  EXPECT_EQ(a.capacity, 1024);
  ASSERT_EQ(a.Append(Point{1024, 0}), 1024);
  EXPECT_EQ(a.capacity, 2048);
  for (int32_t i = 0; i < 1025; ++i) EXPECT_EQ(a.data[i].x, i);
}

TEST(RecordArray, LargeInsertTakesWhatItNeeds) {
  CRecordArray<Point> a;
  std::vector<Point> many(3000, Point{7, 8});
  EXPECT_EQ(a.Insert(0, many.data(), 3000), 0);
  // Exactly the 3000 records needed, not rounded up to 3072, the next multiple of 1024.
  EXPECT_EQ(a.capacity, 3000);
  EXPECT_EQ(a.count, 3000);
}

TEST(RecordArray, InsertMovesLaterRecordsUp) {
  CRecordArray<Point> a;
  a.Append(Point{1, 0});  // A
  a.Append(Point{2, 0});  // B
  const Point x{9, 9};
  EXPECT_EQ(a.Insert(0, &x, 1), 0);
  ASSERT_EQ(a.count, 3);
  EXPECT_EQ(a.data[0].x, 9);
  EXPECT_EQ(a.data[1].x, 1);
  EXPECT_EQ(a.data[2].x, 2);
  // The count has to include the inserted record, so the next free index is 3.
  EXPECT_EQ(a.Append(Point{3, 0}), 3);
}

TEST(RecordArray, FailedGrowthLeavesArrayUnchanged) {
  CRecordArray<Point> a;
  {
    // The braces limit the failure to this one Append; the fill below needs allocation to work
    // again.
    pgorient_test::ScopedAllocationFailure fail(1);
    EXPECT_EQ(a.Append(Point{1, 1}), -1);
  }
  EXPECT_EQ(a.count, 0);
  EXPECT_EQ(a.capacity, 0);
  EXPECT_EQ(a.data, nullptr);

  for (int32_t i = 0; i < 1024; ++i) a.Append(Point{i, i});
  // The array is now full, so the next Append has to grow. Keeping the address shows that a failed
  // growth leaves the old block in use, not a copy of it.
  Point* const block = a.data;
  {
    pgorient_test::ScopedAllocationFailure fail(1);
    EXPECT_EQ(a.Append(Point{5, 5}), -1);
  }
  EXPECT_EQ(a.count, 1024);
  EXPECT_EQ(a.capacity, 1024);
  EXPECT_EQ(a.data, block);
  EXPECT_EQ(a.data[1023].x, 1023);
}

TEST(RecordArray, ShrinkToFit) {
  CRecordArray<Point> a;
  a.Append(Point{1, 1});
  // Sets the count directly, leaving an allocated block with no records; shrinking then has to
  // free it and reset data to null.
  a.count = 0;
  a.ShrinkToFit();
  EXPECT_EQ(a.data, nullptr);
  EXPECT_EQ(a.capacity, 0);

  for (int32_t i = 0; i < 5; ++i) a.Append(Point{i, 2 * i});
  a.ShrinkToFit();
  EXPECT_EQ(a.capacity, 5);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(a.data[i].y, 2 * i);

  CRecordArray<Point> b;
  for (int32_t i = 0; i < 5; ++i) b.Append(Point{i, i});
  {
    // Shrinking is optional, so when its allocation fails the array keeps the larger block and its
    // five records.
    pgorient_test::ScopedAllocationFailure fail(1);
    b.ShrinkToFit();
  }
  EXPECT_EQ(b.capacity, 1024);
  EXPECT_EQ(b.count, 5);
}

TEST(RecordArray, ReleaseKeepsSettingsAndGivesBackTheBlock) {
  // Counts are compared with this starting value, since other blocks may already be live.
  const int64_t before = pgorient_test::LiveBlocks();
  {
    CRecordArray<Point> a;
    a.Append(Point{1, 1});
    EXPECT_EQ(pgorient_test::LiveBlocks(), before + 1);
    a.Release();
    EXPECT_EQ(pgorient_test::LiveBlocks(), before);
    EXPECT_EQ(a.growBy, 1024);
    // A released array can be used again: it allocates a fresh block, which the destructor gives
    // back at the end of the scope.
    a.Append(Point{2, 2});
    EXPECT_EQ(a.capacity, 1024);
  }
  EXPECT_EQ(pgorient_test::LiveBlocks(), before);
}

}  // namespace
}  // namespace pgorient
