// Running every method on every page of the manifest, in worker processes,
// and tallying what they answered.
#include "orientation_eval.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "corpus_manifest.h"
#include "eval_report.h"
#include "json_line.h"
#include "model_set.h"
#include "page_detector.h"
#include "page_orienter.h"
#include "page_source.h"
#include "page_tries.h"
#include "peer_orientation.h"
#include "progress_bar.h"
#include "worker_pool.h"

namespace pgorient_tools {
namespace {

// Runs each configured method on the chosen manifest pages and turns the answers into a report.
// RunEval parses the method names and filters the rows before any page is read, then hands row
// indexes to the worker pool. A worker's Evaluator loads the page once, runs the methods on it in
// order and returns a JSON array with one answer per method. The deliver callback parses that
// text, adds it to the report and the optional page log, and counts pages with failures. Position
// links an answer to its method throughout, so the array must keep the length and order of the
// method list.
constexpr const char* kPeerName = "Tesseract OSD";

struct Method {
  std::string name;
  bool peer = false;
  int32_t thresholdMode = 0;
  std::string language;  // "fixed" for the page's own, else the tool's --lang value
};

// Turns each --methods entry into a Method, keeping the order given, and throws
// std::invalid_argument on the first entry it can't accept. For example "second/auto:chi_sim+jpn"
// splits at the slash into the set "second" and the language "auto:chi_sim,jpn", and is shown as
// "pgorient second/auto:chi_sim,jpn".
std::vector<Method> ParseMethods(const std::vector<std::string>& names) {
  std::vector<Method> methods;
  for (const std::string& name : names) {
    Method method;
    if (name == "peer") {
      method.name = kPeerName;
      method.peer = true;
    } else {
      const size_t slash = name.find('/');
      const std::string set = name.substr(0, slash);
      // The list of --methods is comma-separated, so a method's own list of
      // languages is written with +: second/auto:chi_sim+jpn+kor.
      std::string lang = slash == std::string::npos ? "fixed" : name.substr(slash + 1);
      // Puts back the commas that ParseLanguageChoice is given, since --methods already splits its
      // own value at commas.
      std::replace(lang.begin(), lang.end(), '+', ',');
      bool known = lang == "fixed";
      try {
        // A choice that parses but isn't automatic is refused too: a single fixed language comes
        // from the manifest through "fixed", not from the method name. A parse error leaves known
        // false, so both cases end in the one message below.
        known = known || pgorient_host::ParseLanguageChoice(lang).automatic;
      } catch (const std::invalid_argument&) {
      }
      if ((set != "first" && set != "second") || !known)
        throw std::invalid_argument("The method \"" + name +
                                    "\" is not peer or THRESHOLDS/LANG (first or second, then "
                                    "fixed, auto or auto:LANG,LANG...).");
      method.name = "pgorient " + set + "/" + lang;
      method.thresholdMode = ThresholdModeNamed(set);
      method.language = lang;
    }
    methods.push_back(method);
  }
  return methods;
}

// "chi_sim, chi_tra, jpn and kor".
std::string KnownLanguageList() {
  const std::vector<std::string>& known = pgorient_host::KnownLanguages();
  std::string list;
  // The first name gets no separator and the last gets " and ", so a list of one is just that
  // name.
  for (size_t i = 0; i < known.size(); ++i)
    list += (i == 0 ? "" : i + 1 == known.size() ? " and " : ", ") + known[i];
  return list;
}

// Everything a worker keeps loaded: the models of each language choice and
// the peer, made on first use.
class Evaluator {
 public:
  Evaluator(const EvalOptions& options, std::vector<Method> methods)
      : options_(options), methods_(std::move(methods)) {}

  // Gives one answer per method, in the order of methods_, even when the page can't be loaded or a
  // method throws. The page is loaded and prepared once, so the methods share the same binary
  // image and their times leave out the preparation.
  nlohmann::ordered_json Evaluate(const ManifestRow& row) {
    nlohmann::ordered_json answers = nlohmann::ordered_json::array();
    PixPtrOrError page = Load(row);
    for (const Method& method : methods_) {
      nlohmann::ordered_json answer;
      try {
        // Load's error is raised again inside each method's own try, so a page that can't be read
        // counts as failed for every method instead of ending the work on it.
        if (!page.error.empty()) throw std::runtime_error(page.error);
        answer = method.peer ? RunPeer(page.prepared.binary.get()) : RunOurs(method, row, page);
        answer["dpi"] = page.prepared.dpi;
        answer["dpi_source"] = page.prepared.dpiSource;
      } catch (const std::exception& error) {
        // Replaces the whole answer, so a failed method carries no figures, just the error that
        // AnswerFromJson and FailureLine look for.
        answer = {{"decided", false}, {"error", error.what()}};
      }
      answers.push_back(answer);
    }
    return answers;
  }

