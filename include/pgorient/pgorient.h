/* SPDX-License-Identifier: MIT */
/*
 * pgorient: page orientation for Chinese and Japanese OCR.
 *
 * The host OCR engine hands AutoOrient a 1-bit page, optional text zones,
 * its page layout and two callbacks: its character recognizer and a function
 * that draws one text line of its layout. The library cuts small text
 * samples out of the page, has the recognizer read each one in the four
 * quarter turns, votes, and answers 0 to 3: the number of clockwise quarter
 * turns that bring the page upright. RotateOrientImage then turns a 1-, 8- or
 * 24-bit image by that many quarter turns into rows the caller supplies.
 *
 * The library has no files, settings, threads or log; it writes nothing to
 * stdout or stderr and changes nothing outside itself but the caller's
 * OrientParam.orientation and the rows handed to RotateOrientImage.
 *
 * Record layouts: the offsets given with each record are those of the
 * 32-bit interface (4-byte pointers). On a platform with 8-byte pointers the
 * field order stays, every 4-byte slot stays a 4-byte integer, pointers are
 * 8 bytes and alignment is the platform's natural one; the 64-bit offsets are
 * given beside the 32-bit ones. The host must be built to the same layout.
 */
#ifndef PGORIENT_PGORIENT_H
#define PGORIENT_PGORIENT_H

#include <stddef.h>
#include <stdint.h>

#define PGORIENT_VERSION_MAJOR 1
#define PGORIENT_VERSION_MINOR 0
#define PGORIENT_VERSION_PATCH 0

#if defined(_WIN32)
#if defined(PGORIENT_BUILDING)
#define PGORIENT_API __declspec(dllexport)
#elif defined(PGORIENT_STATIC)
#define PGORIENT_API
#else
#define PGORIENT_API __declspec(dllimport)
#endif
#else
#define PGORIENT_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Status codes returned by AutoOrient and its steps ---- */

/** Success: orientation holds a decision, 0, or the caller's own value. */
#define PGORIENT_STATUS_OK 0
/** No orientation was decided and the last sampling attempt found no sample. */
#define PGORIENT_STATUS_NO_SAMPLE 1
/** Nothing to work on: bad input at the entry (see AutoOrient), or, inside
 *  the library, no zone of kind 0 or 1, a missing host callback or a
 *  failed cut. */
#define PGORIENT_STATUS_NOTHING_TO_DO 2
/** Memory ran out while a vote was being stored. */
#define PGORIENT_STATUS_NO_MEMORY 4
/** The zone sampler ran out of memory and no orientation was decided. */
#define PGORIENT_STATUS_ZONE_SAMPLER_FAILED 29

/* ---- Geometry ---- */

/** A rectangle in pixels, all four sides inclusive; rows grow downward.
 *  A sample rectangle that is all zero stands for no rectangle. 16 bytes. */
typedef struct OrtRect {
  int32_t left;   /* first column                 offset 0  */
  int32_t top;    /* first row                    offset 4  */
  int32_t right;  /* last column                  offset 8  */
  int32_t bottom; /* last row                     offset 12 */
} OrtRect;

/** A text zone of the caller's. 20 bytes on every platform. */
typedef struct OrtZone {
  OrtRect rect;        /* zone in page pixels, inclusive        0  */
  uint8_t kind;        /* 0: text lines run horizontally;       16
                          1: they run vertically; any other
                          value: never sampled                     */
  uint8_t reserved[3]; /* not read                              17 */
} OrtZone;

/* ---- Host records: owned by the host, read (never written) by the
 *      library at the offsets given, and only during the AutoOrient call. */

/** A record array as the host keeps it: the library reads count and data. */
typedef struct HostRecordArray {
  int32_t count;           /* records in use           32-bit 0,  64-bit 0  */
  int32_t capacity;        /* not read                        4,         4  */
  int32_t growBy;          /* not read                        8,         8  */
  int32_t initialCapacity; /* not read                        12,        12 */
  void* data;              /* the records                     16,        16 */
} HostRecordArray;         /* 20 bytes (32-bit), 24 bytes (64-bit) */

/** The text lines of one host zone. */
typedef struct HostLineSet {
  int32_t reserved[10]; /* not read                   32-bit 0,  64-bit 0  */
  int32_t numLines;     /* text lines in the zone            40,         40 */
} HostLineSet;          /* 44 bytes on every platform */

