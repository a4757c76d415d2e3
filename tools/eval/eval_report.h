// Figures of an evaluation run: per method and slice the pages right, wrong,
// undecided and failed, accuracy, time per page, recognizer calls and the
// confusion of true against answered codes, as Markdown or JSON.
#ifndef PGORIENT_TOOLS_EVAL_REPORT_H
#define PGORIENT_TOOLS_EVAL_REPORT_H

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "reading_cost.h"

namespace pgorient_tools {

// What one method answered on one page.
struct MethodAnswer {
  bool decided = false;
  int orientation = 0;
  double ms = 0;
  int calls = -1;         // recognizer calls, -1 where the method has none
  double libraryMs = -1;  // the library's own share, -1 when not measured
  std::string decidedBy;  // the try that decided, where the method has tries
  std::string error;      // the method could not be run on the page: counted as failed
  // Where the time went, where the method reads with Tesseract.
  pgorient_host::ReadingCost cost;
  double settlingMs = 0, layoutMs = 0, retryMs = 0;
};

// What the pages one try decided turned out to be.
struct TryTally {
  int right = 0, wrong = 0;
};

// The figures of one method over a set of pages.
struct Tally {
  int pages = 0, right = 0, wrong = 0, undecided = 0, failed = 0;
  std::array<std::array<int, 5>, 4> confusion{};  // [true][answer], answer 4 undecided
  std::vector<double> ms, libraryMs, calls;
  std::map<std::string, TryTally> tries;  // by the try that decided
  pgorient_host::ReadingCost cost;
  double totalMs = 0, settlingMs = 0, layoutMs = 0, retryMs = 0;

  void Add(int trueCode, const MethodAnswer& answer);
  double Accuracy() const { return pages == 0 ? 0 : static_cast<double>(right) / pages; }
  double WrongShare() const { return pages == 0 ? 0 : static_cast<double>(wrong) / pages; }
};

// Median and nearest-rank percentile (p from 0 to 100) of values; 0 when empty.
double Median(std::vector<double> values);
double Percentile(std::vector<double> values, double p);

class EvalReport {
 public:
  // tryOrder lists the tries in the order their rows are shown.
  EvalReport(std::vector<std::string> methods, std::string peer,
             std::vector<std::string> tryOrder = {});

  void Add(const std::string& file, const std::string& slice, int trueCode,
           const std::vector<MethodAnswer>& answers);

  // A table per slice and one overall, the overall confusion per method,
  // what each try decided, every page answered wrong, and the targets
  // judged for the first method against the peer.
  std::string Markdown() const;
  nlohmann::ordered_json Json() const;

  // The overall figures of a method.
  const Tally& Overall(size_t method) const { return overall_[method]; }

 private:
  std::string Table(const std::string& title, const std::vector<Tally>& tallies) const;
  std::string TryTable() const;
  std::string TimeSplit() const;
  std::string WrongPages() const;
  std::string Targets() const;
  int PeerIndex() const;

  std::vector<std::string> methods_;
  std::string peer_;  // the name of the peer among methods_, or empty
  std::vector<std::string> tryOrder_;
  std::vector<std::string> sliceOrder_;
  std::vector<std::vector<Tally>> slices_;  // [slice][method]
  std::vector<Tally> overall_;
  // Per method, each page answered wrong: "file: true→answer (try)".
  std::vector<std::vector<std::string>> wrongPages_;
};

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_EVAL_REPORT_H
