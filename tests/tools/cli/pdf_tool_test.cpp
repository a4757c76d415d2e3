// The pgorient tool on scanned PDFs made with img2pdf from turned sample
// pages: one JSON line per page, fix turning pages by /Rotate alone (every
// image stream byte for byte as it was), and the output rules.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <sstream>

#include "host_test_support.h"
#include "leptonica_handles.h"
#include "tool_runner.h"
#include "tool_test_pages.h"

namespace pgorient_test_tools {
namespace {

using pgorient_host::PixPtr;

// What fix must keep and change, page by page.
struct PageState {
  std::map<std::string, std::string> images;  // name: raw stream data
  std::string rotate;                         // the page's own /Rotate, "" when it has none
  std::string contents;                       // raw content stream data
};

std::vector<PageState> PageStates(const std::string& path) {
  QPDF pdf;
  pdf.processFile(path.c_str());
  std::vector<PageState> states;
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
    PageState state;
    for (auto& [name, image] : page.getImages()) {
      const std::shared_ptr<Buffer> raw = image.getRawStreamData();
      state.images[name].assign(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
    }
    QPDFObjectHandle rotate = page.getObjectHandle().getKey("/Rotate");
    if (!rotate.isNull()) state.rotate = rotate.unparse();
    for (QPDFObjectHandle stream : page.getPageContents()) {
      const std::shared_ptr<Buffer> raw = stream.getRawStreamData();
      state.contents.append(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
    }
    states.push_back(state);
  }
  return states;
}

void Img2Pdf(const std::vector<std::string>& arguments) {
  const ToolRun run = RunProgram("img2pdf", arguments);
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

// One PDF of the parts' pages, in order.
void JoinPdfs(const std::vector<std::string>& parts, const std::string& out) {
  QPDF joined;
  joined.emptyPDF();
  std::vector<std::unique_ptr<QPDF>> sources;
  for (const std::string& part : parts) {
    sources.push_back(std::make_unique<QPDF>());
    sources.back()->processFile(part.c_str());
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*sources.back()).getAllPages())
      QPDFPageDocumentHelper(joined).addPage(page, false);
  }
  QPDFWriter writer(joined, out.c_str());
  writer.write();
}

struct ScannedPage {
  int code;  // -1: blank, undecided
  int dpi;
};

// Scanned pages of the kinds a PDF holds, each with the code it should get:
// a 1-bit G4 page, a gray JPEG, a page with a /Rotate of its own, a JPEG
// 2000 page (qpdf does not decode it: rendered) and a blank page.
const ScannedPage kPages[] = {{2, 200}, {3, 300}, {1, 300}, {3, 300}, {-1, 300}};

class PdfToolTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!pgorient_test_host::MissingTestData().empty() || !OnPath("img2pdf") || !OnPath("pdftoppm"))
      return;
    scratch_ = std::make_unique<ScratchDir>();
    ScratchDir& s = *scratch_;
    PixPtr zh(pixRead(Sample("zh-horizontal-code1.png").c_str()));
    PixPtr gray(pixConvert1To8(nullptr, zh.get(), 255, 0));
    PixPtr grayTurned(pixRotateOrth(gray.get(), 2));  // code 1 turned twice: 3
    pixCopyResolution(grayTurned.get(), zh.get());
    pixWrite((s / "gray.jpg").c_str(), grayTurned.get(), IFF_JFIF_JPEG);
    PixPtr ja(pixRead(Sample("ja-horizontal-code3.png").c_str()));
    PixPtr ja8(pixConvert1To8(nullptr, ja.get(), 255, 0));
    pixWrite((s / "page.jp2").c_str(), ja8.get(), IFF_JP2);
    PixPtr blank(pixCreate(1240, 1748, 1));
    pixSetResolution(blank.get(), 300, 300);
    pixWrite((s / "blank.png").c_str(), blank.get(), IFF_PNG);

    Img2Pdf({Sample("ja-horizontal-code2.tif"), "-o", s / "g4.pdf"});
    Img2Pdf({s / "gray.jpg", "-o", s / "jpeg.pdf"});
    // zh-vertical-code2 shown a quarter turn clockwise: code 1.
    Img2Pdf({"--rotation=90", Sample("zh-vertical-code2.png"), "-o", s / "rotated.pdf"});
    Img2Pdf({"--imgsize=300dpi", s / "page.jp2", "-o", s / "jpx.pdf"});  // JPEG 2000 keeps no dpi
    Img2Pdf({s / "blank.png", "-o", s / "blank.pdf"});
    JoinPdfs({s / "g4.pdf", s / "jpeg.pdf", s / "rotated.pdf", s / "jpx.pdf", s / "blank.pdf"},
             s / "scans.pdf");
    for (const char* part : {"gray.jpg", "page.jp2", "blank.png", "g4.pdf", "jpeg.pdf",
                             "rotated.pdf", "jpx.pdf", "blank.pdf"})
      unlink((s / part).c_str());
  }
  static void TearDownTestSuite() { scratch_.reset(); }

  void SetUp() override {
    PGORIENT_REQUIRE_TEST_DATA();
    for (const char* program : {"img2pdf", "pdftoppm"}) {
      if (OnPath(program)) continue;
      const std::string missing = std::string(program) +
                                  " is missing; install the Debian package " +
                                  (program[0] == 'i' ? "img2pdf." : "poppler-utils.");
      if (pgorient_test_host::RunningInCi()) FAIL() << missing;
      GTEST_SKIP() << missing;
    }
  }

  static std::string Scans() { return *scratch_ / "scans.pdf"; }
  static std::unique_ptr<ScratchDir> scratch_;
};

