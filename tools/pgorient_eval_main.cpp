// pgorient_eval: the evaluation against the peer as a program of its own.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdlib>

#include "orientation_eval.h"
#include "tesseract_model.h"

int main(int argc, char** argv) {
  // One thread per process: Tesseract reads the limit when it starts.
  if (std::getenv("OMP_THREAD_LIMIT") == nullptr) {
    setenv("OMP_THREAD_LIMIT", "1", 1);
    execv("/proc/self/exe", argv);
  }
  CLI::App app{"Run the tool's configurations and the peer on the pages of a corpus manifest."};
  pgorient_tools::EvalOptions options;
  options.tessdata = pgorient_host::DefaultTessdataDir();
  pgorient_tools::AddEvalOptions(app, options);
  app.add_option("--tessdata", options.tessdata, "folder of the Tesseract language data");
  CLI11_PARSE(app, argc, argv);
  return pgorient_tools::RunEval(options);
}
