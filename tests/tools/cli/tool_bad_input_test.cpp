// The tool's rule for bad input: one error line for each file or page that
// cannot be read, the rest of the batch goes on, fix and rotate write
// nothing for such a file, and the exit status is the worst seen.
#include <gtest/gtest.h>

#include <algorithm>

#include "host_test_support.h"
#include "page_file_fixtures.h"
#include "tool_runner.h"
#include "tool_test_pages.h"

namespace pgorient_test_tools {
namespace {

using pgorient_host::PixPtr;
using pgorient_test_pages::MakeTiff;
using pgorient_test_pages::TiffPage;
using pgorient_test_pages::WhiteTiffPage;
using pgorient_test_pages::WriteBytes;

// The lines of err that start with "pgorient: " and hold says.
size_t LinesSaying(const std::string& err, const std::string& says) {
  // Runs the command-line tool on damaged, oversized, missing or oddly named files and checks the
  // exit status, the error text and the standard output. The tests put their files in a
  // ScratchDir, call RunTool and count error lines with two helpers: LinesSaying for prefixed
  // lines that hold a given text, Lines for the whole output. Where nothing may be written, the
  // folder's Entries are compared with the inputs alone. Several tests repeat a run with more than
  // one job, because the result must not depend on it.
  size_t count = 0;
  for (size_t at = 0; at < err.size();) {
    // Without a final newline find returns npos; min then ends the line at the end of the text,
    // and end + 1 stops the loop.
    const size_t end = std::min(err.find('\n', at), err.size());
    const std::string line = err.substr(at, end - at);
    // rfind with position 0 can match only at the start of the line, so it is a prefix test.
    if (line.rfind("pgorient: ", 0) == 0 && line.find(says) != std::string::npos) ++count;
    at = end + 1;
  }
  return count;
}

size_t Lines(const std::string& text) {
  // Counts newline characters, so a last line without one is not counted.
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Headers that declare more than the limit or than their file holds are
// refused before anything is decoded, whatever the format.
TEST(BadInputTest, PagesTooLargeForTheLimitOrTheirFileAreRefusedFromTheHeader) {
  ScratchDir scratch;
  WriteBytes(scratch / "bomb.png", pgorient_test_pages::PngWithHeaderOnly(20000, 20000, 1, 0));
  // A row of 20000 one-bit pixels takes 2500 bytes, and only ten bytes follow this header.
  WriteFile(scratch / "bomb.pbm", "P4\n20000 20000\n0123456789");
  std::vector<TiffPage> pages = {WhiteTiffPage(16, 16), WhiteTiffPage(16, 16)};
  // Only the second page is too large, so the message must name page 1, counted from 0.
  pages[1].width = pages[1].height = 20000;
  WriteBytes(scratch / "bomb.tif", MakeTiff(pages).bytes);
  // 144 million pixels, within the limit, in a few dozen bytes.
  WriteBytes(scratch / "lying.png", pgorient_test_pages::PngWithHeaderOnly(12000, 12000, 8, 6));
  const struct {
    std::string file;
    std::string says;
  } cases[] = {
      {"bomb.png",
       "bomb.png is 20000 x 20000 pixels, more than the 300000000 pgorient reads "
       "(--max-pixels raises the limit)."},
      {"bomb.pbm", "bomb.pbm is 20000 x 20000 pixels, more than the 300000000"},
      {"bomb.tif", "Page 1 of " + scratch / "bomb.tif" + " is 20000 x 20000 pixels"},
      {"lying.png", "lying.png declares 12000 x 12000 pixels, more than its"},
  };
  for (const auto& c : cases) {
    const ToolRun detect = RunTool({"detect", scratch / c.file});
    EXPECT_EQ(detect.exitCode, 2) << c.file;
    EXPECT_EQ(LinesSaying(detect.err, c.says), 1u) << c.file << ": " << detect.err;
    // Turning the page has to meet the same check as detecting it, with the same line and status.
    const ToolRun rotate = RunTool({"rotate", scratch / c.file, scratch / "out.tif", "--by", "1"});
    EXPECT_EQ(rotate.exitCode, 2) << c.file;
    EXPECT_EQ(LinesSaying(rotate.err, c.says), 1u) << c.file << ": " << rotate.err;
  }
  // out.tif is not in the list: a refused rotate leaves neither an output nor a temporary file.
  EXPECT_EQ(scratch.Entries(),
            (std::vector<std::string>{"bomb.pbm", "bomb.png", "bomb.tif", "lying.png"}));

  // Raised, the limit lets the page pass; that its file cannot hold it is what is wrong then.
  const ToolRun raised = RunTool({"detect", "--max-pixels", "400000000", scratch / "bomb.png"});
  EXPECT_EQ(raised.exitCode, 2);
  EXPECT_EQ(LinesSaying(raised.err, "bomb.png declares 20000 x 20000 pixels"), 1u) << raised.err;
}

TEST(BadInputTest, ANameThatIsNotUtf8IsPrintedAsGivenAndEscapedInJson) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  // The byte 0xff never occurs in UTF-8, so this name cannot go into JSON as it is.
  const std::string odd = scratch / "p\xff.png";
  PixPtr page = ReadPix(Sample("ja-vertical-code1.png"));
  WritePix(page.get(), odd, IFF_PNG);
  const std::string other = Sample("zh-vertical-code2.png");
  std::string hex;
  for (const char c : odd) {
    static const char kDigits[] = "0123456789abcdef";
    // The cast matters where char is signed: 0xff would be -1 there and give a negative index. As
    // unsigned it gives 15 and 15, so "ff". The loop covers the whole path, folder included.
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 15];
  }
  // With two workers the second file may be done first, yet the checks below expect the lines in
  // the order of the arguments.
  for (const char* jobs : {"1", "2"}) {
    const ToolRun plain = RunTool({"detect", "-j", jobs, odd, other});
    EXPECT_EQ(plain.exitCode, 0) << jobs << ": " << plain.err;
    EXPECT_NE(plain.out.find(odd + " page 0: orientation 1,"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find(other + " page 0: orientation 2,"), std::string::npos) << plain.out;

    const ToolRun json = RunTool({"detect", "--json", "-j", jobs, odd, other});
    EXPECT_EQ(json.exitCode, 0) << jobs << ": " << json.err;
    const std::vector<nlohmann::json> lines = JsonLines(json.out);
    ASSERT_EQ(lines.size(), 2u) << json.out;
    // The three bytes are U+FFFD, the replacement character, in UTF-8. The real name can then be
    // recovered only from file_hex.
    EXPECT_EQ(lines[0]["file"], scratch / "p\xef\xbf\xbd.png");
    EXPECT_EQ(lines[0]["file_hex"], hex);
    EXPECT_EQ(lines[0]["orientation"], 1);
    EXPECT_EQ(lines[1]["file"], other);
    // A name that is valid UTF-8 needs no second form, so the key must be absent.
    EXPECT_FALSE(lines[1].contains("file_hex"));
  }
}

TEST(BadInputTest, ACutOrDamagedTiffGivesItsGoodPagesAndOneLineForTheRest) {
  ScratchDir scratch;
  const auto whole = MakeTiff(std::vector<TiffPage>(30, WhiteTiffPage(64, 64)));
  WriteBytes(
      scratch / "cut.tif",
      std::vector<uint8_t>(whole.bytes.begin(), whole.bytes.begin() + whole.bytes.size() / 2));
  std::vector<TiffPage> pages(3, WhiteTiffPage(64, 64));
  pages[1].compression = 12345;  // no codec for it
  WriteBytes(scratch / "damaged.tif", MakeTiff(pages).bytes);
  const struct {
    std::string file;
    size_t pages;  // reported before or around the bad one
    int badPage;
    std::string says;
  } cases[] = {
      {"cut.tif", 14, 14, "cut.tif is cut short after page 13: the pages after it are missing."},
      {"damaged.tif", 2, 1, "Page 1 of " + scratch / "damaged.tif" + " cannot be decoded"},
  };
  for (const auto& c : cases) {
    const ToolRun detect = RunTool({"detect", "--json", scratch / c.file});
    EXPECT_EQ(detect.exitCode, 2) << c.file;
    EXPECT_EQ(LinesSaying(detect.err, c.says), 1u) << c.file << ": " << detect.err;
    const std::vector<nlohmann::json> lines = JsonLines(detect.out);
    // The bad page has an entry of its own: 14 + 1 = 15 lines for cut.tif, 2 + 1 = 3 for
    // damaged.tif.
    ASSERT_EQ(lines.size(), c.pages + 1) << detect.out;
    for (size_t i = 0; i < lines.size(); ++i) {
      // The numbers run on without a gap, with the error in its page's place. In damaged.tif page
      // 2 is still reported after page 1 has failed.
      EXPECT_EQ(lines[i]["page"], i) << lines[i];
      EXPECT_EQ(lines[i].contains("error"), static_cast<int>(i) == c.badPage) << lines[i];
    }

    // detect keeps the good pages, but fix is all or nothing: one bad page means no output file.
    const ToolRun fix = RunTool({"fix", scratch / c.file, scratch / "fixed.tif"});
    EXPECT_EQ(fix.exitCode, 2) << c.file;
    EXPECT_EQ(LinesSaying(fix.err, c.says), 1u) << fix.err;
    EXPECT_EQ(LinesSaying(fix.err, "nothing is written to " + scratch / "fixed.tif"), 1u)
        << fix.err;
    EXPECT_EQ(fix.out, "") << c.file;  // nothing was detected either
  }
  // Neither fixed.tif nor a temporary file may remain after both runs of fix.
  EXPECT_EQ(scratch.Entries(), (std::vector<std::string>{"cut.tif", "damaged.tif"}));
}

// The codecs' own messages stay off the terminal; the tool's line says what
// is wrong, and a TIFF cut short is called so.
TEST(BadInputTest, ADamagedFileGetsOneLineThatSaysWhatIsWrong) {
  ScratchDir scratch;
  PixPtr page(pixCreate(200, 150, 8));
  // A sloping pattern that wraps at 256: x = 20, y = 10 gives 140 + 130 = 270, and 270 & 255 = 14.
  for (l_int32 y = 0; y < 150; ++y)
    for (l_int32 x = 0; x < 200; ++x)
      pixSetPixel(page.get(), x, y, static_cast<l_uint32>(x * 7 + y * 13) & 255);
  for (const auto& [name, format] :
       {std::pair<std::string, int>{"cut.png", IFF_PNG}, {"cut.jpg", IFF_JFIF_JPEG}}) {
    WritePix(page.get(), scratch / name, format);
    std::vector<uint8_t> bytes = pgorient_test_pages::ReadBytes(scratch / name);
    // Half a file keeps its header, so the format is still recognised and the failure comes from
    // the missing image data.
    bytes.resize(bytes.size() / 2);
    WriteBytes(scratch / name, bytes);
  }
  const auto tiff = MakeTiff({WhiteTiffPage(64, 64)});
  // Eight bytes are the length of a classic TIFF header, so nothing of the first page is left.
  WriteBytes(scratch / "cut.tif", std::vector<uint8_t>(tiff.bytes.begin(), tiff.bytes.begin() + 8));
  const struct {
    std::string file;
    std::string says;
  } cases[] = {
      {"cut.png", "cut.png cannot be decoded: its data is damaged or cut short."},
      {"cut.jpg", "cut.jpg cannot be decoded: its data is damaged or cut short."},
      {"cut.tif", "cut.tif is cut short: it ends before its first page."},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool({"detect", scratch / c.file});
    EXPECT_EQ(run.exitCode, 2) << c.file;
    // Lines counts unprefixed lines too, so a message printed by a codec itself would fail here,
    // while LinesSaying alone would pass over it.
    EXPECT_EQ(Lines(run.err), 1u) << c.file << ": " << run.err;
    EXPECT_EQ(LinesSaying(run.err, c.says), 1u) << c.file << ": " << run.err;
  }
}

TEST(BadInputTest, AMissingFileOnTheCommandLineIsOneLineAndTheRestIsDone) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  const std::string page = Sample("ja-vertical-code1.png");
  const ToolRun run = RunTool({"detect", "--json", scratch / "missing.png", page});
  // The good page after it does not lower the status: 2 stays, as the worst seen.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(LinesSaying(run.err, "Cannot read " + scratch / "missing.png"), 1u) << run.err;
  const std::vector<nlohmann::json> lines = JsonLines(run.out);
  // The missing file keeps its place as the first entry, so a reader can match entries to
  // arguments.
  ASSERT_EQ(lines.size(), 2u) << run.out;
  EXPECT_TRUE(lines[0].contains("error"));
  EXPECT_FALSE(lines[0].contains("page"));  // the whole file
  EXPECT_EQ(lines[1]["orientation"], 1);
}

// The tool says so, once for the file, and measures the page instead; a
// blank page, with no text to measure, is then assumed to be 300 dpi.
TEST(BadInputTest, AStoredResolutionOutsideTheRangeOfDpiCountsAsNone) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  PixPtr page = ReadPix(Sample("zh-vertical-code3.png"));  // 200 dpi
  pixSetResolution(page.get(), 100000, 100000);
  PixPtr blank(pixCreate(600, 800, 1));
  pixSetResolution(blank.get(), 100000, 100000);
  const std::string dense = scratch / "dense.tif";
  // "w" starts the file and "a" appends to it, which makes the blank page number 1.
  ASSERT_EQ(pixWriteTiff(dense.c_str(), page.get(), IFF_TIFF_G4, "w"), 0);
  ASSERT_EQ(pixWriteTiff(dense.c_str(), blank.get(), IFF_TIFF_G4, "a"), 0);
  const ToolRun run = RunTool({"detect", "--json", dense});
  EXPECT_EQ(run.exitCode, 1) << run.err;  // the blank page
  EXPECT_EQ(LinesSaying(run.err,
                        "stores a resolution of 100000 dpi, outside 50 to 4800, which counts as "
                        "none (set it with --dpi)."),
            1u)
      << run.err;
  EXPECT_EQ(LinesSaying(run.err, "too little text to measure one; assuming 300 dpi"), 1u)
      << run.err;
  const std::vector<nlohmann::json> lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["dpi_source"], "estimated");
  // The bounds lie loosely around the page's real 200 dpi, because the figure is measured from the
  // text and need not be exact.
  EXPECT_GE(lines[0]["dpi"], 150);
  EXPECT_LE(lines[0]["dpi"], 280);
  EXPECT_EQ(lines[0]["orientation"], 3);
  EXPECT_EQ(lines[1]["dpi_source"], "assumed");
  EXPECT_EQ(lines[1]["dpi"], 300);
}

