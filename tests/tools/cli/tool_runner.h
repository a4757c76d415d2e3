// Runs the pgorient tool (or another program the tests need) as a child
// process and collects what it printed; reading what it wrote.
#ifndef PGORIENT_TESTS_TOOLS_TOOL_RUNNER_H
#define PGORIENT_TESTS_TOOLS_TOOL_RUNNER_H

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pgorient_test_tools {

struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

ToolRun RunTool(const std::vector<std::string>& arguments);

// program, looked up on PATH unless it holds a slash. Throws when it cannot
// be started.
ToolRun RunProgram(const std::string& program, const std::vector<std::string>& arguments);

// True when program is an executable file in a folder of PATH.
bool OnPath(const std::string& program);

// Each line of a --json run parsed.
std::vector<nlohmann::json> JsonLines(const std::string& out);

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);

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
