// PDF pages read as they are displayed: one image decoded and turned as its
// placement and the page's /Rotate turn it, everything else rendered, pages
// over the pixel limit, and the files that cannot be read.
#include "pdf_pages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "page_source.h"
#include "pdf_render.h"
#include "pdf_test_pages.h"

namespace {

using pgorient_host::PixPtr;
using pgorient_test_pdf::MakeImage;
using pgorient_test_pdf::Picture;
using pgorient_test_pdf::Samples;
using pgorient_test_pdf::TestPage;
using pgorient_test_pdf::TestPdf;

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Every page of the PDF at path as the tool reads it.
std::vector<PixPtr> ShownPages(const std::string& path) {
  const std::unique_ptr<pgorient_tools::PageFile> file =
      pgorient_tools::OpenPages(path, pgorient_tools::ReadLimits());
  std::vector<PixPtr> shown;
  for (size_t i = 0; i < file->PageCount(); ++i) {
    pgorient_tools::SourcePage page = file->Page(i);
    EXPECT_EQ(page.error, "") << i;
    EXPECT_EQ(page.format, IFF_LPDF) << i;
    shown.push_back(std::move(page.pixels));
  }
  return shown;
}

bool Same(Pix* a, Pix* b) {
  l_int32 same = 0;
  return a != nullptr && b != nullptr && pixEqual(a, b, &same) == 0 && same == 1;
}

QPDFObjectHandle PictureImage(QPDF& pdf) {
  const PixPtr picture = Picture();
  return MakeImage(pdf, 61, 37, "/ColorSpace /DeviceGray /BitsPerComponent 1",
                   Samples(picture.get(), true));
}

// The page as poppler shows it, cut to its ink and read at the centre of
// each point: an oracle for the image path when the image is placed one
// point a pixel (poppler's edges spill over by a device pixel).
PixPtr RenderedInk(const std::string& path, int page) {
  constexpr int kScale = 10;
  const std::vector<uint8_t> bytes = FileBytes(path);
  const pgorient_tools::PdfRenderer renderer(bytes, path);
  PixPtr gray = renderer.Render(page, 72 * kScale, pgorient_tools::ReadLimits());
  PixPtr bits(pixThresholdToBinary(gray.get(), 128));
  Box* found = nullptr;
  pixClipBoxToForeground(bits.get(), nullptr, nullptr, &found);
  pgorient_host::BoxPtr box(found);
  l_int32 left = 0, top = 0, width = 0, height = 0;
  boxGetGeometry(box.get(), &left, &top, &width, &height);
  PixPtr ink(pixCreate(width / kScale, height / kScale, 1));
  for (l_int32 y = 0; y < height / kScale; ++y) {
    for (l_int32 x = 0; x < width / kScale; ++x) {
      l_uint32 value = 0;
      pixGetPixel(bits.get(), left + x * kScale + kScale / 2, top + y * kScale + kScale / 2,
                  &value);
      pixSetPixel(ink.get(), x, y, value);
    }
  }
  return ink;
}

// Every axis-aligned placement and page turn, one point a pixel. The
// picture's ink touches all four of its sides, so poppler's page cut to its
// ink is the image as displayed.
TEST(PdfPagesTest, ShowsTheImageTurnedAsPlacedAndByTheRotate) {
  const struct {
    const char* matrix;
    int rotate;
  } cases[] = {
      {"61 0 0 37 20 30", 0},    {"0 -61 37 0 20 90", 0},  {"-61 0 0 -37 90 80", 0},
      {"0 61 -37 0 70 20", 0},   {"-61 0 0 37 90 30", 0},  {"61 0 0 -37 20 80", 0},
      {"0 -61 -37 0 70 90", 0},  {"61 0 0 37 20 30", 90},  {"0 -61 37 0 20 90", 180},
      {"-61 0 0 37 90 30", 270}, {"61 0 0 37 20 30", -90},
  };
  QPDF pdf;
  pdf.emptyPDF();
  const QPDFObjectHandle image = PictureImage(pdf);
  std::vector<TestPage> pages;
  for (const auto& c : cases)
    pages.push_back({200, 150, std::string("q ") + c.matrix + " cm /Im0 Do Q", image, c.rotate});
  const TestPdf file(pdf, pages);

  const std::vector<PixPtr> shown = ShownPages(file.path());
  ASSERT_EQ(shown.size(), std::size(cases));
  for (size_t i = 0; i < shown.size(); ++i) {
    const std::string what =
        std::string(cases[i].matrix) + " /Rotate " + std::to_string(cases[i].rotate);
    EXPECT_EQ(pixGetDepth(shown[i].get()), 1) << what;  // decoded, not rendered
    EXPECT_TRUE(Same(shown[i].get(), RenderedInk(file.path(), static_cast<int>(i)).get())) << what;
    EXPECT_EQ(pixGetXRes(shown[i].get()), 72) << what;
  }
  // Two rows against Leptonica's own turns, so that the oracle is checked too.
  const PixPtr picture = Picture();
  EXPECT_TRUE(Same(shown[0].get(), picture.get()));
  PixPtr clockwise(pixRotateOrth(picture.get(), 1));
  EXPECT_TRUE(Same(shown[1].get(), clockwise.get()));
}

// The resolution follows the image's own axes onto the page's.
TEST(PdfPagesTest, TakesTheResolutionFromThePlacedSize) {
  QPDF pdf;
  pdf.emptyPDF();
  const QPDFObjectHandle image = PictureImage(pdf);
  // 61 pixels over 30.5 points (144 dpi), 37 over 37 points (72 dpi).
  const TestPdf file(pdf, {{200, 150, "q 30.5 0 0 37 20 30 cm /Im0 Do Q", image, 0},
                           {200, 150, "q 0 -30.5 37 0 20 90 cm /Im0 Do Q", image, 0},
                           {200, 150, "q 30.5 0 0 37 20 30 cm /Im0 Do Q", image, 270}});
  const std::vector<PixPtr> shown = ShownPages(file.path());
  ASSERT_EQ(shown.size(), 3u);
  const int expected[][2] = {{144, 72}, {72, 144}, {72, 144}};
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(pixGetXRes(shown[i].get()), expected[i][0]) << i;
    EXPECT_EQ(pixGetYRes(shown[i].get()), expected[i][1]) << i;
  }
}

