// Text conversions and name comparison of the registry.
#include "win32/internal/registry_text.h"

#include <algorithm>

#include "win32/codepage.h"

namespace standin::internal {

// Converts registry text between the ANSI code page, UTF-8 and UTF-16, and defines when two names
// are equal. The two directions of UTF-8 differ in strictness: utf8_to_wide refuses malformed
// input, while wide_to_utf8 cannot fail and replaces what it cannot encode. compare_names rests on
// fold_case, and the sorted subkeys rest on compare_names, so a change to the folding changes both
// lookup and order.
std::u16string ansi_to_key_text(std::string_view ansi) {
  if (ansi.empty()) return {};
  const int length = static_cast<int>(ansi.size());
  const int needed = MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, nullptr, 0);
  if (needed <= 0) return std::u16string(ansi.size(), u'\xFFFD');
  std::u16string wide(static_cast<size_t>(needed), u'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, wide.data(), needed);
  return wide;
}

std::string key_text_to_ansi(std::u16string_view wide) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int needed =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  // A failed conversion still gives text of the same length, so a non-empty name does not turn
  // into the empty name of the default value.
  if (needed <= 0) return std::string(wide.size(), '?');
  std::string ansi(static_cast<size_t>(needed), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), length, ansi.data(), needed, nullptr, nullptr);
  return ansi;
}

bool utf8_to_wide(std::string_view utf8, std::u16string* out) {
  out->clear();
  // Enough for any input, as no UTF-8 sequence yields more units than it has bytes.
  out->reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out->push_back(lead);
      ++i;
      continue;
    }
    int trail = 0;
    char32_t code = 0;
    // The smallest code that needs this many bytes. It rejects overlong forms: C0 80 decodes to 0,
    // which is below 0x80.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
      trail = 1, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      trail = 2, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      trail = 3, code = lead & 0x07, minimum = 0x10000;
    } else {
      return false;
    }
    // Ensures that the trail bytes exist before they are read.
    if (utf8.size() - i <= static_cast<size_t>(trail)) return false;
    for (int k = 1; k <= trail; ++k) {
      const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    // Codes above U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, whose upper bits give
    // D83D and lower ten bits DE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      out->push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out->push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out->push_back(static_cast<char16_t>(code));
    }
    i += trail + 1;
  }
  return true;
}

std::string wide_to_utf8(std::u16string_view wide) {
  std::string utf8;
  utf8.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    char32_t code = wide[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      // A surrogate without its partner has no valid UTF-8 form.
      code = 0xFFFD;
    }
    if (code < 0x80) {
      utf8.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      utf8.push_back(static_cast<char>(0xC0 | (code >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
      utf8.push_back(static_cast<char>(0xE0 | (code >> 12)));
      utf8.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      utf8.push_back(static_cast<char>(0xF0 | (code >> 18)));
      utf8.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return utf8;
}

bool is_well_formed_utf16(std::u16string_view wide) {
  for (size_t i = 0; i < wide.size(); ++i) {
    const char16_t c = wide[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= wide.size() || wide[i + 1] < 0xDC00 || wide[i + 1] > 0xDFFF) return false;
      // Skips the low surrogate just checked, which would fail on its own.
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

// Maps one unit to one unit, mostly small letters to capitals, so names of different lengths are
// never equal. Units outside the listed ranges stay as they are.
char16_t fold_case(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
  // Latin-1: the small letters U+00E0..U+00FE except the division sign.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  if (c == 0xFF) return 0x178;
  // Latin Extended-A pairs capital and small letters; the dotted and dotless i
  // and the long s have no simple partner.
  if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
    // Capitals are even in these ranges, so clearing the lowest bit gives the capital: U+0101
    // becomes U+0100.
    return static_cast<char16_t>(c & ~1u);
  }
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
    // Here the capitals are odd: U+013A becomes U+0139.
    return (c & 1u) ? c : static_cast<char16_t>(c - 1);
  }
  if (c == 0x3C2) return 0x3A3;  // Final sigma.
  if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB))
    return static_cast<char16_t>(c - 0x20);
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 0x20);
  return c;
}

// Compares folded units, so Software equals SOFTWARE. When one name begins the other, the shorter
// comes first: Run before RunOnce.
int compare_names(std::u16string_view a, std::u16string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const char16_t x = fold_case(a[i]);
    const char16_t y = fold_case(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Zero counts too, so an embedded terminator is caught.
bool has_control_character(std::u16string_view name) {
  return std::any_of(name.begin(), name.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; });
}

}  // namespace standin::internal
