// make_corpus: writes the evaluation corpus, 1-bit page images of Chinese
// and Japanese man-page text in every slice and all four turns, with a
// truth manifest; the same seed gives the same corpus.
#include <dirent.h>
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cjk_page_renderer.h"
#include "corpus_manifest.h"
#include "corpus_page_maker.h"
#include "roff_text.h"

namespace {

// The least share of CJK characters in any text put on a page.
constexpr double kMinCjkShare = 0.7;

using pgorient_host::PixPtr;
using pgorient_tools::CorpusRandom;
using pgorient_tools::ManifestRow;
using pgorient_tools::PageStyle;

struct FontChoice {
  const char* path;
  const char* family;
  const char* lang;  // chi_sim or jpn
};

// Debian's CJK fonts: fonts-noto-cjk, and those of fonts-wqy-zenhei,
// fonts-arphic-uming, fonts-ipafont-mincho and fonts-ipafont-gothic when
// they are installed.
const FontChoice kFonts[] = {
    {"/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", "Noto Serif CJK SC", "chi_sim"},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "Noto Sans CJK SC", "chi_sim"},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "Noto Sans CJK SC", "chi_sim"},
    {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", "WenQuanYi Zen Hei", "chi_sim"},
    {"/usr/share/fonts/truetype/arphic/uming.ttc", "AR PL UMing CN", "chi_sim"},
    {"/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", "Noto Serif CJK JP", "jpn"},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "Noto Sans CJK JP", "jpn"},
    {"/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc", "Noto Serif CJK JP", "jpn"},
    {"/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf", "IPAMincho", "jpn"},
    {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "IPAGothic", "jpn"},
};

// Decides what MakeUprightPage does beyond plain text: kSparse cuts and shifts the text before it
// is composed, kMixed adds a figure or table, and kDegraded roughens the finished page.
enum class Kind { kPlain, kSparse, kDegraded, kMixed };

// A recipe for a group of pages. A null lang or a layout of -1 leaves that choice to a random draw
// per page; a fixed value uses no draw.
struct Slice {
  const char* name;
  const char* lang;  // chi_sim, jpn, or nullptr for either
  int layout;        // 0 horizontal, 1 vertical, -1 either
  int dpi;
  Kind kind;
};

// The position in this table goes into a slice's random seed, so moving an entry changes its
// pages, while appending at the end leaves the others as they were.
const Slice kSlices[] = {
    {"zh-horizontal", "chi_sim", 0, 300, Kind::kPlain},
    {"ja-horizontal", "jpn", 0, 300, Kind::kPlain},
    {"ja-vertical", "jpn", 1, 300, Kind::kPlain},
    {"zh-vertical", "chi_sim", 1, 300, Kind::kPlain},
    {"sparse", nullptr, -1, 300, Kind::kSparse},
    {"degraded", nullptr, -1, 300, Kind::kDegraded},
    {"dpi200", nullptr, -1, 200, Kind::kPlain},
    {"mixed", nullptr, -1, 300, Kind::kMixed},
};

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// Man pages of one language, sorted, from every section folder.
std::vector<std::string> ManPages(const std::string& root) {
  std::vector<std::string> pages;
  for (int section = 1; section <= 8; ++section) {
    const std::string folder = root + "/man" + std::to_string(section);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) continue;
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') pages.push_back(folder + "/" + entry->d_name);
    closedir(dir);
  }
  // readdir gives names in no fixed order, and TextPool picks pages by index, so without the sort
  // one seed could choose different pages on different machines.
  std::sort(pages.begin(), pages.end());
  return pages;
}

// Running text of the man pages of one language, parsed on first use.
class TextPool {
 public:
  explicit TextPool(const std::string& root) : pages_(ManPages(root)) {
    if (pages_.empty())
      throw std::runtime_error("No man pages under " + root +
                               "; install the Debian packages manpages-zh and manpages-ja.");
  }

