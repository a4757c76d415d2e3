// Forked workers fed over pipes: the parent writes an item number, the
// worker answers with the number, the length and the result bytes.
#include "worker_pool.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <vector>

namespace pgorient_tools {
namespace {

// A pipe may take only part of the data, so this loops until size bytes are written and retries
// when a signal interrupts. False means the reader is gone or the write failed.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// End of file before size bytes also gives false. ServeItems relies on this to end when its pipe
// is closed, and RunWorkerPool to notice a dead worker.
bool ReadAll(int fd, char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = read(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Sent raw before each result. Both ends are the same forked program, so layout and byte order
// agree.
struct Header {
  uint64_t index;
  uint64_t length;
};

// Worker side of the exchange: one index in, one header and result out, until the parent closes
// the request pipe or the answer cannot be written.
[[noreturn]] void ServeItems(int in, int out, const WorkerPoolCalls& calls) {
  uint64_t index = 0;
  while (ReadAll(in, reinterpret_cast<char*>(&index), sizeof index)) {
    const std::string result = calls.work(static_cast<size_t>(index));
    const Header header{index, result.size()};
    if (!WriteAll(out, reinterpret_cast<const char*>(&header), sizeof header) ||
        !WriteAll(out, result.data(), result.size()))
      break;
  }
  // _exit does not flush stdio, so anything the work printed is flushed here.
  std::fflush(nullptr);
  _exit(0);  // no destructors of the parent's objects run in a worker
}

// item means something only while busy is true; -1 marks a pipe or process that is not there.
struct Worker {
  pid_t pid = -1;
  int toWorker = -1;
  int fromWorker = -1;
  bool busy = false;
  size_t item = 0;
};

// Item numbers travel through down and results through up. Each process closes the ends it does
// not use, because end of file arrives only when the last copy of a write end is closed.
Worker StartWorker(const WorkerPoolCalls& calls, const std::vector<Worker>& others) {
  int down[2], up[2];
  if (pipe(down) != 0) throw std::runtime_error("Cannot make a pipe for a worker.");
  if (pipe(up) != 0) {
    close(down[0]);
    close(down[1]);
    throw std::runtime_error("Cannot make a pipe for a worker.");
  }
  // Emptied before the fork; otherwise the child would inherit buffered output and print it a
  // second time.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    for (int fd : {down[0], down[1], up[0], up[1]}) close(fd);
    throw std::runtime_error("Cannot start a worker process.");
  }
  if (pid == 0) {
    close(down[1]);
    close(up[0]);
    // The child inherits the parent's ends of the other workers' pipes. If it kept their write
    // ends, those workers would not see end of file, and StopWorker would wait for them without
    // end.
    for (const Worker& other : others) {
      close(other.toWorker);
      close(other.fromWorker);
    }
    ServeItems(down[0], up[1], calls);
  }
  close(down[0]);
  close(up[1]);
  Worker worker;
  worker.pid = pid;
  worker.toWorker = down[1];
  worker.fromWorker = up[0];
  return worker;
}

// The pipes are closed before waiting, since that is what makes an idle worker leave its loop.
// waitpid then reaps the process; a worker in the middle of an item is waited for until it is
// done.
void StopWorker(Worker& worker) {
  if (worker.toWorker >= 0) close(worker.toWorker);
  if (worker.fromWorker >= 0) close(worker.fromWorker);
  worker.toWorker = worker.fromWorker = -1;
  if (worker.pid > 0) waitpid(worker.pid, nullptr, 0);
  worker.pid = -1;
}

}  // namespace

void RunWorkerPool(size_t count, int workers, const WorkerPoolCalls& calls) {
  if (workers <= 1 || count <= 1) {
    for (size_t i = 0; i < count; ++i) {
      const bool more = calls.deliver(i, calls.work(i));
      if (calls.progress) calls.progress(i + 1);
      if (!more) return;
    }
    return;
  }
  // A worker that dies must not end this process with a broken pipe.
  signal(SIGPIPE, SIG_IGN);
  std::vector<Worker> pool;
  const size_t wanted = std::min(count, static_cast<size_t>(workers));
  for (size_t w = 0; w < wanted; ++w) pool.push_back(StartWorker(calls, pool));

  size_t next = 0, delivered = 0, done = 0;
  bool stopped = false;
  std::map<size_t, std::string> waiting;  // finished out of order
  // Keeps each result until the items before it have been delivered; delivered is the next index
  // due. If items 1 and 2 finish first they wait, and the arrival of item 0 delivers 0, 1 and 2 in
  // one go. done counts finished items, so progress can run ahead of delivery.
  auto finish = [&](size_t item, std::string result) {
    waiting.emplace(item, std::move(result));
    ++done;
    for (auto it = waiting.find(delivered); !stopped && it != waiting.end();
         it = waiting.find(delivered)) {
      stopped = !calls.deliver(it->first, it->second);
      waiting.erase(it);
      ++delivered;
    }
    if (calls.progress) calls.progress(done);
  };
  // next moves on only after the write succeeds, so an item refused by a dead worker goes to its
  // replacement. With no items left the worker turns idle and drops out of the poll list.
  auto feed = [&](Worker& worker) {
    while (next < count) {
      const uint64_t index = next;
      if (WriteAll(worker.toWorker, reinterpret_cast<const char*>(&index), sizeof index)) {
        worker.busy = true;
        worker.item = next++;
        return;
      }
      // The worker is gone before it took the item: replace it.
      StopWorker(worker);
      worker = StartWorker(calls, pool);
    }
    worker.busy = false;
  };
  for (Worker& worker : pool) feed(worker);

  while (done < count && !stopped) {
    std::vector<pollfd> fds;
    // Idle workers are not polled, so owners maps a position in fds back to its worker in pool.
    std::vector<size_t> owners;
    for (size_t w = 0; w < pool.size(); ++w)
      if (pool[w].busy) {
        fds.push_back({pool[w].fromWorker, POLLIN, 0});
        owners.push_back(w);
      }
    if (fds.empty()) break;
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("Waiting for the workers failed.");
    }
    for (size_t k = 0; k < fds.size(); ++k) {
      // A worker's death also sets revents, as a hangup; the read below then fails and leads to
      // the replacement.
      if (fds[k].revents == 0) continue;
      Worker& worker = pool[owners[k]];
      Header header{};
      std::string result;
      bool ok = ReadAll(worker.fromWorker, reinterpret_cast<char*>(&header), sizeof header) &&
                header.index == worker.item;
      if (ok) {
        result.resize(static_cast<size_t>(header.length));
        ok = ReadAll(worker.fromWorker, result.data(), result.size());
      }
      // Saved now because the replacement worker overwrites the field.
      const size_t item = worker.item;
      worker.busy = false;
      if (!ok) {
        StopWorker(worker);
        // Replaced in place: the pool does not change size, so the reference and the indexes in
        // owners stay valid.
        worker = StartWorker(calls, pool);
        // The item is not tried again, so one that kills its worker costs one worker and not a
        // series of them.
        result = calls.lost(item);
      }
      finish(item, std::move(result));
      if (stopped) break;
      feed(worker);
    }
  }
  for (Worker& worker : pool) {
    // After an early stop a busy worker is ended by signal; otherwise StopWorker would wait for a
    // result that nobody wants.
    if (stopped && worker.busy) kill(worker.pid, SIGTERM);
    StopWorker(worker);
  }
}

}  // namespace pgorient_tools