// What else the content draws decides between the image and the renderer:
// the image comes out at its own 61 x 37, a rendered page at the page's
// size at the image's 144 dpi.
TEST(PdfPagesTest, RendersAPageThatIsMoreThanOneImage) {
  const struct {
    const char* more;
    bool rendered;
  } cases[] = {
      {"", false},
      {"BT 3 Tr /F1 12 Tf 10 10 Td (hidden text layer) Tj ET", false},
      {"10 10 50 50 re W n", false},  // a clip paints nothing
      {"BT /F1 12 Tf 10 10 Td (text) Tj ET", true},
      {"0 0 0 rg 10 10 5 5 re f", true},
      {"q 30.5 0 0 18.5 100 100 cm /Im0 Do Q", true},  // the image twice
      {"q 30 5 -5 18 100 100 cm /Im0 Do Q", true},     // askew, alone on its page
  };
  QPDF pdf;
  pdf.emptyPDF();
  const QPDFObjectHandle image = PictureImage(pdf);
  std::vector<TestPage> pages;
  for (const auto& c : cases)
    pages.push_back(
        {200, 150, std::string("q 30.5 0 0 18.5 20 30 cm /Im0 Do Q ") + c.more, image, 0});
  pages.back().content = cases[std::size(cases) - 1].more;
  const TestPdf file(pdf, pages);
  const std::vector<PixPtr> shown = ShownPages(file.path());
  ASSERT_EQ(shown.size(), std::size(cases));
  for (size_t i = 0; i < shown.size(); ++i) {
    const bool rendered = pixGetWidth(shown[i].get()) == 400 && pixGetHeight(shown[i].get()) == 300;
    const bool decoded = pixGetWidth(shown[i].get()) == 61 && pixGetHeight(shown[i].get()) == 37;
    EXPECT_TRUE(cases[i].rendered ? rendered : decoded) << cases[i].more;
    EXPECT_EQ(pixGetXRes(shown[i].get()), 144) << cases[i].more;
  }
}

