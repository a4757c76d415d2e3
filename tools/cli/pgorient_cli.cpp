// pgorient: finds which way up scanned Chinese and Japanese pages are, and
// turns them upright, with Tesseract as the recognizer.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "atomic_output.h"
#include "batch_inputs.h"
#include "debug_image_names.h"
#include "debug_picture.h"
#include "file_result.h"
#include "json_line.h"
#include "model_set.h"
#include "orientation_eval.h"
#include "page_detector.h"
#include "page_fields.h"
#include "page_resolution.h"
#include "page_source.h"
#include "pdf_fix.h"
#include "pdf_pages.h"
#include "progress_bar.h"
#include "sample_trace.h"
#include "turn_pix.h"
#include "worker_pool.h"
#include "zone_list_file.h"

namespace {

using pgorient_host::PixPtr;
using pgorient_tools::FileResult;
using pgorient_tools::InputError;
using pgorient_tools::kExitDecided;
using pgorient_tools::kExitInputError;
using pgorient_tools::kExitUndecided;

// Parses the command line into one of four commands, detect, fix, rotate or eval, and returns the
// worst outcome as the exit status. The options are filled in by the parser and then only read.
// For detect, a Detector in a worker process turns a file into PageReports, DetectOneFile renders
// them as text and counts, and the parent process prints and tallies these. fix uses the same
// Detector in its own process, then reads the pages a second time to write them turned, while
// rotate turns them without detecting. A failure inside one detect file becomes an error line;
// other exceptions end in main with status 2.
struct DetectOptions {
  std::string lang = "auto";
  std::string thresholdSet = "second";
  std::string zones;
  std::string tessdata = pgorient_host::DefaultTessdataDir();
  int dpi = 0;
  int budget = pgorient_host::kDefaultReadingBudget;
  bool json = false;
  pgorient_tools::ReadLimits limits;
  std::string debugImage;  // detect only
  bool force = false;      // detect only: replace existing debug pictures
};

// Used by rotate directly and by detect and fix through AddDetectOptions. CLI11 keeps a reference
// to limits.maxPixels and writes it during the parse, so limits must still exist then. Zero is
// refused, so it cannot stand for no limit.
void AddMaxPixelsOption(CLI::App& command, pgorient_tools::ReadLimits& limits) {
  command
      .add_option("--max-pixels", limits.maxPixels,
                  "refuse a page of more pixels than this, from its header before decoding "
                  "(an A3 page at 1200 dpi has 278 million)")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
}

// Called for both detect and fix with the same options object. That works because main demands
// exactly one subcommand, so only one of the two sets of options is ever written in a run.
void AddDetectOptions(CLI::App& command, DetectOptions& options) {
  command
      .add_option("--lang", options.lang,
                  "language model: chi_sim, chi_tra, jpn, kor, or auto (chosen per page among "
                  "chi_sim, jpn and chi_tra from its first images, which the models read), or "
                  "auto:LANG,LANG... to choose among those")
      ->check(CLI::Validator(
          [](const std::string& text) {
            // CLI11 takes the returned string as the verdict: empty accepts, anything else is the
            // error shown. The parsed choice is dropped here; options.lang keeps the text, which
            // the Detector passes on when it is built.
            try {
              pgorient_host::ParseLanguageChoice(text);
              return std::string();
            } catch (const std::invalid_argument& error) {
              return std::string(error.what());
            }
          },
          "LANG"))
      ->capture_default_str();
  command
      .add_option("--threshold-set", options.thresholdSet,
                  "acceptance thresholds: first (70/50/130) or second (28/20/50)")
      ->check(CLI::IsMember({"first", "second"}))
      ->capture_default_str();
  // The value is not checked here: a list file is first read in SettingsFor, when a Detector is
  // built, so a bad one fails there and not as a usage error.
  command.add_option(
      "--zones", options.zones,
      "text zones: a JSON file [{\"rect\":[l,t,r,b],\"kind\":0|1}, ...] in page pixels "
      "(kind 0: horizontal lines, 1: vertical), or auto for the zones of Tesseract's "
      "layout analysis; without it the library searches the page at random");
  // The default 0 is not captured for the help text because it is no resolution: it means the
  // option was not given, which ForcedDpi turns into nullopt.
  command
      .add_option("--dpi", options.dpi,
                  "resolution to use instead of the file's (by default the file's, unless it has "
                  "none, one outside this range or a screen value such as 72 or 96 that the "
                  "page's text belies: then measured from the text, taking body text as 10.5 pt)")
      ->check(CLI::Range(pgorient_host::kLeastUsableDpi, pgorient_host::kMostUsableDpi));
  command
      .add_option("--budget", options.budget,
                  "Tesseract readings a page may take over all the host's tries before it is "
                  "left undecided (0 for no limit), at most " +
                      std::to_string(pgorient_host::kUnbackedReadings) + " (" +
                      std::to_string(pgorient_host::kOneLanguageUnbackedReadings) +
                      " with one language) while no window backs any orientation; a reading "
                      "counts by its length, one for a line 5 times as long as it is high: a "
                      "count, so answers never depend on the machine's load")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  command.add_option("--tessdata", options.tessdata, "folder of the Tesseract language data")
      ->capture_default_str();
  command.add_flag(
      "--json", options.json,
      "one JSON object per page and line: file, page (from 0), orientation (0 to 3), "
      "degrees, status, decided, decided_by, votes, ms, language, dpi, dpi_source, "
      "layout_ms, readings, budget_spent; for a page or file that cannot be read file, page and "
      "error; file_hex after file when the name is not UTF-8");
  AddMaxPixelsOption(command, options.limits);
}

// Holds either an error or an outcome. With an error the dpi fields and the outcome keep their
// initial values, so test error before reading them, as DetectOneFile does.
struct PageReport {
  std::string file;
  int page = 0;
  int dpi = 0;
  std::string dpiSource;  // file, estimated, assumed or option
  pgorient_host::PageOutcome outcome;
  std::string error;  // the page could not be read: one sentence, no outcome
};

// Builds the line without printing it, since detect has to send it from a worker to the parent
// first. In the text form an orientation of 3 reads as a turn of 270 degrees clockwise, as the
// code counts quarter turns.
std::string FormatReport(const PageReport& report, bool json) {
  const auto& o = report.outcome;
  if (json) {
    // ordered_json keeps the order of insertion, so file and page come first and update appends
    // the outcome's fields behind them. A plain json object would sort the keys by name.
    nlohmann::ordered_json line = {{"file", report.file}, {"page", report.page}};
    line.update(pgorient_tools::PageFields(o, report.dpi, report.dpiSource));
    return pgorient_tools::JsonLine(line);
  }
  // Only numbers go into the fixed buffer. The file name, whose length has no bound, is joined on
  // as a std::string below, so a long path cannot cut the line short.
  char text[256];
  if (o.decided)
    std::snprintf(text, sizeof text,
                  ": orientation %d, turn %d degrees clockwise, status %d, votes %d, %.0f ms\n",
                  o.orientation, 90 * o.orientation, o.status, o.samples, o.ms);
  else
    std::snprintf(text, sizeof text, ": undecided, status %d, votes %d, %.0f ms\n", o.status,
                  o.samples, o.ms);
  return report.file + " page " + std::to_string(report.page) + text;
}

// The line of a page or file that cannot be read, with --json; page -1 for
// the whole file.
std::string ErrorJsonLine(const std::string& file, int page, const std::string& error) {
  nlohmann::ordered_json line = {{"file", file}};
  // Page numbers start at 0, so the test must let 0 through: the first page gives "page":0, while
  // -1 leaves the key out.
  if (page >= 0) line["page"] = page;
  line["error"] = error;
  return pgorient_tools::JsonLine(line);
}

// For fix, which prints as it goes. The flush puts a page's report out before the stderr line that
// may follow for the same page, even when stdout is a pipe and therefore buffered.
void PrintReport(const PageReport& report, bool json) {
  std::fputs(FormatReport(report, json).c_str(), stdout);
  std::fflush(stdout);
}

std::optional<int> ForcedDpi(const DetectOptions& options) {
  if (options.dpi == 0) return std::nullopt;
  return options.dpi;
}

// Settings of the host's tries from the options.
pgorient_host::OrientSettings SettingsFor(const DetectOptions& options) {
  pgorient_host::OrientSettings settings;
  settings.thresholdMode = pgorient_tools::ThresholdModeNamed(options.thresholdSet);
  settings.readingBudget = options.budget;
  // The word auto is taken before any file name, so a list file of that name has to be given as
  // ./auto. With an empty value zoneSource keeps the default of OrientSettings.
  if (options.zones == "auto") {
    settings.zoneSource = pgorient_host::ZoneSource::kAuto;
  } else if (!options.zones.empty()) {
    settings.zoneSource = pgorient_host::ZoneSource::kGiven;
    settings.givenZones = pgorient_tools::ReadZoneList(options.zones);
  }
  return settings;
}

// Reads and orients every page of one file.
class Detector {
 public:
  // Expensive and able to throw: the zone list is read and the language data named here. RunDetect
  // therefore builds one Detector per worker and reuses it for file after file.
  explicit Detector(const DetectOptions& options)
      : options_(options), detector_(options.tessdata, options.lang, SettingsFor(options)) {}

