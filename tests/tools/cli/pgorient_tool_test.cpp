// The pgorient tool as a user runs it: JSON fields, exit statuses, the input
// formats, fix and rotate with their all-or-nothing output, and the errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "host_test_support.h"
#include "tool_runner.h"
#include "tool_test_pages.h"

namespace pgorient_test_tools {
namespace {

using pgorient_host::PixPtr;

// Runs one single-page file and one two-page TIFF through a single call and checks every JSON
// field. It shows that pages come out in the order of the arguments, with the pages of one file in
// sequence.
TEST(DetectTest, ReportsEveryPageOfEveryFileAsJson) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  // Two pages in one TIFF: the Japanese page as stored, the Chinese one turned.
  PixPtr first = ReadPix(Sample("ja-vertical-code1.png"));
  PixPtr second = ReadPix(Sample("zh-vertical-code2.png"));
  // The orientation code counts the clockwise quarter turns still needed to bring a page upright,
  // so turning a page clockwise once takes one off its code: 2 becomes 1, the value expected for
  // this page below.
  PixPtr secondTurned(pixRotateOrth(second.get(), 1));
  const std::string tiff = scratch / "two-pages.tif";
  // Mode "w" starts the file and "a" appends a page to it, so the order of these two writes fixes
  // which page is number 0 and which is number 1.
  ASSERT_EQ(pixWriteTiff(tiff.c_str(), first.get(), IFF_TIFF_G4, "w"), 0);
  ASSERT_EQ(pixWriteTiff(tiff.c_str(), secondTurned.get(), IFF_TIFF_G4, "a"), 0);

  const std::string zh = Sample("zh-horizontal-code1.png");
  const ToolRun run = RunTool({"detect", "--json", zh, tiff});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<nlohmann::json> lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), 3u) << run.out;
  // Page numbers start at 0 and count within their own file, so the TIFF gives 0 and 1 although
  // its pages are the second and third lines of the output.
  const struct {
    std::string file;
    int page, orientation;
    const char* language;
  } expected[] = {{zh, 0, 1, "chi_sim"}, {tiff, 0, 1, "jpn"}, {tiff, 1, 1, "chi_sim"}};
  for (size_t i = 0; i < lines.size(); ++i) {
    const nlohmann::json& line = lines[i];
    EXPECT_EQ(line["file"], expected[i].file);
    EXPECT_EQ(line["page"], expected[i].page);
    EXPECT_EQ(line["orientation"], expected[i].orientation) << line.dump();
    // The same answer in degrees, as the clockwise turn that makes the page upright: code 1 gives
    // 90.
    EXPECT_EQ(line["degrees"], 90 * expected[i].orientation);
    EXPECT_EQ(line["status"], 0);
    EXPECT_EQ(line["decided"], true);
    EXPECT_GE(line["votes"].get<int>(), 1);
    EXPECT_GT(line["ms"].get<double>(), 0.0);
    EXPECT_EQ(line["language"], expected[i].language);
    EXPECT_EQ(line["dpi"], 300);
  }
}

