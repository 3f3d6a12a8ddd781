// ANSI code page queries and the conversion APIs over the code page
// tables. Status: MB_COMPOSITE, MB_USEGLYPHCHARS and the WC_ composite
// flags are not implemented; there is no best-fit mapping, so
// WC_NO_BEST_FIT_CHARS changes nothing.
#include "win32/codepage.h"

#include "win32/internal/guard.h"
#include "win32/internal/code_page_table.h"
#include "win32/last_error.h"
#include "win32/locale.h"

#include <cstring>
#include <string>
#include <string_view>

using standin::internal::CodePageTable;
using standin::internal::Conversion;

namespace {

// Asked afresh on each call and never cached, so GetACP and GetOEMCP follow a change of UI
// language at once.
bool is_chinese_ui() { return standin::UiLanguage() == standin::kLanguageChineseSimplified; }

// The code page a conversion call names, or 0 when the stand-in lacks it.
UINT usable_code_page(UINT codePage) {
  const UINT resolved = standin::internal::resolve_code_page(codePage);
  // UTF-8 is accepted by its number, without needing a table. Any other page counts only when a
  // table for it exists, so callers may use the table of a non-UTF-8 result without a null test.
  if (resolved == standin::internal::kCodePageUtf8 || standin::internal::code_page_table(resolved)) {
    return resolved;
  }
  return 0;
}

// Both ranges are half-open, so buffers that merely touch do not overlap. With a at 100 for 10
// bytes and b at 110, the second test is 110 < 110 and the answer is false.
bool overlaps(const void* a, std::size_t aBytes, const void* b, std::size_t bBytes) {
  const auto* pa = static_cast<const char*>(a);
  const auto* pb = static_cast<const char*>(b);
  return pa < pb + bBytes && pb < pa + aBytes;
}

// The answer is built in a local record and copied out at the end, which keeps info untouched when
// the call fails.
BOOL get_cp_info(UINT codePage, LPCPINFO info) {
  const UINT cp = usable_code_page(codePage);
  if (!info || cp == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  CPINFO result{};
  result.DefaultChar[0] = '?';
  if (cp == standin::internal::kCodePageUtf8) {
    result.MaxCharSize = 4;
  } else if (standin::internal::code_page_table(cp)->isDoubleByte()) {
    result.MaxCharSize = 2;
    // One pair of bounds covers all lead bytes. The remaining entries are still zero from the
    // initialisation above, and those zeros end the list.
    result.LeadByte[0] = 0x81;
    result.LeadByte[1] = 0xFE;
  } else {
    result.MaxCharSize = 1;
  }
  *info = result;
  return TRUE;
}

BOOL is_dbcs_lead_byte(UINT codePage, BYTE testChar) {
  const UINT cp = usable_code_page(codePage);
  if (cp == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Only UTF-8 can come this far without a table. It has no lead bytes, so the answer is FALSE
  // with no error set.
  const CodePageTable* table = standin::internal::code_page_table(cp);
  return table && table->isLeadByte(testChar) ? TRUE : FALSE;
}

// Arguments are checked first, then the code page, then the flags. The text is converted into a
// temporary string before its size is compared with the buffer, so a failed call writes nothing
// and a short buffer never receives part of the text.
int multi_byte_to_wide_char(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteLength, LPWSTR wide,
                            int wideLength) {
  if (!multiByte || multiByteLength == 0 || multiByteLength < -1 || wideLength < 0 || (wideLength > 0 && !wide)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // With -1 the terminating zero is converted along with the text; an explicit length adds none.
  // For "abc", -1 yields 4 units ending in zero, while 3 yields 3 units without a terminator.
  const std::size_t inputBytes =
      multiByteLength == -1 ? std::strlen(multiByte) + 1 : static_cast<std::size_t>(multiByteLength);
  // wideLength counts UTF-16 units and is scaled to bytes here. The buffer's whole stated capacity
  // is tested, not just the part the result would fill.
  if (wideLength > 0 && overlaps(multiByte, inputBytes, wide, static_cast<std::size_t>(wideLength) * sizeof(WCHAR))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const UINT cp = usable_code_page(codePage);
  if (cp == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  constexpr DWORD kKnownFlags = MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
  // Precomposed and composite exclude each other. UTF-8 takes no flag but MB_ERR_INVALID_CHARS, so
  // even MB_PRECOMPOSED is refused for it.
  if ((flags & ~kKnownFlags) != 0 || (flags & (MB_PRECOMPOSED | MB_COMPOSITE)) == (MB_PRECOMPOSED | MB_COMPOSITE) ||
      (cp == standin::internal::kCodePageUtf8 && (flags & ~MB_ERR_INVALID_CHARS) != 0)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // These flags are valid but unsupported. They are tested after the validity check so that a bad
  // combination still reports ERROR_INVALID_FLAGS.
  if (flags & (MB_COMPOSITE | MB_USEGLYPHCHARS)) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return 0;
  }
  const Conversion mode = (flags & MB_ERR_INVALID_CHARS) ? Conversion::kFailOnInvalid : Conversion::kReplaceInvalid;
  std::u16string output;
  if (!standin::internal::decode_bytes(cp, std::string_view(multiByte, inputBytes), mode, output)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  const int needed = static_cast<int>(output.size());
  // The size query must be answered before the capacity test, which would otherwise reject it: a
  // needed size above 0 always exceeds a length of 0.
  if (wideLength == 0) {
    return needed;
  }
  if (needed > wideLength) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(wide, output.data(), output.size() * sizeof(WCHAR));
  return needed;
}

// Runs in the same order as multi_byte_to_wide_char, converting into a temporary string before the
// caller's buffer is touched. The extra work is choosing the replacement character and reporting
// its use.
int wide_char_to_multi_byte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR multiByte,
                            int multiByteLength, LPCSTR defaultChar, BOOL* usedDefaultChar) {
  if (!wide || wideLength == 0 || wideLength < -1 || multiByteLength < 0 || (multiByteLength > 0 && !multiByte)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A length of -1 turns into a huge unsigned value here and is replaced just below, before
  // anything uses it.
  std::size_t inputUnits = static_cast<std::size_t>(wideLength);
  if (wideLength == -1) {
    inputUnits = std::u16string_view(wide).size() + 1;
  }
  if (multiByteLength > 0 &&
      overlaps(wide, inputUnits * sizeof(WCHAR), multiByte, static_cast<std::size_t>(multiByteLength))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const UINT cp = usable_code_page(codePage);
  if (cp == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool isUtf8 = cp == standin::internal::kCodePageUtf8;
  if (isUtf8 && (defaultChar || usedDefaultChar)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  constexpr DWORD kCompositeFlags = WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR;
  constexpr DWORD kKnownFlags = kCompositeFlags | WC_ERR_INVALID_CHARS | WC_NO_BEST_FIT_CHARS;
  // WC_ERR_INVALID_CHARS is valid for UTF-8 alone, and it is the only flag UTF-8 takes.
  // WC_NO_BEST_FIT_CHARS therefore passes for the table pages but fails for UTF-8.
  if ((flags & ~kKnownFlags) != 0 || (isUtf8 && (flags & ~WC_ERR_INVALID_CHARS) != 0) ||
      (!isUtf8 && (flags & WC_ERR_INVALID_CHARS) != 0)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  if (flags & kCompositeFlags) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return 0;
  }
  // Only the first character of the default counts.
  std::string_view fallback = "?";
  if (defaultChar && defaultChar[0] != '\0') {
    const CodePageTable* table = standin::internal::code_page_table(cp);
    // A default character may itself be double-byte, and cutting it after the lead byte would put
    // half a character into the output. A lead byte with nothing behind it is used as a single
    // byte.
    const bool isPair =
        table && table->isLeadByte(static_cast<unsigned char>(defaultChar[0])) && defaultChar[1] != '\0';
    fallback = std::string_view(defaultChar, isPair ? 2 : 1);
  }
  const Conversion mode = (flags & WC_ERR_INVALID_CHARS) ? Conversion::kFailOnInvalid : Conversion::kReplaceInvalid;
  std::string output;
  bool usedDefault = false;
  if (!standin::internal::encode_text(cp, std::u16string_view(wide, inputUnits), mode, fallback, output,
                                      &usedDefault)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  const int needed = static_cast<int>(output.size());
  // A length of 0 is a size query and skips this test.
  if (multiByteLength > 0 && needed > multiByteLength) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Set for a size query as well, but left alone when the call fails, since every failure has
  // returned by now.
  if (usedDefaultChar) {
    *usedDefaultChar = usedDefault ? TRUE : FALSE;
  }
  if (multiByteLength == 0) {
    return needed;
  }
  std::memcpy(multiByte, output.data(), output.size());
  return needed;
}

}  // namespace

extern "C" {

UINT GetACP() { return is_chinese_ui() ? 936 : 1252; }
UINT GetOEMCP() { return is_chinese_ui() ? 936 : 437; }

BOOL IsDBCSLeadByte(BYTE testChar) { return IsDBCSLeadByteEx(CP_ACP, testChar); }

// A lead byte directly before the terminator counts as one byte. Stepping two would jump over the
// zero and let a scanning loop run past the end of the string.
LPSTR CharNextA(LPCSTR current) {
  if (!current || *current == '\0') {
    return const_cast<LPSTR>(current);
  }
  if (IsDBCSLeadByte(static_cast<BYTE>(*current)) && current[1] != '\0') {
    return const_cast<LPSTR>(current + 2);
  }
  return const_cast<LPSTR>(current + 1);
}

// Walks forward from start because a trail byte can have the value of a lead byte, so looking back
// from current cannot tell where a character begins. For B0 A1 78 in code page 936 with current at
// offset 3, the steps go 0, 2, and offset 2 is returned.
LPSTR CharPrevA(LPCSTR start, LPCSTR current) {
  if (!start || !current || current <= start) {
    return const_cast<LPSTR>(start);
  }
  LPCSTR at = start;
  for (;;) {
    // A pair counts only if its second byte lies before current. When current points into the
    // middle of a pair, the step is 1 and the start of that pair is returned.
    const std::ptrdiff_t step = IsDBCSLeadByte(static_cast<BYTE>(*at)) && at + 1 < current ? 2 : 1;
    if (at + step >= current) {
      return const_cast<LPSTR>(at);
    }
    at += step;
  }
}

BOOL GetCPInfo(UINT codePage, LPCPINFO info) {
  return standin::internal::guarded(FALSE, [&] { return get_cp_info(codePage, info); });
}

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar) {
  return standin::internal::guarded(FALSE, [&] { return is_dbcs_lead_byte(codePage, testChar); });
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteLength, LPWSTR wide,
                        int wideLength) {
  return standin::internal::guarded(
      0, [&] { return multi_byte_to_wide_char(codePage, flags, multiByte, multiByteLength, wide, wideLength); });
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR multiByte, int multiByteLength,
                        LPCSTR defaultChar, BOOL* usedDefaultChar) {
  return standin::internal::guarded(0, [&] {
    return wide_char_to_multi_byte(codePage, flags, wide, wideLength, multiByte, multiByteLength, defaultChar,
                                   usedDefaultChar);
  });
}

}  // extern "C"
