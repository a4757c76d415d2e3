// The content walk keeps the graphics state's matrix and text rendering mode
// through q/Q, and notes every image drawn and every other mark.
#include "pdf_placement.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Concatenate.hh>
#include <set>
#include <string>
#include <utility>

#include "page_checks.h"

namespace pgorient_tools {
namespace {

// Text rendering modes 3 (invisible) and 7 (clip only) paint nothing: the
// text layer an OCR program lays over a scan is not a mark.
bool TextModePaints(int mode) { return mode != 3 && mode != 7; }

// qpdf hands over a word it cannot read as an operator.
bool IsBrokenNumber(const std::string& op) {
  return !op.empty() && std::string("0123456789+-.").find(op[0]) != std::string::npos;
}

// The size an inline image declares in the dictionary between its BI and
// ID, which a content parser hands over as the operands of ID; 0 by 0 for
// one of a depth no PDF image has.
PdfImageSize InlineImageSize(std::vector<QPDFObjectHandle>& operands) {
  PdfImageSize size;
  for (size_t i = 0; i + 1 < operands.size(); ++i) {
    QPDFObjectHandle& key = operands[i];
    QPDFObjectHandle& value = operands[i + 1];
    if (!key.isName()) continue;
    const std::string name = key.getName();
    const bool integer = value.isInteger();
    if ((name == "/BPC" || name == "/BitsPerComponent") &&
        !(integer && IsPdfImageDepth(value.getIntValue())))
      return {};
    if (!integer) continue;
    if (name == "/W" || name == "/Width") size.width = value.getIntValue();
    if (name == "/H" || name == "/Height") size.height = value.getIntValue();
  }
  return size;
}

// Whether an operand holds a word qpdf took as an operator, or a key qpdf
// made up for a value without one: damage that qpdf and poppler read
// apart, one finding a dictionary where the other finds drawing.
bool HoldsWords(QPDFObjectHandle operand) {
  if (operand.isOperator()) return true;
  if (operand.isArray()) {
    for (QPDFObjectHandle item : operand.getArrayAsVector())
      if (HoldsWords(item)) return true;
  } else if (operand.isDictionary()) {
    for (auto& [key, value] : operand.getDictAsMap())
      if (key.rfind("/QPDFFake", 0) == 0 || HoldsWords(value)) return true;
  }
  return false;
}

// Whether the content (a stream, or the array of a page's streams), of the
// size qpdf parsed, holds nothing past offset end but white space and
// comments.
bool NothingPast(QPDFObjectHandle content, size_t end, size_t parsedSize) {
  Pl_Buffer buffer("content");
  Pl_Concatenate whole("content", &buffer);  // one buffer over all the streams
  std::string description;
  content.pipeContentStreams(&whole, "content", description);
  whole.manualFinish();
  const std::shared_ptr<Buffer> data = buffer.getBufferSharedPointer();
  const unsigned char* bytes = data ? data->getBuffer() : nullptr;
  const size_t size = data ? data->getSize() : 0;
  if (size != parsedSize) return false;
  bool comment = false;
  for (size_t i = end; i < size; ++i) {
    const unsigned char c = bytes[i];
    if (c == '\r' || c == '\n') {
      comment = false;
    } else if (c == '%') {
      comment = true;
    } else if (!comment && c != ' ' && c != '\t' && c != '\f' && c != '\0') {
      return false;
    }
  }
  return true;
}

// The forms and tiling patterns one page draws: each time one is drawn its
// content is walked again at that placement.
struct FormWalk {
  int draws = 0;
  std::vector<QPDFObjGen> open;  // the forms and patterns being walked, outermost first
};

// A form's or pattern's /Matrix, the identity when it has none that reads.
QPDFMatrix OwnMatrix(QPDFObjectHandle dictionary) {
  QPDFObjectHandle own = dictionary.getKey("/Matrix");
  double m[6];
  if (!own.isArray() || own.getArrayNItems() != 6) return QPDFMatrix();
  for (int i = 0; i < 6; ++i)
    if (!own.getArrayItem(i).getValueAsNumber(m[i])) return QPDFMatrix();
  return QPDFMatrix(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// The form of a graphics state's soft mask (its /SMask's /G), or null.
QPDFObjectHandle SoftMaskGroup(QPDFObjectHandle state) {
  if (!state.isDictionary()) return QPDFObjectHandle::newNull();
  QPDFObjectHandle mask = state.getKey("/SMask");
  return mask.isDictionary() ? mask.getKey("/G") : QPDFObjectHandle::newNull();
}

class DrawingScan : public QPDFObjectHandle::ParserCallbacks {
 public:
  // A content stream with these resources (null for none of its own),
  // whose space maps into the page by matrix, drawn inside enclosing (null
  // for the page's own content).
  DrawingScan(QPDFObjectHandle resources, PageDrawing& drawing, FormWalk& forms,
              QPDFMatrix matrix = QPDFMatrix(), const DrawingScan* enclosing = nullptr)
      : resources_(std::move(resources)),
        enclosing_(enclosing),
        drawing_(drawing),
        forms_(forms),
        start_(matrix) {
    state_.matrix = matrix;
  }

  // Walks a content, a stream or the array of a page's streams, after the
  // patterns it can paint. Content qpdf cannot parse is unparsed, and so is
  // content it stops parsing short of its end without a word (at a
  // dictionary never closed): poppler reads on past that point.
  void Walk(QPDFObjectHandle content) {
    try {
      Patterns();
      QPDFObjectHandle::parseContentStream(content, this);
      if (!NothingPast(content, parsedEnd_, size_)) drawing_.unparsed = true;
    } catch (const std::exception&) {
      drawing_.unparsed = true;
    }
  }

  void handleObject(QPDFObjectHandle object, size_t offset, size_t length) override {
    parsedEnd_ = std::max(parsedEnd_, offset + length);
    // An object qpdf gives up on comes as a null over all it read of it
    // (the word null is 4 bytes): poppler may read draws in there.
    if (object.isNull() && length > 4) drawing_.unparsed = true;
    if ((object.isArray() || object.isDictionary()) && HoldsWords(object)) drawing_.unparsed = true;
    if (!object.isOperator()) {
      operands_.push_back(object);
      return;
    }
    Operate(object.getOperatorValue());
    operands_.clear();
  }
  void handleEOF() override {}
  void contentSize(size_t size) override { size_ = size; }

 private:
  // poppler paints a tiling pattern's cell where the pattern's matrix puts
  // it in the space of the content that paints it. Every tiling pattern
  // the content can name counts, used or not; one being walked already is
  // the one painting.
  void Patterns() {
    std::set<QPDFObjGen> seen;
    for (const DrawingScan* scan = this; scan != nullptr; scan = scan->enclosing_) {
      QPDFObjectHandle resources = scan->resources_;  // qpdf's readers are not const
      if (!resources.isDictionary()) continue;
      QPDFObjectHandle patterns = resources.getKey("/Pattern");
      if (!patterns.isDictionary()) continue;
      for (auto& [key, pattern] : patterns.getDictAsMap()) {
        if (!pattern.isStream()) continue;
        const QPDFObjGen id = pattern.getObjGen();
        if (!seen.insert(id).second) continue;
        if (std::find(forms_.open.begin(), forms_.open.end(), id) != forms_.open.end()) continue;
        QPDFObjectHandle type = pattern.getDict().getKey("/PatternType");
        if (type.isInteger() && type.getIntValue() == 1) Nested(pattern, start_);
      }
    }
  }

  struct State {
    QPDFMatrix matrix;
    int textMode = 0;
  };

  void Operate(const std::string& op) {
    if (IsBrokenNumber(op)) drawing_.brokenNumber = true;
    static const std::set<std::string> kPainting = {"S",  "s", "f",  "F",  "f*", "B",
                                                    "B*", "b", "b*", "sh", "BI"};
    static const std::set<std::string> kShowing = {"Tj", "TJ", "'", "\""};
    if (op == "q") {
      saved_.push_back(state_);
    } else if (op == "Q") {
      if (!saved_.empty()) {
        state_ = saved_.back();
        saved_.pop_back();
      }
    } else if (op == "cm") {
      double m[6];
      if (!Numbers(m)) return;
      state_.matrix.concat(QPDFMatrix(m[0], m[1], m[2], m[3], m[4], m[5]));
    } else if (op == "Tr") {
      double mode = 0;
      if (Numbers(&mode, 1)) state_.textMode = static_cast<int>(mode);
    } else if (op == "Do") {
      Draw();
    } else if (op == "gs") {
      SoftMask();
    } else if (op == "ID") {
      drawing_.inlineSizes.push_back(InlineImageSize(operands_));
      drawing_.placements.push_back(state_.matrix);
    } else if (kShowing.count(op) != 0) {
      if (TextModePaints(state_.textMode)) drawing_.otherMarks = true;
    } else if (kPainting.count(op) != 0) {
      drawing_.otherMarks = true;
    }
  }

  // What a name stands for among the resources of a category: poppler
  // looks in the content's own, then in those of the contents around it.
  QPDFObjectHandle Resource(const char* category, const std::string& name) const {
    for (const DrawingScan* scan = this; scan != nullptr; scan = scan->enclosing_) {
      QPDFObjectHandle resources = scan->resources_;
      if (!resources.isDictionary()) continue;
      QPDFObjectHandle entries = resources.getKey(category);
      if (entries.isDictionary() && entries.hasKey(name)) return entries.getKey(name);
    }
    return QPDFObjectHandle::newNull();
  }

  void Draw() {
    if (operands_.empty() || !operands_.back().isName()) return;  // the last, as poppler takes it
    QPDFObjectHandle xobject = Resource("/XObject", operands_.back().getName());
    if (!xobject.isStream()) return;
    QPDFObjectHandle dictionary = xobject.getDict();
    if (dictionary.getKey("/Subtype").isNameAndEquals("/Image")) {
      drawing_.images.push_back({xobject, state_.matrix});
      drawing_.placements.push_back(state_.matrix);
    } else {
      drawing_.otherMarks = true;  // a form: whatever it draws is more than one image
      if (dictionary.getKey("/Subtype").isNameAndEquals("/Form")) Nested(xobject, state_.matrix);
    }
  }

  // Setting a graphics state with a soft mask draws the mask's form where
  // the current matrix puts it.
  void SoftMask() {
    if (operands_.empty() || !operands_.back().isName()) return;
    QPDFObjectHandle group = SoftMaskGroup(Resource("/ExtGState", operands_.back().getName()));
    if (group.isStream()) Nested(group, state_.matrix);
  }

  // Walks a form's or tiling pattern's content, whose own matrix maps it
  // into matrix's space, and keeps where it places images: poppler draws
  // them there, however large that is.
  void Nested(QPDFObjectHandle stream, QPDFMatrix matrix) {
    // One inside itself, at a larger scale each time round, would have no
    // largest placement.
    const QPDFObjGen id = stream.getObjGen();
    const bool insideItself =
        std::find(forms_.open.begin(), forms_.open.end(), id) != forms_.open.end();
    if (insideItself || ++forms_.draws > kMostFormDraws ||
        static_cast<int>(forms_.open.size()) >= kDeepestForms) {
      drawing_.nestedBeyondScan = true;
      return;
    }
    QPDFObjectHandle dictionary = stream.getDict();
    matrix.concat(OwnMatrix(dictionary));
    PageDrawing inner;  // only where it places images counts for the page
    DrawingScan scan(dictionary.getKey("/Resources"), inner, forms_, matrix, this);
    forms_.open.push_back(id);
    scan.Walk(stream);
    forms_.open.pop_back();
    drawing_.unparsed = drawing_.unparsed || inner.unparsed;
    drawing_.placements.insert(drawing_.placements.end(), inner.placements.begin(),
                               inner.placements.end());
    drawing_.nestedBeyondScan = drawing_.nestedBeyondScan || inner.nestedBeyondScan;
  }

  // The last count operands as numbers (all six of a matrix by default).
  // poppler, like most readers, drops the surplus operands of an operator
  // from the front, so "/Size 70000 0 0 16 0 0 cm" places at 70000 points.
  bool Numbers(double* values, size_t count = 6) {
    if (operands_.size() < count) return false;
    const size_t first = operands_.size() - count;
    for (size_t i = 0; i < count; ++i)
      if (!operands_[first + i].getValueAsNumber(values[i])) return false;
    return true;
  }

  QPDFObjectHandle resources_;
  const DrawingScan* enclosing_;
  PageDrawing& drawing_;
  FormWalk& forms_;
  QPDFMatrix start_;
  size_t size_ = 0;       // of the content qpdf parsed
  size_t parsedEnd_ = 0;  // where the last object qpdf handed over ends
  std::vector<QPDFObjectHandle> operands_;
  State state_;
  std::vector<State> saved_;
};

// Collects the images reachable from resources, each indirect object
// visited once and nesting cut off where no real file goes.
class ImageWalk {
 public:
  void Resources(QPDFObjectHandle resources, int depth) {
    if (!resources.isDictionary() || depth > kDeepest || !FirstVisit(resources, resources_)) return;
    for (const char* category : {"/XObject", "/Pattern", "/Font"}) {
      QPDFObjectHandle entries = resources.getKey(category);
      if (!entries.isDictionary() || !FirstVisit(entries, entries_)) continue;
      // getDictAsMap keeps the references qpdf could not read (getKeys
      // drops them as null): poppler may still read such an XObject as an
      // image, of any size.
      const bool xobjects = std::string(category) == "/XObject";
      for (auto& [key, entry] : entries.getDictAsMap()) {
        if (xobjects && entry.isIndirect() && !entry.isStream()) unreadable_ = true;
        Object(entry, depth);
      }
    }
    for (const char* category : {"/Shading", "/Pattern", "/ColorSpace", "/ExtGState"})
      Functions(resources.getKey(category), 0);
    // A graphics state's soft mask is a form poppler draws too.
    QPDFObjectHandle states = resources.getKey("/ExtGState");
    if (!states.isDictionary() || !FirstVisit(states, entries_)) return;
    for (auto& [key, state] : states.getDictAsMap()) {
      QPDFObjectHandle group = SoftMaskGroup(state);
      if (group.isStream()) Object(group, depth);
    }
  }

  // An image, or a form, tiling pattern, appearance or font with resources.
  void Object(QPDFObjectHandle object, int depth) {
    if (!FirstVisit(object, objects_)) return;
    if (!object.isStream()) {
      if (object.isDictionary()) Resources(object.getKey("/Resources"), depth + 1);
      return;
    }
    QPDFObjectHandle dictionary = object.getDict();
    if (!dictionary.getKey("/Subtype").isNameAndEquals("/Image")) {
      Content(object);
      Resources(dictionary.getKey("/Resources"), depth + 1);
      return;
    }
    images_.xobjects.push_back(object);
    for (const char* mask : {"/SMask", "/Mask"})
      if (dictionary.getKey(mask).isStream()) Object(dictionary.getKey(mask), depth);
  }

  // The inline images of a form's, pattern's or appearance's content, and
  // any number qpdf cannot read in it, scanned without resources so that
  // the scan follows nothing (the walk reaches what it names itself).
  // Content qpdf stops parsing may hold any size after that point.
  void Content(QPDFObjectHandle content) {
    PageDrawing drawing;
    FormWalk forms;
    DrawingScan scan(QPDFObjectHandle::newNull(), drawing, forms);
    scan.Walk(content);
    images_.inlineSizes.insert(images_.inlineSizes.end(), drawing.inlineSizes.begin(),
                               drawing.inlineSizes.end());
    images_.brokenNumber = images_.brokenNumber || drawing.brokenNumber || drawing.unparsed;
  }

  // Every sampled function under object, through arrays and dictionaries
  // but not into other resources (walked above) or up the page tree.
  void Functions(QPDFObjectHandle object, int depth) {
    if (depth > kDeepest || !FirstVisit(object, functions_)) return;
    if (object.isArray()) {
      for (QPDFObjectHandle item : object.getArrayAsVector()) Functions(item, depth + 1);
      return;
    }
    QPDFObjectHandle dictionary = object.isStream() ? object.getDict() : object;
    if (!dictionary.isDictionary()) return;
    long long type = -1;
    if (dictionary.getKey("/FunctionType").getValueAsInt(type) && type == 0)
      images_.functionValues = SaturatingSum(images_.functionValues, SampledValues(dictionary));
    for (auto& [key, value] : dictionary.getDictAsMap())
      if (key != "/Resources" && key != "/Parent") Functions(value, depth + 1);
  }

  ReachableImageSet images() && { return std::move(images_); }
  bool unreadable() const { return unreadable_; }

 private:
  static constexpr int kDeepest = 32;

  // An indirect object is walked once in each role: a damaged file can
  // make a dictionary of resources list, among its entries, dictionaries
  // whose resources name it again (two such made 2^32 visits).
  static bool FirstVisit(QPDFObjectHandle handle, std::set<QPDFObjGen>& seen) {
    return !handle.isIndirect() || seen.insert(handle.getObjGen()).second;
  }

  // A sampled function's values: the product of its sizes and outputs,
  // saturating; a size qpdf cannot read counts as none (poppler refuses
  // the function).
  static uint64_t SampledValues(QPDFObjectHandle function) {
    QPDFObjectHandle sizes = function.getKey("/Size");
    auto values =
        static_cast<uint64_t>(std::max(1, function.getKey("/Range").getArrayNItems() / 2));
    for (int i = 0; sizes.isArray() && i < sizes.getArrayNItems(); ++i) {
      long long size = 0;
      if (!sizes.getArrayItem(i).getValueAsInt(size) || size < 1) return 0;
      values = SaturatingProduct(values, static_cast<uint64_t>(size));
    }
    return values;
  }

  std::set<QPDFObjGen> objects_, resources_, entries_, functions_;
  ReachableImageSet images_;
  bool unreadable_ = false;
};

// Screen direction of a user-space vector (y up): 0 right, 1 down, 2 left,
// 3 up, so that a clockwise quarter turn adds one. -1 off the axes.
int ScreenDirection(double x, double y) {
  constexpr double kSlope = 1e-3;  // a thousandth: a placement turned by under 0.06 degrees
  if (x == 0 && y == 0) return -1;
  if (std::fabs(y) <= kSlope * std::fabs(x)) return x > 0 ? 0 : 2;
  if (std::fabs(x) <= kSlope * std::fabs(y)) return y > 0 ? 3 : 1;
  return -1;
}

}  // namespace

PageDrawing ScanPageDrawing(QPDFPageObjectHelper& page) {
  PageDrawing drawing;
  FormWalk forms;
  DrawingScan scan(page.getAttribute("/Resources", false), drawing, forms);
  scan.Walk(page.getObjectHandle().getKey("/Contents"));
  return drawing;
}

std::optional<ReachableImageSet> ReachableImages(QPDFPageObjectHelper& page) {
  ImageWalk walk;
  walk.Resources(page.getAttribute("/Resources", false), 0);
  QPDFObjectHandle annotations = page.getObjectHandle().getKey("/Annots");
  for (int i = 0; annotations.isArray() && i < annotations.getArrayNItems(); ++i) {
    QPDFObjectHandle annotation = annotations.getArrayItem(i);
    if (!annotation.isDictionary() || !annotation.getKey("/AP").isDictionary()) continue;
    QPDFObjectHandle shown = annotation.getKey("/AP").getKey("/N");
    if (shown.isStream()) {
      walk.Object(shown, 0);
    } else if (shown.isDictionary()) {  // one appearance per state
      for (const std::string& state : shown.getKeys()) walk.Object(shown.getKey(state), 0);
    }
  }
  if (walk.unreadable()) return std::nullopt;
  return std::move(walk).images();
}

int DisplayedRotate(QPDFPageObjectHelper& page) {
  long long rotate = 0;
  if (!page.getAttribute("/Rotate", false).getValueAsInt(rotate) || rotate % 90 != 0) return 0;
  return static_cast<int>((rotate % 360 + 360) % 360);
}

std::optional<DisplayTurn> TurnOnDisplay(const QPDFMatrix& placement, int rotateDegrees) {
  // The image's first row lies along the top of its unit square: its
  // rightward direction is (a, b), its downward direction -(c, d).
  const int right = ScreenDirection(placement.a, placement.b);
  const int down = ScreenDirection(-placement.c, -placement.d);
  if (right < 0 || down < 0) return std::nullopt;
  const int page = rotateDegrees / 90;
  DisplayTurn turn;
  if ((down - right + 4) % 4 == 1) {
    turn.quarterTurns = (right + page) % 4;
  } else if ((down - right + 4) % 4 == 3) {
    turn.mirrored = true;  // flipped, the image's leftward direction is its new right
    turn.quarterTurns = (right + 2 + page) % 4;
  } else {
    return std::nullopt;
  }
  return turn;
}

PlacedResolution ResolutionOf(const QPDFMatrix& placement, int width, int height) {
  const double across = std::hypot(placement.a, placement.b) / 72;  // inches
  const double down = std::hypot(placement.c, placement.d) / 72;
  PlacedResolution resolution;
  if (across > 0) resolution.x = width / across;
  if (down > 0) resolution.y = height / down;
  return resolution;
}

}  // namespace pgorient_tools