  // At least minChars characters of consecutive paragraphs of one man page.
  std::vector<std::u32string> Draw(CorpusRandom& random, size_t minChars) {
    // Pages with too little kept text, unreadable ones among them, cost a try and a random draw,
    // so the stream depends on the installed man pages.
    for (int tries = 0; tries < 200; ++tries) {
      const std::vector<std::u32string>& paragraphs =
          Paragraphs(pages_[static_cast<size_t>(random.Uniform(0, Count() - 1))]);
      size_t total = 0;
      for (const std::u32string& p : paragraphs) total += p.size();
      // minChars should be at least 1: then a page without kept paragraphs is skipped here, before
      // its empty list is indexed, and the loop below is sure to reach its target.
      if (total < minChars) continue;
      size_t from = static_cast<size_t>(random.Uniform(0, static_cast<int>(paragraphs.size()) - 1));
      std::vector<std::u32string> drawn;
      size_t chars = 0;
      // Takes whole paragraphs and wraps round to the first. With lengths 50, 30 and 40, a start
      // at the last and minChars 80, it takes 40 and 50 and stops at 90.
      for (size_t i = 0; chars < minChars; ++i) {
        const std::u32string& p = paragraphs[(from + i) % paragraphs.size()];
        drawn.push_back(p);
        chars += p.size();
      }
      return drawn;
    }
    throw std::runtime_error("The man pages hold too little CJK text.");
  }

 private:
  int Count() const { return static_cast<int>(pages_.size()); }

  // Returns a reference into parsed_. std::map does not move its elements when others are added,
  // so it stays valid while the pool lives.
  const std::vector<std::u32string>& Paragraphs(const std::string& path) {
    auto known = parsed_.find(path);
    if (known != parsed_.end()) return known->second;
    std::vector<std::u32string> kept;
    try {
      for (std::u32string& p :
           pgorient_tools::ParagraphsFromRoff(pgorient_tools::ReadManPage(path)))
        if (p.size() >= 20 && pgorient_tools::CjkShare(p) >= kMinCjkShare)
          kept.push_back(std::move(p));
    } catch (const std::exception&) {
      kept.clear();  // an unreadable page simply offers no text
    }
    // Empty results are stored too, so a page that failed or has no usable text is not read again.
    return parsed_.emplace(path, std::move(kept)).first->second;
  }

  std::vector<std::string> pages_;
  std::map<std::string, std::vector<std::u32string>> parsed_;
};

// Holds the installed fonts by language and the ones already opened. The index 0 or 1 must agree
// with langIndex and with the order of pools in main.
struct Fonts {
  std::vector<const FontChoice*> choices[2];  // [0] chi_sim, [1] jpn
  std::map<const FontChoice*, std::unique_ptr<pgorient_tools::CjkFont>> open;

  Fonts() {
    for (const FontChoice& font : kFonts)
      if (Exists(font.path)) choices[std::string(font.lang) == "jpn" ? 1 : 0].push_back(&font);
    if (choices[0].empty() || choices[1].empty())
      throw std::runtime_error("No CJK fonts; install the Debian package fonts-noto-cjk.");
  }

  // Opens a font on first use and keeps it for the run. The key is the table entry, not the path,
  // so two families from one collection file get separate fonts.
  pgorient_tools::CjkFont& Open(const FontChoice* font) {
    auto known = open.find(font);
    if (known == open.end())
      known =
          open.emplace(font, std::make_unique<pgorient_tools::CjkFont>(font->path, font->family))
              .first;
    return *known->second;
  }
};

std::u32string Truncated(const std::vector<std::u32string>& paragraphs, size_t chars) {
  std::u32string text;
  for (const std::u32string& p : paragraphs) text += p;
  if (text.size() > chars) text.resize(chars);
  return text;
}

