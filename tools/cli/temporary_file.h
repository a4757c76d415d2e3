// A temporary file beside an output that never outlives the run unless it
// is handed over: removed when dropped, and when SIGINT, SIGTERM or SIGHUP
// ends the tool while it exists.
#ifndef PGORIENT_TOOLS_TEMPORARY_FILE_H
#define PGORIENT_TOOLS_TEMPORARY_FILE_H

#include <memory>
#include <string>

namespace pgorient_tools {

// One at a time per process.
class TemporaryFile {
 public:
  // Makes target.tmpXXXXXX with the usual permissions. Throws
  // std::runtime_error with one sentence.
  explicit TemporaryFile(const std::string& target);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const char* path() const { return path_.get(); }
  // The file was renamed into place: it is no longer removed.
  void Release();

 private:
  std::unique_ptr<char[]> path_;
};

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_TEMPORARY_FILE_H
