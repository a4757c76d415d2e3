// What the tool's tests share: the sample pages, reading and writing images
// and text, the tool's JSON lines, and pages made from the samples.
#ifndef PGORIENT_TESTS_TOOLS_TOOL_TEST_PAGES_H
#define PGORIENT_TESTS_TOOLS_TOOL_TEST_PAGES_H

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "leptonica_handles.h"

namespace pgorient_test_tools {

std::string Sample(const char* name);

pgorient_host::PixPtr ReadPix(const std::string& path);
void WritePix(Pix* pix, const std::string& path, int format);
// The same size and pixels, alpha included.
bool SamePixels(Pix* a, Pix* b);

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// Each line of the tool's --json output, parsed.
std::vector<nlohmann::json> JsonLines(const std::string& out);

// A gray page with a shaded background, as a scanner would give it.
pgorient_host::PixPtr GrayScan(Pix* bilevel);

}  // namespace pgorient_test_tools

#endif  // PGORIENT_TESTS_TOOLS_TOOL_TEST_PAGES_H
