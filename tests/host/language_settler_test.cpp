// Which language a page's first images name: kana and hangul where their
// own model read the evidence clearly, else the Chinese model that read it
// better; without any, a Chinese model.
#include "language_settler.h"

#include <gtest/gtest.h>

namespace pgorient_host {
namespace {

// A reading of han ideographs, kana and hangul, every one at distance.
std::vector<RecognizedSymbol> Reading(int han, int kana, int hangul, uint8_t distance) {
  std::vector<RecognizedSymbol> symbols;
  for (int i = 0; i < han; ++i) symbols.push_back({u'\u4e2d', distance});
  for (int i = 0; i < kana; ++i) symbols.push_back({u'\u306e', distance});
  for (int i = 0; i < hangul; ++i) symbols.push_back({u'\ud55c', distance});
  return symbols;
}

TEST(LanguageSettlerTest, AScriptNamesItsLanguageOnlyWhereItsModelReadClearly) {
  struct Case {
    const char* what;
    std::vector<RecognizedSymbol> chiSim, chiTra, jpn, kor;
    const char* settled;
  };
  const Case cases[] = {
      // The Korean model reads hangul into upright Chinese text too.
      {"Chinese page", Reading(8, 0, 0, 8), Reading(8, 0, 0, 12), Reading(8, 0, 0, 9),
       Reading(0, 0, 8, 87), "chi_sim"},
      {"Korean page", Reading(6, 0, 0, 120), Reading(6, 0, 0, 125), Reading(6, 0, 0, 110),
       Reading(1, 0, 8, 15), "kor"},
      {"Japanese page", Reading(8, 0, 0, 25), Reading(8, 0, 0, 28), Reading(5, 4, 0, 20),
       Reading(0, 0, 8, 90), "jpn"},
      {"kana read badly", Reading(8, 0, 0, 20), Reading(8, 0, 0, 24), Reading(4, 4, 0, 80),
       Reading(0, 0, 8, 90), "chi_sim"},
      // The Japanese model reads noise and table rules into kana alone.
      {"kana alone read fairly", Reading(8, 0, 0, 20), Reading(8, 0, 0, 24), Reading(0, 6, 0, 40),
       Reading(0, 0, 8, 90), "chi_sim"},
      {"kana alone read surely", Reading(8, 0, 0, 28), Reading(8, 0, 0, 29), Reading(0, 6, 0, 25),
       Reading(0, 0, 8, 90), "jpn"},
      {"Traditional Chinese page", Reading(8, 0, 0, 18), Reading(8, 0, 0, 6), Reading(8, 0, 0, 9),
       Reading(0, 0, 8, 87), "chi_tra"},
  };
  const std::vector<std::string> names = {"chi_sim", "chi_tra", "jpn", "kor"};
  for (const Case& c : cases) {
    LanguageSettler settler(names);
    settler.Add({&c.chiSim, &c.chiTra, &c.jpn, &c.kor}, true);
    EXPECT_TRUE(settler.Ready()) << c.what;  // every case holds a sure reading
    EXPECT_EQ(names.at(static_cast<size_t>(settler.Decide())), c.settled) << c.what;
  }
}

TEST(LanguageSettlerTest, KanaAloneIsEvidenceOnlyWhereReadSurely) {
  const std::vector<std::string> names = {"chi_sim", "jpn"};
  const std::vector<RecognizedSymbol> marks = Reading(2, 0, 0, 90), fair = Reading(0, 6, 0, 45),
                                      sure = Reading(0, 6, 0, 25);
  LanguageSettler noise(names);
  noise.Add({&marks, &fair}, true);
  EXPECT_FALSE(noise.HasEvidence());
  LanguageSettler kana(names);
  kana.Add({&marks, &sure}, true);
  EXPECT_TRUE(kana.Ready());
  EXPECT_EQ(names.at(static_cast<size_t>(kana.Decide())), "jpn");
}

TEST(LanguageSettlerTest, ClearEvidenceWaitsForASampleAndNoneForTwelveImages) {
  const std::vector<std::string> names = {"chi_sim", "jpn"};
  const std::vector<RecognizedSymbol> clear = Reading(6, 0, 0, 45), blank;
  LanguageSettler settler(names);
  for (int image = 1; image <= LanguageSettler::kSampleImages; ++image) {
    EXPECT_FALSE(settler.Ready()) << image;
    settler.Add({&clear, &clear}, true);
  }
  EXPECT_TRUE(settler.Ready());

  LanguageSettler unread(names);
  for (int image = 1; image <= LanguageSettler::kMostImages; ++image) {
    EXPECT_FALSE(unread.Ready()) << image;
    unread.Add({&blank, &blank}, true);
    unread.Add({&blank, &blank}, false);  // shown again: no new image
  }
  EXPECT_TRUE(unread.Ready());
}

// Evidence is one language's reading of enough CJK characters, scored by
// their own distance: a few kana read clearly beside the Chinese model's
// poor reading of a longer line are none.
TEST(LanguageSettlerTest, EvidenceIsOneReadingOfEnoughCharacters) {
  const std::vector<std::string> names = {"chi_sim", "jpn"};
  const std::vector<RecognizedSymbol> poor = Reading(6, 0, 0, 150);
  struct Case {
    const char* what;
    std::vector<RecognizedSymbol> jpn;
    bool sure;
  };
  const Case cases[] = {
      {"three kana", Reading(0, 3, 0, 20), false},
      {"four kana", Reading(0, 4, 0, 20), true},
  };
  for (const Case& c : cases) {
    LanguageSettler settler(names);
    settler.Add({&poor, &c.jpn}, true);
    EXPECT_EQ(settler.Ready(), c.sure) << c.what;
    for (int image = 1; image < LanguageSettler::kMostImages; ++image)
      settler.Add({&poor, &c.jpn}, true);
    EXPECT_EQ(names.at(static_cast<size_t>(settler.Decide())), c.sure ? "jpn" : "chi_sim")
        << c.what;
  }
}

TEST(LanguageSettlerTest, WithoutEvidenceAChineseModelReadsThePage) {
  // Digits and Latin letters read better by the Japanese model name no
  // language; without a Chinese candidate the best reading still decides.
  const std::vector<RecognizedSymbol> worse = {{u'1', 40}, {u'a', 40}};
  const std::vector<RecognizedSymbol> better = {{u'1', 10}, {u'a', 10}};
  const std::vector<RecognizedSymbol> chiTraBest = {{u'1', 20}};
  struct Case {
    std::vector<std::string> names;
    const char* settled;
  };
  const Case cases[] = {{{"chi_sim", "jpn"}, "chi_sim"},
                        {{"jpn", "chi_tra", "chi_sim"}, "chi_tra"},
                        {{"jpn", "kor"}, "jpn"}};
  for (const Case& c : cases) {
    LanguageSettler settler(c.names);
    std::vector<const std::vector<RecognizedSymbol>*> readings;
    for (const std::string& name : c.names)
      readings.push_back(name == "jpn" ? &better : name == "chi_tra" ? &chiTraBest : &worse);
    for (int image = 0; image < LanguageSettler::kMostImages; ++image) settler.Add(readings, true);
    ASSERT_TRUE(settler.Ready());
    EXPECT_EQ(c.names.at(static_cast<size_t>(settler.Decide())), c.settled) << c.names.size();
  }
}

// A second Chinese model only tells Chinese text apart: it reads where
// the first one read enough CJK characters, neither surely nor as badly as
// a turned line, and the Japanese model read no kana.
TEST(LanguageSettlerTest, ASecondChineseModelReadsWhereTheFirstReadChineseText) {
  const std::vector<std::string> names = {"chi_sim", "jpn", "chi_tra"};
  const LanguageSettler settler(names);
  struct Case {
    const char* what;
    std::vector<RecognizedSymbol> chiSim, jpn;
    bool read;
  };
  const Case cases[] = {
      {"clear Chinese line", Reading(6, 0, 0, 45), Reading(6, 0, 0, 50), true},
      {"read poorly", Reading(6, 0, 0, 100), Reading(6, 0, 0, 160), true},
      {"a turned line", Reading(6, 0, 0, 101), Reading(6, 0, 0, 160), false},
      {"read surely", Reading(6, 0, 0, 20), Reading(6, 0, 0, 50), false},
      {"three characters", Reading(3, 0, 0, 45), Reading(3, 0, 0, 50), false},
      {"blank", {}, {}, false},
      {"kana read clearly", Reading(6, 0, 0, 45), Reading(4, 4, 0, 40), false},
      {"kana read poorly", Reading(6, 0, 0, 45), Reading(4, 4, 0, 90), true},
  };
  for (const Case& c : cases) {
    const std::vector<const std::vector<RecognizedSymbol>*> readings = {&c.chiSim, &c.jpn, nullptr};
    EXPECT_TRUE(settler.Wants(1, readings)) << c.what;
    EXPECT_EQ(settler.Wants(2, readings), c.read) << c.what;
  }

  // The unread model answers nothing, and the evidence it did not read
  // cannot name it.
  LanguageSettler traditional(names);
  const std::vector<RecognizedSymbol> clear = Reading(6, 0, 0, 20), poor = Reading(6, 0, 0, 90);
  EXPECT_EQ(traditional.Add({&clear, &poor, nullptr}, true), 0);
  EXPECT_EQ(names.at(static_cast<size_t>(traditional.Decide())), "chi_sim");
  const std::vector<RecognizedSymbol> better = Reading(6, 0, 0, 10);
  EXPECT_EQ(traditional.Add({&clear, &poor, &better}, true), 2);
  EXPECT_EQ(names.at(static_cast<size_t>(traditional.Decide())), "chi_tra");
}

// The other language of a Chinese page is one of another script, however
// well the other Chinese model read.
TEST(LanguageSettlerTest, TheRunnerUpIsOfAnotherScript) {
  const std::vector<std::string> names = {"chi_sim", "jpn", "chi_tra"};
  LanguageSettler settler(names);
  const std::vector<RecognizedSymbol> chiSim = Reading(6, 0, 0, 30), jpn = Reading(6, 0, 0, 60),
                                      chiTra = Reading(6, 0, 0, 20);
  settler.Add({&chiSim, &jpn, &chiTra}, true);
  EXPECT_EQ(names.at(static_cast<size_t>(settler.RunnerUp(0))), "jpn");
  EXPECT_EQ(names.at(static_cast<size_t>(settler.RunnerUp(2))), "jpn");
  EXPECT_EQ(names.at(static_cast<size_t>(settler.RunnerUp(1))), "chi_tra");
}

TEST(LanguageSettlerTest, TheBetterReadingIsTheClearerEvidence) {
  struct Case {
    const char* what;
    std::vector<RecognizedSymbol> first, second;
    int better;
  };
  const Case cases[] = {
      {"neither is evidence", Reading(2, 0, 0, 20), Reading(6, 0, 0, 90), 0},
      {"only the second is evidence", Reading(6, 0, 0, 90), Reading(6, 0, 0, 50), 1},
      {"both are, the first read closer", Reading(6, 0, 0, 20), Reading(3, 3, 0, 40), -1},
      {"kana alone read fairly is none", Reading(6, 0, 0, 55), Reading(0, 6, 0, 35), -1},
      {"a tie", Reading(6, 0, 0, 30), Reading(3, 3, 0, 30), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LanguageSettler::Better(c.first, c.second), c.better) << c.what;
}

}  // namespace
}  // namespace pgorient_host
