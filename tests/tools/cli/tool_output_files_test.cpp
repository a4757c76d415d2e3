// What the tool writes: never over an input, an existing file only with
// --force, no temporary file left when it is ended by a signal, and the
// page's own depth, palette and alpha kept when it is turned.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "host_test_support.h"
#include "page_file_fixtures.h"
#include "tool_runner.h"
#include "tool_test_pages.h"

namespace pgorient_test_tools {
namespace {

using pgorient_host::PixPtr;
using pgorient_test_pages::ReadBytes;

// Checks what the tool leaves on disk when it writes debug pictures, corrected pages and turned
// pages. The refusal tests take the bytes of the existing files first, run the tool, and compare
// bytes and folder listing afterwards. The interrupt test watches the folder to send its signal in
// the middle of a write. The pixel tests build pages with Leptonica, run fix or rotate, and
// compare the result with what pixRotateOrth makes of the same page.
TEST(DebugImageTest, NeverReplacesAnInputAndAnExistingPictureOnlyWithForce) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  PixPtr page = ReadPix(Sample("ja-vertical-code1.png"));
  const std::string input = scratch / "page.png";
  WritePix(page.get(), input, IFF_PNG);
  const std::vector<uint8_t> inputBytes = ReadBytes(input);
  WriteFile(scratch / "old.png", "keep me");
  const std::string twoPages = scratch / "two.tif";
  ASSERT_EQ(pixWriteTiff(twoPages.c_str(), page.get(), IFF_TIFF_G4, "w"), 0);
  ASSERT_EQ(pixWriteTiff(twoPages.c_str(), page.get(), IFF_TIFF_G4, "a"), 0);
  WriteFile(scratch / "dbg-page1.png", "keep me");  // the second page's picture
  const struct {
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {{"--debug-image", input, input}, "is an input of this run"},
      {{"--force", "--debug-image", input, input}, "is an input of this run"},
      {{"--debug-image", scratch / "old.png", input}, "old.png exists; use --force"},
      {{"--debug-image", scratch / "dbg.png", twoPages}, "dbg-page1.png exists; use --force"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"detect"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.exitCode, 2) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << c.says;  // refused before any page was detected
  }
  EXPECT_EQ(ReadBytes(input), inputBytes);
  EXPECT_EQ(ReadFile(scratch / "old.png"), "keep me");
  EXPECT_EQ(ReadFile(scratch / "dbg-page1.png"), "keep me");
  // No picture of the first page of two.tif is here, although only the second page's name was
  // taken: all names are checked before the first is written.
  EXPECT_EQ(scratch.Entries(),
            (std::vector<std::string>{"dbg-page1.png", "old.png", "page.png", "two.tif"}));

  const ToolRun forced =
      RunTool({"detect", "--force", "--debug-image", scratch / "old.png", input});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  PixPtr picture(pixRead((scratch / "old.png").c_str()));
  ASSERT_TRUE(picture);
  // old.png held plain text before, so reading it as a PNG proves that it was replaced.
  EXPECT_EQ(pixGetInputFormat(picture.get()), IFF_PNG);
}

TEST(FixTest, NeverWritesOverItsInputEvenWithForce) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  PixPtr page = ReadPix(Sample("zh-vertical-code3.png"));
  WritePix(page.get(), scratch / "in.png", IFF_PNG);
  // A hard link is a second name for the same file, so comparing paths would not notice that
  // alias.png is the input.
  ASSERT_EQ(link((scratch / "in.png").c_str(), (scratch / "alias.png").c_str()), 0);
  const std::vector<uint8_t> before = ReadBytes(scratch / "in.png");
  for (const char* out : {"in.png", "alias.png"}) {
    const ToolRun run = RunTool({"fix", "--force", scratch / "in.png", scratch / out});
    EXPECT_EQ(run.exitCode, 2) << out;
    EXPECT_NE(run.err.find("is an input of this run"), std::string::npos) << run.err;
  }
  // One comparison covers both runs, since the two names share their contents.
  EXPECT_EQ(ReadBytes(scratch / "in.png"), before);
}