// Covers the input formats and the plain text output together. One code 3 page is turned in memory
// to codes 3, 2 and 0, so a wrong turn in one format cannot hide behind an equal answer from
// another.
TEST(DetectTest, ReadsGrayColourJpegAndPnmPagesAndPrintsText) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  PixPtr page = ReadPix(Sample("ja-horizontal-code3.png"));  // code 3
  PixPtr gray = GrayScan(page.get());
  PixPtr grayTurned(pixRotateOrth(gray.get(), 1));  // code 2
  // The conversion copies the gray value into all three channels, so this exercises the reading of
  // colour pixels without changing what the page shows.
  PixPtr colour(pixConvertTo32(grayTurned.get()));
  PixPtr pgmPage(pixRotateOrth(gray.get(), 3));  // code 0
  WritePix(gray.get(), scratch / "gray.png", IFF_PNG);
  WritePix(colour.get(), scratch / "colour.jpg", IFF_JFIF_JPEG);
  WritePix(pgmPage.get(), scratch / "page.pgm", IFF_PNM);
  WritePix(colour.get(), scratch / "webp.jpg", IFF_WEBP);  // read by content, not by name

  // The resolution is given as an option because PNM has no field for it; all four files are then
  // read at the same 300 dpi.
  const ToolRun run = RunTool({"detect", "--dpi", "300", scratch / "gray.png",
                               scratch / "colour.jpg", scratch / "page.pgm", scratch / "webp.jpg"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The match stops right before the number of votes, which is not fixed here. The turn follows
  // from the code: 3 * 90 = 270.
  EXPECT_NE(
      run.out.find("gray.png page 0: orientation 3, turn 270 degrees clockwise, status 0, votes "),
      std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("colour.jpg page 0: orientation 2, turn 180 degrees clockwise"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("page.pgm page 0: orientation 0, turn 0 degrees clockwise"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("webp.jpg page 0: orientation 2, turn 180 degrees clockwise"),
            std::string::npos)
      << run.out;
  // The elapsed time differs from run to run, so only its unit at the end of a line is checked.
  EXPECT_NE(run.out.find(" ms\n"), std::string::npos);
}

// Where each page's resolution comes from: the file, the page's own text
// when the file has none or a screen value its text belies, the option, or
// 300 assumed with a warning when there is neither.
TEST(DetectTest, TakesTheResolutionFromTheFileTheTextOrTheOption) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  PixPtr page = ReadPix(Sample("zh-vertical-code3.png"));  // stored at 200 dpi
  WritePix(page.get(), scratch / "stored.png", IFF_PNG);
  pixSetXRes(page.get(), 0);  // pixSetResolution ignores 0
  pixSetYRes(page.get(), 0);
  WritePix(page.get(), scratch / "nodpi.png", IFF_PNG);
  // Only the stated resolution changes. The pixels are still those of the 200 dpi scan, so the
  // text is far too large for 72 dpi and the estimate should land near 200.
  pixSetResolution(page.get(), 72, 72);
  WritePix(page.get(), scratch / "screen.png", IFF_PNG);
  // No resolution is set and there is no text to estimate one from, which leaves only the assumed
  // 300.
  PixPtr blank(pixCreate(600, 800, 1));
  WritePix(blank.get(), scratch / "blank.png", IFF_PNG);

  // Both limits are inclusive. Values that are stored, given or assumed must match exactly, so
  // their limits are equal; an estimate may lie from 150 to 280 around the true 200.
  const struct {
    std::vector<std::string> arguments;
    const char* source;
    int lowDpi, highDpi;
  } cases[] = {
      {{scratch / "stored.png"}, "file", 200, 200},
      {{scratch / "nodpi.png"}, "estimated", 150, 280},
      {{scratch / "screen.png"}, "estimated", 150, 280},
      {{"--dpi", "200", scratch / "nodpi.png"}, "option", 200, 200},
      {{scratch / "blank.png"}, "assumed", 300, 300},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"detect", "--json"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    // The exit status is left out of the checks, since the blank page among the cases is undecided
    // and would not end with 0.
    const ToolRun run = RunTool(arguments);
    // at(0) throws when the tool printed no JSON line, so the test fails there instead of reading
    // past the end of an empty vector.
    const nlohmann::json line = JsonLines(run.out).at(0);
    EXPECT_EQ(line["dpi_source"], c.source) << c.arguments.back();
    EXPECT_GE(line["dpi"], c.lowDpi) << c.arguments.back();
    EXPECT_LE(line["dpi"], c.highDpi) << c.arguments.back();
    // The blank page has no orientation to compare. The other four cases all hold the same code 3
    // page.
    if (std::string(c.source) != "assumed") {
      EXPECT_EQ(line["orientation"], 3) << c.arguments.back();
    }
    // Comparing two truth values tests both directions: the warning must appear for the blank page
    // and must be absent for every other case.
    EXPECT_EQ(run.err.find("assuming 300 dpi") != std::string::npos,
              std::string(c.source) == "assumed")
        << run.err;
  }
}

// An undecided page says so, not "orientation 0"; a batch ends with its
// counts on stderr, outside the JSON lines.
TEST(DetectTest, UndecidedPageSaysSoAndExitsWithOne) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  PixPtr blank(pixCreate(1240, 1748, 1));
  // Without a stored resolution the tool would add its warning about assuming 300 dpi, and stderr
  // could no longer equal the summary exactly.
  pixSetResolution(blank.get(), 300, 300);
  WritePix(blank.get(), scratch / "blank.png", IFF_PNG);
  // Compared with the whole of stderr, so any further message fails the test. The wording follows
  // the counts: "2 files" but "1 page".
  const std::string summary = "pgorient: 2 files: 1 page decided, 1 undecided, 0 failed.\n";
  const ToolRun run =
      RunTool({"detect", "--json", Sample("ja-vertical-code1.png"), scratch / "blank.png"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::vector<nlohmann::json> lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["decided"], true);
  EXPECT_EQ(lines[1]["decided"], false);
  // An undecided page still carries orientation 0 in JSON, the same number as an upright one, so a
  // reader of these lines has to look at "decided" first.
  EXPECT_EQ(lines[1]["orientation"], 0);
  EXPECT_EQ(run.err, summary);

  // The same two files without --json: the text form must name the page as undecided and must not
  // print an orientation for it, while exit status and summary stay the same.
  const ToolRun plain = RunTool({"detect", Sample("ja-vertical-code1.png"), scratch / "blank.png"});
  EXPECT_EQ(plain.exitCode, 1) << plain.err;
  EXPECT_NE(plain.out.find("blank.png page 0: undecided, status "), std::string::npos) << plain.out;
  EXPECT_EQ(plain.out.find("blank.png page 0: orientation"), std::string::npos) << plain.out;
  EXPECT_EQ(plain.err, summary);
}

TEST(DetectTest, TakesZonesFromAFileOrFromTheLayout) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  // The Chinese page turned so that its lines run vertically: one zone of kind 1.
  WriteFile(scratch / "zones.json", R"([{"rect": [100, 100, 1640, 1130], "kind": 1}])");
  const std::string page = Sample("zh-horizontal-code1.png");
  // Both sources of zones must lead to the same answer for the same page. "auto" is spelled as a
  // std::string because the elements of the braced list need one common type.
  for (const std::string& zones : {scratch / "zones.json", std::string("auto")}) {
    const ToolRun run = RunTool({"detect", "--json", "--zones", zones, page});
    EXPECT_EQ(run.exitCode, 0) << zones << ": " << run.err;
    EXPECT_EQ(JsonLines(run.out).at(0)["orientation"], 1) << zones;
  }
}

// Usage and input errors: exit status 2 and one line that says what is wrong.
TEST(DetectTest, ErrorsExitWithTwoAndOneClearLine) {
  ScratchDir scratch;
  // A file that exists but holds no image, next to missing.png below, which does not exist: the
  // two must give different messages.
  WriteFile(scratch / "notes.txt", "not an image\n");
  // The rectangle has three numbers, one short of the four that a zone needs.
  WriteFile(scratch / "bad.json", "[{\"rect\": [1, 2, 3], \"kind\": 0}]");
  const std::string page = Sample("ja-vertical-code1.png");
  // Each case pairs a command line with a fragment its message must contain. The first case has no
  // arguments at all; the one with --tessdata points at a folder without language data; the last
  // asks for 4 quarter turns, one more than the largest accepted number.
  const struct {
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {{}, "subcommand"},
      {{"detect"}, "FILE"},
      {{"detect", "--threshold-set", "third", page}, "third"},
      {{"detect", scratch / "missing.png"}, "missing.png"},
      {{"detect", scratch / "notes.txt"}, "is not an image pgorient reads"},
      {{"detect", "--zones", scratch / "bad.json", page}, "four integers"},
      {{"detect", "--tessdata", scratch.path(), page}, "install the Debian package tesseract-ocr-"},
      {{"rotate", page, scratch / "out.png", "--by", "4"}, "--by"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.arguments);
    // The joined command line goes into every failure message, since the loop's checks would
    // otherwise not tell which case failed.
    std::string shown;
    for (const std::string& argument : c.arguments) shown += argument + " ";
    EXPECT_EQ(run.exitCode, 2) << shown;
    // Searching backwards from position 0 can match only at position 0, so this is a test for the
    // prefix.
    EXPECT_EQ(run.err.rfind("pgorient: ", 0), 0u) << shown << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << shown << run.err;
  }
}

TEST(DetectTest, AnInputErrorDoesNotStopTheOtherFiles) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  WriteFile(scratch / "notes.txt", "not an image\n");
  const ToolRun run =
      RunTool({"detect", "--json", scratch / "notes.txt", Sample("ja-vertical-code1.png")});
  // The failed file decides the exit status even though the file after it was read and decided.
  EXPECT_EQ(run.exitCode, 2);
  const std::vector<nlohmann::json> lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  EXPECT_EQ(lines[0]["file"], scratch / "notes.txt");
  EXPECT_TRUE(lines[0].contains("error")) << lines[0];
  EXPECT_EQ(lines[1]["orientation"], 1);
}

