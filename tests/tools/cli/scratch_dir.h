// A fresh empty folder under the system's temporary folder for one test.
#ifndef PGORIENT_TESTS_TOOLS_SCRATCH_DIR_H
#define PGORIENT_TESTS_TOOLS_SCRATCH_DIR_H

#include <string>
#include <vector>

namespace pgorient_test_tools {

// Removed with everything in it when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  std::vector<std::string> Entries() const;  // sorted

 private:
  std::string path_;
};

}  // namespace pgorient_test_tools

#endif  // PGORIENT_TESTS_TOOLS_SCRATCH_DIR_H