/** One zone of the host's layout: a record of HostLayout.zoneList. */
typedef struct HostZone {
  int32_t reserved[4];  /* not read                32-bit 0,  64-bit 0  */
  uint8_t kind;         /* 2: a zone whose lines the      16,        16
                           fallback pass asks for; any
                           other value: skipped                         */
  uint8_t reserved2[3]; /* not read                       17,        17 */
  HostLineSet* lineSet; /* the zone's text lines          20,        24 */
} HostZone;             /* 24 bytes (32-bit), 32 bytes (64-bit) */

/** The host's layout of the page; read only by the fallback pass. */
typedef struct HostLayout {
  int32_t reserved[10];     /* not read               32-bit 0,  64-bit 0   */
  int32_t width;            /* page width, pixels            40,         40  */
  int32_t height;           /* page height, rows             44,         44  */
  int32_t reserved2;        /* not read                      48,         48  */
  uint8_t** pageRows;       /* page row table                52,         56  */
  int32_t reserved3[29];    /* not read                      56,         64  */
  HostRecordArray zoneList; /* HostZone records:            172,        184
                               count at 172 (184),
                               data at 188 (200)                             */
} HostLayout;               /* 192 bytes (32-bit), 208 bytes (64-bit) */

/* ---- The recognizer protocol ---- */

/** The library's collector, carried in RecogRequest.collect. The host calls
 *  it once for every character it recognizes, from inside the callback that
 *  received the request, and never after that callback has returned.
 *  a1:      the character's code; its low 16 bits are kept (UTF-16 unit).
 *  a2..a5:  stored as received, never read.
 *  a6:      16 candidate bytes, copied: the classifier's top choice as an
 *           unsigned 16-bit value at offset 0 and its distance (0 to 255,
 *           lower is a better fit, 0 meaning none) as a byte at offset 10.
 *  a7..a9:  ignored.
 *  a10:     the request's context, handed back unchanged.
 *  Returns 1 when the answer was kept, 0 when it was not: memory ran out,
 *  or a6 or a10 is null (nothing is read through them). */
typedef int32_t (*CollectCallback)(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                                   const uint8_t* a6, int32_t a7, int32_t a8, int32_t a9,
                                   void* a10);

/** The three hooks of a request: they take no notice of any arguments, do
 *  nothing, and return 1. A host may call them with whatever arguments its
 *  engine passes, through a pointer of its own type (cdecl). */
typedef int32_t (*RecogHookCallback)(void);

/** A request to the host: the image to read, or, in a line-image request,
 *  the layout's page. Built by the library for each call and valid only
 *  for the duration of that call. 64 bytes (32-bit), 96 bytes (64-bit). */
typedef struct RecogRequest {
  int32_t width;           /* image width, pixels         32-bit 0,  64-bit 0  */
  int32_t height;          /* image height, rows                 4,         4  */
  uint8_t** rows;          /* row table of a 1-bit image,        8,         8
                              row 0 on top, MSB first, set bit
                              black; owned by the library                      */
  OrtRect rect;            /* (0, 0, width-1, height-1)         12,        16  */
  uint8_t direction;       /* 0: text lines run horizontally,   28,        32
                              1: vertically; 2 in a line-image
                              request                                          */
  uint8_t byteOption;      /* 0                                 29,        33  */
  uint8_t padding[2];      /* no defined value                  30,        34  */
  int32_t option1;         /* 1                                 32,        36  */
  int32_t option2;         /* 0                                 36,        40  */
  void* context;           /* opaque; hand back as a10          40,        48  */
  RecogHookCallback hook1; /* does nothing, returns 1         44,        56  */
  RecogHookCallback hook2; /* does nothing, returns 1         48,        64  */
  RecogHookCallback hook3; /* does nothing, returns 1         52,        72  */
  CollectCallback collect; /* the collector                   56,        80  */
  int32_t option3;         /* 0                                 60,        88  */
} RecogRequest;

/** One collected answer, as the library keeps it. 36 bytes. */
typedef struct CharResult {
  uint16_t code;         /* low 16 bits of a1                          0  */
  uint8_t padding[2];    /* no defined value                           2  */
  int32_t value1;        /* a2                                         4  */
  int32_t value2;        /* a3                                         8  */
  int32_t value3;        /* a4                                         12 */
  int32_t value4;        /* a5                                         16 */
  uint8_t candidate[16]; /* the 16 bytes at a6: candidateCode at 0,    20
                            distance at 10                                */
} CharResult;

