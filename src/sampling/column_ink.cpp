// ColumnInk: columns counted a block of bytes at a time, each row's bytes
// spread into one byte-wide counter per column.
#include "sampling/column_ink.h"

#include <cstring>

namespace pgorient {

namespace {

// A lane of eight bits per column counts up to 255 rows before it is added
// to the column's count; shorter batches let a count stop near its limit.
constexpr int32_t kBatchRows = 64;

// Byte b spread over eight lanes: lane i (bits 8i..8i+7) holds pixel i of b,
// pixel 0 being the most significant bit.
struct SpreadTable {
  uint64_t lanes[256];
};

constexpr SpreadTable MakeSpreadTable() {
  SpreadTable t{};
  for (int b = 0; b < 256; ++b) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
      if ((b & (0x80 >> i)) != 0) v |= uint64_t{1} << (8 * i);
    }
    t.lanes[b] = v;
  }
  return t;
}

constexpr SpreadTable kSpread = MakeSpreadTable();

void StartBlock(ColumnInk* ink, int32_t byte) {
  if (ink->direction > 0) {
    ink->blockByte = byte;
    const int32_t room = ink->lastByte - byte + 1;
    ink->blockBytes = room < 8 ? room : 8;
  } else {
    ink->blockByte = byte - 7 > ink->firstByte ? byte - 7 : ink->firstByte;
    ink->blockBytes = byte - ink->blockByte + 1;
  }
  ink->nextRow = ink->fromRow;
  std::memset(ink->counts, 0, sizeof ink->counts);
}

// Adds the next batch of rows to the counts of the block's columns.
void CountBatch(ColumnInk* ink) {
  const int32_t room = ink->toRow - ink->nextRow;
  const int32_t end = ink->nextRow + (room < kBatchRows ? room : kBatchRows);
  const int32_t bytes = ink->blockBytes;
  uint64_t lanes[8] = {};
  uint64_t any = 0;
  for (int32_t y = ink->nextRow; y < end; ++y) {
    const uint8_t* p = ink->rows[y] + ink->blockByte;
    uint64_t word = 0;
    if (bytes == 8) {
      std::memcpy(&word, p, sizeof word);
    } else {
      for (int32_t k = 0; k < bytes; ++k) word |= p[k];
    }
    if (word == 0) continue;
    any |= word;
    for (int32_t k = 0; k < bytes; ++k) lanes[k] += kSpread.lanes[p[k]];
  }
  ink->nextRow = end;
  if (any == 0) return;
  for (int32_t k = 0; k < bytes; ++k) {
    for (int32_t i = 0; i < 8; ++i) {
      ink->counts[8 * k + i] += static_cast<int32_t>((lanes[k] >> (8 * i)) & 0xFFu);
    }
  }
}

}  // namespace

void StartColumnInk(ColumnInk* ink, const uint8_t* const* rows, int32_t fromRow, int32_t toRow,
                    int32_t firstColumn, int32_t lastColumn, int32_t limit, int32_t direction) {
  ink->rows = rows;
  ink->fromRow = fromRow;
  ink->toRow = toRow;
  ink->firstByte = firstColumn >> 3;
  ink->lastByte = lastColumn >> 3;
  ink->limit = limit;
  ink->direction = direction;
  ink->blockByte = 0;
  ink->blockBytes = 0;
  ink->nextRow = fromRow;
}

int32_t CountColumnInk(ColumnInk* ink, int32_t x) {
  if (ink->limit <= 0) return 0;
  const int32_t byte = x >> 3;
  if (byte < ink->blockByte || byte >= ink->blockByte + ink->blockBytes) StartBlock(ink, byte);
  const int32_t* count = &ink->counts[x - 8 * ink->blockByte];
  while (*count < ink->limit && ink->nextRow < ink->toRow) CountBatch(ink);
  return *count < ink->limit ? *count : ink->limit;
}

}  // namespace pgorient
