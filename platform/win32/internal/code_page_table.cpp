// Code page tables, built once from glibc's converters (CP1252, IBM437,
// CP936), and the conversion loops over them. Windows' 1252 leaves five
// bytes undefined in its table but still converts them to the C1 controls
// of the same number; glibc rejects them, so they are filled in here.
#include "win32/internal/code_page_table.h"

#include "win32/codepage.h"

#include <iconv.h>
#include <memory>

namespace standin::internal {
namespace {

// Trail bytes are indexed from 0x40 to 0xFE, so one lead byte's row in m_pairs has 191 slots.
// Slots whose trail value isTrailByte rejects are never filled and stay kUnmapped.
constexpr int kTrailCount = 0xFE - 0x40 + 1;

// Converts one byte sequence with the converter; the single UTF-16 unit it
// gives, or kUnmapped.
char16_t convert_one(iconv_t cd, const unsigned char* bytes, std::size_t length) {
  // The same converter handles sequence after sequence, so it goes back to its initial state
  // first; otherwise a rejected sequence could affect the next one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[2] = {static_cast<char>(bytes[0]), length > 1 ? static_cast<char>(bytes[1]) : '\0'};
  char out[8];
  char* inPtr = in;
  char* outPtr = out;
  std::size_t inLeft = length;
  std::size_t outLeft = sizeof out;
  // Accepts only a conversion that consumed all the input and wrote exactly two bytes. A character
  // that needs a surrogate pair writes four and so counts as unmapped, because a table entry holds
  // one UTF-16 unit.
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
      sizeof out - outLeft != 2) {
    return CodePageTable::kUnmapped;
  }
  const auto low = static_cast<unsigned char>(out[0]);
  const auto high = static_cast<unsigned char>(out[1]);
  return static_cast<char16_t>(low | high << 8);
}

// Checks nothing: callers must pass a value up to U+10FFFF that is not a surrogate. U+20AC takes
// the three-byte branch and gives E2 82 AC.
void append_utf8(std::string& output, char32_t cp) {
  if (cp < 0x80) {
    output += static_cast<char>(cp);
  } else if (cp < 0x800) {
    output += static_cast<char>(0xC0 | cp >> 6);
    output += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    output += static_cast<char>(0xE0 | cp >> 12);
    output += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    output += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    output += static_cast<char>(0xF0 | cp >> 18);
    output += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    output += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    output += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool is_high_surrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Decodes UTF-8 strictly (no overlong forms, no surrogates, at most
// U+10FFFF); each maximal invalid subsequence is one error.
bool decode_utf8(std::string_view input, Conversion mode, std::u16string& output) {
  std::size_t i = 0;
  while (i < input.size()) {
    const auto b0 = static_cast<unsigned char>(input[i]);
    if (b0 < 0x80) {
      output += static_cast<char16_t>(b0);
      ++i;
      continue;
    }
    int length = 0;
    char32_t cp = 0;
    // These bounds apply to the second byte only. Narrowing them rejects overlong forms after E0
    // and F0, surrogates after ED and values above U+10FFFF after F4.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only begin overlong forms, so they match no branch. Like stray continuation
    // bytes and F5 to FF, they keep length 0 and are invalid on their own.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
      cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      cp = b0 & 0x0F;
      if (b0 == 0xE0) low = 0xA0;
      if (b0 == 0xED) high = 0x9F;  // surrogates are not characters
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      cp = b0 & 0x07;
      if (b0 == 0xF0) low = 0x90;
      if (b0 == 0xF4) high = 0x8F;
    }
    // Counts the lead byte and the continuation bytes accepted so far, not the byte that broke the
    // sequence, which is then read afresh. E2 82 41 gives one U+FFFD for two bytes, then "A".
    std::size_t used = 1;
    bool valid = length != 0;
    for (int k = 1; valid && k < length; ++k) {
      if (i + k >= input.size()) {
        valid = false;
        break;
      }
      const auto b = static_cast<unsigned char>(input[i + k]);
      const unsigned char lo = k == 1 ? low : 0x80;
      const unsigned char hi = k == 1 ? high : 0xBF;
      if (b < lo || b > hi) {
        valid = false;
        break;
      }
      cp = cp << 6 | (b & 0x3F);
      ++used;
    }
    if (!valid) {
      if (mode == Conversion::kFailOnInvalid) {
        return false;
      }
      output += u'\xFFFD';
      i += used;
      continue;
    }
    if (cp >= 0x10000) {
      // Removing 0x10000 leaves 20 bits, ten for each surrogate. U+1F600 becomes 0xF600, which
      // splits into D83D and DE00.
      cp -= 0x10000;
      output += static_cast<char16_t>(0xD800 | cp >> 10);
      output += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    } else {
      output += static_cast<char16_t>(cp);
    }
    i += used;
  }
  return true;
}

// A surrogate without its partner either stops the conversion or becomes U+FFFD, and the unit
// after it is still examined separately.
bool encode_utf8(std::u16string_view input, Conversion mode, std::string& output) {
  for (std::size_t i = 0; i < input.size(); ++i) {
    const char16_t u = input[i];
    if (is_high_surrogate(u) && i + 1 < input.size() && is_low_surrogate(input[i + 1])) {
      append_utf8(output, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (input[i + 1] - 0xDC00));
      ++i;
    } else if (is_high_surrogate(u) || is_low_surrogate(u)) {
      if (mode == Conversion::kFailOnInvalid) {
        return false;
      }
      append_utf8(output, 0xFFFD);
    } else {
      append_utf8(output, u);
    }
  }
  return true;
}

}  // namespace

bool CodePageTable::isLeadByte(unsigned char byte) const { return m_isDoubleByte && byte >= 0x81 && byte <= 0xFE; }

char16_t CodePageTable::pair(unsigned char lead, unsigned char trail) const {
  // This check also keeps the index in range: a single-byte table has no lead bytes, so its empty
  // m_pairs is never read.
  if (!isLeadByte(lead) || !isTrailByte(trail)) {
    return kUnmapped;
  }
  return m_pairs[static_cast<std::size_t>(lead - 0x81) * kTrailCount + (trail - 0x40)];
}

// Returns a table the caller owns, or nullptr if the converter cannot be opened. Every entry is
// computed here, so lookups never need the converter again.
const CodePageTable* CodePageTable::Build(UINT id, const char* converterName, bool isDoubleByte) {
  iconv_t cd = iconv_open("UTF-16LE", converterName);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    return nullptr;
  }
  auto table = std::make_unique<CodePageTable>();
  table->m_id = id;
  // Must be set before the loop below, because isLeadByte reads it to decide which bytes are
  // characters by themselves.
  table->m_isDoubleByte = isDoubleByte;
  // One entry for each possible char16_t, so any UTF-16 unit can index it directly.
  table->m_fromWide.assign(0x10000, static_cast<char16_t>(kNoBytes));
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    char16_t ch = kUnmapped;
    if (!table->isLeadByte(byte)) {
      ch = convert_one(cd, &byte, 1);
      // Runs before the reverse entry is stored, so a filled-in byte converts both ways: 0x81 to
      // U+0081 and back.
      if (ch == kUnmapped && id == 1252 && byte >= 0x80 && byte <= 0x9F) {
        ch = byte;
      }
    }
    table->m_single[b] = ch;
    // The first byte sequence found for a character wins. Single bytes come before pairs and both
    // run in ascending order, so duplicates encode to the lowest value.
    if (ch != kUnmapped && table->m_fromWide[ch] == kNoBytes) {
      table->m_fromWide[ch] = byte;
    }
  }
  if (isDoubleByte) {
    table->m_pairs.assign(static_cast<std::size_t>(0xFE - 0x81 + 1) * kTrailCount, kUnmapped);
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        if (!isTrailByte(static_cast<unsigned char>(trail))) {
          continue;
        }
        const unsigned char bytes[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
        const char16_t ch = convert_one(cd, bytes, 2);
        table->m_pairs[static_cast<std::size_t>(lead - 0x81) * kTrailCount + (trail - 0x40)] = ch;
        if (ch != kUnmapped && table->m_fromWide[ch] == kNoBytes) {
          // A pair packs to 0x8140 or more, which lets encode_text recognise two-byte characters
          // by a value above 0xFF.
          table->m_fromWide[ch] = static_cast<char16_t>(lead << 8 | trail);
        }
      }
    }
  }
  iconv_close(cd);
  return table.release();
}