// A vector page and a blank one: drawn at 300 dpi, the /Rotate applied.
TEST(PdfPagesTest, RendersPagesWithoutImagesAt300DpiAsDisplayed) {
  QPDF pdf;
  pdf.emptyPDF();
  // A 30 x 20 point block 10 points from the left and 20 from the top.
  const TestPdf file(pdf,
                     {{200, 150, "0 0 0 rg 10 100 20 30 re f", {}, 90}, {200, 150, "", {}, 0}});
  const std::vector<PixPtr> shown = ShownPages(file.path());
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(pixGetWidth(shown[0].get()), 625u);  // 150 points across once turned
  EXPECT_EQ(pixGetHeight(shown[0].get()), 833u);
  EXPECT_EQ(pixGetXRes(shown[0].get()), 300);
  PixPtr bits(pixThresholdToBinary(shown[0].get(), 128));
  Box* box = nullptr;
  ASSERT_EQ(pixClipBoxToForeground(bits.get(), nullptr, nullptr, &box), 0);
  pgorient_host::BoxPtr ink(box);
  l_int32 x = 0, y = 0, w = 0, h = 0;
  boxGetGeometry(ink.get(), &x, &y, &w, &h);
  // Turned clockwise: 20 points from the right, 10 from the top, 30 x 20.
  EXPECT_NEAR(x, 417, 2);
  EXPECT_NEAR(y, 42, 2);
  EXPECT_NEAR(w, 125, 2);
  EXPECT_NEAR(h, 83, 2);

  EXPECT_EQ(pixGetWidth(shown[1].get()), 833u);
  PixPtr blank(pixThresholdToBinary(shown[1].get(), 128));
  l_int32 empty = 0;
  pixZero(blank.get(), &empty);
  EXPECT_EQ(empty, 1);
}

// The limit holds before anything is decoded or rendered: an image by the
// size it declares, whether it is the page, one mark of it or only in its
// resources (where damaged content may still reach it), and a page to render
// by its size at the resolution it would get. Each page is refused on its
// own; the small one is read.
TEST(PdfPagesTest, RefusesPagesOverThePixelLimitAndReadsTheRest) {
  QPDF pdf;
  pdf.emptyPDF();
  const QPDFObjectHandle image = PictureImage(pdf);  // 61 x 37: 2257 pixels
  const TestPdf file(pdf,
                     {{200, 150, "q 61 0 0 37 20 30 cm /Im0 Do Q", image, 0},
                      {200, 150, "q 6 0 0 4 20 30 cm /Im0 Do Q 0 0 0 rg 1 1 5 5 re f", image, 0},
                      {200, 150, "0 0 0 rg 10 100 20 30 re f", {}, 90},
                      {6, 4, "0 0 0 rg 1 1 2 2 re f", {}, 0},
                      {6, 4, "0 0 0 rg 1 1 2 2 re f", image, 0}});
  pgorient_tools::ReadLimits limits;
  limits.maxPixels = 2000;
  const std::unique_ptr<pgorient_tools::PageFile> pages =
      pgorient_tools::OpenPages(file.path(), limits);
  ASSERT_EQ(pages->PageCount(), 5u);
  const char* const says[] = {"is 61 x 37 pixels, more than the 2000",
                              "is 61 x 37 pixels, more than the 2000", "more than the 2000",
                              nullptr, "is 61 x 37 pixels, more than the 2000"};
  for (size_t i = 0; i < std::size(says); ++i) {
    const pgorient_tools::SourcePage page = pages->Page(i);
    if (says[i] == nullptr) {
      ASSERT_TRUE(page.pixels) << page.error;
      EXPECT_LE(pixGetWidth(page.pixels.get()) * pixGetHeight(page.pixels.get()), 2000) << i;
      continue;
    }
    EXPECT_FALSE(page.pixels) << i;
    EXPECT_EQ(page.error.rfind("Page " + std::to_string(i) + " of " + file.path(), 0), 0u)
        << page.error;
    EXPECT_NE(page.error.find(says[i]), std::string::npos) << page.error;
  }
}

