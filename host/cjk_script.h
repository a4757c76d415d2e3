// Which script a recognized symbol belongs to: Han ideographs, kana,
// hangul, or none of them (Latin letters, digits, marks of any script).
#ifndef PGORIENT_HOST_CJK_SCRIPT_H
#define PGORIENT_HOST_CJK_SCRIPT_H

namespace pgorient_host {

inline bool IsKana(char16_t code) { return code >= 0x3040 && code <= 0x30FF; }

inline bool IsHangul(char16_t code) {
  return (code >= 0xAC00 && code <= 0xD7AF) || (code >= 0x1100 && code <= 0x11FF) ||
         (code >= 0x3130 && code <= 0x318F);
}

inline bool IsHan(char16_t code) {
  return (code >= 0x3400 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF);
}

inline bool IsCjk(char16_t code) { return IsHan(code) || IsKana(code) || IsHangul(code); }

}  // namespace pgorient_host

#endif  // PGORIENT_HOST_CJK_SCRIPT_H