// Turns the symbolic ids into real code page numbers; other ids pass through, supported or not.
// The conversion functions here do not call it, so symbolic ids must be resolved beforehand.
UINT resolve_code_page(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP:
      return GetACP();
    case CP_OEMCP:
      return GetOEMCP();
    default:
      return codePage;
  }
}

// Returns nullptr for an id without a table. A failed build is remembered as nullptr and not tried
// again.
const CodePageTable* code_page_table(UINT codePage) {
  // Built on first use and kept for the life of the process.
  static const CodePageTable* const s_1252 = CodePageTable::Build(1252, "CP1252", false);
  switch (codePage) {
    case 1252:
      return s_1252;
    case 437: {
      static const CodePageTable* const s_437 = CodePageTable::Build(437, "IBM437", false);
      return s_437;
    }
    case 936: {
      static const CodePageTable* const s_936 = CodePageTable::Build(936, "CP936", true);
      return s_936;
    }
    default:
      return nullptr;
  }
}

bool decode_bytes(UINT codePage, std::string_view input, Conversion mode, std::u16string& output) {
  // Clearing comes first, so input must not be a view of output's own storage.
  output.clear();
  if (codePage == kCodePageUtf8) {
    return decode_utf8(input, mode, output);
  }
  const CodePageTable* table = code_page_table(codePage);
  if (!table) {
    return false;
  }
  std::size_t i = 0;
  while (i < input.size()) {
    const auto byte = static_cast<unsigned char>(input[i]);
    char16_t ch;
    std::size_t used = 1;
    if (table->isLeadByte(byte)) {
      const bool hasTrail =
          i + 1 < input.size() && CodePageTable::isTrailByte(static_cast<unsigned char>(input[i + 1]));
      // An undefined pair is one bad character; a lead byte without a trail
      // byte is one bad byte, and what follows it is read afresh.
      ch = hasTrail ? table->pair(byte, static_cast<unsigned char>(input[i + 1])) : CodePageTable::kUnmapped;
      used = hasTrail ? 2 : 1;
    } else {
      ch = table->single(byte);
    }
    if (ch == CodePageTable::kUnmapped) {
      if (mode == Conversion::kFailOnInvalid) {
        return false;
      }
      // Table code pages substitute a question mark, whereas the UTF-8 path substitutes U+FFFD.
      ch = u'?';
    }
    output += ch;
    i += used;
  }
  return true;
}

