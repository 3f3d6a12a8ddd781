// The stand-in's code pages as tables, and the one conversion routine in
// each direction that MultiByteToWideChar, WideCharToMultiByte, LoadStringA
// and the rest of the platform share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "win32/win32_types.h"

namespace standin::internal {

inline constexpr UINT kCodePageUtf8 = 65001;

// A single- or double-byte Windows code page: 1252, 437 or 936.
class CodePageTable {
 public:
  static constexpr char16_t kUnmapped = 0xFFFF;
  static constexpr std::uint16_t kNoBytes = 0xFFFF;

  UINT id() const { return m_id; }
  bool isDoubleByte() const { return m_isDoubleByte; }
  bool isLeadByte(unsigned char byte) const;
  static bool isTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }
  // The character of a single byte, or kUnmapped.
  char16_t single(unsigned char byte) const { return m_single[byte]; }
  // The character of a lead and trail byte, or kUnmapped.
  char16_t pair(unsigned char lead, unsigned char trail) const;
  // The bytes of a character: one byte (< 0x100) or lead << 8 | trail; or
  // kNoBytes when the code page has no such character.
  std::uint16_t bytesOf(char16_t ch) const { return m_fromWide[ch]; }

  // Builds the table from the system's converter; nullptr when it is missing.
  static const CodePageTable* Build(UINT id, const char* converterName, bool isDoubleByte);

 private:
  UINT m_id = 0;
  bool m_isDoubleByte = false;
  char16_t m_single[256] = {};
  std::u16string m_pairs;     // (lead - 0x81) * 191 + (trail - 0x40)
  std::u16string m_fromWide;  // indexed by UTF-16 unit, values as bytesOf
};

// CP_ACP, CP_THREAD_ACP and CP_OEMCP become the current code page numbers;
// other values are returned unchanged.
UINT resolve_code_page(UINT codePage);
// The table of a code page (after resolve_code_page), or nullptr when the
// stand-in does not have it. UTF-8 has no table.
const CodePageTable* code_page_table(UINT codePage);

enum class Conversion { kReplaceInvalid, kFailOnInvalid };

// Decodes bytes of a code page (a table's, or UTF-8). Invalid input becomes
// "?" (U+FFFD for UTF-8) under kReplaceInvalid; under kFailOnInvalid the
// result is false. output is replaced.
bool decode_bytes(UINT codePage, std::string_view input, Conversion mode, std::u16string& output);

// Encodes UTF-16 text. Under kReplaceInvalid a character the code page
// lacks becomes defaultChar (a lone surrogate in UTF-8 becomes U+FFFD) and
// usedDefault is set; under kFailOnInvalid a lone surrogate in UTF-8 makes
// the result false. output is replaced.
bool encode_text(UINT codePage, std::u16string_view input, Conversion mode, std::string_view defaultChar,
                 std::string& output, bool* usedDefault);

// UTF-16 to the current ANSI code page, unmappable characters as "?".
std::string wide_to_ansi(std::u16string_view text);
// The current ANSI code page to UTF-16, invalid bytes as "?".
std::u16string ansi_to_wide(std::string_view text);

// The length of the prefix of text (in bytes) that holds at most maxBytes
// bytes and ends on a character boundary of the code page.
std::size_t fit_to_boundary(UINT codePage, std::string_view text, std::size_t maxBytes);

}  // namespace standin::internal
