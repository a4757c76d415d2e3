// What detecting one input file gave, as it travels from a worker process
// byte for byte (file names need not be UTF-8), and the tally of a batch.
#ifndef PGORIENT_TOOLS_FILE_RESULT_H
#define PGORIENT_TOOLS_FILE_RESULT_H

#include <cstddef>
#include <string>

namespace pgorient_tools {

constexpr int kExitDecided = 0;
constexpr int kExitUndecided = 1;
constexpr int kExitInputError = 2;

struct FileResult {
  int exitCode = kExitDecided;  // the worst of its pages
  std::string out;              // report lines for stdout
  std::string err;              // error lines for stderr
  int decided = 0;              // pages
  int undecided = 0;
  int failed = 0;     // error lines: a page, a broken chain of pages, or the whole file
  bool stop = false;  // the run cannot go on (no language data, say): err says why
};

std::string EncodeFileResult(const FileResult& result);
// Throws std::runtime_error for bytes EncodeFileResult did not make.
FileResult DecodeFileResult(const std::string& bytes);

// A batch's counts and its exit status: the worst one seen.
class BatchTally {
 public:
  void Add(const FileResult& result);
  int exitCode() const { return exitCode_; }
  // Worth a summary line: more than one file or page.
  bool IsBatch() const { return files_ > 1 || decided_ + undecided_ + failed_ > 1; }
  // "pgorient: 3 files: 10 pages decided, 1 undecided, 1 failed.\n"
  std::string Summary() const;

 private:
  size_t files_ = 0;
  int decided_ = 0, undecided_ = 0, failed_ = 0;
  int exitCode_ = kExitDecided;
};

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_FILE_RESULT_H