// Workers finish in any order; the lines must still come in input order, a
// file that fails must take its place with an error and not stop the rest.
TEST(BatchTest, WorkersKeepInputOrderAndReportAFailureInItsPlace) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  WriteFile(scratch / "notes.txt", "not an image\n");
  // The failing file stands second, between pages that take real work. With two workers it can
  // finish before the first page does, which is when output in order of completion would show up
  // as a wrong order.
  const struct {
    std::string file;
    int code;  // -1: fails
  } inputs[] = {{Sample("zh-vertical-code2.png"), 2},
                {scratch / "notes.txt", -1},
                {Sample("ja-vertical-code1.png"), 1},
                {Sample("zh-horizontal-code1.png"), 1}};
  // The list opens with a comment line and an empty line. Neither may count as an input, which the
  // check for exactly as many lines as inputs confirms.
  std::string list = "# pages\n\n";
  for (const auto& input : inputs) list += input.file + "\n";
  WriteFile(scratch / "list.txt", list);
  for (const char* jobs : {"1", "2"}) {
    // "/" binds tighter than "+", so the path is built first and then gets the "@" that marks it
    // as a list of files.
    const ToolRun run = RunTool({"detect", "--json", "-j", jobs, "@" + scratch / "list.txt"});
    EXPECT_EQ(run.exitCode, 2) << jobs;
    EXPECT_NE(run.err.find("notes.txt"), std::string::npos) << run.err;
    const std::vector<nlohmann::json> lines = JsonLines(run.out);
    ASSERT_EQ(lines.size(), std::size(inputs)) << run.out;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i]["file"], inputs[i].file) << jobs;
      if (inputs[i].code < 0)
        EXPECT_TRUE(lines[i].contains("error")) << lines[i];
      else
        EXPECT_EQ(lines[i]["orientation"], inputs[i].code) << lines[i];
    }
  }
}