// The temporary file exists while the output is written; a signal then
// must take it away and still end the tool as the signal does.
TEST(InterruptTest, AnEndedWriteLeavesNoTemporaryFile) {
  // StartTool is given a folder of its own, so that nothing put there sets off the watch on
  // scratch or shows up in its Entries.
  ScratchDir scratch, capture;
  // Noise compresses slowly, which keeps the temporary file there a while.
  PixPtr noise(pixCreate(2000, 2000, 32));
  l_uint32* data = pixGetData(noise.get());
  uint32_t state = 12345;
  // At 32 bits a pixel is one word and rows have no padding, so the image is one run of 2000 *
  // 2000 words.
  for (size_t i = 0; i < 2000u * 2000u; ++i) {
    state = state * 1664525u + 1013904223u;
    // Keeps the three colour bytes and clears the lowest one, which is where Leptonica holds
    // alpha.
    data[i] = state & 0xffffff00u;
  }
  WritePix(noise.get(), scratch / "in.png", IFF_PNG);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // The watch has to be in place before the tool starts, or the creation of the file could be
    // missed.
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, scratch.path().c_str(), IN_CREATE), 0);
    const pid_t tool =
        StartTool({"rotate", scratch / "in.png", scratch / "out.png", "--by", "1"}, capture);
    bool seen = false;
    alignas(inotify_event) char events[4096];
    pollfd wait{watch, POLLIN, 0};
    // The minute is only a guard against a hang; the write takes a second or so.
    while (!seen && poll(&wait, 1, 60000) == 1) {
      const ssize_t length = read(watch, events, sizeof events);
      // One read may return several events of different lengths: a fixed header, then len bytes of
      // name. Each step must therefore add both.
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        // len is 0 for an event without a name. Otherwise the name is padded with zero bytes, and
        // the string ends at the first of them.
        if (event->len > 0 && std::string(event->name).find(".tmp") != std::string::npos)
          seen = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    close(watch);
    if (seen) kill(tool, signal);
    int status = 0;
    // The child is reaped before the assertions, so a failed one leaves no process behind. If no
    // signal was sent, this waits for the tool to finish by itself.
    waitpid(tool, &status, 0);
    ASSERT_TRUE(seen) << "no temporary file appeared";
    // The tool must die of the signal itself; cleaning up and then exiting with a status of its
    // own would not pass.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
        << "signal " << signal << ", status " << status;
    // out.png must be missing too, which also gives the next signal the same starting point.
    EXPECT_EQ(scratch.Entries(), std::vector<std::string>{"in.png"}) << "signal " << signal;
  }
}

// Black text on a transparent background that is black too: over white it
// is a page; turned, it keeps its alpha.
TEST(PixelFormatTest, ATransparentPageIsDetectedOverWhiteAndKeepsItsAlpha) {
  PGORIENT_REQUIRE_TEST_DATA();
  ScratchDir scratch;
  PixPtr text = ReadPix(Sample("ja-vertical-code1.png"));  // code 1
  // White pixels become alpha 0 and black ones 255, so only the text is opaque.
  PixPtr alpha(pixConvert1To8(nullptr, text.get(), 0, 255));
  // pixCreate clears the pixels, so all colour is black. Without its alpha the page would be a
  // solid black sheet with nothing to detect.
  PixPtr page(pixCreate(pixGetWidth(text.get()), pixGetHeight(text.get()), 32));
  pixSetRGBComponent(page.get(), alpha.get(), L_ALPHA_CHANNEL);
  pixSetSpp(page.get(), 4);
  pixCopyResolution(page.get(), text.get());
  WritePix(page.get(), scratch / "clear.png", IFF_PNG);

  const ToolRun detect = RunTool({"detect", "--json", scratch / "clear.png"});
  EXPECT_EQ(detect.exitCode, 0) << detect.err;
  ASSERT_EQ(JsonLines(detect.out).size(), 1u) << detect.out;
  EXPECT_EQ(JsonLines(detect.out)[0]["orientation"], 1);

  const ToolRun fix = RunTool({"fix", scratch / "clear.png", scratch / "upright.png"});
  ASSERT_EQ(fix.exitCode, 0) << fix.err;
  PixPtr written = ReadPix(scratch / "upright.png");
  // Orientation 1 is put right by one quarter turn clockwise.
  PixPtr expected(pixRotateOrth(page.get(), 1));
  EXPECT_EQ(pixGetSpp(written.get()), 4);
  EXPECT_TRUE(SamePixels(written.get(), expected.get()));
}

