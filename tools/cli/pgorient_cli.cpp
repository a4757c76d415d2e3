// pgorient: finds which way up scanned Chinese and Japanese pages are, and
// turns them upright, with Tesseract as the recognizer.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "atomic_output.h"
#include "batch_inputs.h"
#include "debug_picture.h"
#include "model_set.h"
#include "orientation_eval.h"
#include "page_orienter.h"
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
using pgorient_tools::InputError;

constexpr int kExitDecided = 0;
constexpr int kExitUndecided = 1;
constexpr int kExitInputError = 2;

struct DetectOptions {
  std::string lang = "auto";
  std::string thresholdSet = "second";
  std::string zones;
  std::string tessdata = pgorient_host::DefaultTessdataDir();
  int dpi = 0;
  bool json = false;
  std::string debugImage;  // detect only
};

void AddDetectOptions(CLI::App& command, DetectOptions& options) {
  command
      .add_option("--lang", options.lang,
                  "language model: chi_sim, chi_tra, jpn, kor, or auto (chosen per page among "
                  "chi_sim and jpn from its first images, which both models read), or "
                  "auto:LANG,LANG... to choose among those")
      ->check(CLI::Validator(
          [](const std::string& text) {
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
  command.add_option(
      "--zones", options.zones,
      "text zones: a JSON file [{\"rect\":[l,t,r,b],\"kind\":0|1}, ...] in page pixels "
      "(kind 0: horizontal lines, 1: vertical), or auto for the zones of Tesseract's "
      "layout analysis; without it the library searches the page at random");
  command
      .add_option("--dpi", options.dpi,
                  "resolution to use instead of the file's (by default the file's, unless it has "
                  "none or a screen value such as 72 or 96 that the page's text belies: then "
                  "measured from the text, taking body text as 10.5 pt)")
      ->check(CLI::Range(30, 4800));
  command.add_option("--tessdata", options.tessdata, "folder of the Tesseract language data")
      ->capture_default_str();
  command.add_flag("--json", options.json,
                   "one JSON object per page and line: file, page (from 0), orientation (0 to 3), "
                   "degrees, status, decided, votes, ms, language, dpi");
}

struct PageReport {
  std::string file;
  int page = 0;
  int dpi = 0;
  std::string dpiSource;  // file, estimated, assumed or option
  pgorient_host::PageOutcome outcome;
};

std::string FormatReport(const PageReport& report, bool json) {
  const auto& o = report.outcome;
  const int degrees = 90 * o.orientation;
  if (json) {
    nlohmann::ordered_json line = {
        {"file", report.file},
        {"page", report.page},
        {"orientation", o.orientation},
        {"degrees", degrees},
        {"status", o.status},
        {"decided", o.decided},
        {"decided_by",
         o.decided ? nlohmann::ordered_json(o.decidedBy) : nlohmann::ordered_json(nullptr)},
        {"votes", o.samples},
        {"ms", static_cast<double>(static_cast<long>(o.ms * 10 + 0.5)) / 10},
        {"language",
         o.language.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(o.language)},
        {"dpi", report.dpi},
        {"dpi_source", report.dpiSource},
        {"layout_ms", static_cast<double>(static_cast<long>(o.layoutMs * 10 + 0.5)) / 10},
        {"readings", o.readings}};
    return line.dump() + "\n";
  }
  char text[1024];
  std::snprintf(
      text, sizeof text,
      "%s page %d: orientation %d, turn %d degrees clockwise, status %d%s, votes %d, %.0f ms\n",
      report.file.c_str(), report.page, o.orientation, degrees, o.status,
      o.decided ? "" : " (not decided)", o.samples, o.ms);
  return text;
}

void PrintReport(const PageReport& report, bool json) {
  std::fputs(FormatReport(report, json).c_str(), stdout);
  std::fflush(stdout);
}

// The debug picture's name for a page: OUT.png for the first page of a
// file, OUT-pageN.png for the others.
std::string DebugImagePath(const std::string& out, size_t page) {
  if (page == 0) return out;
  const size_t dot = out.find_last_of('.');
  const std::string stem = dot == std::string::npos ? out : out.substr(0, dot);
  return stem + "-page" + std::to_string(page) + ".png";
}

// Reads, thresholds and orients every page of one file.
class Detector {
 public:
  explicit Detector(const DetectOptions& options)
      : options_(options),
        models_(options.tessdata, pgorient_host::ParseLanguageChoice(options.lang)) {
    settings_.thresholdMode = options.thresholdSet == "first" ? 1 : 0;
    if (options.zones == "auto") {
      settings_.zoneSource = pgorient_host::ZoneSource::kAuto;
    } else if (!options.zones.empty()) {
      settings_.zoneSource = pgorient_host::ZoneSource::kGiven;
      settings_.givenZones = pgorient_tools::ReadZoneList(options.zones);
    }
  }

  // The reports of the file's pages; the pages themselves in pages when
  // it is given. Throws InputError.
  std::vector<PageReport> Detect(const std::string& file,
                                 std::vector<pgorient_tools::SourcePage>* pages) {
    std::vector<pgorient_tools::SourcePage> read = pgorient_tools::ReadPages(file);
    std::vector<PageReport> reports;
    bool guessed = false;
    for (size_t i = 0; i < read.size(); ++i) {
      pgorient_tools::SourcePage& page = read[i];
      PixPtr binary = pgorient_tools::BinarizePage(page.pixels.get());
      PageReport report;
      report.file = file;
      report.page = static_cast<int>(i);
      if (options_.dpi > 0) {
        report.dpi = options_.dpi;
        report.dpiSource = "option";
        pixSetResolution(binary.get(), options_.dpi, options_.dpi);
      } else {
        const pgorient_host::PageResolution resolution =
            pgorient_host::DecidePageResolution(binary.get(), page.xDpi, page.yDpi);
        report.dpi = resolution.yDpi;
        report.dpiSource = pgorient_host::ResolutionSourceName(resolution.source);
        guessed = guessed || resolution.source == pgorient_host::ResolutionSource::kAssumed;
        pixSetResolution(binary.get(), resolution.xDpi, resolution.yDpi);
      }
      pgorient_tools::SampleTrace trace;
      pgorient_host::OrientSettings settings = settings_;
      if (!options_.debugImage.empty()) settings.observer = &trace;
      report.outcome = pgorient_host::OrientPage(models_, binary.get(), settings);
      if (!options_.debugImage.empty())
        pgorient_tools::WriteDebugPicture(binary.get(), trace, report.outcome,
                                          settings.thresholdMode,
                                          DebugImagePath(options_.debugImage, i));
      reports.push_back(report);
    }
    if (guessed)
      std::fprintf(stderr,
                   "pgorient: %s has no usable resolution and too little text to measure one; "
                   "assuming %d dpi (set it with --dpi).\n",
                   file.c_str(), pgorient_host::kAssumedDpi);
    if (pages != nullptr) *pages = std::move(read);
    return reports;
  }

 private:
  const DetectOptions& options_;
  pgorient_host::ModelSet models_;
  pgorient_host::OrientSettings settings_;
};

struct BatchOptions {
  bool recursive = false;
  int jobs = 1;
  std::string shard;
};

// What one input file gave: its report lines, a failure, and its exit code.
nlohmann::json DetectOneFile(Detector& detector, const DetectOptions& options,
                             const std::string& file) {
  std::string out, err;
  int exitCode = kExitDecided;
  try {
    for (const PageReport& report : detector.Detect(file, nullptr)) {
      out += FormatReport(report, options.json);
      if (!report.outcome.decided) exitCode = kExitUndecided;
    }
  } catch (const std::exception& error) {
    // A page that fails is reported for its file; the batch goes on.
    err = std::string("pgorient: ") + error.what() + "\n";
    if (options.json)
      out += nlohmann::ordered_json{{"file", file}, {"error", error.what()}}.dump() + "\n";
    exitCode = kExitInputError;
  }
  return {{"exit", exitCode}, {"out", out}, {"err", err}};
}

int RunDetect(const DetectOptions& options, const BatchOptions& batch,
              const std::vector<std::string>& arguments) {
  std::vector<std::string> files = pgorient_tools::ExpandInputs(arguments, batch.recursive);
  if (!batch.shard.empty())
    files = pgorient_tools::TakeShard(files, pgorient_tools::ParseShard(batch.shard));
  if (!options.debugImage.empty() && files.size() != 1)
    throw InputError("--debug-image takes exactly one input file.");

  // Each worker process loads the models once and keeps them.
  std::unique_ptr<Detector> detector;
  int exitCode = kExitDecided;
  pgorient_tools::ProgressBar bar(files.size(), "files", files.size() > 1);
  pgorient_tools::WorkerPoolCalls calls;
  calls.work = [&](size_t i) {
    if (!detector) detector = std::make_unique<Detector>(options);
    return DetectOneFile(*detector, options, files[i]).dump();
  };
  calls.lost = [&](size_t i) {
    const std::string what = "the worker reading " + files[i] + " stopped unexpectedly.";
    const std::string out =
        options.json ? nlohmann::ordered_json{{"file", files[i]}, {"error", what}}.dump() + "\n"
                     : std::string();
    return nlohmann::json{
        {"exit", kExitInputError}, {"out", out}, {"err", "pgorient: " + what + "\n"}}
        .dump();
  };
  calls.deliver = [&](size_t, const std::string& text) {
    const nlohmann::json result = nlohmann::json::parse(text);
    const std::string out = result["out"], err = result["err"];
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    if (!err.empty()) {
      std::fputs(err.c_str(), stderr);
      std::fflush(stderr);
    }
    exitCode = std::max(exitCode, result["exit"].get<int>());
  };
  calls.progress = [&](size_t done) { bar.Update(done); };
  pgorient_tools::RunWorkerPool(files.size(), batch.jobs, calls);
  return exitCode;
}

int RunFix(const DetectOptions& options, const std::string& in, const std::string& out,
           bool force) {
  const bool pdf = pgorient_tools::IsPdfFile(in);
  if (pdf)
    pgorient_tools::CheckPdfOutputName(out);
  else
    pgorient_tools::OutputFormatFor(out);
  pgorient_tools::CheckNotInput(in, out);
  pgorient_tools::CheckOutputFree(out, force);
  Detector detector(options);
  std::vector<pgorient_tools::SourcePage> pages;
  const std::vector<PageReport> reports = detector.Detect(in, &pages);
  int exitCode = kExitDecided;
  std::vector<PixPtr> upright;
  std::vector<int> turns;
  for (size_t i = 0; i < reports.size(); ++i) {
    PrintReport(reports[i], options.json);
    if (!reports[i].outcome.decided) {
      exitCode = kExitUndecided;
      std::fprintf(stderr, "pgorient: page %zu of %s was not decided; it is written as it was.\n",
                   i, in.c_str());
    }
    turns.push_back(reports[i].outcome.orientation);
    if (pdf) continue;  // a PDF's pages are turned by their /Rotate
    Pix* pixels = pages[i].pixels.get();
    if (options.dpi > 0) pixSetResolution(pixels, options.dpi, options.dpi);
    upright.push_back(pgorient_tools::TurnClockwise(pixels, reports[i].outcome.orientation));
  }
  if (pdf) {
    pgorient_tools::WriteTurnedPdf(in, turns, out, force);
    return exitCode;
  }
  std::vector<Pix*> views;
  for (const PixPtr& pix : upright) views.push_back(pix.get());
  pgorient_tools::WritePagesAtomically(views, out, force);
  return exitCode;
}

int RunRotate(const std::string& in, const std::string& out, int by, bool force) {
  pgorient_tools::OutputFormatFor(out);
  pgorient_tools::CheckNotInput(in, out);
  pgorient_tools::CheckOutputFree(out, force);
  std::vector<pgorient_tools::SourcePage> pages = pgorient_tools::ReadPages(in);
  std::vector<PixPtr> turned;
  std::vector<Pix*> views;
  for (pgorient_tools::SourcePage& page : pages) {
    turned.push_back(pgorient_tools::TurnClockwise(page.pixels.get(), by));
    views.push_back(turned.back().get());
  }
  pgorient_tools::WritePagesAtomically(views, out, force);
  return 0;
}

// Tesseract's OpenMP threads only cost time on these small lines, and the
// limit is read when the process starts: set it and start again.
void RestartSingleThreaded(char** argv) {
  if (std::getenv("OMP_THREAD_LIMIT") != nullptr) return;
  setenv("OMP_THREAD_LIMIT", "1", 1);
  execv("/proc/self/exe", argv);  // if that fails, go on with more threads
}

}  // namespace

int main(int argc, char** argv) {
  RestartSingleThreaded(argv);
  setMsgSeverity(L_SEVERITY_NONE);  // failures reach the user as our own sentences

  CLI::App app{
      "pgorient: finds which way up scanned Chinese and Japanese pages are and turns them "
      "upright.\n"
      "The orientation code is the number of clockwise quarter turns that bring a page upright."};
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("pgorient ") +
                                        std::to_string(PGORIENT_VERSION_MAJOR) + "." +
                                        std::to_string(PGORIENT_VERSION_MINOR) + "." +
                                        std::to_string(PGORIENT_VERSION_PATCH));
  app.footer(
      "Exit status: 0 when every page was decided, 1 when some page was not, 2 on usage or input "
      "errors.");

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
      "thresholding not counted). Reads PNG, TIFF and PDF (every page), PBM/PGM/PPM and JPEG.");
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

  std::string in, out;
  bool force = false;
  CLI::App* fix =
      app.add_subcommand("fix", "Detect the orientation of IN and write it upright to OUT.");
  fix->add_option("IN", in, "input image or PDF")->required()->check(CLI::ExistingFile);
  fix->add_option("OUT", out,
                  "output image (.png, .tif, .pbm/.pgm/.ppm, .jpg), or .pdf for a PDF, whose pages "
                  "are turned by their /Rotate")
      ->required();
  fix->add_flag("--force", force, "replace OUT if it exists");
  AddDetectOptions(*fix, options);

  int by = 0;
  CLI::App* rotate =
      app.add_subcommand("rotate", "Write IN to OUT turned by K clockwise quarter turns.");
  rotate->add_option("IN", in, "input image")->required()->check(CLI::ExistingFile);
  rotate->add_option("OUT", out, "output image (.png, .tif, .pbm/.pgm/.ppm, .jpg)")->required();
  rotate->add_option("--by", by, "clockwise quarter turns, 0 to 3")
      ->required()
      ->check(CLI::Range(0, 3));
  rotate->add_flag("--force", force, "replace OUT if it exists");

  pgorient_tools::EvalOptions evalOptions;
  CLI::App* eval = app.add_subcommand(
      "eval",
      "Run the tool's configurations and the peer (Tesseract's own orientation detection) on the "
      "pages of a corpus manifest and print accuracy and time per slice as Markdown tables.");
  pgorient_tools::AddEvalOptions(*eval, evalOptions);
  evalOptions.tessdata = options.tessdata;
  eval->add_option("--tessdata", evalOptions.tessdata, "folder of the Tesseract language data")
      ->capture_default_str();

  try {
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
    return RunRotate(in, out, by, force);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pgorient: %s\n", error.what());
    return kExitInputError;
  }
}
