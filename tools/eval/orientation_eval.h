// The evaluation: the tool's configurations and the peer, run on the same
// pages of a manifest in one run, tallied per slice.
#ifndef PGORIENT_TOOLS_ORIENTATION_EVAL_H
#define PGORIENT_TOOLS_ORIENTATION_EVAL_H

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace pgorient_tools {

struct EvalOptions {
  std::string manifest;
  // pgorient configurations as THRESHOLDS/LANG (first or second; fixed, the
  // page's own language, or auto), and peer for the peer.
  std::vector<std::string> methods = {"second/fixed", "first/fixed", "second/auto", "first/auto",
                                      "peer"};
  std::vector<std::string> slices;  // only these, when given
  std::string zones = "none";       // none or auto
  std::string tessdata;
  std::string json;   // figures as JSON into this file
  std::string pages;  // every page's answers as JSON lines into this file
  int jobs = 1;
  size_t limit = 0;  // the first rows only, when not 0
  bool manifestDpi = false;
  std::vector<std::string> tries;  // only these of the default tries, when given
  int budget = -1;  // readings per page; -1 for the host's default  // the manifest's
                    // resolution instead of the tool's rule
};

// The eval subcommand's options on command.
void AddEvalOptions(CLI::App& command, EvalOptions& options);

// Runs the evaluation and prints the tables on stdout. Returns 0, or 2 for
// bad input (after printing why): a bad manifest, or pages that some method
// could not be run on, each reported in a line on stderr and counted as
// failed in the tables.
int RunEval(const EvalOptions& options);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_ORIENTATION_EVAL_H