// A one-page PDF whose page has these resources and this content, with
// object 3 as given.
std::string OnePagePdf(const std::string& object3, const std::string& resources,
                       const std::string& content) {
  return "%PDF-1.4\n"
         "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
         "2 0 obj << /Type /Pages /Kids [4 0 R] /Count 1 >> endobj\n"
         "3 0 obj " +
         object3 +
         " endobj\n"
         "4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 48 32] /Resources " +
         resources +
         " /Contents 5 0 R >> endobj\n"
         "5 0 obj << /Length " +
         std::to_string(content.size()) + " >> stream\n" + content +
         "\nendstream endobj\n"
         "trailer << /Root 1 0 R >>\n%%EOF\n";
}

// Every image poppler would decode is held to the limit by the size it
// declares before the page is rendered: inline ones too, in the page's
// content or in a form's. An image whose object or size qpdf cannot read
// may still be one to poppler, of any size (damaged ones made poppler
// scale 10^10 pixels for a minute), and so may a placement whose numbers
// qpdf cannot read: the page is refused, not rendered. poppler scales an
// image to its whole placed size before clipping it to the page, so that
// size is held to the limit too, wherever the image is drawn from.
TEST(PdfPagesTest, ImagesPopplerWouldDecodeAreHeldToTheLimitOrRefused) {
  const std::string gray = "/ColorSpace /DeviceGray /BitsPerComponent 8";
  const std::string smallImage = "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 " + gray +
                                 " /Length 4 >> stream\nabcd\nendstream";
  const std::string inlineImage =
      "q 24 0 0 16 4 4 cm BI /W 1000 /H 1000 /CS /G /BPC 8 ID\nab\nEI Q";
  const auto smallInline = [](const std::string& placement) {
    return "q " + placement + " cm BI /W 2 /H 2 /CS /G /BPC 8 ID\nabcd\nEI Q";
  };
  // The page paints a shading by function 3 of these sizes.
  const auto shading = [](const std::string& sizes) {
    return OnePagePdf("<< /FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size " + sizes +
                          " /BitsPerSample 8 /Length 4 >> stream\nabcd\nendstream",
                      "<< /Shading << /S0 << /ShadingType 1 /ColorSpace /DeviceGray "
                      "/Function 3 0 R >> >> >>",
                      "/S0 sh");
  };
  // The page draws form 3, with this matrix and content, and a mark.
  const auto form = [](const std::string& matrix, const std::string& content) {
    return OnePagePdf("<< /Type /XObject /Subtype /Form /BBox [0 0 48 32] /Matrix " + matrix +
                          " /Resources << /XObject << /Fm0 3 0 R >> >> /Length " +
                          std::to_string(content.size()) + " >> stream\n" + content + "\nendstream",
                      "<< /XObject << /Fm0 3 0 R >> >>", "/Fm0 Do 0 0 0 rg 1 1 2 2 re f");
  };
  const struct {
    const char* what;
    std::string pdf;
    const char* says;  // nullptr: read
  } cases[] = {
      {"image object qpdf cannot read",
       OnePagePdf("<< /Type /XObject /Subtype /Image /Width 1000 /Height 1000 " + gray +
                      " /Length 4 >\xcb\xcb> stream\nabcd\nendstream",
                  "<< /XObject << /Im0 3 0 R >> >>", "q 24 0 0 16 4 4 cm /Im0 Do Q"),
       "damaged"},
      {"image size qpdf cannot read",
       OnePagePdf("<< /Type /XObject /Subtype /Image /Width 1000$/Height 1000 " + gray +
                      " /Length 4 >> stream\nabcd\nendstream",
                  "<< /XObject << /Im0 3 0 R >> >>", "q 24 0 0 16 4 4 cm /Im0 Do Q"),
       "damaged"},
      {"inline image in the page", OnePagePdf("<< >>", "<< >>", inlineImage),
       "is 1000 x 1000 pixels, more than the 100000"},
      {"inline image in a form",
       OnePagePdf("<< /Type /XObject /Subtype /Form /BBox [0 0 48 32] /Length " +
                      std::to_string(inlineImage.size()) + " >> stream\n" + inlineImage +
                      "\nendstream",
                  "<< /XObject << /Fm0 3 0 R >> >>", "/Fm0 Do"),
       "is 1000 x 1000 pixels, more than the 100000"},
      {"placement qpdf cannot read",
       OnePagePdf(smallImage, "<< /XObject << /Im0 3 0 R >> >>",
                  "q 11+520000 0 0 7.68 0 0 cm /Im0 Do Q"),
       "damaged"},
      // qpdf stops parsing at an integer it cannot hold; poppler reads it
      // as a real number and places the image 10^22 points askew.
      {"placement with an integer too large for qpdf",
       OnePagePdf(smallImage, "<< /XObject << /Im0 3 0 R >> >>",
                  "q 11.52 77777777777777777777770 0 7.68 0 0 cm /Im0 Do Q"),
       "damaged"},
      // qpdf gives up on a dictionary never closed, and on one with
      // words it cannot read, without an error; poppler reads on past.
      {"content qpdf stops reading at a dictionary never closed",
       OnePagePdf(smallImage, "<< /XObject << /Im0 3 0 R >> >>",
                  "q 24 0 0 16 4 4 cm /Im0 Do Q <<\nq 24 0 0 16000000 0 0 cm /Im0 Do Q"),
       "damaged"},
      {"content with an object qpdf gives up on",
       OnePagePdf(smallImage, "<< /XObject << /Im0 3 0 R >> >>",
                  "<< /A ) ) ) ) ) ) ) ) ) ) >> q 24 0 0 16 4 4 cm /Im0 Do Q"),
       "damaged"},
      {"content with drawing inside a dictionary",
       OnePagePdf(smallImage, "<< /XObject << /Im0 3 0 R >> >>",
                  "q 24 0 0 16 4 4 cm /Im0 Do Q << /A << /B 6 0 R >> /C q 24 0 0 16 4 4 cm >>"),
       "damaged"},
      {"marked content with its properties",
       OnePagePdf(smallImage, "<< /XObject << /Im0 3 0 R >> >>",
                  "/Span << /ActualText (a) /Lang [(ja)] >> BDC q 24 0 0 16 4 4 cm /Im0 Do Q EMC"),
       nullptr},
      {"content ending in white space and a comment",
       OnePagePdf(smallImage, "<< /XObject << /Im0 3 0 R >> >>",
                  "q 24 0 0 16 4 4 cm /Im0 Do Q\n% done\n\n"),
       nullptr},
      // poppler would build tables of 2^28 entries for its samples.
      {"image of 28 bits a sample",
       OnePagePdf("<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                  "/BitsPerComponent 28 /Length 4 >> stream\nabcd\nendstream",
                  "<< /XObject << /Im0 3 0 R >> >>", "q 24 0 0 16 4 4 cm /Im0 Do Q"),
       "damaged"},
      {"inline image of 28 bits a sample",
       OnePagePdf("<< >>", "<< >>",
                  "q 24 0 0 16 4 4 cm BI /W 2 /H 2 /CS /G /BPC 28 ID\nabcd\nEI Q"),
       "damaged"},
      {"form placing with an integer too large for qpdf",
       form("[1 0 0 1 0 0]",
            "q 11.52 77777777777777777777770 0 7.68 0 0 cm " + smallInline("1 0 0 1 0 0") + " Q"),
       "damaged"},
      {"image placed far larger than the page",
       OnePagePdf(smallImage, "<< /XObject << /Im0 3 0 R >> >>",
                  "q 24 0 0 16000000 0 0 cm /Im0 Do Q 0 0 0 rg 1 1 2 2 re f"),
       "more than the 100000"},
      {"image placed by the last six operands",
       OnePagePdf(smallImage, "<< /XObject << /Im0 3 0 R >> >>",
                  "q /Size 70000 0 0 16000000 0 0 cm /Im0 Do Q 0 0 0 rg 1 1 2 2 re f"),
       "more than the 100000"},
      {"image drawn with a surplus operand",
       OnePagePdf(smallImage, "<< /XObject << /Im0 3 0 R >> >>",
                  "q 24 0 0 16000000 0 0 cm 2/Im0 Do Q 0 0 0 rg 1 1 2 2 re f"),
       "more than the 100000"},
      {"small inline image", OnePagePdf("<< >>", "<< >>", smallInline("24 0 0 16 4 4")), nullptr},
      // poppler keeps a sampled function's values whole, 8 bytes each.
      {"small sampled function in a shading", shading("[16 16]"), nullptr},
      {"sampled function of many values in a shading", shading("[100 200]"),
       "holds sampled functions of 20000 values, as much memory as 160000 pixels"},
      {"inline image placed far larger than the page",
       OnePagePdf("<< >>", "<< >>", smallInline("24 0 0 16000000 0 0") + " 0 0 0 rg 1 1 2 2 re f"),
       "more than the 100000"},
      {"small image in a form", form("[1 0 0 1 0 0]", smallInline("24 0 0 16 4 4")), nullptr},
      {"image placed far larger by a form's matrix",
       form("[1 0 0 1000000 0 0]", smallInline("24 0 0 16 0 0")), "more than the 100000"},
      {"form that draws itself", form("[1 0 0 1 0 0]", "q 2 0 0 2 0 0 cm /Fm0 Do Q"),
       "draws a form or pattern inside itself"},
      {"image placed far larger in a tiling pattern's cell",
       OnePagePdf("<< /Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 48 32] "
                  "/XStep 48 /YStep 32 /Resources << >> /Length " +
                      std::to_string(smallInline("24 0 0 16000000 0 0").size()) + " >> stream\n" +
                      smallInline("24 0 0 16000000 0 0") + "\nendstream",
                  "<< /Pattern << /P0 3 0 R >> >>", "/Pattern cs /P0 scn 0 0 48 32 re f"),
       "more than the 100000"},
      {"image placed far larger in a soft mask",
       OnePagePdf("<< /Type /XObject /Subtype /Form /BBox [0 0 48 32] /Group << /S /Transparency "
                  ">> /Length " +
                      std::to_string(smallInline("24 0 0 16000000 0 0").size()) + " >> stream\n" +
                      smallInline("24 0 0 16000000 0 0") + "\nendstream",
                  "<< /ExtGState << /GS0 << /SMask << /S /Luminosity /G 3 0 R >> >> >> >>",
                  "/GS0 gs 0 0 0 rg 1 1 2 2 re f"),
       "more than the 100000"},
      // poppler looks a name the form's resources lack up in the page's.
      {"image the form names from the page's resources, placed far larger",
       OnePagePdf("<< /Type /XObject /Subtype /Form /BBox [0 0 48 32] /Resources << >> /Length 34 "
                  ">> stream\nq 24 0 0 16000000 0 0 cm /Im0 Do Q\nendstream endobj\n"
                  "6 0 obj << /Type /XObject /Subtype /Image /Width 2 /Height 2 " +
                      gray + " /Length 4 >> stream\nabcd\nendstream",
                  "<< /XObject << /Fm0 3 0 R /Im0 6 0 R >> >>", "/Fm0 Do 0 0 0 rg 1 1 2 2 re f"),
       "more than the 100000"},
  };
  pgorient_tools::ReadLimits limits;
  limits.maxPixels = 100000;  // the page's 200 x 134, not the big images' 10^6
  for (const auto& c : cases) {
    const TestPdf file(c.pdf);
    const std::unique_ptr<pgorient_tools::PageFile> pages =
        pgorient_tools::OpenPages(file.path(), limits);
    ASSERT_EQ(pages->PageCount(), 1u) << c.what;
    const pgorient_tools::SourcePage page = pages->Page(0);
    if (c.says == nullptr) {
      EXPECT_TRUE(page.pixels) << c.what << ": " << page.error;
      continue;
    }
    EXPECT_FALSE(page.pixels) << c.what;
    EXPECT_NE(page.error.find(c.says), std::string::npos) << c.what << ": " << page.error;
  }
}