 private:
  struct PixPtrOrError {
    PreparedPage prepared;
    std::string error;
  };

  // The page with the resolution the tool would give it, or the manifest's.
  PixPtrOrError Load(const ManifestRow& row) const {
    // Errors are kept in the result instead of thrown, which lets Evaluate record them per method.
    PixPtrOrError page;
    try {
      // Takes page index 0 alone, so a file with several pages is judged by that one.
      const SourcePage first = OpenPages(row.file, ReadLimits())->Page(0);
      if (!first.error.empty()) throw std::runtime_error(first.error);
      page.prepared =
          PreparePage(first.pixels.get(), first.xDpi, first.yDpi,
                      options_.manifestDpi ? std::optional<int>(row.dpi) : std::nullopt);
      if (options_.manifestDpi) page.prepared.dpiSource = "manifest";
    } catch (const std::exception& error) {
      page.error = error.what();
    }
    return page;
  }

  // Returns the models for the method's language on this page, loading them at first use. The key
  // is the language choice alone, so second/fixed and first/fixed share one set: a row with lang
  // "jpn" gives both the key "jpn", and a row without a language falls back to "auto". References
  // stay valid as more sets are added, because std::map doesn't move its elements.
  pgorient_host::ModelSet& Models(const Method& method, const ManifestRow& row) {
    const std::string choice = method.language != "fixed" ? method.language
                               : row.lang.empty()         ? "auto"
                                                          : row.lang;
    auto& slot = models_[choice];
    // A choice that fails to parse leaves the slot null, so the next page with that language fails
    // again with a message naming its own file.
    if (!slot) {
      pgorient_host::LanguageChoice languages;
      try {
        languages = pgorient_host::ParseLanguageChoice(choice);
      } catch (const std::invalid_argument&) {
        // Languages named in --methods were already parsed in ParseMethods, so the message points
        // at the manifest.
        throw std::invalid_argument("The manifest gives " + row.file + " the language \"" +
                                    row.lang + "\"; pgorient knows " + KnownLanguageList() + ".");
      }
      slot = std::make_unique<pgorient_host::ModelSet>(options_.tessdata, std::move(languages));
    }
    return *slot;
  }

  // Starts from the settings for this page and overrides just what the method or the command line
  // sets. The keys written here are the ones AnswerFromJson reads back, so a renamed key must
  // change in both; status, language and tries are not read back and serve the page log.
  nlohmann::ordered_json RunOurs(const Method& method, const ManifestRow& row,
                                 const PixPtrOrError& page) {
    pgorient_host::OrientSettings settings = SettingsForPage({}, page.prepared);
    settings.thresholdMode = method.thresholdMode;
    settings.measureLibrary = true;
    if (!options_.tries.empty()) settings.tries = pgorient_host::SelectTries(options_.tries);
    // Zero is passed on as a real value, meaning no limit; the default of -1 keeps the budget
    // already in the settings.
    if (options_.budget >= 0) settings.readingBudget = options_.budget;
    if (options_.zones == "auto") settings.zoneSource = pgorient_host::ZoneSource::kAuto;
    const pgorient_host::PageOutcome outcome =
        pgorient_host::OrientPage(Models(method, row), page.prepared.binary.get(), settings);
    nlohmann::ordered_json answer = {{"decided", outcome.decided},
                                     {"orientation", outcome.orientation},
                                     {"ms", outcome.ms},
                                     {"calls", outcome.requests},
                                     {"status", outcome.status},
                                     {"decided_by", outcome.decidedBy},
                                     {"language", outcome.language},
                                     {"readings", outcome.cost.readings},
                                     {"read_ms", outcome.cost.ms},
                                     {"read_lengths", outcome.cost.lengths},
                                     {"read_lengths2", outcome.cost.lengthsSquared},
                                     {"read_length_ms", outcome.cost.lengthMs},
                                     {"settling_ms", outcome.settlingCost.ms},
                                     {"layout_ms", outcome.layoutMs},
                                     {"retry_ms", outcome.retryMs}};
    // Left out when not measured; AnswerFromJson then restores -1.
    if (outcome.libraryMs >= 0) answer["library_ms"] = outcome.libraryMs;
    nlohmann::ordered_json tries = nlohmann::ordered_json::array();
    // Each run becomes a three-element array: name, readings, whether it decided.
    for (const pgorient_host::PageOutcome::TryRun& run : outcome.tries)
      tries.push_back({run.name, run.readings, run.decided});
    answer["tries"] = tries;
    return answer;
  }