// The mode matters only for UTF-8. With a table, a character without bytes is replaced by
// defaultChar and reported through usedDefault, which may be null; the UTF-8 path leaves that flag
// false.
bool encode_text(UINT codePage, std::u16string_view input, Conversion mode, std::string_view defaultChar,
                 std::string& output, bool* usedDefault) {
  output.clear();
  if (usedDefault) {
    *usedDefault = false;
  }
  if (codePage == kCodePageUtf8) {
    return encode_utf8(input, mode, output);
  }
  const CodePageTable* table = code_page_table(codePage);
  if (!table) {
    return false;
  }
  for (std::size_t i = 0; i < input.size(); ++i) {
    const char16_t u = input[i];
    std::uint16_t bytes = CodePageTable::kNoBytes;
    if (is_high_surrogate(u) && i + 1 < input.size() && is_low_surrogate(input[i + 1])) {
      ++i;  // no code page here holds characters beyond the BMP: one default character
    } else if (!is_high_surrogate(u) && !is_low_surrogate(u)) {
      bytes = table->bytesOf(u);
    }
    if (bytes == CodePageTable::kNoBytes) {
      // The whole string is appended, so it may be empty or longer than one byte.
      output += defaultChar;
      if (usedDefault) {
        *usedDefault = true;
      }
    } else if (bytes > 0xFF) {
      output += static_cast<char>(bytes >> 8);
      output += static_cast<char>(bytes & 0xFF);
    } else {
      output += static_cast<char>(bytes);
    }
  }
  return true;
}

// In replacing mode the conversion fails only when the active code page is neither UTF-8 nor
// backed by a table; the result is then empty.
std::string wide_to_ansi(std::u16string_view text) {
  std::string output;
  if (!encode_text(GetACP(), text, Conversion::kReplaceInvalid, "?", output, nullptr)) {
    output.clear();
  }
  return output;
}

std::u16string ansi_to_wide(std::string_view text) {
  std::u16string output;
  if (!decode_bytes(GetACP(), text, Conversion::kReplaceInvalid, output)) {
    output.clear();
  }
  return output;
}

// Returns the length of the longest prefix within maxBytes that splits no character, possibly 0.
// It scans from the start because a double-byte trail can look like a lead byte. In code page 936,
// 41 B0 A1 with a limit of 2 gives 1.
std::size_t fit_to_boundary(UINT codePage, std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) {
    return text.size();
  }
  const CodePageTable* table = code_page_table(codePage);
  std::size_t end = 0;
  while (end < text.size()) {
    std::size_t step = 1;
    const auto byte = static_cast<unsigned char>(text[end]);
    if (codePage == kCodePageUtf8) {
      // Continuation bytes stay with the byte before them, so E2 82 AC 41 with a limit of 2 gives
      // 0.
      while (end + step < text.size() && (static_cast<unsigned char>(text[end + step]) & 0xC0) == 0x80) {
        ++step;
      }
    } else if (table && table->isLeadByte(byte) && end + 1 < text.size()) {
      step = 2;
    }
    // The text is longer than maxBytes here, so the loop always ends at this break.
    if (end + step > maxBytes) {
      break;
    }
    end += step;
  }
  return end;
}

}  // namespace standin::internal
