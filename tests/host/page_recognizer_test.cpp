// The Tesseract recognizer callback, driven directly with requests built
// here and a collector of the test's own, and the conversions it relies on.
#include "page_recognizer.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "cjk_page_renderer.h"
#include "host_test_support.h"
#include "packed_bitmap.h"
#include "roff_text.h"

namespace pgorient_host {
namespace {

struct Collected {
  int32_t code;
  std::array<uint8_t, 16> candidate;
  void* context;
};
std::vector<Collected> collected;

int32_t Collect(int32_t a1, int32_t, int32_t, int32_t, int32_t, const uint8_t* a6, int32_t, int32_t,
                int32_t, void* a10) {
  Collected entry{a1, {}, a10};
  std::copy(a6, a6 + 16, entry.candidate.begin());
  collected.push_back(entry);
  return 1;
}

int contextMarker = 0;

// Reads pix as the library would show it and returns the collected answers.
std::vector<Collected> ReadAsLibrary(PageRecognizer& recognizer, Pix* pix, bool vertical) {
  PackedBitmap bitmap = PackedBitmap::FromPix(pix);
  RecogRequest request{};
  request.width = bitmap.width();
  request.height = bitmap.height();
  request.rows = bitmap.rows();
  request.rect = {0, 0, bitmap.width() - 1, bitmap.height() - 1};
  request.direction = vertical ? 1 : 0;
  request.option1 = 1;
  request.context = &contextMarker;
  request.collect = Collect;
  collected.clear();
  const int32_t reported = recognizer.Read(request);
  EXPECT_EQ(reported, static_cast<int32_t>(collected.size()));
  return collected;
}

double MeanOf(const std::vector<Collected>& answers) {
  if (answers.empty()) return 255.0;
  double sum = 0;
  for (const Collected& answer : answers) sum += answer.candidate[10];
  return sum / static_cast<double>(answers.size());
}

// How many characters of expected the reading holds (each counted once).
size_t CharactersFound(const std::u32string& expected, const std::vector<Collected>& answers) {
  std::vector<bool> used(answers.size());
  size_t found = 0;
  for (char32_t c : expected) {
    for (size_t i = 0; i < answers.size(); ++i) {
      if (!used[i] && static_cast<char32_t>(answers[i].code) == c) {
        used[i] = true;
        ++found;
        break;
      }
    }
  }
  return found;
}

// One horizontal line of utf8 in a Noto CJK face, with a 12-pixel margin.
PixPtr HorizontalLine(const char* fontFile, const char* family, const char* utf8) {
  pgorient_tools::CjkFont font(pgorient_test_host::NotoFont(fontFile), family);
  pgorient_tools::PageStyle style;
  style.margin = 12;
  return pgorient_tools::RenderLine(font, pgorient_tools::DecodeUtf8(utf8), style);
}

struct LineCase {
  const char* text;
  bool vertical;
  const char* font;
  const char* family;
  const char* language;
};

class PageRecognizerTest : public ::testing::TestWithParam<LineCase> {};

// A line shown in its four positions as the library shows a sample: the
// upright position reads the text with low distances and stands out, every
// answer carries its code, its distance and the request's context, and the
// page's language is settled by the first sample.
TEST_P(PageRecognizerTest, ReadsTheUprightPositionAndSettlesTheLanguage) {
  PGORIENT_REQUIRE_TEST_DATA();
  const LineCase& line = GetParam();
  pgorient_tools::CjkFont font(pgorient_test_host::NotoFont(line.font), line.family);
  pgorient_tools::PageStyle style;
  style.vertical = line.vertical;
  style.margin = 12;
  const std::u32string text = pgorient_tools::DecodeUtf8(line.text);
  PixPtr image = pgorient_tools::RenderLine(font, text, style);

  PageRecognizer recognizer(pgorient_test_host::SharedModels(), 300);
  double means[4];
  bool vertical = line.vertical;
  for (int position = 0; position < 4; ++position) {
    if (position > 0) {
      image.reset(pixRotateOrth(image.get(), 1));
      vertical = !vertical;
    }
    const std::vector<Collected> answers = ReadAsLibrary(recognizer, image.get(), vertical);
    for (const Collected& answer : answers) {
      EXPECT_EQ(answer.candidate[0] | (answer.candidate[1] << 8), answer.code & 0xFFFF);
      EXPECT_GE(answer.candidate[10], 1);
      EXPECT_EQ(answer.context, &contextMarker);
    }
    means[position] = MeanOf(answers);
    if (position == 0) {
      EXPECT_GE(CharactersFound(text, answers), text.size() * 8 / 10) << line.text;
    }
  }
  EXPECT_LT(means[0], 40.0);
  for (int position = 1; position < 4; ++position)
    EXPECT_GT(means[position], means[0] + 40.0) << position;
  ASSERT_TRUE(recognizer.language().has_value());
  EXPECT_EQ(pgorient_test_host::SharedModels().Name(*recognizer.language()), line.language);
}

// The language the file's previous page settled on reads the first images
// alone: a sure reading of its own settles the page with one reading, and
// a line of another language is then read by both.
TEST(PageRecognizerGuessTest, ASureReadingInTheGuessedLanguageSettlesItAlone) {
  PGORIENT_REQUIRE_TEST_DATA();
  PixPtr line = HorizontalLine("NotoSerifCJK-Regular.ttc", "Noto Serif CJK SC",
                               "除了在内建命令的文档中讲述的单字符选项");
  ModelSet& models = pgorient_test_host::SharedModels();
  PageRecognizer recognizer(models, 300);
  recognizer.set_language_guess(*models.Find("chi_sim"));
  ReadAsLibrary(recognizer, line.get(), false);
  EXPECT_EQ(recognizer.readings(), 1);
  ASSERT_TRUE(recognizer.language().has_value());
  EXPECT_EQ(models.Name(*recognizer.language()), "chi_sim");

  PageRecognizer wrongGuess(models, 300);
  wrongGuess.set_language_guess(*models.Find("jpn"));
  for (int image = 0; image < 5; ++image) ReadAsLibrary(wrongGuess, line.get(), image % 2 == 1);
  EXPECT_FALSE(wrongGuess.language().has_value() && models.Name(*wrongGuess.language()) == "jpn" &&
               wrongGuess.readings() <= 2);
  EXPECT_GT(wrongGuess.readings(), 2);  // the fifth image was read by both
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PageRecognizerTest,
    ::testing::Values(LineCase{"除了在内建命令的文档中讲述的单字符选项", false,
                               "NotoSerifCJK-Regular.ttc", "Noto Serif CJK SC", "chi_sim"},
                      LineCase{"标准输入或者文件中读取的命令", true, "NotoSansCJK-Regular.ttc",
                               "Noto Sans CJK SC", "chi_sim"},
                      LineCase{"標準入力やファイルから読み込んだ", false, "NotoSansCJK-Regular.ttc",
                               "Noto Sans CJK JP", "jpn"},
                      LineCase{"組み込みコマンドの説明で述べられている", true,
                               "NotoSerifCJK-Regular.ttc", "Noto Serif CJK JP", "jpn"}));

// White pixels are not ink: a blank request yields nothing. And an image
// met again on the page is answered from memory, identically.
TEST(PageRecognizerMemoryTest, BlankImageReadsNothingAndRepeatsAreNotReadAgain) {
  PGORIENT_REQUIRE_TEST_DATA();
  PageRecognizer recognizer(pgorient_test_host::SharedModels(), 300);
  PixPtr blank(pixCreate(400, 60, 1));
  EXPECT_TRUE(ReadAsLibrary(recognizer, blank.get(), false).empty());

  pgorient_tools::CjkFont font(pgorient_test_host::NotoFont("NotoSerifCJK-Regular.ttc"),
                               "Noto Serif CJK SC");
  pgorient_tools::PageStyle style;
  style.margin = 12;
  PixPtr line = pgorient_tools::RenderLine(font, U"命令将从标准输入读取", style);
  const std::vector<Collected> first = ReadAsLibrary(recognizer, line.get(), false);
  const int readings = recognizer.readings();
  const std::vector<Collected> again = ReadAsLibrary(recognizer, line.get(), false);
  EXPECT_EQ(recognizer.readings(), readings);
  EXPECT_EQ(recognizer.requests(), 3);
  ASSERT_EQ(again.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(again[i].code, first[i].code);
    EXPECT_EQ(again[i].candidate, first[i].candidate);
  }
}

// The budget weighs each reading by its length: with room for a short line
// in every language the page may be in but not for a long one, the long
// line is not read, and once the budget has refused a reading nothing more
// is read on the page, not even the short line that would have fitted.
TEST(PageRecognizerBudgetTest, ALongLineWeighsMoreThanAShortOneAndARefusalEndsTheReading) {
  PGORIENT_REQUIRE_TEST_DATA();
  ModelSet& models = pgorient_test_host::SharedModels();
  pgorient_tools::CjkFont font(pgorient_test_host::NotoFont("NotoSerifCJK-Regular.ttc"),
                               "Noto Serif CJK SC");
  pgorient_tools::PageStyle style;
  style.margin = 12;
  PixPtr shortLine = pgorient_tools::RenderLine(font, U"标准输入", style);
  const std::u32string text = U"命令将从标准输入读取";
  PixPtr longLine = pgorient_tools::RenderLine(font, text + text + text + text, style);
  const auto weight = [](Pix* line) {
    return ReadingWeight(static_cast<double>(pixGetWidth(line)) / pixGetHeight(line));
  };
  const double shortReadings = models.count() * weight(shortLine.get());
  const double budget = (shortReadings + weight(longLine.get())) / 2;
  ASSERT_GT(budget, shortReadings + 0.1);

  PageRecognizer fits(models, 300);
  fits.set_budget(budget);
  EXPECT_FALSE(ReadAsLibrary(fits, shortLine.get(), false).empty());
  EXPECT_FALSE(fits.spent());
  // The line reads surely in Chinese: the second Chinese model passes.
  EXPECT_EQ(fits.readings(), 2);
  EXPECT_DOUBLE_EQ(fits.weighed(), fits.readings() * weight(shortLine.get()));

  PageRecognizer refused(models, 300);
  refused.set_budget(budget);
  EXPECT_TRUE(ReadAsLibrary(refused, longLine.get(), false).empty());
  EXPECT_TRUE(refused.spent());
  EXPECT_TRUE(ReadAsLibrary(refused, shortLine.get(), false).empty());
  EXPECT_EQ(refused.readings(), 0);
}

// Blank paper is no evidence of a language. Settled after it, a page gets
// the Chinese model; left open, a Japanese line read next settles it in
// Japanese, and a page still open when a try wants the other language is
// settled first, so that the other one is Japanese.
TEST(PageRecognizerOpenTest, APageWithoutEvidenceStaysOpenForTheNextLine) {
  PGORIENT_REQUIRE_TEST_DATA();
  ModelSet& models = pgorient_test_host::SharedModels();
  const auto readBlanks = [](PageRecognizer& recognizer) {
    for (int height = 60; height < 64; ++height) {  // four images, each read
      PixPtr blank(pixCreate(400, height, 1));
      ReadAsLibrary(recognizer, blank.get(), false);
    }
  };
  PixPtr japanese = HorizontalLine("NotoSansCJK-Regular.ttc", "Noto Sans CJK JP",
                                   "標準入力やファイルから読み込んだ");

  PageRecognizer settled(models, 300);
  readBlanks(settled);
  settled.SettleLanguage(false);
  ASSERT_TRUE(settled.language().has_value());
  EXPECT_EQ(models.Name(*settled.language()), "chi_sim");

  PageRecognizer open(models, 300);
  readBlanks(open);
  EXPECT_FALSE(open.SettleLanguage(true));
  EXPECT_FALSE(open.language().has_value());
  ReadAsLibrary(open, japanese.get(), false);
  ASSERT_TRUE(open.language().has_value());
  EXPECT_EQ(models.Name(*open.language()), "jpn");

  PageRecognizer other(models, 300);
  readBlanks(other);
  other.SettleLanguage(true);
  EXPECT_TRUE(other.UseOtherLanguage(true));
  ASSERT_TRUE(other.language().has_value());
  EXPECT_EQ(models.Name(*other.language()), "jpn");
}

// A page settled in the wrong language trades it for the other one once
// the other read the same images better; a page settled right keeps its.
TEST(PageRecognizerOpenTest, TheOtherLanguageTakesOverWhereItReadBetter) {
  PGORIENT_REQUIRE_TEST_DATA();
  ModelSet& models = pgorient_test_host::SharedModels();
  struct Case {
    const char* family;
    std::vector<const char*> lines;
    const char* after;
  };
  const Case cases[] = {
      {"Noto Sans CJK JP",
       {"標準入力やファイルから読み込んだ", "これはテストのための文章です",
        "ひらがなとカタカナをよみます", "オプションを指定しないときは"},
       "jpn"},
      {"Noto Sans CJK SC",
       {"除了在内建命令的文档中讲述的单字符选项", "请在命令行中输入下面的内容",
        "这是一个用于测试的中文句子", "标准输入或者文件中读取数据"},
       "chi_sim"},
  };
  for (const Case& c : cases) {
    PageRecognizer recognizer(models, 300);
    for (int height = 60; height < 64; ++height) {  // no evidence: settled Chinese
      PixPtr blank(pixCreate(400, height, 1));
      ReadAsLibrary(recognizer, blank.get(), false);
    }
    recognizer.SettleLanguage(false);
    ASSERT_EQ(models.Name(*recognizer.language()), "chi_sim") << c.family;
    std::vector<PixPtr> lines;
    for (const char* text : c.lines)
      lines.push_back(HorizontalLine("NotoSansCJK-Regular.ttc", c.family, text));
    for (const PixPtr& line : lines) ReadAsLibrary(recognizer, line.get(), false);
    ASSERT_TRUE(recognizer.UseOtherLanguage(true));
    EXPECT_EQ(models.Name(*recognizer.language()), "jpn") << c.family;
    for (const PixPtr& line : lines) ReadAsLibrary(recognizer, line.get(), false);
    ASSERT_TRUE(recognizer.UseOtherLanguage(false));
    EXPECT_EQ(models.Name(*recognizer.language()), c.after) << c.family;
  }
}

TEST(TesseractModelTest, DistanceFromConfidence) {
  const struct {
    float confidence;
    int distance;
  } cases[] = {{100.0f, 1},  {99.99f, 1},  {99.9f, 1},  {90.0f, 77}, {80.0f, 153},
               {67.0f, 252}, {66.0f, 255}, {0.0f, 255}, {-1.0f, 255}};
  for (const auto& c : cases)
    EXPECT_EQ(DistanceFromConfidence(c.confidence), c.distance) << c.confidence;
}

TEST(TesseractModelTest, FirstUtf16Unit) {
  EXPECT_EQ(FirstUtf16Unit("A"), u'A');
  EXPECT_EQ(FirstUtf16Unit("中文"), u'中');
  EXPECT_EQ(FirstUtf16Unit("ア"), u'ア');
  EXPECT_EQ(FirstUtf16Unit("\xF0\x9F\x98\x80"), 0xD83D);  // beyond the BMP: its high surrogate
  EXPECT_EQ(FirstUtf16Unit(""), 0);
  EXPECT_EQ(FirstUtf16Unit("\xE4\xB8"), 0);  // cut short
  EXPECT_EQ(FirstUtf16Unit(nullptr), 0);
}

TEST(TesseractModelTest, MissingLanguageDataNamesTheDebianPackage) {
  EXPECT_EQ(DebianPackageForModel("chi_sim_vert"), "tesseract-ocr-chi-sim-vert");
  try {
    TesseractModel model("/nonexistent-tessdata", "jpn_vert");
    FAIL() << "loaded a model that is not there";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("tesseract-ocr-jpn-vert"), std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace pgorient_host
