/* A host's first use of the installed library: turns a small image a
 * quarter turn and asks for the orientation of an empty zone list. */
#include <pgorient/pgorient.h>
#include <stdio.h>
#include <string.h>

static int recognizerCalls = 0;

static int32_t CountingRecognizer(RecogRequest* request) {
  (void)request;
  ++recognizerCalls;
  return 0;
}

static int CheckRotation(void) {
  /* 3 x 2 pixels, 8 bits each; a clockwise turn makes 3 rows of 2 pixels,
   * row i being source column i read from the bottom up. A guard byte after
   * each row must survive. */
  static const uint8_t top[3] = {1, 2, 3};
  static const uint8_t bottom[3] = {4, 5, 6};
  const uint8_t* const srcRows[2] = {top, bottom};
  uint8_t dst[3][3];
  uint8_t* const dstRows[3] = {dst[0], dst[1], dst[2]};
  static const uint8_t expected[3][3] = {{4, 1, 0xEE}, {5, 2, 0xEE}, {6, 3, 0xEE}};
  RotateParam param;
  memset(dst, 0xEE, sizeof dst);
  param.width = 3;
  param.height = 2;
  param.bitCount = 8;
  param.srcRows = srcRows;
  param.dstRows = dstRows;
  param.rotation = 1;
  if (RotateOrientImage(&param) != 0 || memcmp(dst, expected, sizeof dst) != 0) {
    fprintf(stderr, "consumer: RotateOrientImage gave %d %d / %d %d / %d %d\n", dst[0][0],
            dst[0][1], dst[1][0], dst[1][1], dst[2][0], dst[2][1]);
    return 1;
  }
  return 0;
}

static int CheckEmptyZoneList(void) {
  static uint8_t row[1] = {0};
  const uint8_t* const pageRows[8] = {row, row, row, row, row, row, row, row};
  const OrtZone zone = {{0, 0, 7, 7}, 0, {0, 0, 0}};
  OrientParam param;
  int32_t status;
  memset(&param, 0, sizeof param);
  param.width = 8;
  param.height = 8;
  param.pageRows = pageRows;
  param.xRes = 300;
  param.yRes = 300;
  param.zoneCount = 0;
  param.zones = &zone;
  param.recognizer = CountingRecognizer;
  param.orientation = 3;
  status = AutoOrient(&param, 1);
  if (status != PGORIENT_STATUS_OK || param.orientation != 0 || recognizerCalls != 0) {
    fprintf(stderr, "consumer: AutoOrient gave status %d, orientation %d, %d recognizer calls\n",
            (int)status, (int)param.orientation, recognizerCalls);
    return 1;
  }
  return 0;
}

int main(void) {
  const int failures = CheckRotation() + CheckEmptyZoneList();
  if (failures == 0)
    printf("consumer: ok (pgorient %d.%d.%d)\n", PGORIENT_VERSION_MAJOR, PGORIENT_VERSION_MINOR,
           PGORIENT_VERSION_PATCH);
  return failures == 0 ? 0 : 1;
}