// One upright page of the slice; fills the manifest fields but file and code.
PixPtr MakeUprightPage(const Slice& slice, CorpusRandom& random, TextPool* pools[2], Fonts& fonts,
                       ManifestRow& row) {
  // The order of the random draws is part of the corpus: adding, dropping or moving one changes
  // the rest of this page and the slice's later pages.
  const int langIndex =
      slice.lang != nullptr ? (std::string(slice.lang) == "jpn" ? 1 : 0) : random.Uniform(0, 1);
  const bool vertical = slice.layout >= 0 ? slice.layout == 1 : random.Chance(0.5);
  const std::vector<const FontChoice*>& choices = fonts.choices[langIndex];
  const FontChoice* fontChoice =
      choices[static_cast<size_t>(random.Uniform(0, static_cast<int>(choices.size()) - 1))];

  PageStyle style;
  style.dpi = slice.dpi;
  style.vertical = vertical;
  const bool a5 = slice.dpi == 200 || random.Chance(0.3);
  // A6 or A5 portrait.
  const double inchesWide = a5 ? 5.83 : 4.13, inchesHigh = a5 ? 8.27 : 5.83;
  style.width = static_cast<int>(inchesWide * style.dpi);
  style.height = static_cast<int>(inchesHigh * style.dpi);
  // Drawn in pixels at 300 dpi and scaled: a draw of 100 becomes 100 * 200 / 300 = 66 at 200 dpi.
  style.margin = random.Uniform(80, 150) * style.dpi / 300;
  style.pointSize = random.Real(9.0, 12.5);
  style.lineSpacing = random.Real(1.45, 1.9);

  // The character size in pixels, as a point is 1/72 inch: 10.5 points at 300 dpi give 43.75,
  // rounded to 44.
  const int em = static_cast<int>(std::lround(style.pointSize * style.dpi / 72.0));
  const int across = (style.width - 2 * style.margin) / em;
  const int down = (style.height - 2 * style.margin) / em;
  // Asks for one character per em square of the text area. Lines are at least 1.45 ems apart, so
  // this should be more than a full page takes.
  std::vector<std::u32string> paragraphs =
      pools[langIndex]->Draw(random, static_cast<size_t>(across * down));
  int dx = 0, dy = 0;
  if (slice.kind == Kind::kSparse) {
    // A few lines, or one or two short columns, somewhere on the page.
    const int lines = random.Uniform(1, vertical ? 2 : 4);
    // A column's upper limit is at least 9, which keeps the range valid on shallow pages. Of
    // horizontal lines the last lacks up to half: 3 lines of 20 give 50 to 60 characters.
    const int length = vertical ? random.Uniform(8, std::max(9, down * 2 / 3))
                                : across * lines - random.Uniform(0, across / 2);
    // The page's few words are cut from the start of the drawn text, which
    // can be an option name or a path: they must be CJK text themselves, as
    // every paragraph drawn is.
    std::u32string snippet = Truncated(paragraphs, static_cast<size_t>(length));
    // Gives up after 100 retries and then uses the last snippet whatever its share, so this loop
    // cannot hang a run.
    for (int tries = 0; pgorient_tools::CjkShare(snippet) < kMinCjkShare && tries < 100; ++tries)
      snippet = Truncated(pools[langIndex]->Draw(random, static_cast<size_t>(length)),
                          static_cast<size_t>(length));
    paragraphs = {snippet};
    if (vertical) {
      // A column per "line": cut the text into columns of the chosen length.
      std::u32string text = paragraphs[0];
      paragraphs.clear();
      for (int c = 0; c < lines; ++c)
        paragraphs.push_back(text.substr(std::min(text.size(), static_cast<size_t>(c * length)),
                                         static_cast<size_t>(length)));
      dx = -random.Uniform(0, style.width / 2);
      dy = random.Uniform(0, style.height - 2 * style.margin - (length + 2) * em);
    } else {
      dy = random.Uniform(0, style.height * 2 / 3);
    }
    dy = std::max(0, dy);
  }
  PixPtr page = pgorient_tools::ComposeText(fonts.Open(fontChoice), paragraphs, style, dx, dy);
  if (slice.kind == Kind::kMixed)
    pgorient_tools::AddExtra(
        page.get(),
        random.Chance(0.5) ? pgorient_tools::Extra::kFigure : pgorient_tools::Extra::kTable, style,
        random);
  if (slice.kind == Kind::kDegraded) {
    pgorient_tools::Degradation degradation;
    degradation.skewDegrees = random.Real(-1.5, 1.5);
    degradation.blurRadius = random.Uniform(0, 1);
    // A higher threshold turns more of the gray into black and thickens strokes, a lower one thins
    // them; the range lies on both sides of the default 128.
    degradation.threshold = random.Uniform(105, 165);
    degradation.specks = random.Uniform(30, 400);
    if (random.Chance(0.7)) {
      degradation.borderSide = random.Uniform(0, 3);
      degradation.borderWidth = random.Uniform(15, 70) * style.dpi / 300;
    }
    page = pgorient_tools::Degrade(page.get(), degradation, random);
  }
  row.slice = slice.name;
  row.dpi = style.dpi;
  row.lang = langIndex == 1 ? "jpn" : "chi_sim";
  row.layout = vertical ? "vertical" : "horizontal";
  // The regular and bold files share a family name, so the weight is read from the file name to
  // keep them apart in the manifest.
  row.font = std::string(fontChoice->family) +
             (std::string(fontChoice->path).find("Bold") != std::string::npos ? " Bold" : "");
  return page;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Write a corpus of 1-bit CJK page images in every slice and all four turns, with a truth "
      "manifest (manifest.tsv: file, code, slice, dpi, lang, layout, font). The code of a page is "
      "the number of clockwise quarter turns that bring it upright: the upright page turned k "
      "quarter turns counterclockwise has code k."};
  std::string out;
  uint32_t seed = 1;
  int perSlice = 13;
  std::vector<std::string> only;
  std::string manRoot = "/usr/share/man";
  app.add_option("--out", out, "folder to write into (made if missing)")->required();
  app.add_option("--seed", seed, "seed of the corpus")->capture_default_str();
  app.add_option("--per-slice", perSlice, "upright pages per slice, each written in four turns")
      ->check(CLI::Range(1, 10000))
      ->capture_default_str();
  app.add_option("--slices", only, "only these slices (comma-separated)")->delimiter(',');
  app.add_option("--man", manRoot, "root of the man pages (zh_CN/ and ja/ beneath it)")
      ->capture_default_str();
  // On --help or a bad option the macro returns from main with CLI11's own exit code, before
  // anything is written.
  CLI11_PARSE(app, argc, argv);

  const auto start = std::chrono::steady_clock::now();
  try {
    // The result is ignored because the folder may exist already; if it could not be made, the
    // first pixWrite fails and ends the run. Parent folders are not created.
    mkdir(out.c_str(), 0777);
    TextPool chinese(manRoot + "/zh_CN"), japanese(manRoot + "/ja");
    TextPool* pools[2] = {&chinese, &japanese};
    Fonts fonts;
    std::vector<ManifestRow> rows;
    int sliceCount = 0;
    for (const Slice& slice : kSlices) {
      if (!only.empty() && std::find(only.begin(), only.end(), slice.name) == only.end()) continue;
      ++sliceCount;
      // Each slice draws from its own stream, so slices do not shift each other.
      CorpusRandom random(seed * 7919u + static_cast<uint32_t>(&slice - kSlices) * 104729u);
      // Pages come one after another from the slice's stream, so a larger --per-slice keeps the
      // earlier pages and adds new ones.
      for (int n = 0; n < perSlice; ++n) {
        ManifestRow row;
        PixPtr upright = MakeUprightPage(slice, random, pools, fonts, row);
        for (int code = 0; code < 4; ++code) {
          char name[128];
          std::snprintf(name, sizeof name, "%s-%03d-code%d.png", slice.name, n, code);
          // Turned code quarter turns counterclockwise = 4 - code clockwise.
          PixPtr turned(pixRotateOrth(upright.get(), (4 - code) % 4));
          const std::string path = out + "/" + name;
          if (!turned || pixWrite(path.c_str(), turned.get(), IFF_PNG) != 0)
            throw std::runtime_error("Cannot write " + path + ".");
          row.file = name;
          row.code = code;
          rows.push_back(row);
        }
      }
    }
    // --per-slice is at least 1, so no rows means that no name given to --slices matched.
    if (rows.empty()) throw std::runtime_error("No slice of that name.");
    // Written after the pages, so a run that stops early leaves images but no new manifest.
    pgorient_tools::WriteManifest(out + "/manifest.tsv", rows);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("make_corpus: %zu pages in %d slices (seed %u) written to %s in %.1f s\n",
                rows.size(), sliceCount, seed, out.c_str(), seconds);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_corpus: %s\n", error.what());
    return 2;
  }
  return 0;
}