// Shards of one input are disjoint, cover it in sorted order, and differ in
// size by at most one. Files that are not images keep this fast.
TEST(BatchTest, ShardsCutTheSortedInputIntoDisjointParts) {
  ScratchDir scratch;
  std::vector<std::string> arguments = {"detect", "--json"};
  // Created and passed out of order, so that the sorted result below cannot come from the order of
  // the arguments.
  for (const char* name : {"e.txt", "b.txt", "d.txt", "a.txt", "c.txt"}) {
    WriteFile(scratch / name, "x\n");
    arguments.push_back(scratch / name);
  }
  arguments.push_back(scratch / "b.txt");  // given twice, read once
  // Files are collected shard after shard. One comparison with the sorted list then proves that
  // nothing is missing or repeated and that each shard is a contiguous run of the sorted input.
  std::vector<std::string> seen;
  std::vector<size_t> sizes;
  for (const char* shard : {"1/3", "2/3", "3/3"}) {
    std::vector<std::string> withShard = arguments;
    withShard.insert(withShard.end(), {"--shard", shard});
    const ToolRun run = RunTool(withShard);
    // Every shard holds at least one of the text files, none of which is an image, so each run
    // ends with the status for input errors.
    EXPECT_EQ(run.exitCode, 2) << shard;
    const std::vector<nlohmann::json> lines = JsonLines(run.out);
    sizes.push_back(lines.size());
    for (const nlohmann::json& line : lines) seen.push_back(line["file"]);
  }
  std::vector<std::string> expected;
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
    expected.push_back(scratch / name);
  EXPECT_EQ(seen, expected);
  // Five files in three shards must split as 2, 2 and 1 in some order; 3, 1 and 1 would differ by
  // 2 and fail. The unsigned subtraction cannot wrap, as the largest size is never below the
  // smallest.
  EXPECT_LE(
      *std::max_element(sizes.begin(), sizes.end()) - *std::min_element(sizes.begin(), sizes.end()),
      1u);

  // An index below 1, an index above the number of shards, and a missing slash. Each must be
  // refused before any file is reported.
  for (const char* bad : {"0/2", "3/2", "1-2"}) {
    std::vector<std::string> withShard = arguments;
    withShard.insert(withShard.end(), {"--shard", bad});
    const ToolRun run = RunTool(withShard);
    EXPECT_EQ(run.exitCode, 2) << bad;
    EXPECT_TRUE(run.out.empty()) << bad << run.out;
  }
}

