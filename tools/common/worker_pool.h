// Spreading work over worker processes: the library takes one call at a
// time per process, so parallel runs fork workers, each of which keeps its
// own models loaded and answers items one by one; results come back in
// item order.
#ifndef PGORIENT_TOOLS_WORKER_POOL_H
#define PGORIENT_TOOLS_WORKER_POOL_H

#include <cstddef>
#include <functional>
#include <string>

namespace pgorient_tools {

struct WorkerPoolCalls {
  // Runs in a worker (or in this process with one worker): the result of
  // item i as text. It should catch its own failures and report them in the
  // text; a worker that dies nonetheless is replaced, and lost(i) stands in
  // for the item it held.
  std::function<std::string(size_t index)> work;
  std::function<std::string(size_t index)> lost;
  // Runs in this process, once per item and in item order; false stops the
  // run there: no later item is delivered, and workers still busy are ended.
  std::function<bool(size_t index, const std::string& result)> deliver;
  // Runs in this process after every finished item, with the count done.
  std::function<void(size_t done)> progress;
};

// Runs items 0 to count - 1. With workers of 1 or less everything runs in
// this process; otherwise min(workers, count) processes are forked, so this
// process should not have started threads before. Throws std::runtime_error
// when no worker can be started.
void RunWorkerPool(size_t count, int workers, const WorkerPoolCalls& calls);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_WORKER_POOL_H
