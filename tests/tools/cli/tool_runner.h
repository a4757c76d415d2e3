// Runs the pgorient tool as a child process and collects what it printed.
#ifndef PGORIENT_TESTS_TOOLS_TOOL_RUNNER_H
#define PGORIENT_TESTS_TOOLS_TOOL_RUNNER_H

#include <string>
#include <vector>

namespace pgorient_test_tools {

struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

ToolRun RunTool(const std::vector<std::string>& arguments);

// A fresh empty folder under the system's temporary folder, removed with
// everything in it when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  std::vector<std::string> Entries() const;

 private:
  std::string path_;
};

}  // namespace pgorient_test_tools

#endif  // PGORIENT_TESTS_TOOLS_TOOL_RUNNER_H
