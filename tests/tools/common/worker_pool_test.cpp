// Worker processes: results in item order, a dying worker costs one item.
#include "worker_pool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using pgorient_tools::RunWorkerPool;
using pgorient_tools::WorkerPoolCalls;

struct PoolRun {
  std::vector<size_t> order;
  std::vector<std::string> results;
  size_t lastProgress = 0;
};

// Runs count items and records what is delivered. The callbacks hold references to run, so deliver
// and progress have to be called in this process to have an effect here. A dieOn of count or more,
// such as 1000, kills no worker, and the default stopAfter refuses no delivery.
PoolRun RunPool(size_t count, int workers, size_t dieOn, size_t stopAfter = SIZE_MAX) {
  PoolRun run;
  WorkerPoolCalls calls;
  calls.work = [&](size_t i) {
    // _exit skips exit handlers and buffered output copied from the parent. With one worker the
    // work runs in this process, so dieOn must then stay out of range.
    if (i == dieOn) _exit(3);
    // Later items finish sooner, so results arrive out of order.
    usleep(static_cast<useconds_t>((count - i) * 2000));
    return "item " + std::to_string(i) + " pid " + std::to_string(getpid());
  };
  calls.lost = [](size_t i) { return "lost " + std::to_string(i); };
  calls.deliver = [&](size_t i, const std::string& result) {
    run.order.push_back(i);
    run.results.push_back(result);
    // The item is recorded before it is refused, so stopAfter itself still appears in order.
    return i != stopAfter;
  };
  calls.progress = [&](size_t done) { run.lastProgress = done; };
  RunWorkerPool(count, workers, calls);
  return run;
}

TEST(WorkerPoolTest, ResultsComeInItemOrderFromSeveralProcesses) {
  const PoolRun run = RunPool(12, 4, 1000);
  ASSERT_EQ(run.order.size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(run.order[i], i);
    // rfind from position 0 matches only at the start, and the trailing space keeps item 1 apart
    // from item 10 and item 11.
    EXPECT_EQ(run.results[i].rfind("item " + std::to_string(i) + " ", 0), 0u) << run.results[i];
  }
  EXPECT_EQ(run.lastProgress, 12u);
  // The work ran in workers, not here.
  for (const std::string& result : run.results)
    EXPECT_EQ(result.find(" pid " + std::to_string(getpid())), std::string::npos);
}

TEST(WorkerPoolTest, AWorkerThatDiesLosesOnlyItsItem) {
  const PoolRun run = RunPool(9, 3, 4);
  ASSERT_EQ(run.results.size(), 9u);
  // The text from the lost callback takes the dead worker's place, so the later items keep their
  // positions.
  EXPECT_EQ(run.results[4], "lost 4");
  for (size_t i = 0; i < 9; ++i) {
    if (i != 4) {
      EXPECT_EQ(run.results[i].rfind("item ", 0), 0u) << i;
    }
  }
}

TEST(WorkerPoolTest, ARefusedDeliveryStopsTheRunThere) {
  // One worker covers the run inside this process, three the run across several.
  for (const int workers : {1, 3}) {
    const PoolRun run = RunPool(8, workers, 1000, 2);
    EXPECT_EQ(run.order, (std::vector<size_t>{0, 1, 2})) << workers << " workers";
  }
}

TEST(WorkerPoolTest, OneWorkerRunsInThisProcess) {
  const PoolRun run = RunPool(3, 1, 1000);
  ASSERT_EQ(run.results.size(), 3u);
  EXPECT_NE(run.results[0].find(" pid " + std::to_string(getpid())), std::string::npos);
}

}  // namespace
