// posix_spawn with stdout and stderr sent to files, read back afterwards.
#include "tool_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "tool_test_pages.h"

// Runs a program as a child process whose stdout and stderr go into the files out and err of a
// scratch folder. RunProgram waits for the child before it reads both files back, so its own
// folder must outlive the child and the reads. StartTool shares the same spawn step but returns
// the pid at once, which leaves the wait and the capture folder to its caller.
extern char** environ;

namespace pgorient_test_tools {
namespace {

pid_t Start(const std::string& program, const std::vector<std::string>& arguments,
            const ScratchDir& capture) {
  const std::string outPath = capture / "out", errPath = capture / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // The program name becomes argv[0]. argv only points into these strings, so all must not change
  // once the pointers are taken.
  std::vector<std::string> all = {program};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  // Destroyed before the result is checked, so the throwing path releases the actions too.
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
  return pid;
}

}  // namespace

ToolRun RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
  ScratchDir capture;
  const pid_t pid = Start(program, arguments, capture);
  int status = 0;
  waitpid(pid, &status, 0);
  ToolRun run;
  // A child that calls exit(3) gives 3; one ended by a signal has no exit status and gives -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFile(capture / "out");
  run.err = ReadFile(capture / "err");
  return run;
}

ToolRun RunTool(const std::vector<std::string>& arguments) {
  return RunProgram(PGORIENT_TOOL_PATH, arguments);
}

pid_t StartTool(const std::vector<std::string>& arguments, const ScratchDir& capture) {
  return Start(PGORIENT_TOOL_PATH, arguments, capture);
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  // An unset PATH reads as an empty one, so the loop finds no folder and the answer is false.
  std::istringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':'))
    if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

}  // namespace pgorient_test_tools
