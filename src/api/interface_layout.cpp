// Compile-time check of the interface records against the documented offsets
// of the 32-bit interface and of the 64-bit layout that follows from it.
#include <cstddef>

#include "pgorient/pgorient.h"

namespace pgorient {
namespace {

// The pointer size of the build picks which column of expected numbers applies, so one table
// serves both layouts.
constexpr bool k32 = sizeof(void*) == 4;

// Being constexpr, it can stand inside static_assert: At(12, 16) is 12 with 4-byte pointers and 16
// otherwise.
constexpr std::size_t At(std::size_t offset32, std::size_t offset64) {
  return k32 ? offset32 : offset64;
}

// The stringised names make a failed build say which field moved, for example "OrientParam.zones".
#define PGORIENT_CHECK_FIELD(type, field, offset32, offset64) \
  static_assert(offsetof(type, field) == At(offset32, offset64), #type "." #field)
#define PGORIENT_CHECK_SIZE(type, size32, size64) \
  static_assert(sizeof(type) == At(size32, size64), "sizeof " #type)

// At takes every width other than 4 as 64-bit, so without this check an unusual pointer size would
// be measured against the wrong column.
static_assert(sizeof(void*) == 4 || sizeof(void*) == 8, "4- or 8-byte pointers");

PGORIENT_CHECK_SIZE(OrtRect, 16, 16);
PGORIENT_CHECK_FIELD(OrtRect, left, 0, 0);
PGORIENT_CHECK_FIELD(OrtRect, top, 4, 4);
PGORIENT_CHECK_FIELD(OrtRect, right, 8, 8);
PGORIENT_CHECK_FIELD(OrtRect, bottom, 12, 12);

// A new, resized or reordered field must keep both columns true, since callers lay out this record
// themselves.
PGORIENT_CHECK_SIZE(OrientParam, 56, 88);
PGORIENT_CHECK_FIELD(OrientParam, width, 0, 0);
PGORIENT_CHECK_FIELD(OrientParam, height, 4, 4);
PGORIENT_CHECK_FIELD(OrientParam, reserved0, 8, 8);
// An 8-byte pointer needs a multiple of 8, so after reserved0 at 8 to 11 the 64-bit layout skips 4
// bytes and lands on 16; zones moves from 36 to 40 likewise.
PGORIENT_CHECK_FIELD(OrientParam, pageRows, 12, 16);
PGORIENT_CHECK_FIELD(OrientParam, xRes, 16, 24);
PGORIENT_CHECK_FIELD(OrientParam, yRes, 20, 28);
PGORIENT_CHECK_FIELD(OrientParam, zoneCount, 24, 32);
PGORIENT_CHECK_FIELD(OrientParam, zones, 28, 40);
PGORIENT_CHECK_FIELD(OrientParam, recognizer, 32, 48);
PGORIENT_CHECK_FIELD(OrientParam, lineImage, 36, 56);
PGORIENT_CHECK_FIELD(OrientParam, orientation, 40, 64);
PGORIENT_CHECK_FIELD(OrientParam, reserved1, 44, 68);
PGORIENT_CHECK_FIELD(OrientParam, reserved2, 48, 72);
PGORIENT_CHECK_FIELD(OrientParam, layout, 52, 80);

PGORIENT_CHECK_SIZE(OrtZone, 20, 20);
PGORIENT_CHECK_FIELD(OrtZone, rect, 0, 0);
PGORIENT_CHECK_FIELD(OrtZone, kind, 16, 16);
PGORIENT_CHECK_FIELD(OrtZone, reserved, 17, 17);

// The data pointer starts at 16 in both layouts, so only its own width changes the size: 16 + 4 or
// 16 + 8.
PGORIENT_CHECK_SIZE(HostRecordArray, 20, 24);
PGORIENT_CHECK_FIELD(HostRecordArray, count, 0, 0);
PGORIENT_CHECK_FIELD(HostRecordArray, data, 16, 16);

PGORIENT_CHECK_SIZE(HostLayout, 192, 208);
PGORIENT_CHECK_FIELD(HostLayout, width, 40, 40);
PGORIENT_CHECK_FIELD(HostLayout, height, 44, 44);
PGORIENT_CHECK_FIELD(HostLayout, pageRows, 52, 56);
PGORIENT_CHECK_FIELD(HostLayout, zoneList, 172, 184);
// Offsets within the nested array are added to its place in HostLayout, pinning the absolute
// positions: data is at 172 + 16 = 188, or 184 + 16 = 200.
static_assert(offsetof(HostLayout, zoneList) + offsetof(HostRecordArray, count) == At(172, 184),
              "HostLayout.zoneList.count");
static_assert(offsetof(HostLayout, zoneList) + offsetof(HostRecordArray, data) == At(188, 200),
              "HostLayout.zoneList.data");

PGORIENT_CHECK_SIZE(HostZone, 24, 32);
PGORIENT_CHECK_FIELD(HostZone, kind, 16, 16);
// The gap after kind widens from 20 to 24 to align the pointer.
PGORIENT_CHECK_FIELD(HostZone, lineSet, 20, 24);

PGORIENT_CHECK_SIZE(HostLineSet, 44, 44);
PGORIENT_CHECK_FIELD(HostLineSet, numLines, 40, 40);

PGORIENT_CHECK_SIZE(RecogRequest, 64, 96);
PGORIENT_CHECK_FIELD(RecogRequest, width, 0, 0);
PGORIENT_CHECK_FIELD(RecogRequest, height, 4, 4);
PGORIENT_CHECK_FIELD(RecogRequest, rows, 8, 8);
PGORIENT_CHECK_FIELD(RecogRequest, rect, 12, 16);
PGORIENT_CHECK_FIELD(RecogRequest, direction, 28, 32);
// Directly after direction, so direction must stay one byte wide.
PGORIENT_CHECK_FIELD(RecogRequest, byteOption, 29, 33);
PGORIENT_CHECK_FIELD(RecogRequest, option1, 32, 36);
PGORIENT_CHECK_FIELD(RecogRequest, option2, 36, 40);
PGORIENT_CHECK_FIELD(RecogRequest, context, 40, 48);
PGORIENT_CHECK_FIELD(RecogRequest, hook1, 44, 56);
PGORIENT_CHECK_FIELD(RecogRequest, hook2, 48, 64);
PGORIENT_CHECK_FIELD(RecogRequest, hook3, 52, 72);
PGORIENT_CHECK_FIELD(RecogRequest, collect, 56, 80);
PGORIENT_CHECK_FIELD(RecogRequest, option3, 60, 88);

// Same numbers in both columns: a pointer-sized member here would break one of them.
PGORIENT_CHECK_SIZE(CharResult, 36, 36);
PGORIENT_CHECK_FIELD(CharResult, code, 0, 0);
PGORIENT_CHECK_FIELD(CharResult, value1, 4, 4);
PGORIENT_CHECK_FIELD(CharResult, value2, 8, 8);
PGORIENT_CHECK_FIELD(CharResult, value3, 12, 12);
PGORIENT_CHECK_FIELD(CharResult, value4, 16, 16);
PGORIENT_CHECK_FIELD(CharResult, candidate, 20, 20);

PGORIENT_CHECK_SIZE(RotateParam, 24, 40);
PGORIENT_CHECK_FIELD(RotateParam, width, 0, 0);
PGORIENT_CHECK_FIELD(RotateParam, height, 4, 4);
PGORIENT_CHECK_FIELD(RotateParam, bitCount, 8, 8);
PGORIENT_CHECK_FIELD(RotateParam, srcRows, 12, 16);
PGORIENT_CHECK_FIELD(RotateParam, dstRows, 16, 24);
// The two row pointers before it take 8 bytes or 16, hence 12 + 8 = 20 and 16 + 16 = 32.
PGORIENT_CHECK_FIELD(RotateParam, rotation, 20, 32);

#undef PGORIENT_CHECK_FIELD
#undef PGORIENT_CHECK_SIZE

}  // namespace
}  // namespace pgorient