  nlohmann::ordered_json RunPeer(Pix* page) {
    // Made at first use, so a run without the peer method never needs osd.traineddata. If the
    // constructor throws, peer_ stays empty and the next page tries again, each such page being
    // recorded as failed.
    if (!peer_) peer_ = std::make_unique<PeerOrienter>(options_.tessdata);
    const PeerAnswer answer = peer_->Detect(page);
    return {{"decided", answer.decided},
            {"orientation", answer.orientation},
            {"ms", answer.ms},
            {"confidence", answer.confidence}};
  }

  // Held by reference, so the options must outlive the evaluator.
  const EvalOptions& options_;
  std::vector<Method> methods_;
  std::map<std::string, std::unique_ptr<pgorient_host::ModelSet>> models_;  // by --lang
  std::unique_ptr<PeerOrienter> peer_;
};

// One line for a page on which some method failed: each distinct error once,
// with the methods it struck when not all did; empty when none failed.
std::string FailureLine(const std::vector<std::string>& names,
                        const std::vector<MethodAnswer>& answers) {
  // Parallel lists: struck[i] names the methods that met errors[i].
  std::vector<std::string> errors, struck;
  for (size_t m = 0; m < answers.size(); ++m) {
    const std::string& error = answers[m].error;
    if (error.empty()) continue;
    auto found = std::find(errors.begin(), errors.end(), error);
    if (found == errors.end()) {
      errors.push_back(error);
      struck.emplace_back();
      // push_back may have moved the elements, so the iterator is taken afresh before it is used
      // as an index.
      found = errors.end() - 1;
    }
    std::string& who = struck[static_cast<size_t>(found - errors.begin())];
    who += (who.empty() ? "" : ", ") + (m < names.size() ? names[m] : std::string("?"));
  }
  const size_t failing = static_cast<size_t>(std::count_if(
      answers.begin(), answers.end(), [](const MethodAnswer& a) { return !a.error.empty(); }));
  std::string line;
  for (size_t e = 0; e < errors.size(); ++e) {
    if (!line.empty()) line += " ";
    line += errors[e];
    // With three methods of which the first two fail alike, the line reads "error (first name,
    // second name)"; if all three fail alike it is just the error.
    if (failing < answers.size()) line += " (" + struck[e] + ")";
  }
  return line;
}

// Reads an answer back in the parent's form. An absent key takes the same default as MethodAnswer,
// so the peer, which writes no "calls", gets -1, and a failed answer has zero times and its error
// text.
MethodAnswer AnswerFromJson(const nlohmann::json& json) {
  MethodAnswer answer;
  answer.decided = json.value("decided", false);
  answer.orientation = json.value("orientation", 0);
  answer.ms = json.value("ms", 0.0);
  answer.calls = json.value("calls", -1);
  answer.libraryMs = json.value("library_ms", -1.0);
  answer.decidedBy = json.value("decided_by", std::string());
  answer.cost.readings = json.value("readings", 0);
  answer.cost.ms = json.value("read_ms", 0.0);
  answer.cost.lengths = json.value("read_lengths", 0.0);
  answer.cost.lengthsSquared = json.value("read_lengths2", 0.0);
  answer.cost.lengthMs = json.value("read_length_ms", 0.0);
  answer.settlingMs = json.value("settling_ms", 0.0);
  answer.layoutMs = json.value("layout_ms", 0.0);
  answer.retryMs = json.value("retry_ms", 0.0);
  answer.error = json.value("error", std::string());
  return answer;
}

}  // namespace

// CLI11 keeps references to the fields, so options must live until parsing is done.
// capture_default_str shows the values held at the time of this call, so defaults must be set
// before it.
void AddEvalOptions(CLI::App& command, EvalOptions& options) {
  command.add_option("MANIFEST", options.manifest, "corpus manifest (make_corpus writes one)")
      ->required()
      ->check(CLI::ExistingFile);
  command
      .add_option("--methods", options.methods,
                  "what to run on every page: THRESHOLDS/LANG for the tool (first or second; fixed "
                  "for the page's own language, auto, or auto:LANG+LANG... to choose among those) "
                  "and peer for Tesseract's orientation detection; the first is judged against "
                  "the targets")
      ->delimiter(',')
      ->capture_default_str();
  command.add_option("--slices", options.slices, "only the pages of these slices")->delimiter(',');
  command.add_option("--zones", options.zones, "none (random search) or auto (layout zones)")
      ->check(CLI::IsMember({"none", "auto"}))
      ->capture_default_str();
  command.add_option("--json", options.json, "write the figures as JSON to this file");
  command.add_option("--pages", options.pages, "write every page's answers as JSON lines here");
  command.add_option("-j,--jobs", options.jobs, "worker processes (each one thread)")
      ->check(CLI::Range(1, 256))
      ->capture_default_str();
  command.add_option("--limit", options.limit, "only the first N pages of the manifest");
  command
      .add_option("--tries", options.tries,
                  "run only these of the host's default tries, in their order (to measure what "
                  "each one adds)")
      ->delimiter(',');
  command.add_option("--budget", options.budget,
                     "readings a page may take, counted by length as the tool counts them (0 for "
                     "no limit; default the tool's)");
  command.add_flag("--manifest-dpi", options.manifestDpi,
                   "give every page the manifest's true resolution instead of the one the tool "
                   "would take (the file's, or measured from the text)");
}

// Bad input returns 2 before any page is run. Failed pages also give 2, but only after the whole
// report has been printed.
int RunEval(const EvalOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<Method> methods;
  std::vector<ManifestRow> rows;
  try {
    methods = ParseMethods(options.methods);
    for (ManifestRow& row : ReadManifest(options.manifest)) {
      if (!options.slices.empty() && std::find(options.slices.begin(), options.slices.end(),
                                               row.slice) == options.slices.end())
        continue;
      rows.push_back(std::move(row));
      // Counts rows that passed the slice filter, so a limit of 10 with one slice chosen gives up
      // to ten pages of that slice.
      if (options.limit > 0 && rows.size() == options.limit) break;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pgorient: %s\n", error.what());
    return 2;
  }
  std::vector<std::string> names;
  for (const Method& method : methods) names.push_back(method.name);
  std::vector<std::string> tryOrder;
  for (const pgorient_host::PageTry& pageTry : pgorient_host::DefaultTries())
    tryOrder.push_back(pageTry.name);
  // kPeerName is also the name ParseMethods gives the peer, which lets the report find it among
  // the names.
  EvalReport report(names, kPeerName, tryOrder);
  std::ofstream pageLog;
  if (!options.pages.empty()) pageLog.open(options.pages);

  Evaluator* evaluator = nullptr;  // made in each worker, kept for its life
  WorkerPoolCalls calls;
  calls.work = [&](size_t i) {
    if (evaluator == nullptr) evaluator = new Evaluator(options, methods);
    // Paths and error texts may hold bytes that aren't UTF-8, on which a strict dump would throw;
    // replace writes the replacement character instead.
    return evaluator->Evaluate(rows[i]).dump(-1, ' ', false,
                                             nlohmann::json::error_handler_t::replace);
  };
  // Stands in for a result that never came, with one failed answer per method. As the error is the
  // same for all of them, FailureLine prints it once without names.
  calls.lost = [&](size_t) {
    nlohmann::json lost = nlohmann::json::array();
    for (size_t m = 0; m < methods.size(); ++m)
      lost.push_back({{"decided", false}, {"error", "the worker died on this page"}});
    return lost.dump();
  };
  ProgressBar bar(rows.size(), "pages", true);
  calls.progress = [&](size_t done) { bar.Update(done); };
  size_t failedPages = 0;
  calls.deliver = [&](size_t i, const std::string& result) {
    const nlohmann::json answers = nlohmann::json::parse(result);
    std::vector<MethodAnswer> parsed;
    for (const nlohmann::json& answer : answers) parsed.push_back(AnswerFromJson(answer));
    report.Add(rows[i].file, rows[i].slice, rows[i].code, parsed);
    const std::string failure = FailureLine(names, parsed);
    if (!failure.empty()) {
      std::fprintf(stderr, "pgorient: %s\n", failure.c_str());
      // Counts pages, not methods: a page on which three methods fail adds one.
      ++failedPages;
    }
    if (pageLog.is_open()) {
      // The ordered type keeps file, slice, code and answers in this sequence.
      nlohmann::ordered_json line = {{"file", rows[i].file},
                                     {"slice", rows[i].slice},
                                     {"code", rows[i].code},
                                     {"answers", answers}};
      pageLog << JsonLine(line);
    }
    return true;
  };
  try {
    RunWorkerPool(rows.size(), options.jobs, calls);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pgorient: %s\n", error.what());
    return 2;
  }
  // Null unless calls.work ran in this very process, and deleting null does nothing.
  delete evaluator;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s", report.Markdown().c_str());
  std::printf("%zu pages, %zu methods, %d worker%s, %.1f s\n", rows.size(), methods.size(),
              options.jobs, options.jobs == 1 ? "" : "s", seconds);
  if (!options.json.empty()) {
    nlohmann::ordered_json json = report.Json();
    json["seconds"] = seconds;
    json["jobs"] = options.jobs;
    std::ofstream out(options.json);
    out << json.dump(2) << '\n';
    // A file that could not be opened also leaves the stream failed, so this check covers that
    // case too.
    if (!out) {
      std::fprintf(stderr, "pgorient: cannot write %s\n", options.json.c_str());
      return 2;
    }
  }
  return failedPages > 0 ? 2 : 0;
}

}  // namespace pgorient_tools
