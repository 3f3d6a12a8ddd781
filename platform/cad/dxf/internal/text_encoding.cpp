// Code page conversion of drawing strings with iconv, and the escapes of the
// DXF text format. Almost every string of a drawing is ASCII without a
// backslash; those leave here untouched after one scan.
#include "cad/dxf/internal/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cad/dxf/internal/producer_quirks.h"
#include "cad/dxf/internal/symbol_names.h"
#include "win32/codepage.h"

namespace standin::internal {

namespace {

struct CodePageName {
  std::string_view dwgCodePage;  // as $DWGCODEPAGE writes it, compared without case
  unsigned codePage;
};

constexpr CodePageName kDwgCodePages[] = {
    {"ANSI_874", 874},   {"ANSI_932", 932},   {"ANSI_936", 936},   {"ANSI_949", 949},
    {"ANSI_950", 950},   {"ANSI_1250", 1250}, {"ANSI_1251", 1251}, {"ANSI_1252", 1252},
    {"ANSI_1253", 1253}, {"ANSI_1254", 1254}, {"ANSI_1255", 1255}, {"ANSI_1256", 1256},
    {"ANSI_1257", 1257}, {"ANSI_1258", 1258}, {"ANSI_1361", 1361}, {"DOS437", 437},
    {"DOS850", 850},     {"DOS852", 852},     {"DOS855", 855},     {"DOS857", 857},
    {"DOS860", 860},     {"DOS861", 861},     {"DOS863", 863},     {"DOS864", 864},
    {"DOS865", 865},     {"DOS866", 866},     {"DOS869", 869},     {"DOS932", 932},
    {"DOS936", 936},     {"DOS949", 949},     {"DOS950", 950},     {"8859_1", 28591},
    {"ISO8859-1", 28591}, {"ISO_8859-1", 28591}, {"UTF-8", kCodePageUtf8}, {"UTF8", kCodePageUtf8},
};

// The iconv name of a Windows code page; nullptr when there is none.
const char* iconv_name(unsigned codePage) {
  switch (codePage) {
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1252: return "CP1252";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    case 1361: return "JOHAB";
    case 437: return "CP437";
    case 850: return "CP850";
    case 852: return "CP852";
    case 855: return "CP855";
    case 857: return "CP857";
    case 860: return "CP860";
    case 861: return "CP861";
    case 863: return "CP863";
    case 864: return "CP864";
    case 865: return "CP865";
    case 866: return "CP866";
    case 869: return "CP869";
    case 28591: return "ISO-8859-1";
    case kCodePageUtf8: return "UTF-8";
    default: return nullptr;
  }
}

// Double-byte code pages: a lead byte takes the next byte with it, and that
// trail byte may be a backslash.
bool is_double_byte(unsigned codePage) {
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
         codePage == 1361;
}

bool is_lead_byte(unsigned codePage, unsigned char byte) {
  if (codePage == 932) return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
  return byte >= 0x81 && byte <= 0xFE;
}

int hex_digit(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  return -1;
}

// Reads 4 hex digits at p; -1 when they are not there.
long hex4(const char32_t* p, std::size_t available) {
  if (available < 4) return -1;
  long value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const int digit = hex_digit(p[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// The code page of the n in \M+nXXXX.
unsigned mbcs_escape_code_page(char32_t n) {
  switch (n) {
    case '1': return 932;
    case '2': return 950;
    case '3': return 949;
    case '4': return 1361;
    case '5': return 936;
    default: return 0;
  }
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool decode_utf8(std::string_view raw, std::vector<char32_t>& out) {
  out.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
  const auto* end = p + raw.size();
  while (p < end) {
    const unsigned char b = *p;
    if (b < 0x80) {
      out.push_back(b);
      ++p;
      continue;
    }
    int extra;
    char32_t cp;
    char32_t min;
    if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07, min = 0x10000;
    } else {
      return false;
    }
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out.push_back(cp);
    p += extra + 1;
  }
  return true;
}

void append_utf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void append_unicode_escape(char32_t cp, std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\U+";
  int digits = cp > 0xFFFF ? (cp > 0xFFFFF ? 6 : 5) : 4;
  for (int i = digits - 1; i >= 0; --i) out += kHex[(cp >> (4 * i)) & 0xF];
}

}  // namespace

unsigned code_page_from_dwgcodepage(std::string_view name) {
  for (const CodePageName& entry : kDwgCodePages) {
    if (names_equal(entry.dwgCodePage, name)) return entry.codePage;
  }
  return 0;
}

// One iconv descriptor, closed with its owner.
class DxfTextDecoder::Converter {
 public:
  Converter(unsigned codePage, const char* to, const char* from) : m_codePage(codePage) {
    m_cd = iconv_open(to, from);
  }
  ~Converter() {
    if (valid()) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  unsigned codePage() const { return m_codePage; }
  iconv_t descriptor() const { return m_cd; }

 private:
  unsigned m_codePage;
  iconv_t m_cd;
};

bool is_supported_code_page(unsigned codePage) {
  const char* name = iconv_name(codePage);
  if (name == nullptr) return false;
  iconv_t cd = iconv_open("UTF-32LE", name);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

DxfTextDecoder::DxfTextDecoder(unsigned source, unsigned fallback, unsigned target)
    : m_target(target) {
  m_source = is_supported_code_page(source) ? source : target;
  m_fallback = is_supported_code_page(fallback) ? fallback : target;
  // The host's own conversion where it has the code page, so that the
  // drawing's strings match every other string the module sees.
  CPINFO info{};
  m_targetByHost = m_target != kCodePageUtf8 && GetCPInfo(m_target, &info) != FALSE;
  if (!m_targetByHost && m_target != kCodePageUtf8 && is_supported_code_page(m_target)) {
    m_toTarget = std::make_unique<Converter>(m_target, iconv_name(m_target), "UTF-32LE");
    if (!m_toTarget->valid()) m_toTarget.reset();
  }
}

DxfTextDecoder::~DxfTextDecoder() = default;

DxfTextDecoder::Converter* DxfTextDecoder::converter_from(unsigned codePage) {
  for (auto& converter : m_fromCodePages) {
    if (converter->codePage() == codePage) return converter->valid() ? converter.get() : nullptr;
  }
  const char* name = iconv_name(codePage);
  if (name == nullptr) return nullptr;
  m_fromCodePages.push_back(std::make_unique<Converter>(codePage, "UTF-32LE", name));
  return m_fromCodePages.back()->valid() ? m_fromCodePages.back().get() : nullptr;
}

bool DxfTextDecoder::decode_to_code_points(std::string_view raw, unsigned codePage,
                                           std::vector<char32_t>& out) {
  if (codePage == kCodePageUtf8) return decode_utf8(raw, out);
  out.clear();
  Converter* converter = converter_from(codePage);
  if (converter == nullptr) return false;
  iconv(converter->descriptor(), nullptr, nullptr, nullptr, nullptr);
  std::string buffer(4 * (raw.size() + 1), '\0');
  char* in = const_cast<char*>(raw.data());
  std::size_t inLeft = raw.size();
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t result = iconv(converter->descriptor(), &in, &inLeft, &outPtr, &outLeft);
    const std::size_t produced = (buffer.size() - outLeft) / 4;
    for (std::size_t i = 0; i < produced; ++i) {
      const auto* b = reinterpret_cast<const unsigned char*>(buffer.data() + 4 * i);
      out.push_back(static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) |
                                          (static_cast<char32_t>(b[3]) << 24)));
    }
    if (result != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // An invalid or incomplete sequence: one replacement character for the
    // byte, then go on after it.
    out.push_back(0xFFFD);
    ++in;
    --inLeft;
    iconv(converter->descriptor(), nullptr, nullptr, nullptr, nullptr);
  }
  return true;
}

void DxfTextDecoder::encode_code_point(char32_t cp, std::string& out) {
  if (!try_encode_code_point(cp, out)) append_unicode_escape(cp, out);
}

bool DxfTextDecoder::try_encode_code_point(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return true;
  }
  if (m_target == kCodePageUtf8) {
    append_utf8(cp, out);
    return true;
  }
  if (m_targetByHost && cp <= 0x10FFFF) {
    char16_t wide[2];
    int units = 1;
    if (cp >= 0x10000) {
      wide[0] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      wide[1] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      units = 2;
    } else {
      wide[0] = static_cast<char16_t>(cp);
    }
    char buffer[8];
    BOOL usedDefault = FALSE;
    const int written = WideCharToMultiByte(m_target, 0, wide, units, buffer, sizeof buffer, nullptr, &usedDefault);
    if (written > 0 && usedDefault == FALSE) {
      out.append(buffer, static_cast<std::size_t>(written));
      return true;
    }
    return false;
  }
  if (m_toTarget != nullptr) {
    unsigned char in[4] = {static_cast<unsigned char>(cp), static_cast<unsigned char>(cp >> 8),
                           static_cast<unsigned char>(cp >> 16), static_cast<unsigned char>(cp >> 24)};
    char buffer[16];
    char* inPtr = reinterpret_cast<char*>(in);
    std::size_t inLeft = sizeof in;
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(m_toTarget->descriptor(), nullptr, nullptr, nullptr, nullptr);
    if (iconv(m_toTarget->descriptor(), &inPtr, &inLeft, &outPtr, &outLeft) !=
            static_cast<std::size_t>(-1) &&
        inLeft == 0) {
      out.append(buffer, sizeof buffer - outLeft);
      return true;
    }
  }
  return false;
}

char32_t DxfTextDecoder::decode_mbcs_escape(unsigned codePage, unsigned bytes) {
  const char pair[2] = {static_cast<char>(bytes >> 8), static_cast<char>(bytes & 0xFF)};
  std::vector<char32_t> decoded;
  const std::string_view text = (bytes >> 8) == 0 ? std::string_view(pair + 1, 1) : std::string_view(pair, 2);
  if (!decode_to_code_points(text, codePage, decoded) || decoded.size() != 1 || decoded[0] == 0xFFFD) {
    return 0;
  }
  return decoded[0];
}

std::size_t DxfTextDecoder::match_escape(const char32_t* p, std::size_t available, char32_t& cp) {
  // p[0] is a backslash.
  if (available < 2) return 0;
  if (p[1] == '\\') {
    cp = 0;
    return 2;
  }
  if ((p[1] == 'U' || p[1] == 'u') && available >= 7 && p[2] == '+') {
    const long value = hex4(p + 3, available - 3);
    // Control characters stay escaped: a NUL would cut the string.
    if (value >= 0x20) {
      cp = static_cast<char32_t>(value);
      return 7;
    }
  }
  if ((p[1] == 'M' || p[1] == 'm') && available >= 8 && p[2] == '+') {
    const unsigned codePage = mbcs_escape_code_page(p[3]);
    const long bytes = hex4(p + 4, available - 4);
    if (codePage != 0 && bytes >= 0) {
      const char32_t value = decode_mbcs_escape(codePage, static_cast<unsigned>(bytes));
      if (value >= 0x20) {
        cp = value;
        return 8;
      }
    }
  }
  return 0;
}

std::string_view DxfTextDecoder::decode(std::string_view raw, std::string& scratch) {
  bool hasHigh = false;
  bool hasBackslash = false;
  for (char c : raw) {
    if (static_cast<unsigned char>(c) >= 0x80) hasHigh = true;
    if (c == '\\') hasBackslash = true;
  }
  if (!hasHigh && !hasBackslash) return raw;

  unsigned source = m_source;
  bool decoded = false;
  if (hasHigh && source == kCodePageUtf8) {
    decoded = decode_utf8(raw, m_codePoints);
    if (!decoded && kQuirkAnsiTextInUtf8Drawing) source = m_fallback;
  }
  if (source == m_target && !hasBackslash) return raw;

  scratch.clear();
  if (source == m_target) {
    // Same code page: only the escapes change; characters are copied as
    // bytes (double-byte characters whole, since a trail byte may be 0x5C).
    const bool dbcs = is_double_byte(source);
    for (std::size_t i = 0; i < raw.size();) {
      const auto byte = static_cast<unsigned char>(raw[i]);
      if (dbcs && is_lead_byte(source, byte) && i + 1 < raw.size()) {
        scratch.append(raw.data() + i, 2);
        i += 2;
        continue;
      }
      if (byte == '\\') {
        char32_t window[8];
        const std::size_t available = std::min<std::size_t>(8, raw.size() - i);
        for (std::size_t k = 0; k < available; ++k) window[k] = static_cast<unsigned char>(raw[i + k]);
        char32_t cp = 0;
        const std::size_t length = match_escape(window, available, cp);
        if (length != 0) {
          if (cp == 0 || !try_encode_code_point(cp, scratch)) scratch.append(raw.data() + i, length);
          i += length;
          continue;
        }
      }
      scratch += static_cast<char>(byte);
      ++i;
    }
    return scratch;
  }

  std::vector<char32_t>& text = m_codePoints;
  if (!decoded && !decode_to_code_points(raw, source, text)) return raw;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\\') {
      char32_t cp = 0;
      const std::size_t length = match_escape(text.data() + i, text.size() - i, cp);
      if (length != 0) {
        // A doubled backslash, or an escape the target cannot hold: as written
        // (the escape's characters are ASCII).
        if (cp == 0 || !try_encode_code_point(cp, scratch)) {
          for (std::size_t k = 0; k < length; ++k) scratch += static_cast<char>(text[i + k]);
        }
        i += length;
        continue;
      }
    }
    encode_code_point(text[i], scratch);
    ++i;
  }
  return scratch;
}

}  // namespace standin::internal
