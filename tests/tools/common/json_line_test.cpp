// JSON output lines stay valid JSON whatever bytes a file name holds, and
// keep the name's bytes.
#include "json_line.h"

#include <gtest/gtest.h>

namespace {

using pgorient_tools::IsUtf8;
using pgorient_tools::JsonLine;

TEST(JsonLineTest, TellsWellFormedUtf8) {
  // The refused texts are a stray 0xff, two overlong forms of the slash, a surrogate, a value
  // above U+10FFFF and a sequence cut short. A zero byte is valid, and needs the explicit length 3
  // to stay in the string.
  const struct {
    std::string text;
    bool utf8;
  } cases[] = {
      {"plain.png", true},        {"\xe6\x9b\xb8.png", true},
      {"\xf0\x9f\x93\x84", true}, {"p\xff.png", false},
      {"\xc0\xaf", false},        {"\xe0\x80\xaf", false},
      {"\xed\xa0\x80", false},    {"\xf4\x90\x80\x80", false},
      {"\xe6\x9b", false},        {std::string("a\0b", 3), true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.text;
}

TEST(JsonLineTest, ANameThatIsNotUtf8IsReplacedForReadingAndKeptInHex) {
  const nlohmann::ordered_json object = {
      {"file", "p\xff.png"}, {"page", 0}, {"error", "p\xff bad"}};
  const std::string line = JsonLine(object);
  ASSERT_EQ(line.back(), '\n');
  const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(line);
  EXPECT_EQ(parsed["file"], "p\xef\xbf\xbd.png");
  // The original bytes, two hex digits each: 70 is p, ff the bad byte, 2e the dot.
  EXPECT_EQ(parsed["file_hex"], "70ff2e706e67");
  EXPECT_EQ(parsed["error"], "p\xef\xbf\xbd bad");
  std::vector<std::string> keys;
  for (auto it = parsed.begin(); it != parsed.end(); ++it) keys.push_back(it.key());
  // The hex key comes right after file, and the other keys keep their order. The error text is
  // repaired too but gets no hex key.
  EXPECT_EQ(keys, (std::vector<std::string>{"file", "file_hex", "page", "error"}));

  // A name that is valid UTF-8 gets no file_hex.
  EXPECT_EQ(JsonLine({{"file", "a.png"}, {"page", 1}}), "{\"file\":\"a.png\",\"page\":1}\n");
}

}  // namespace