/** The host's recognizer. It reads the image that request->width, height,
 *  rows and rect describe, takes request->direction as the run of its text
 *  lines, and calls request->collect once per recognized character with
 *  request->context as the tenth argument, all before it returns. Its
 *  result is passed up unexamined. It must not keep the request, call
 *  AutoOrient, call the collector after returning, throw, or longjmp out
 *  (AutoOrient, Note 7). */
typedef int32_t (*RecognizerCallback)(RecogRequest* request);

/** The host's line-image callback, used only by the fallback pass.
 *  layout:    the caller's OrientParam.layout.
 *  request:   describes the layout's page (width, height, pageRows).
 *  zoneIndex: index of the zone in layout->zoneList.
 *  lineIndex: index of the line in the zone, 0 to numLines - 1.
 *  lineDesc:  owned by the library.
 *  phase 0:   the host stores the line image's size in lineDesc->width and
 *             lineDesc->height. A size of at least 1 x 1 whose 1-bit image
 *             (rows padded to 4 bytes) stays below 2^31 bytes is drawn,
 *             whatever the layout's page size; for any other size, or none,
 *             the line is skipped without a phase-1 request.
 *  phase 1:   lineDesc->rows holds the row table of a 1-bit image of the
 *             phase-0 size, every pixel white (0); the host draws the line
 *             into it, stores in lineDesc->direction 0 (horizontal) or
 *             non-zero (vertical), and may lower, never raise,
 *             lineDesc->width and height.
 *  The result is not examined. The same rules as for the recognizer hold:
 *  no throwing, no longjmp (AutoOrient, Note 7). */
typedef int32_t (*LineImageCallback)(HostLayout* layout, RecogRequest* request, int32_t zoneIndex,
                                     int32_t lineIndex, RecogRequest* lineDesc, int32_t phase);

/* ---- AutoOrient ---- */

/** The page and the host, filled by the caller.
 *  56 bytes (32-bit), 88 bytes (64-bit). */
typedef struct OrientParam {
  int32_t width;                  /* page width, pixels   32-bit 0,  64-bit 0  */
  int32_t height;                 /* page height, rows           4,         4  */
  int32_t reserved0;              /* not read                    8,         8  */
  const uint8_t* const* pageRows; /* height row pointers, row   12,        16
                                     0 on top, each at least
                                     (width + 7) / 8 bytes, MSB
                                     first, set bit black; read
                                     only                                      */
  int32_t xRes;                   /* dots per inch, horizontal  16,        24  */
  int32_t yRes;                   /* dots per inch, vertical    20,        28  */
  int32_t zoneCount;              /* records at zones; without  24,        32
                                     zones the seed of the
                                     sample search; bounds the
                                     attempts: min(15, n + 5)                  */
  const OrtZone* zones;           /* text zones, or null for    28,        40
                                     a random search of the page               */
  RecognizerCallback recognizer;  /* the host's recognizer      32,        48  */
  LineImageCallback lineImage;    /* the host's line drawer     36,        56  */
  int32_t orientation;            /* the result, 0 to 3; also   40,        64
                                     read on entry (Note 3)                    */
  int32_t reserved1;              /* not read                   44,        68  */
  int32_t reserved2;              /* not read                   48,        72  */
  HostLayout* layout;             /* the host's layout; read    52,        80
                                     only by the fallback pass                 */
} OrientParam;

