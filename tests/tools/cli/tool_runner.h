// Runs the pgorient tool (or another program the tests need) as a child
// process and collects what it printed.
#ifndef PGORIENT_TESTS_TOOLS_TOOL_RUNNER_H
#define PGORIENT_TESTS_TOOLS_TOOL_RUNNER_H

#include <sys/types.h>

#include <string>
#include <vector>

#include "scratch_dir.h"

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

// The tool started with arguments, its output into files of capture; the
// caller waits for it.
pid_t StartTool(const std::vector<std::string>& arguments, const ScratchDir& capture);

// True when program is an executable file in a folder of PATH.
bool OnPath(const std::string& program);

}  // namespace pgorient_test_tools

#endif  // PGORIENT_TESTS_TOOLS_TOOL_RUNNER_H
