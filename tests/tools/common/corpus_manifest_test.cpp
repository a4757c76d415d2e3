// The corpus manifest: written, read back, and a bad line named.
#include "corpus_manifest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace {

TEST(CorpusManifestTest, RoundTripsAndNamesTheBadLine) {
  // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
  char pattern[] = "/tmp/pgorient_manifest_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  pgorient_tools::ManifestRow row{"p.png", 3, "sparse", 200, "jpn", "vertical", "IPAMincho"};
  pgorient_tools::WriteManifest(folder + "/m.tsv", {row});
  const auto rows = pgorient_tools::ReadManifest(folder + "/m.tsv");
  ASSERT_EQ(rows.size(), 1u);
  // The row was written with the bare name p.png; reading joins it to the folder of the manifest.
  EXPECT_EQ(rows[0].file, folder + "/p.png");
  EXPECT_EQ(rows[0].code, 3);
  EXPECT_EQ(rows[0].dpi, 200);
  EXPECT_EQ(rows[0].font, "IPAMincho");
  EXPECT_EQ(rows[0].storedDpi, -1) << "a manifest without stored_dpi says nothing of it";
  // The optional trailing column: a screenshot that stores no resolution.
  pgorient_tools::ManifestRow shot{"s.png",      1,        "screenshot", 96, "chi_tra",
                                   "horizontal", "TW-Sung"};
  // 0 says that the image stores no resolution, while -1 says that the manifest does not tell. The
  // next file mixes both kinds of row, and each must come back with its own value.
  shot.storedDpi = 0;
  pgorient_tools::WriteManifest(folder + "/s.tsv", {row, shot});
  const auto both = pgorient_tools::ReadManifest(folder + "/s.tsv");
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].storedDpi, -1);
  EXPECT_EQ(both[1].storedDpi, 0);
  EXPECT_EQ(both[1].dpi, 96);
  std::ofstream(folder + "/bad.tsv") << "file\tcode\tslice\tdpi\nq.png\t4\tx\t300\n";
  try {
    pgorient_tools::ReadManifest(folder + "/bad.tsv");
    ADD_FAILURE() << "code 4 was accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
  }
  (void)!system(("rm -rf " + folder).c_str());
}

}  // namespace