// poppler scales an image to its whole placed size before it clips it to
// the page, and reads all the samples it declares. Whatever the content scan
// made of a page, the renderer draws no image over the limit in either: it
// stops with one sentence instead.
TEST(PdfRenderTest, DrawsNoImageOverTheLimit) {
  const auto page = [](const std::string& placement) {
    return OnePagePdf(
        "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /Length 4 >> stream\nabcd\nendstream",
        "<< /XObject << /Im0 3 0 R >> >>", "q " + placement + " cm /Im0 Do Q");
  };
  pgorient_tools::ReadLimits limits;
  limits.maxPixels = 100000;
  const TestPdf small(page("24 0 0 16 4 4")), tall(page("24 0 0 16000000 0 0"));
  const std::vector<uint8_t> smallBytes = FileBytes(small.path()),
                             tallBytes = FileBytes(tall.path());
  EXPECT_TRUE(pgorient_tools::PdfRenderer(smallBytes, small.path()).Render(0, 72, limits));
  try {
    pgorient_tools::PdfRenderer(tallBytes, tall.path()).Render(0, 72, limits);
    ADD_FAILURE() << "rendered";
  } catch (const pgorient_tools::InputError& error) {
    EXPECT_EQ(std::string(error.what()),
              "An image drawn on page 0 of " + tall.path() +
                  " is 24 x 16000000 pixels, more than the 100000 pgorient reads (--max-pixels "
                  "raises the limit).");
  }
  // poppler reads every sample an image declares, however small it is drawn.
  const TestPdf many(OnePagePdf(
      "<< >>", "<< >>", "q 24 0 0 16 4 4 cm BI /W 100000 /H 100000 /CS /G /BPC 8 ID\nab\nEI Q"));
  const std::vector<uint8_t> manyBytes = FileBytes(many.path());
  EXPECT_THROW(pgorient_tools::PdfRenderer(manyBytes, many.path()).Render(0, 72, limits),
               pgorient_tools::InputError);
}