TEST(BatchTest, ReadsFoldersOnlyWhenRecursive) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  PixPtr page = ReadPix(Sample("ja-vertical-code1.png"));
  WritePix(page.get(), scratch / "page.png", IFF_PNG);
  WriteFile(scratch / "notes.txt", "not an image\n");  // not an image name: left out
  // A folder without -r is an error of its own, with no JSON line at all.
  const ToolRun flat = RunTool({"detect", "--json", scratch.path()});
  EXPECT_EQ(flat.exitCode, 2);
  EXPECT_TRUE(flat.out.empty()) << flat.out;
  // Exit status 0 shows that notes.txt was passed over silently. Named directly on the command
  // line, the same file would be an input error.
  const ToolRun deep = RunTool({"detect", "--json", "-r", scratch.path()});
  EXPECT_EQ(deep.exitCode, 0) << deep.err;
  const std::vector<nlohmann::json> lines = JsonLines(deep.out);
  ASSERT_EQ(lines.size(), 1u) << deep.out;
  EXPECT_EQ(lines[0]["file"], scratch / "page.png");
  EXPECT_EQ(lines[0]["orientation"], 1);
}

TEST(DebugImageTest, WritesAPngOfThePageAndTakesOneFileOnly) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  const std::string page = Sample("ja-vertical-code1.png");
  const ToolRun run = RunTool({"detect", "--debug-image", scratch / "debug.png", page});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  PixPtr picture(pixRead((scratch / "debug.png").c_str()));
  ASSERT_TRUE(picture);
  EXPECT_EQ(pixGetInputFormat(picture.get()), IFF_PNG);
  EXPECT_EQ(pixGetDepth(picture.get()), 32);  // coloured marks
  // The decided page's accepted samples are drawn in green.
  size_t green = 0;
  for (l_int32 y = 0; y < static_cast<l_int32>(pixGetHeight(picture.get())); ++y) {
    for (l_int32 x = 0; x < static_cast<l_int32>(pixGetWidth(picture.get())); ++x) {
      l_int32 r = 0, g = 0, b = 0;
      pixGetRGBPixel(picture.get(), x, y, &r, &g, &b);
      // The exact colour can be compared because PNG stores pixels without loss.
      green += (r == 0 && g == 160 && b == 0) ? 1 : 0;
    }
  }
  EXPECT_GT(green, 100u);

  // Naming the same page twice still counts as two inputs here, and the refusal must come without
  // two.png being written.
  const ToolRun two = RunTool({"detect", "--debug-image", scratch / "two.png", page, page});
  EXPECT_EQ(two.exitCode, 2);
  EXPECT_NE(two.err.find("exactly one input file"), std::string::npos) << two.err;
  EXPECT_EQ(scratch.Entries().size(), 1u);  // only debug.png
}

// The eval subcommand tallies against the manifest's codes: a page whose
// stated code is wrong counts as a wrong answer.
TEST(EvalTest, TalliesAnswersAgainstTheManifest) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  // The second row states code 3 for a page whose code is 1. This makes one right and one wrong
  // answer out of two pages.
  WriteFile(scratch / "manifest.tsv",
            "file\tcode\tslice\tdpi\tlang\tlayout\tfont\n" + Sample("ja-vertical-code1.png") +
                "\t1\tja-vertical\t300\tjpn\tvertical\tx\n" + Sample("zh-horizontal-code1.png") +
                "\t3\tzh-horizontal\t300\tchi_sim\thorizontal\tx\n");
  const ToolRun run = RunTool({"eval", scratch / "manifest.tsv", "--methods", "second/fixed",
                               "--json", scratch / "figures.json"});
  // A wrong answer is a result to tally, not an error, so the exit status stays 0.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("### overall"), std::string::npos) << run.out;
  const nlohmann::json figures = nlohmann::json::parse(ReadFile(scratch / "figures.json"));
  const nlohmann::json& overall = figures["overall"]["pgorient second/fixed"];
  EXPECT_EQ(overall["pages"], 2);
  EXPECT_EQ(overall["right"], 1);
  EXPECT_EQ(overall["wrong"], 1);
  // The library's own share, timed on a call answered from memory, is there
  // and below the whole page's time.
  ASSERT_TRUE(overall.contains("library_median_ms")) << overall;
  EXPECT_GT(overall["library_median_ms"].get<double>(), 0.0);
  EXPECT_LT(overall["library_median_ms"].get<double>(), overall["median_ms"].get<double>());
  // The first index is the code stated in the manifest, the second the answer given: stated 3,
  // answered 1, counted once.
  EXPECT_EQ(figures["slices"]["zh-horizontal"]["pgorient second/fixed"]["confusion"][3][1], 1);
}