TEST(RotateTest, KeepsDepthPaletteAndAlphaInEveryLosslessFormat) {
  ScratchDir scratch;
  l_pngSetReadStrip16To8(0);  // read the 16-bit pages back as they are
  PixPtr bilevel = ReadPix(Sample("ja-vertical-code1.png"));
  // Neither side is a multiple of 8 (301 = 37 * 8 + 5, 203 = 25 * 8 + 3), so rows end inside a
  // byte at low depths, before and after the turn.
  pgorient_host::BoxPtr corner(boxCreate(0, 0, 301, 203));
  PixPtr small(pixClipRectangle(bilevel.get(), corner.get(), nullptr));
  PixPtr gray = GrayScan(small.get());
  PixPtr rgba(pixConvertTo32(gray.get()));
  pixSetRGBComponent(rgba.get(), gray.get(), L_ALPHA_CHANNEL);
  pixSetSpp(rgba.get(), 4);
  // The shift by 8 puts each gray value in the high byte: 0x5A becomes 0x5A00.
  PixPtr deep(pixConvert8To16(gray.get(), 8));
  PixPtr indexed(pixConvertGrayToColormap8(gray.get(), 2));
  PixPtr fourColours(pixThresholdTo2bpp(gray.get(), 4, 1));
  const struct {
    const char* name;
    Pix* page;
  } cases[] = {{"RGBA", rgba.get()},
               {"16-bit gray", deep.get()},
               {"8-bit palette", indexed.get()},
               {"2-bit palette", fourColours.get()}};
  for (const auto& c : cases) {
    // Two different values make it visible whether the turn swaps them.
    pixSetResolution(c.page, 300, 200);
    for (const char* format : {"png", "tif"}) {
      const std::string in = scratch / (std::string("in.") + format);
      const std::string out = scratch / (std::string("out.") + format);
      WritePix(c.page, in, std::string(format) == "png" ? IFF_PNG : IFF_TIFF_ZIP);
      // The output of the case before is still there under the same name, so --force is needed
      // from the second case on.
      const ToolRun run = RunTool({"rotate", in, out, "--by", "3", "--force"});
      ASSERT_EQ(run.exitCode, 0) << c.name << " " << format << ": " << run.err;
      PixPtr written = ReadPix(out);
      PixPtr expected(pixRotateOrth(c.page, 3));
      EXPECT_TRUE(SamePixels(written.get(), expected.get())) << c.name << " " << format;
      EXPECT_EQ(pixGetSpp(written.get()), pixGetSpp(c.page)) << c.name << " " << format;
      // Compares only whether there is a palette, so a page expanded to plain gray or colour would
      // be caught.
      EXPECT_EQ(pixGetColormap(written.get()) != nullptr, pixGetColormap(c.page) != nullptr)
          << c.name << " " << format;
      // Three quarter turns swap the axes, so 300 by 200 comes back with 200 across.
      EXPECT_EQ(pixGetXRes(written.get()), 200);
    }
  }
  // The setting holds for the whole process, so it is put back for the tests that follow.
  l_pngSetReadStrip16To8(1);
}

}  // namespace
}  // namespace pgorient_test_tools
