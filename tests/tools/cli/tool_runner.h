// Runs the pgorient tool as a child process and collects what it printed.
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

// The tool started with arguments, its output into files of capture; the
// caller waits for it.
pid_t StartTool(const std::vector<std::string>& arguments, const ScratchDir& capture);

}  // namespace pgorient_test_tools

#endif  // PGORIENT_TESTS_TOOLS_TOOL_RUNNER_H