// Tesseract's OpenMP calls bind to the tool's own entry points, which run
// every region in the calling thread, not to libgomp's.
TEST(OpenMpTest, TesseractsRegionsRunInTheToolsOwnEntryPoints) {
  // Makes the dynamic loader resolve every function at startup. Otherwise functions are bound at
  // their first call, and --version need not call any of these.
  setenv("LD_BIND_NOW", "1", 1);
  // Has the loader report each binding on stderr, where the loop below looks for them.
  setenv("LD_DEBUG", "bindings", 1);
  const ToolRun run = RunTool({"--version"});
  // Both variables are removed before the first assertion, because a failing ASSERT leaves the
  // function at once and later runs of the tool would inherit them and fill stderr with loader
  // lines.
  unsetenv("LD_DEBUG");
  unsetenv("LD_BIND_NOW");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* symbol :
       {"GOMP_parallel", "GOMP_parallel_sections", "GOMP_sections_next", "omp_get_thread_num"}) {
    // One line has to name all three: the library that asks, the program that answers and the
    // symbol. The quotes around the symbol keep GOMP_parallel from matching a line about
    // GOMP_parallel_sections.
    std::istringstream lines(run.err);
    bool bound = false;
    for (std::string line; std::getline(lines, line);)
      bound = bound || (line.find("libtesseract") != std::string::npos &&
                        line.find("/pgorient [0]") != std::string::npos &&
                        line.find(std::string("`") + symbol + "'") != std::string::npos);
    EXPECT_TRUE(bound) << symbol;
  }
}

TEST(HelpTest, EveryCommandHasHelp) {
  // The first element spells out its type, which settles the type of the list; the plain braced
  // elements after it are converted to it.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"},
                                                    {"detect", "--help"},
                                                    {"fix", "--help"},
                                                    {"rotate", "--help"},
                                                    {"eval", "--help"}}) {
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.exitCode, 0) << arguments[0];
    EXPECT_NE(run.out.find("Usage"), std::string::npos) << run.out;
  }
}

TEST(FixTest, WritesTheUprightPageWhichDetectThenReadsAsZero) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  const std::string in = Sample("zh-vertical-code3.png");  // 200 dpi
  ToolRun run = RunTool({"fix", in, scratch / "upright.png"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  PixPtr original = ReadPix(in);
  // Code 3 means three clockwise quarter turns to upright, done here by Leptonica directly so that
  // the tool's output is held against an independent result.
  PixPtr expected(pixRotateOrth(original.get(), 3));
  PixPtr written = ReadPix(scratch / "upright.png");
  EXPECT_TRUE(SamePixels(written.get(), expected.get()));
  EXPECT_EQ(pixGetXRes(written.get()), 200);
  EXPECT_EQ(pixGetYRes(written.get()), 200);

  // Closes the circle: the tool must read its own output as upright.
  run = RunTool({"detect", "--json", scratch / "upright.png"});
  EXPECT_EQ(JsonLines(run.out).at(0)["orientation"], 0) << run.out;
}

TEST(FixTest, ReplacesAnExistingOutputOnlyWithForce) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  const std::string out = scratch / "out.tif";
  // Plain text instead of an image, so that a refused run can be shown to have left the file byte
  // for byte as it was.
  WriteFile(out, "keep me");
  const std::string in = Sample("ja-horizontal-code2.tif");
  ToolRun run = RunTool({"fix", in, out});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("--force"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(out), "keep me");

  run = RunTool({"fix", "--force", in, out});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  PixPtr original = ReadPix(in);
  PixPtr expected(pixRotateOrth(original.get(), 2));
  PixPtr written = ReadPix(out);
  EXPECT_TRUE(SamePixels(written.get(), expected.get()));
  // Only the output itself may remain in its folder, with no temporary file next to it.
  EXPECT_EQ(scratch.Entries().size(), 1u);
}