// The size a page is checked at before it is rendered is the bitmap poppler
// makes: a pixel at least across and down (a page 2 million points wide and
// of no height took 600 MB at 300 dpi, checked as 0 pixels).
TEST(PdfRenderTest, SizeIsWhatPopplerAllocates) {
  std::string pdf = OnePagePdf("<< >>", "<< >>", "0 0 0 rg 1 1 2 2 re f");
  const std::string box = "/MediaBox [0 0 48 32]";
  const TestPdf normal(pdf),
      flat(pdf.replace(pdf.find(box), box.size(), "/MediaBox [0 0 2000000 0]"));
  const std::vector<uint8_t> normalBytes = FileBytes(normal.path()),
                             flatBytes = FileBytes(flat.path());
  const pgorient_tools::PdfRenderer::Size size =
      pgorient_tools::PdfRenderer(normalBytes, normal.path()).SizeAt(0, 150);
  EXPECT_EQ(size.width, 100);
  EXPECT_EQ(size.height, 67);
  EXPECT_EQ(pgorient_tools::PdfRenderer(flatBytes, flat.path()).SizeAt(0, 72).height, 1);
}

// poppler draws a tiling pattern tile by tile where it cannot repeat one
// bitmap, and tiles finer than a pixel took minutes on a page: the page's
// tiles are held to its pixels (48 x 32 at 72 dpi).
TEST(PdfRenderTest, DrawsNoPatternFinerThanItsPixels) {
  const auto page = [](const std::string& step) {
    return OnePagePdf("<< /Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 " +
                          step + " " + step + "] /XStep " + step + " /YStep " + step +
                          " /Resources << >> /Length 16 >> stream\n0 0 0.2 0.2 re f\nendstream",
                      "<< /Pattern << /P0 3 0 R >> >>", "/Pattern cs /P0 scn 0 0 48 32 re f");
  };
  const TestPdf coarse(page("4")), fine(page("0.5"));
  const std::vector<uint8_t> coarseBytes = FileBytes(coarse.path()),
                             fineBytes = FileBytes(fine.path());
  EXPECT_TRUE(pgorient_tools::PdfRenderer(coarseBytes, coarse.path())
                  .Render(0, 72, pgorient_tools::ReadLimits()));
  try {
    pgorient_tools::PdfRenderer(fineBytes, fine.path()).Render(0, 72, pgorient_tools::ReadLimits());
    ADD_FAILURE() << "rendered";
  } catch (const pgorient_tools::InputError& error) {
    EXPECT_EQ(std::string(error.what()),
              "The patterns on page 0 of " + fine.path() +
                  " repeat in more tiles than the page has pixels, finer than pgorient renders.");
  }
}

