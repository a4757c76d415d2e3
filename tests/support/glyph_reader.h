// A host recognizer that really reads: it finds the glyphs of a glyph page in
// the request image and reports a good fit only for upright ones.
#ifndef PGORIENT_TESTS_SUPPORT_GLYPH_READER_H
#define PGORIENT_TESTS_SUPPORT_GLYPH_READER_H

#include <cstdint>

#include "pgorient/pgorient.h"

namespace pgorient_test {

// Every connected blob the size of a glyph is compared with the glyph in its
// four quarter turns: upright ones are reported with a distance of 10 to 16,
// turned ones with 200; anything else (glyphs cut at the sample's edge) is
// not reported.
int32_t GlyphReadingRecognizer(RecogRequest* request);

}  // namespace pgorient_test

#endif