std::unique_ptr<ScratchDir> PdfToolTest::scratch_;

TEST_F(PdfToolTest, DetectGivesEveryPageAsDisplayed) {
  const ToolRun run = RunTool({"detect", "--json", Scans()});
  EXPECT_EQ(run.exitCode, 1) << run.err;  // the blank page
  const std::vector<nlohmann::json> lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), std::size(kPages)) << run.out;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["file"], Scans());
    EXPECT_EQ(lines[i]["page"], i);
    EXPECT_EQ(lines[i]["decided"], kPages[i].code >= 0) << lines[i];
    EXPECT_EQ(lines[i]["orientation"], std::max(kPages[i].code, 0)) << lines[i];
    EXPECT_EQ(lines[i]["dpi"], kPages[i].dpi) << lines[i];
  }
}

// After fix every decided page renders upright (poppler's pdftoppm, then
// detect on the rendered pages), its /Rotate alone changed; the blank page
// and every image stream are as they were.
TEST_F(PdfToolTest, FixTurnsThePagesByTheirRotateAlone) {
  const std::string fixed = *scratch_ / "fixed.pdf";
  ToolRun run = RunTool({"fix", "--json", Scans(), fixed});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("page 4 of"), std::string::npos) << run.err;
  EXPECT_EQ(JsonLines(run.out).size(), std::size(kPages));

  const std::vector<PageState> before = PageStates(Scans()), after = PageStates(fixed);
  ASSERT_EQ(after.size(), before.size());
  const char* const rotates[] = {"180", "270", "180", "270", ""};
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_FALSE(after[i].images.empty()) << i;
    EXPECT_EQ(after[i].images, before[i].images) << "page " << i;
    EXPECT_EQ(after[i].contents, before[i].contents) << "page " << i;
    EXPECT_EQ(after[i].rotate, rotates[i]) << "page " << i;
  }

  run = RunProgram("pdftoppm", {"-r", "300", "-gray", fixed, *scratch_ / "shown"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> rendered;
  for (size_t i = 1; i <= std::size(kPages); ++i)
    rendered.push_back(*scratch_ / ("shown-" + std::to_string(i) + ".pgm"));
  std::vector<std::string> arguments = {"detect", "--json", "--dpi", "300"};
  arguments.insert(arguments.end(), rendered.begin(), rendered.end());
  run = RunTool(arguments);
  const std::vector<nlohmann::json> lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), std::size(kPages)) << run.out << run.err;
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["orientation"], 0) << lines[i];
    EXPECT_EQ(lines[i]["decided"], kPages[i].code >= 0) << lines[i];
  }
  for (const std::string& page : rendered) unlink(page.c_str());
  unlink(fixed.c_str());
}

// Never a partial file, an existing output only with --force, the input
// never: each refusal exits 2 with one line and leaves the folder as it was.
TEST_F(PdfToolTest, FixKeepsTheInputAndAnExistingOutput) {
  ScratchDir scratch;
  const std::string in = scratch / "in.pdf", taken = scratch / "taken.pdf";
  std::ofstream(in, std::ios::binary) << ReadFile(Scans());
  std::ofstream(taken) << "keep me";
  const std::string image = Sample("ja-vertical-code1.png");
  const struct {
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {{"fix", in, taken}, "use --force"},
      {{"fix", "--force", in, in}, "is an input of this run"},
      {{"fix", in, scratch / "out.tif"}, "in .pdf"},
      {{"fix", image, scratch / "out.pdf"}, "only by fix, from a PDF input"},
      {{"rotate", in, scratch / "out.pdf", "--by", "1"}, "only by fix, from a PDF input"},
  };
  const std::string original = ReadFile(in);
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.says;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    std::vector<std::string> entries = scratch.Entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"in.pdf", "taken.pdf"})) << c.says;
  }
  EXPECT_EQ(ReadFile(in), original);
  EXPECT_EQ(ReadFile(taken), "keep me");

  const ToolRun forced = RunTool({"fix", "--force", in, taken});
  EXPECT_EQ(forced.exitCode, 1) << forced.err;
  EXPECT_EQ(PageStates(taken).size(), std::size(kPages));
  EXPECT_EQ(scratch.Entries().size(), 2u);
}

}  // namespace
}  // namespace pgorient_test_tools