// A file of one blank page whose page tree lists these kids.
std::string PageTree(const std::string& kids) {
  return "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
         "2 0 obj << /Type /Pages /Kids [" +
         kids +
         "] /Count 2 >> endobj\n"
         "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 48 32] >> endobj\n"
         "trailer << /Root 1 0 R >>\n%%EOF\n";
}

// Damaged writers miss a page or list one twice: the pages there are are read.
TEST(PdfPagesTest, APageTreeMissingOrRepeatingAPageIsRead) {
  const TestPdf repeated(PageTree("3 0 R 3 0 R")), missing(PageTree("3 0 R 9 0 R"));
  const std::unique_ptr<pgorient_tools::PageFile> twice =
      pgorient_tools::OpenPages(repeated.path(), pgorient_tools::ReadLimits());
  ASSERT_EQ(twice->PageCount(), 2u);
  EXPECT_TRUE(twice->Page(0).pixels);
  EXPECT_TRUE(twice->Page(1).pixels) << twice->Page(1).error;
  const std::unique_ptr<pgorient_tools::PageFile> once =
      pgorient_tools::OpenPages(missing.path(), pgorient_tools::ReadLimits());
  EXPECT_TRUE(once->Page(0).pixels);
}

TEST(PdfPagesTest, AFileThatCannotBeReadIsOneClearError) {
  QPDF locked, none;
  locked.emptyPDF();
  none.emptyPDF();
  const TestPdf lockedFile(locked, {{200, 150, "", {}, 0}}, "secret");
  const TestPdf noPages(none, {});
  const TestPdf damaged("%PDF-1.7\nnot a PDF at all\n");

  // qpdf would make a page of each "/" (2 KB each).
  const TestPdf names(
      "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
      "2 0 obj << /Type /Pages /Kids [/ / / / / /] /Count 6 /MediaBox [0 0 48 32] >> endobj\n"
      "trailer << /Root 1 0 R >>\n%%EOF\n");

  // A page listed again is a new copy to qpdf; so many, or kids that name
  // no object, are a file made to take memory.
  const TestPdf missing(PageTree("3 0 R 3 0 R 3 0 R 9 0 R"));

  const struct {
    std::string path;
    const char* says;
  } cases[] = {
      {names.path(), "its page tree lists entries that are no pages"},
      {missing.path(), "most of the pages its page tree lists are missing or listed twice"},
      {lockedFile.path(), "is protected by a password"},
      {noPages.path(), "has no pages"},
      {damaged.path(), "Cannot read the PDF file"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(pgorient_tools::IsPdfFile(c.path)) << c.path;
    try {
      pgorient_tools::OpenPages(c.path, pgorient_tools::ReadLimits());
      ADD_FAILURE() << c.path << " was read";
    } catch (const pgorient_tools::InputError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
      EXPECT_NE(message.find(c.path), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

}  // namespace
