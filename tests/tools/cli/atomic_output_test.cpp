// The output checks that come before the work, and a writer that leaves
// nothing behind unless it is committed.
#include "atomic_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "scratch_dir.h"

namespace {

using pgorient_test_tools::ScratchDir;
using pgorient_tools::CheckOutput;
using pgorient_tools::InputError;
using pgorient_tools::OutputPermission;

// Checks the decision, taken before any work, whether an output path may be written, and then the
// writer that only shows a finished file. Refusal turns CheckOutput's InputError into its message
// and an allowed path into an empty string, so one table can hold both outcomes. Any other
// exception escapes and fails the test.
std::string Refusal(const std::string& path, size_t pages, const OutputPermission& permission) {
  try {
    CheckOutput(path, pages, permission);
    return "";
  } catch (const InputError& error) {
    return error.what();
  }
}

TEST(AtomicOutputTest, RefusesAnOutputBeforeTheWork) {
  ScratchDir scratch;
  std::ofstream(scratch / "in.png") << "x";
  std::ofstream(scratch / "old.png") << "x";
  // A hard link gives the input a second name, so the alias.png case is refused only if inputs are
  // known by file identity and not by path text.
  ASSERT_EQ(link((scratch / "in.png").c_str(), (scratch / "alias.png").c_str()), 0);
  const OutputPermission plain{false, {scratch / "in.png"}};
  // Force lifts the refusal of old.png, but in.png stays listed as an input, so it must still be
  // refused under both of its names.
  const OutputPermission force{true, {scratch / "in.png"}};
  const struct {
    std::string path;
    size_t pages;
    OutputPermission permission;
    const char* says;  // nullptr: allowed
  } cases[] = {
      {scratch / "new.png", 1, plain, nullptr},
      {scratch / "new.tif", 30, plain, nullptr},
      {scratch / "new.png", 30, plain, "only a TIFF output"},
      {scratch / "new.xyz", 1, plain, "Cannot tell the output format"},
      {scratch / "no/such/new.png", 1, plain, "there is no folder"},
      {scratch / "old.png", 1, plain, "use --force"},
      {scratch / "old.png", 1, force, nullptr},
      {scratch / "in.png", 1, force, "is an input of this run"},
      {scratch / "alias.png", 1, force, "is an input of this run"},
  };
  for (const auto& c : cases) {
    const std::string refusal = Refusal(c.path, c.pages, c.permission);
    if (c.says == nullptr)
      EXPECT_EQ(refusal, "") << c.path;
    else
      EXPECT_NE(refusal.find(c.says), std::string::npos) << c.path << ": " << refusal;
  }
}

TEST(AtomicOutputTest, AWriterLeavesNothingUnlessCommitted) {
  ScratchDir scratch;
  pgorient_host::PixPtr page(pixCreate(16, 16, 1));
  {
    // One Add and no Commit before the scope ends: the destructor has to remove the temporary
    // file.
    pgorient_tools::PageFileWriter writer(scratch / "out.tif", 2, {});
    writer.Add(page.get());
    EXPECT_EQ(scratch.Entries().size(), 1u);  // the temporary file
  }
  EXPECT_TRUE(scratch.Entries().empty());
  pgorient_tools::PageFileWriter writer(scratch / "out.tif", 2, {});
  writer.Add(page.get());
  writer.Add(page.get());
  writer.Commit();
  EXPECT_EQ(scratch.Entries(), std::vector<std::string>{"out.tif"});
}

}  // namespace