  // The reports of the file's pages in order; a page that cannot be read
  // gets its error instead. Throws InputError.
  std::vector<PageReport> Detect(const std::string& file, const pgorient_tools::PageFile& pages) {
    // The input is named in the permission so that a debug picture cannot replace it, even with
    // --force.
    const pgorient_tools::OutputPermission debugPermission{options_.force, {file}};
    // Done before the first page is read, so a refused picture name costs no detection time.
    if (!options_.debugImage.empty())
      pgorient_tools::CheckDebugImages(options_.debugImage, pages.PageCount(), debugPermission);
    std::vector<PageReport> reports;
    // Both warnings are gathered over the pages and printed once per file after the loop.
    // refusedDpi keeps the first refused value, with 0 meaning none so far: refused values of 0, 5
    // and 9 on three pages report 5.
    bool guessed = false;
    int refusedDpi = 0;
    std::string fileLanguage;  // the pages of one file share their language as a first guess
    for (size_t i = 0; i < pages.PageCount(); ++i) {
      PageReport report;
      report.file = file;
      report.page = static_cast<int>(i);
      const pgorient_tools::SourcePage page = pages.Page(i);
      if (!page.error.empty()) {
        report.error = page.error;
        // A failed page still takes its place in the list, so reports[i] stays page i. RunFix
        // relies on this when it reads page i again to turn it.
        reports.push_back(report);
        continue;
      }
      // A new trace for each page, so that a picture shows only its own page's samples. Without
      // --debug-image the detector gets a null pointer instead.
      pgorient_tools::SampleTrace trace;
      const pgorient_tools::DetectedPage detected =
          detector_.Detect(page.pixels.get(), page.xDpi, page.yDpi, ForcedDpi(options_),
                           options_.debugImage.empty() ? nullptr : &trace, fileLanguage);
      report.dpi = detected.page.dpi;
      report.dpiSource = detected.page.dpiSource;
      report.outcome = detected.outcome;
      // A page without a language leaves the last one found in force: after a page in jpn and one
      // with an empty language, the third page still starts from jpn.
      if (!report.outcome.language.empty()) fileLanguage = report.outcome.language;
      if (refusedDpi == 0) refusedDpi = detected.page.refusedDpi;
      guessed = guessed || detected.page.dpiSource == "assumed";
      if (!options_.debugImage.empty())
        pgorient_tools::WriteDebugPicture(
            detected.page.binary.get(), trace, report.outcome, detector_.settings().thresholdMode,
            pgorient_tools::DebugImagePath(options_.debugImage, i), debugPermission);
      reports.push_back(report);
    }
    if (refusedDpi > 0)
      std::fprintf(stderr,
                   "pgorient: %s stores a resolution of %d dpi, outside %d to %d, which counts "
                   "as none (set it with --dpi).\n",
                   file.c_str(), refusedDpi, pgorient_host::kLeastUsableDpi,
                   pgorient_host::kMostUsableDpi);
    if (guessed)
      std::fprintf(stderr,
                   "pgorient: %s has no usable resolution and too little text to measure one; "
                   "assuming %d dpi (set it with --dpi).\n",
                   file.c_str(), pgorient_host::kAssumedDpi);
    return reports;
  }