// A failed fix or rotate leaves no output and no temporary file behind.
TEST(FixTest, FailuresLeaveNoPartialOutput) {
  ScratchDir scratch;
  PixPtr page = ReadPix(Sample("ja-vertical-code1.png"));
  // Two pages, so that the PNG cases fail because of the number of pages and not because of the
  // input.
  const std::string twoPages = scratch / "two.tif";
  ASSERT_EQ(pixWriteTiff(twoPages.c_str(), page.get(), IFF_TIFF_G4, "w"), 0);
  ASSERT_EQ(pixWriteTiff(twoPages.c_str(), page.get(), IFF_TIFF_G4, "a"), 0);
  const struct {
    std::vector<std::string> arguments;
    std::string output;
  } cases[] = {
      {{"rotate", twoPages, scratch / "out.png", "--by", "1"},
       scratch / "out.png"},  // PNG holds one page
      {{"rotate", twoPages, scratch / "out.xyz", "--by", "1"},
       scratch / "out.xyz"},  // unknown format
      {{"rotate", twoPages, scratch / "no/such/dir/out.png", "--by", "1"}, ""},
      {{"fix", twoPages, scratch / "fixed.png"}, scratch / "fixed.png"},
      {{"fix", twoPages, scratch / "no/such/dir/fixed.tif"}, ""},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments[2] << ": " << run.err;
    // The input must be the only entry left, which rules out a partial output as well as a
    // temporary file under any name.
    EXPECT_EQ(scratch.Entries(), std::vector<std::string>{"two.tif"}) << c.arguments[2];
    // The output is checked first: fix detects no page for it.
    EXPECT_EQ(run.out, "") << c.arguments[2];
  }
}

TEST(RotateTest, TurnsOneEightAndTwentyFourBitPagesKeepingTheResolution) {
  ScratchDir scratch;
  PixPtr bilevel = ReadPix(Sample("ja-vertical-code1.png"));
  // Neither side is a multiple of 8: 301 = 37 * 8 + 5 and 203 = 25 * 8 + 3. Rows of the 1-bit page
  // therefore end inside a byte both before and after a quarter turn, where mistakes at the row
  // end would show.
  pgorient_host::BoxPtr corner(boxCreate(0, 0, 301, 203));
  PixPtr small(pixClipRectangle(bilevel.get(), corner.get(), nullptr));
  PixPtr gray = GrayScan(small.get());
  PixPtr colour(pixConvertTo32(gray.get()));
  for (Pix* source : {small.get(), gray.get(), colour.get()}) {
    // The two resolutions differ on purpose; with equal values a forgotten swap of the axes would
    // go unnoticed.
    pixSetResolution(source, 300, 200);
    const std::string in = scratch / "in.png";
    WritePix(source, in, IFF_PNG);
    for (int by = 1; by <= 3; ++by) {
      const std::string out = scratch / ("out" + std::to_string(by) + ".png");
      const ToolRun run = RunTool({"rotate", in, out, "--by", std::to_string(by)});
      ASSERT_EQ(run.exitCode, 0) << run.err;
      PixPtr written = ReadPix(out);
      PixPtr expected(pixRotateOrth(source, by));
      EXPECT_TRUE(SamePixels(written.get(), expected.get()))
          << pixGetDepth(source) << " bits by " << by;
      // A quarter turn exchanges the axes, so 300 x 200 becomes 200 x 300, while a half turn keeps
      // them.
      EXPECT_EQ(pixGetXRes(written.get()), by == 2 ? 300 : 200);
      EXPECT_EQ(pixGetYRes(written.get()), by == 2 ? 200 : 300);
      // The next depth writes to the same three names without --force, so each output is removed
      // once it has been checked.
      unlink(out.c_str());
    }
  }
}

}  // namespace
}  // namespace pgorient_test_tools