// Without the language data no file can be done: one line, with or without
// worker processes.
TEST(BadInputTest, MissingLanguageDataStopsTheRunWithOneLine) {
  // The folder stays empty and is passed as --tessdata, so no language can be found in it.
  ScratchDir scratch;
  const std::string page = Sample("ja-vertical-code1.png");
  // Four pages are enough to give each of three workers something to do. Every worker could run
  // into the missing data, but the user must see one line, not one for each worker or page.
  for (const char* jobs : {"1", "3"}) {
    const ToolRun run =
        RunTool({"detect", "-j", jobs, "--tessdata", scratch.path(), page, page, page, page});
    EXPECT_EQ(run.exitCode, 2) << jobs;
    EXPECT_EQ(Lines(run.err), 1u) << jobs << ": " << run.err;
    EXPECT_EQ(LinesSaying(run.err, "install the Debian package tesseract-ocr-"), 1u) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(EvalBadInputTest, PagesThatFailAreReportedCountedAndExitWithTwo) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  const std::string page = Sample("ja-vertical-code1.png");
  // Three rows: a good page, a file that does not exist, and the good page again with a language
  // the tool does not know.
  WriteFile(scratch / "manifest.tsv", "file\tcode\tslice\tdpi\tlang\tlayout\tfont\n" + page +
                                          "\t1\tja-vertical\t300\tjpn\tvertical\tx\n" +
                                          scratch / "missing.png" +
                                          "\t1\tja-vertical\t300\tjpn\tvertical\tx\n" + page +
                                          "\t1\tja-vertical\t300\txx\tvertical\tx\n");
  const ToolRun run = RunTool({"eval", scratch / "manifest.tsv", "--methods",
                               "second/fixed,second/auto", "--json", scratch / "figures.json"});
  EXPECT_EQ(run.exitCode, 2) << run.err;
  // Two methods are run on the missing file, but it is reported once.
  EXPECT_EQ(LinesSaying(run.err, "Cannot read " + scratch / "missing.png"), 1u) << run.err;
  EXPECT_EQ(LinesSaying(run.err,
                        "the language \"xx\"; pgorient knows chi_sim, chi_tra, jpn and kor. "
                        "(pgorient second/fixed)"),
            1u)
      << run.err;
  EXPECT_NE(run.out.find("| failed |"), std::string::npos) << run.out;
  const nlohmann::json figures = nlohmann::json::parse(ReadFile(scratch / "figures.json"));
  // second/fixed fails on the missing file and on "xx", which leaves the first row as its one
  // right answer.
  EXPECT_EQ(figures["overall"]["pgorient second/fixed"]["failed"], 2);
  EXPECT_EQ(figures["overall"]["pgorient second/fixed"]["right"], 1);
  // second/auto fails only on the missing file; the language "xx" in the manifest does not stop
  // it.
  EXPECT_EQ(figures["overall"]["pgorient second/auto"]["failed"], 1);
  // A page that failed must not be counted as undecided as well.
  EXPECT_EQ(figures["overall"]["pgorient second/auto"]["undecided"], 0);
}

}  // namespace
}  // namespace pgorient_test_tools