 private:
  // A reference, not a copy: the options must outlive the Detector. They are main's local object,
  // which lives until the program returns.
  const DetectOptions& options_;
  pgorient_tools::PageDetector detector_;
};

// How detect picks and spreads its files; fix takes a single file and has no use for these. An
// empty shard means the whole input.
struct BatchOptions {
  bool recursive = false;
  int jobs = 1;
  std::string shard;
};

// What one input file gave: a line per page, one for each page or file
// that cannot be read, the counts and the exit status.
FileResult DetectOneFile(Detector& detector, const DetectOptions& options,
                         const std::string& file) {
  FileResult result;
  // The one place a failure is recorded, for a page or with -1 for the whole file. With --json the
  // error goes to both streams, so a reader of stdout alone also learns of it. The exit code is
  // set outright because 2 is the highest.
  auto fail = [&](int page, const std::string& error) {
    result.err += "pgorient: " + error + "\n";
    if (options.json) result.out += ErrorJsonLine(file, page, error);
    ++result.failed;
    result.exitCode = kExitInputError;
  };
  try {
    const std::unique_ptr<pgorient_tools::PageFile> pages =
        pgorient_tools::OpenPages(file, options.limits);
    // Detect returns only when all pages are done. If it throws, no page of the file has a line
    // yet, and the file gets the single error line from the catch below.
    for (const PageReport& report : detector.Detect(file, *pages)) {
      if (!report.error.empty()) {
        fail(report.page, report.error);
        continue;
      }
      result.out += FormatReport(report, options.json);
      if (report.outcome.decided) {
        ++result.decided;
      } else {
        ++result.undecided;
        // The maximum keeps an earlier failure: with page 0 unreadable and page 1 undecided,
        // max(2, 1) stays 2.
        result.exitCode = std::max(result.exitCode, kExitUndecided);
      }
    }
  } catch (const std::exception& error) {
    fail(-1, error.what());
  }
  return result;
}

// The parent expands the inputs and prints; the callbacks work and lost make the encoded result of
// file i, and deliver takes it apart again. The objects the callbacks capture by reference live in
// this function until RunWorkerPool has returned.
int RunDetect(const DetectOptions& options, const BatchOptions& batch,
              const std::vector<std::string>& arguments) {
  std::vector<std::string> files = pgorient_tools::ExpandInputs(arguments, batch.recursive);
  // The shard is cut from the expanded list, not from the arguments. Runs sharing out one set must
  // therefore see the same files, or their parts would overlap or leave gaps.
  if (!batch.shard.empty())
    files = pgorient_tools::TakeShard(files, pgorient_tools::ParseShard(batch.shard));
  // Counted after folders, lists and the shard are resolved, so a folder holding a single image is
  // accepted. An empty list is refused as well.
  if (!options.debugImage.empty() && files.size() != 1)
    throw InputError("--debug-image takes exactly one input file.");

  // Each worker process loads the models once and keeps them; without them
  // no file can be done, so the run stops with the one line that says why.
  std::unique_ptr<Detector> detector;
  pgorient_tools::BatchTally tally;
  bool stopped = false;
  pgorient_tools::ProgressBar bar(files.size(), "files", files.size() > 1);
  pgorient_tools::WorkerPoolCalls calls;
  calls.work = [&](size_t i) {
    // Built when a worker takes its first file, inside a try, so that a failure can travel back as
    // an encoded result like any other.
    if (!detector) {
      try {
        detector = std::make_unique<Detector>(options);
      } catch (const std::exception& error) {
        FileResult stop;
        // failed stays 0, as the trouble is not with this file. The stop flag makes deliver end
        // the run and suppresses the summary, while the exit code still reaches the tally.
        stop.stop = true;
        stop.exitCode = kExitInputError;
        stop.err = std::string("pgorient: ") + error.what() + "\n";
        return pgorient_tools::EncodeFileResult(stop);
      }
    }
    return pgorient_tools::EncodeFileResult(DetectOneFile(*detector, options, files[i]));
  };
  // Stands in for the result a dead worker could not send, in the same form as a whole-file
  // failure in DetectOneFile: one stderr line, a JSON line without a page if asked for, and one
  // failure counted.
  calls.lost = [&](size_t i) {
    FileResult lost;
    const std::string what = "The worker reading " + files[i] + " stopped unexpectedly.";
    lost.err = "pgorient: " + what + "\n";
    if (options.json) lost.out = ErrorJsonLine(files[i], -1, what);
    lost.failed = 1;
    lost.exitCode = kExitInputError;
    return pgorient_tools::EncodeFileResult(lost);
  };
  // stdout is flushed before stderr is written, so on a shared terminal a file's reports come
  // before its errors. Returning false tells the pool to end the run.
  calls.deliver = [&](size_t, const std::string& bytes) {
    const FileResult result = pgorient_tools::DecodeFileResult(bytes);
    std::fputs(result.out.c_str(), stdout);
    std::fflush(stdout);
    std::fputs(result.err.c_str(), stderr);
    std::fflush(stderr);
    tally.Add(result);
    stopped = result.stop;
    return !stopped;
  };
  calls.progress = [&](size_t done) { bar.Update(done); };
  pgorient_tools::RunWorkerPool(files.size(), batch.jobs, calls);
  // The summary goes to stderr, so stdout holds nothing but report lines and can be parsed line by
  // line with --json.
  if (!stopped && tally.IsBatch()) std::fputs(tally.Summary().c_str(), stderr);
  return tally.exitCode();
}

// fix and rotate write all of a file or nothing: false, after a line for
// each page that cannot be read and one for the output, when a page fails.
bool EveryPageReads(const pgorient_tools::PageFile& pages, const std::string& in,
                    const std::string& out) {
  // Reads the whole file once just to look for errors and keeps only their count. This extra pass
  // lets fix and rotate refuse a file before an output is begun, and fix before the models are
  // loaded.
  size_t failed = 0;
  for (size_t i = 0; i < pages.PageCount(); ++i) {
    const std::string error = pages.Page(i).error;
    if (error.empty()) continue;
    std::fprintf(stderr, "pgorient: %s\n", error.c_str());
    ++failed;
  }
  if (failed > 0)
    std::fprintf(stderr, "pgorient: nothing is written to %s: %zu page%s of %s cannot be read.\n",
                 out.c_str(), failed, failed == 1 ? "" : "s", in.c_str());
  return failed == 0;
}

// The order goes from cheap to costly: output name and place, a trial read of the pages, the page
// count, then the models and detection, and writing last. A refusal thus comes before the slow
// work.
int RunFix(const DetectOptions& options, const std::string& in, const std::string& out,
           bool force) {
  const pgorient_tools::OutputPermission permission{force, {in}};
  // A PDF is fixed through its /Rotate into a PDF, an image into any image format.
  const bool pdf = pgorient_tools::IsPdfFile(in);
  if (pdf) {
    pgorient_tools::CheckPdfOutputName(out);
    pgorient_tools::CheckOutputPlace(out, permission);
  } else {
    // The number of pages is not known before the input is opened, so the name is first checked as
    // if for one page. The check is repeated below with the real count.
    pgorient_tools::CheckOutput(out, 1, permission);
  }
  const std::unique_ptr<pgorient_tools::PageFile> pages =
      pgorient_tools::OpenPages(in, options.limits);
  if (!EveryPageReads(*pages, in, out)) return kExitInputError;
  if (!pdf) pgorient_tools::CheckOutput(out, pages->PageCount(), permission);
  Detector detector(options);
  const std::vector<PageReport> reports = detector.Detect(in, *pages);
  int exitCode = kExitDecided;
  // Stays empty for a PDF, which WriteTurnedPdf writes in one call at the end. It is made only
  // after detection, so a failure there leaves no output begun.
  std::optional<pgorient_tools::PageFileWriter> writer;
  if (!pdf) writer.emplace(out, reports.size(), permission);
  std::vector<int> turns;
  for (size_t i = 0; i < reports.size(); ++i) {
    PrintReport(reports[i], options.json);
    if (!reports[i].outcome.decided) {
      // Nothing sets the code back to 0, so one undecided page among many decided ones still gives
      // status 1.
      exitCode = kExitUndecided;
      std::fprintf(stderr, "pgorient: page %zu of %s was not decided; it is written as it was.\n",
                   i, in.c_str());
    }
    // Filled before the PDF branch leaves the loop, because WriteTurnedPdf needs one entry per
    // page in page order: turns[i] belongs to page i.
    turns.push_back(reports[i].outcome.orientation);
    if (pdf) continue;  // a PDF's pages are turned by their /Rotate
    // Pages are not kept while the others are detected: read again.
    const pgorient_tools::SourcePage page = pages->Page(i);
    // The page did read in EveryPageReads, but the file may have changed since. Throwing leaves
    // before Commit, so no partial output is handed over.
    if (!page.error.empty()) throw std::runtime_error(page.error);
    // Only a resolution given by --dpi is stored in the page. One that was measured or assumed is
    // used for detection and reported, but not set here.
    if (options.dpi > 0) pixSetResolution(page.pixels.get(), options.dpi, options.dpi);
    // The turned image is a temporary that is freed at the end of this statement, so the writer
    // can use the pointer only during Add.
    writer->Add(
        pgorient_tools::TurnClockwise(page.pixels.get(), reports[i].outcome.orientation).get());
  }
  if (pdf)
    pgorient_tools::WriteTurnedPdf(in, turns, out, permission);
  else
    writer->Commit();
  return exitCode;
}

// Gives all pages the same turn and needs no language data. Pages are read, turned and added one
// at a time. by must be 0 to 3, which the option's range check in main sees to.
int RunRotate(const std::string& in, const std::string& out, int by, bool force,
              const pgorient_tools::ReadLimits& limits) {
  const pgorient_tools::OutputPermission permission{force, {in}};
  pgorient_tools::CheckOutput(out, 1, permission);
  const std::unique_ptr<pgorient_tools::PageFile> pages = pgorient_tools::OpenPages(in, limits);
  if (!EveryPageReads(*pages, in, out)) return kExitInputError;
  pgorient_tools::PageFileWriter writer(out, pages->PageCount(), permission);
  for (size_t i = 0; i < pages->PageCount(); ++i) {
    const pgorient_tools::SourcePage page = pages->Page(i);
    if (!page.error.empty()) throw std::runtime_error(page.error);
    writer.Add(pgorient_tools::TurnClockwise(page.pixels.get(), by).get());
  }
  writer.Commit();
  return kExitDecided;
}

}  // namespace