/**
 * AutoOrient()
 *
 *    Input:  param (in/out) the page, the host's callbacks and the result
 *            thresholdMode (in) only the low 16 bits count: non-zero selects
 *                          the first set of acceptance thresholds (70, 50,
 *                          130), zero the second (28, 20, 50)
 *    Return: a PGORIENT_STATUS_ code
 *
 *  Notes:
 *      (1) Of *param the library writes orientation and nothing else, and
 *          it keeps no pointer from it after the call. The page, zones and
 *          layout are read only during the call.
 *      (2) orientation is the number of clockwise quarter turns, 0 to 3,
 *          that bring the page upright; RotateOrientImage with that
 *          rotation rights it.
 *      (3) orientation is read on entry. A call that ends with status 0
 *          but decides nothing leaves 0 in it when three or more votes
 *          were gathered and did not agree, and hands the caller's own
 *          value back otherwise: status 0 with orientation 0 is not by
 *          itself "upright". The votes are the samples (or host lines)
 *          whose four readings pass the acceptance test of the thresholds
 *          in use, so a host that needs to tell the cases apart can follow
 *          them from the answers it gave.
 *      (4) Bad input is answered before any work, with orientation 0 where
 *          there is a record to write:
 *            zones non-null and zoneCount 0       -> 0 (nothing sampled)
 *            param null                            -> 2 (nothing written)
 *            pageRows null                         -> 2
 *            width or height 0 or less             -> 2
 *            xRes or yRes below 1                  -> 2
 *            zones non-null, zoneCount -4 to -1   -> the zones are not read;
 *                                                    29 unless the host's
 *                                                    lines decide
 *            zones non-null, zoneCount -5 or less -> no sampling attempt;
 *                                                    the host's lines decide
 *          A null layout when the fallback pass is reached skips the pass.
 *          A zone that reaches outside the page is clamped to it; a zone
 *          that is empty after clamping is never sampled. No pixel outside
 *          the page is read.
 *      (5) One call at a time per process: the library's analysis state is
 *          a single block. A call from another thread waits until the
 *          running call has returned; a call made from inside a host
 *          callback of the running call is refused at once with status 2 and
 *          orientation 0, and the running call goes on unchanged. The host's
 *          callbacks run on the calling thread, nested inside the call; a
 *          callback that waits for an AutoOrient call on another thread
 *          deadlocks.
 *      (6) Samples are placed by the library's own pseudo-random generator
 *          (the classic linear congruential one, values 0 to 32767), seeded
 *          from zoneCount at the start of every call: the same input gives
 *          the same samples on every platform, and the host's own use of
 *          rand() is neither disturbed nor disturbing.
 *      (7) The host's callbacks must not throw and must never longjmp out
 *          of the call: a longjmp skips the release of the library's lock
 *          and blocks, and no later call in the process completes. Should
 *          a callback throw a C++ exception all the same, on ELF platforms
 *          (Linux and the like) it passes through AutoOrient to its caller:
 *          the lock and every block are given back, orientation is not
 *          written, and the next call on any thread runs as usual. The
 *          Windows DLL (mingw-w64) has no such cleanups: an exception that
 *          leaves a callback there either ends the process or, like a
 *          longjmp, leaves the library locked for good.
 */
PGORIENT_API int32_t AutoOrient(OrientParam* param, int32_t thresholdMode);

/* ---- RotateOrientImage ---- */

/** An image turn. 24 bytes (32-bit), 40 bytes (64-bit). */
typedef struct RotateParam {
  int32_t width;                 /* W: pixels per source row 32-bit 0, 64-bit 0  */
  int32_t height;                /* H: source rows                  4,        4  */
  int32_t bitCount;              /* 1, 8 or 24, source and          8,        8
                                    destination                                  */
  const uint8_t* const* srcRows; /* H source rows, row 0 on top;   12,       16
                                    read only                                    */
  uint8_t* const* dstRows;       /* destination rows, written      16,       24  */
  int32_t rotation;              /* clockwise quarter turns: 1, 2  20,       32
                                    or 3; anything else does
                                    nothing                                      */
} RotateParam;

/**
 * RotateOrientImage()
 *
 *    Input:  rotateParam (in) source, destination and rotation
 *    Return: 0, always
 *
 *  Notes:
 *      (1) Destination: rotation 1 and 3 need W rows of H pixels, rotation
 *          2 needs H rows of W pixels. Exactly ceil(N * bitCount / 8) bytes
 *          of each destination row of N pixels are written; in a 1-bit row
 *          the bits past the last pixel are 0, and bytes the caller keeps
 *          beyond that are left as they are.
 *      (2) 1-bit pixels lie most significant bit first; 8-bit pixels are
 *          one byte; 24-bit pixels are three bytes that travel together.
 *      (3) Nothing is written for a rotation other than 1, 2 and 3, a
 *          bitCount other than 1, 8 and 24, W or H of 0 or less, or a null
 *          record, srcRows or dstRows.
 *      (4) Source and destination must not share memory. The function
 *          keeps no state and allocates nothing; it may run on any thread at
 *          any time, also while AutoOrient runs.
 */
PGORIENT_API int32_t RotateOrientImage(RotateParam* rotateParam);

#ifdef __cplusplus
}
#endif

#endif /* PGORIENT_PGORIENT_H */
