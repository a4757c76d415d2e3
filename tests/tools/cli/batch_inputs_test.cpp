// Expanding files, folders and list files, and cutting sorted shards.
#include "batch_inputs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "page_source.h"

namespace {

using pgorient_tools::ExpandInputs;
using pgorient_tools::InputError;
using pgorient_tools::ParseShard;
using pgorient_tools::TakeShard;

// Checks how command-line inputs become a list of files and how such a list is cut into shards.
// The fixture builds a fresh folder tree for each of its tests, which ExpandInputs then walks; the
// shard tests need no files and pass plain strings through ParseShard and TakeShard. Expansion
// keeps the order of the arguments and sorts inside a folder, while TakeShard sorts the whole list
// and drops duplicates.
class BatchInputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pgorient_batch_XXXXXX";
    // mkdtemp writes the new name into the array, so the array must be writable and root_ is set
    // only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    mkdir((root_ + "/b").c_str(), 0777);
    mkdir((root_ + "/b/deep").c_str(), 0777);
    for (const char* name :
         {"b/z.png", "b/a.TIF", "b/notes.txt", "b/deep/m.pbm", "b/scan.pdf", "c.jpg"})
      std::ofstream(root_ + "/" + name) << "x";
  }
  void TearDown() override { (void)!system(("rm -rf " + root_).c_str()); }
  std::string root_;
};

TEST_F(BatchInputsTest, FoldersGiveTheirImagesSortedAndDepthFirst) {
  // c.jpg stays first although it sorts after b, because arguments keep their order. In b, a.TIF
  // shows that the suffix may be in capitals, and notes.txt is left out.
  const std::vector<std::string> inputs = ExpandInputs({root_ + "/c.jpg", root_ + "/b"}, true);
  const std::vector<std::string> expected = {root_ + "/c.jpg", root_ + "/b/a.TIF",
                                             root_ + "/b/deep/m.pbm", root_ + "/b/scan.pdf",
                                             root_ + "/b/z.png"};
  EXPECT_EQ(inputs, expected);
}

TEST_F(BatchInputsTest, FolderWithoutRecursiveAndMissingListAreInputErrors) {
  EXPECT_THROW(ExpandInputs({root_ + "/b"}, false), InputError);
  EXPECT_THROW(ExpandInputs({"@" + root_ + "/no-list.txt"}, true), InputError);
}

// A missing file is the reader's to report in its place, as in a list file.
TEST_F(BatchInputsTest, AMissingFileIsKeptInItsPlace) {
  EXPECT_EQ(ExpandInputs({root_ + "/missing.png", root_ + "/c.jpg"}, true),
            (std::vector<std::string>{root_ + "/missing.png", root_ + "/c.jpg"}));
}

TEST_F(BatchInputsTest, ListFileGivesItsLinesWithoutBlanksAndComments) {
  // The first line ends in CR LF, so the carriage return must be cut too, or it would stay in the
  // name.
  std::ofstream(root_ + "/list.txt") << "one.png\r\n\n# a comment\ntwo.png\n";
  EXPECT_EQ(ExpandInputs({"@" + root_ + "/list.txt"}, false),
            (std::vector<std::string>{"one.png", "two.png"}));
}

TEST(ShardTest, ShardsPartitionTheSortedInputInOrder) {
  std::vector<std::string> inputs;
  // The names run from p100 down to p78, the reverse of their number order; as text, p100 sorts
  // before p78.
  for (int i = 0; i < 23; ++i) inputs.push_back("p" + std::to_string(100 - i));
  inputs.push_back("p100");  // a duplicate is taken once
  std::vector<std::string> joined;
  size_t smallest = 100, largest = 0;
  for (int i = 1; i <= 5; ++i) {
    // With 23 distinct names, sizes that differ by at most one mean three shards of 5 and two of
    // 4.
    const std::vector<std::string> part = TakeShard(inputs, ParseShard(std::to_string(i) + "/5"));
    EXPECT_TRUE(std::is_sorted(part.begin(), part.end()));
    smallest = std::min(smallest, part.size());
    largest = std::max(largest, part.size());
    joined.insert(joined.end(), part.begin(), part.end());
  }
  EXPECT_EQ(joined.size(), 23u);
  EXPECT_TRUE(std::is_sorted(joined.begin(), joined.end()));
  EXPECT_EQ(std::set<std::string>(joined.begin(), joined.end()).size(), 23u);
  EXPECT_LE(largest - smallest, 1u);
  // More shards than inputs: some shards are empty, none fails.
  EXPECT_TRUE(TakeShard({"a"}, ParseShard("2/3")).empty());
}

TEST(ShardTest, MalformedShardsAreRejected) {
  for (const char* bad : {"0/4", "5/4", "1/0", "1", "/4", "1/", "a/4", "1/4/2", "-1/4", ""})
    EXPECT_THROW(ParseShard(bad), InputError) << bad;
  EXPECT_EQ(ParseShard("3/4").index, 3);
  EXPECT_EQ(ParseShard("3/4").count, 4);
}

}  // namespace