// Parsing and running have separate try blocks: a parse error adds a pointer to --help, a run
// error does not. Both print one line and return 2.
int main(int argc, char** argv) {
  setMsgSeverity(L_SEVERITY_NONE);  // failures reach the user as our own sentences

  CLI::App app{
      "pgorient: finds which way up scanned Chinese and Japanese pages are and turns them "
      "upright.\n"
      "The orientation code is the number of clockwise quarter turns that bring a page upright."};
  // Exactly one subcommand, no more and no fewer. The variables shared between subcommands and the
  // untested last return of main depend on this.
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("pgorient ") +
                                        std::to_string(PGORIENT_VERSION_MAJOR) + "." +
                                        std::to_string(PGORIENT_VERSION_MINOR) + "." +
                                        std::to_string(PGORIENT_VERSION_PATCH));
  app.footer(
      "A file or page that cannot be read gets one error line and the rest go on; fix and rotate "
      "write nothing for a file with such a page.\n"
      "Exit status: the worst seen: 2 for a usage or input error, else 1 for an undecided page, "
      "else 0.");

  // CLI11 binds its options to these variables by reference and fills them in app.parse, so they
  // must be declared here and not in an inner block.
  DetectOptions options;
  std::vector<std::string> files;
  BatchOptions batch;
  CLI::App* detect = app.add_subcommand(
      "detect",
      "Print each page's orientation code, the degrees to turn it clockwise, the library's status, "
      "the votes "
      "(samples and lines the library had read in four turns, recognizer calls / 4) and the time "
      "in ms "
      "(layout analysis and the AutoOrient call with its recognition; models loaded, reading and "
      "thresholding not counted). Reads PNG, TIFF and PDF (every page), PBM/PGM/PPM, JPEG and "
      "WebP, told by content.");
  // There is no ExistingFile check, unlike for IN of fix and rotate, because folders and @list.txt
  // arguments would fail it.
  detect
      ->add_option("FILE", files,
                   "image files, folders (with -r) and list files (@list.txt, one path a line)")
      ->required();
  AddDetectOptions(*detect, options);
  detect->add_flag("-r,--recursive", batch.recursive,
                   "read the image files in folders and their subfolders");
  detect
      ->add_option("-j,--jobs", batch.jobs,
                   "worker processes, each with its own models (results stay in input order)")
      ->check(CLI::Range(1, 256))
      ->capture_default_str();
  detect->add_option("--shard", batch.shard,
                     "I/N: take only the I-th of N nearly equal parts of the sorted input "
                     "(I from 1), to spread a large set over machines");
  detect->add_option("--debug-image", options.debugImage,
                     "write a PNG showing the content box, every sample with its number and four "
                     "scores (green accepted, red rejected), the fallback pass's lines and the "
                     "decision (one input file)");
  detect->add_flag("--force", options.force,
                   "replace existing debug pictures (an input file is never replaced)");

  // Shared by fix and rotate. detect has a force of its own in DetectOptions, which concerns debug
  // pictures only; RunFix gets this one as a parameter.
  std::string in, out;
  bool force = false;
  CLI::App* fix =
      app.add_subcommand("fix", "Detect the orientation of IN and write it upright to OUT.");
  fix->add_option("IN", in, "input image or PDF")->required()->check(CLI::ExistingFile);
  fix->add_option("OUT", out,
                  "output image (.png, .tif, .pbm/.pgm/.ppm, .jpg), or .pdf for a PDF, whose pages "
                  "are turned by their /Rotate")
      ->required();
  fix->add_flag("--force", force, "replace OUT if it exists (never IN)");
  AddDetectOptions(*fix, options);

  int by = 0;
  CLI::App* rotate =
      app.add_subcommand("rotate", "Write IN to OUT turned by K clockwise quarter turns.");
  rotate->add_option("IN", in, "input image or PDF")->required()->check(CLI::ExistingFile);
  rotate->add_option("OUT", out, "output image (.png, .tif, .pbm/.pgm/.ppm, .jpg)")->required();
  // Being required, the option has no default in practice. 0 is allowed and writes the pages
  // unturned, which amounts to a change of format; 1 turns them by 90 degrees clockwise.
  rotate->add_option("--by", by, "clockwise quarter turns, 0 to 3")
      ->required()
      ->check(CLI::Range(0, 3));
  rotate->add_flag("--force", force, "replace OUT if it exists (never IN)");
  pgorient_tools::ReadLimits rotateLimits;
  AddMaxPixelsOption(*rotate, rotateLimits);

  pgorient_tools::EvalOptions evalOptions;
  CLI::App* eval = app.add_subcommand(
      "eval",
      "Run the tool's configurations and the peer (Tesseract's own orientation detection) on the "
      "pages of a corpus manifest and print accuracy and time per slice as Markdown tables.");
  pgorient_tools::AddEvalOptions(*eval, evalOptions);
  // Must come before the option is added, since capture_default_str takes the value for the help
  // text at that moment. The parse has not run yet, so this is the default folder.
  evalOptions.tessdata = options.tessdata;
  eval->add_option("--tessdata", evalOptions.tessdata, "folder of the Tesseract language data")
      ->capture_default_str();

  try {
    // Help and version requests also arrive as exceptions, derived from ParseError, so their
    // handlers must stand before the general one; app.exit prints the text and gives 0. Real parse
    // errors return 2 here instead of CLI11's own codes, to match the statuses in the footer.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "pgorient: %s (see pgorient --help)\n", e.what());
    return kExitInputError;
  }

  try {
    if (detect->parsed()) return RunDetect(options, batch, files);
    if (eval->parsed()) return pgorient_tools::RunEval(evalOptions);
    if (fix->parsed()) return RunFix(options, in, out, force);
    // Only rotate is left at this point, as one subcommand is required and the other three have
    // been tested.
    return RunRotate(in, out, by, force, rotateLimits);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pgorient: %s\n", error.what());
    return kExitInputError;
  }
}
