// Font realisation: Windows face names mapped to installed faces, metrics
// from the faces' own tables, glyphs rendered anti-aliased by FreeType.
//
// Windows faces are served by faces of the same metrics where they exist
// ("Arial" by Liberation Sans, "Times New Roman" by Liberation Serif,
// "Courier New" by Liberation Mono) and the dialog faces ("MS Sans Serif",
// "Tahoma", ...) by the same sans face; characters the face lacks come from a
// CJK face, as Windows' font linking does for Chinese text.
#include "win32/internal/font_engine.h"

#include "win32/codepage.h"
#include "win32/last_error.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

namespace standin::internal {
namespace {

enum class FaceClass { kSans, kSerif, kMono, kCjk };

struct WindowsFace {
  const char* name;
  FaceClass faceClass;
};

// Windows faces the stand-in knows, by the name GetTextFaceA reports.
constexpr WindowsFace kWindowsFaces[] = {
    {"Arial", FaceClass::kSans},
    {"Helvetica", FaceClass::kSans},
    {"MS Sans Serif", FaceClass::kSans},
    {"Microsoft Sans Serif", FaceClass::kSans},
    {"Tahoma", FaceClass::kSans},
    {"MS Shell Dlg", FaceClass::kSans},
    {"MS Shell Dlg 2", FaceClass::kSans},
    {"System", FaceClass::kSans},
    {"Times New Roman", FaceClass::kSerif},
    {"Times", FaceClass::kSerif},
    {"MS Serif", FaceClass::kSerif},
    {"Courier New", FaceClass::kMono},
    {"Courier", FaceClass::kMono},
    {"Fixedsys", FaceClass::kMono},
    {"Terminal", FaceClass::kMono},
    {"Lucida Console", FaceClass::kMono},
    {"SimSun", FaceClass::kCjk},
    {"NSimSun", FaceClass::kCjk},
    {"SimHei", FaceClass::kCjk},
    {"Microsoft YaHei", FaceClass::kCjk},
    {"\xCB\xCE\xCC\xE5", FaceClass::kCjk},          // SimSun's Chinese name in code page 936
    {"\xD0\xC2\xCB\xCE\xCC\xE5", FaceClass::kCjk},  // NSimSun's
    {"\xBA\xDA\xCC\xE5", FaceClass::kCjk},          // SimHei's
};

// The installed family that serves each class, and the Windows name a
// substituted face reports.
const char* served_family(FaceClass c) {
  switch (c) {
    case FaceClass::kSans: return "Liberation Sans";
    case FaceClass::kSerif: return "Liberation Serif";
    case FaceClass::kMono: return "Liberation Mono";
    case FaceClass::kCjk: return "WenQuanYi Zen Hei";
  }
  return "Liberation Sans";
}

const char* windows_name(FaceClass c) {
  switch (c) {
    case FaceClass::kSans: return "Arial";
    case FaceClass::kSerif: return "Times New Roman";
    case FaceClass::kMono: return "Courier New";
    case FaceClass::kCjk: return "SimSun";
  }
  return "Arial";
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

FaceClass class_from_request(const LOGFONTA& lf) {
  const int family = lf.lfPitchAndFamily & 0xF0;
  if (family == FF_ROMAN) return FaceClass::kSerif;
  if (family == FF_MODERN || (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH) return FaceClass::kMono;
  if (lf.lfCharSet == GB2312_CHARSET) return FaceClass::kCjk;
  return FaceClass::kSans;
}

FT_Library freetype() {
  // Never closed: faces live as long as the process.
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return library;
}

bool fontconfig_ready() {
  static const bool ready = FcInit() == FcTrue;
  return ready;
}

struct FaceFile {
  std::string path;
  int index = 0;
  bool familyMatches = false;  // the match carries the family asked for
  int weight = FW_NORMAL;      // OpenType weight class of the face
  bool italic = false;
};

// The installed face fontconfig picks for a family, weight and slant, or
// nullopt when there is no face at all. lang, when given, asks for coverage
// of that language and a face that really has the character probe.
std::optional<FaceFile> match_face(const char* family, int weight, bool italic, const char* lang = nullptr,
                                   char32_t probe = 0) {
  if (!fontconfig_ready()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return std::nullopt;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  if (lang != nullptr) {
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(lang));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
  }
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;

  std::optional<FaceFile> found;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
    FaceFile f;
    f.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) f.index = index;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
      if (equals_ignoring_case(reinterpret_cast<const char*>(name), family)) f.familyMatches = true;
    int fcWeight = 0;
    if (FcPatternGetInteger(match, FC_WEIGHT, 0, &fcWeight) == FcResultMatch)
      f.weight = FcWeightToOpenType(fcWeight);
    int slant = FC_SLANT_ROMAN;
    if (FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch) f.italic = slant != FC_SLANT_ROMAN;
    bool covers = true;
    if (probe != 0) {
      FcCharSet* chars = nullptr;
      covers = FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
               FcCharSetHasChar(chars, static_cast<FcChar32>(probe));
    }
    if (covers) found = std::move(f);
  }
  FcPatternDestroy(match);
  return found;
}

// The CJK face that lends its glyphs to every other face, looked up once.
const std::optional<FaceFile>& cjk_face_file() {
  static const std::optional<FaceFile> face = [] {
    // U+4E2D, a common Chinese character, proves the coverage.
    if (auto f = match_face(served_family(FaceClass::kCjk), FW_NORMAL, false, "zh-cn", 0x4E2D)) return f;
    return match_face("sans-serif", FW_NORMAL, false, "zh-cn", 0x4E2D);
  }();
  return face;
}

FT_Face open_face(const FaceFile& file) {
  FT_Library library = freetype();
  if (library == nullptr) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) return nullptr;
  return face;
}

long round_scaled(long units, int pixels, int unitsPerEm) {
  if (unitsPerEm <= 0) return 0;
  return std::lround(static_cast<double>(units) * pixels / unitsPerEm);
}

std::string key_of(const LOGFONTA& lf) {
  std::string key(reinterpret_cast<const char*>(&lf), offsetof(LOGFONTA, lfFaceName));
  const std::size_t n = strnlen(lf.lfFaceName, LF_FACESIZE);
  for (std::size_t i = 0; i < n; ++i) {
    const char c = lf.lfFaceName[i];
    key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return key;
}

constexpr int kMaxPixelSize = 1024;

// The average character width of the original OS/2 table definition: lower
// case letters and the space, weighted by their frequency in English. Faces
// that stand in for a Windows face report the width the Windows face's table
// holds, which was computed this way (newer faces average all glyphs).
struct LetterWeight {
  char letter;
  int weight;
};
constexpr LetterWeight kLetterWeights[] = {
    {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14}, {'h', 42}, {'i', 63},
    {'j', 3},  {'k', 6},  {'l', 35}, {'m', 20}, {'n', 56},  {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49},
    {'s', 56}, {'t', 71}, {'u', 31}, {'v', 10}, {'w', 18},  {'x', 3},  {'y', 18}, {'z', 2},  {' ', 166},
};

std::optional<long> weighted_average_width(FT_Face face) {
  long long total = 0;
  for (const LetterWeight& w : kLetterWeights) {
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(w.letter));
    FT_Fixed advance = 0;
    if (index == 0 || FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0) return std::nullopt;
    total += static_cast<long long>(advance) * w.weight;
  }
  return static_cast<long>(total / 1000);
}

}  // namespace

struct RealizedFont::Faces {
  FT_Face primary = nullptr;
  FT_Face fallback = nullptr;
  bool emboldenPrimary = false;
  bool slantPrimary = false;
  bool monochrome = false;
  ~Faces() {
    if (fallback != nullptr) FT_Done_Face(fallback);
    if (primary != nullptr) FT_Done_Face(primary);
  }
};

UINT code_page_of_charset(BYTE charSet) {
  switch (charSet) {
    case GB2312_CHARSET: return 936;
    case SYMBOL_CHARSET: return 1252;
    case OEM_CHARSET: return GetOEMCP();
    // ANSI_CHARSET reads the ANSI code page: on a Chinese system font
    // association shows double-byte text in ANSI fonts.
    default: return GetACP();
  }
}

RealizedFont::RealizedFont() : m_faces(std::make_unique<Faces>()) {}
RealizedFont::~RealizedFont() = default;

std::shared_ptr<RealizedFont> RealizedFont::Realize(const LOGFONTA& request) {
  static auto* cache = new std::map<std::string, std::shared_ptr<RealizedFont>>();
  const std::string key = key_of(request);
  auto it = cache->find(key);
  if (it != cache->end()) return it->second;
  std::shared_ptr<RealizedFont> font(new RealizedFont());
  font->Load(request);
  cache->emplace(key, font);
  return font;
}

void RealizedFont::Load(const LOGFONTA& lf) {
  const DWORD savedError = GetLastError();
  m_charSet = lf.lfCharSet;
  const std::string requested(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  const int weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 1, 1000);
  const bool italic = lf.lfItalic != 0;

  // Which face serves the request, and under which name.
  std::optional<FaceFile> file;
  FaceClass faceClass = class_from_request(lf);
  bool known = false;
  for (const WindowsFace& w : kWindowsFaces) {
    if (!requested.empty() && equals_ignoring_case(requested, w.name)) {
      faceClass = w.faceClass;
      m_faceName = w.name;
      known = true;
      break;
    }
  }
  if (!known && !requested.empty()) {
    auto own = match_face(requested.c_str(), weight, italic);
    if (own && own->familyMatches) {
      file = own;
      m_faceName = requested;
    }
  }
  if (!file) {
    if (m_faceName.empty()) m_faceName = windows_name(faceClass);
    if (faceClass == FaceClass::kCjk && cjk_face_file()) {
      file = cjk_face_file();
    } else {
      file = match_face(served_family(faceClass == FaceClass::kCjk ? FaceClass::kSans : faceClass), weight, italic);
    }
  }

  m_faces->monochrome = lf.lfQuality == NONANTIALIASED_QUALITY;
  if (file) m_faces->primary = open_face(*file);
  if (m_faces->primary != nullptr) {
    if (weight >= FW_SEMIBOLD && file->weight < FW_SEMIBOLD) m_faces->emboldenPrimary = true;
    if (italic && !file->italic) m_faces->slantPrimary = true;
    const auto& cjk = cjk_face_file();
    if (cjk && cjk->path != file->path) m_faces->fallback = open_face(*cjk);
  }

  // Size: a negative height is the em, a positive one the cell.
  FT_Face face = m_faces->primary;
  const int unitsPerEm = face != nullptr && face->units_per_EM > 0 ? face->units_per_EM : 2048;
  long winAscent = unitsPerEm * 905 / 1000;
  long winDescent = unitsPerEm * 212 / 1000;
  long avgWidth = unitsPerEm / 2;
  long lineGap = 0;
  long strikeoutPosition = unitsPerEm / 4;
  const TT_OS2* os2 = face != nullptr ? static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)) : nullptr;
  if (face != nullptr) {
    winAscent = face->ascender;
    winDescent = -face->descender;
    lineGap = std::max<long>(0, face->height - (face->ascender - face->descender));
  }
  if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    // Windows lays out lines by the OS/2 table's Windows metrics.
    const long hheaSpan = face->ascender - face->descender;
    winAscent = os2->usWinAscent;
    winDescent = os2->usWinDescent;
    lineGap = std::max<long>(0, face->height - hheaSpan - ((winAscent + winDescent) - hheaSpan));
    if (os2->xAvgCharWidth > 0) avgWidth = os2->xAvgCharWidth;
    if (os2->yStrikeoutPosition > 0) strikeoutPosition = os2->yStrikeoutPosition;
  }
  if (face != nullptr && known)
    if (std::optional<long> average = weighted_average_width(face)) avgWidth = *average;
  const long long height = lf.lfHeight;
  long long ppem = 12;
  if (height < 0) ppem = -height;
  if (height > 0) ppem = std::llround(static_cast<double>(height) * unitsPerEm / std::max<long>(1, winAscent + winDescent));
  m_ppem = static_cast<int>(std::clamp<long long>(ppem, 1, kMaxPixelSize));
  int xppem = m_ppem;
  if (lf.lfWidth != 0) {
    // lfWidth asks for that average character width.
    const double natural = std::max(1.0, static_cast<double>(avgWidth) * m_ppem / unitsPerEm);
    xppem = static_cast<int>(std::clamp<long long>(std::llround(m_ppem * std::abs(static_cast<double>(lf.lfWidth)) / natural), 1, kMaxPixelSize));
  }
  if (face != nullptr) FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(xppem), static_cast<FT_UInt>(m_ppem));
  if (m_faces->fallback != nullptr)
    FT_Set_Pixel_Sizes(m_faces->fallback, static_cast<FT_UInt>(xppem), static_cast<FT_UInt>(m_ppem));

  TEXTMETRICA& tm = m_metrics;
  tm.tmAscent = round_scaled(winAscent, m_ppem, unitsPerEm);
  tm.tmDescent = round_scaled(winDescent, m_ppem, unitsPerEm);
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - m_ppem);
  tm.tmExternalLeading = round_scaled(lineGap, m_ppem, unitsPerEm);
  tm.tmAveCharWidth = std::max<LONG>(1, round_scaled(avgWidth, xppem, unitsPerEm));
  tm.tmMaxCharWidth = face != nullptr ? round_scaled(face->bbox.xMax - face->bbox.xMin, xppem, unitsPerEm)
                                      : tm.tmAveCharWidth;
  tm.tmWeight = m_faces->emboldenPrimary || file == std::nullopt ? weight : std::max(file->weight, 1);
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x1E;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = italic ? 1 : 0;
  tm.tmUnderlined = lf.lfUnderline != 0 ? 1 : 0;
  tm.tmStruckOut = lf.lfStrikeOut != 0 ? 1 : 0;
  const bool fixed = face != nullptr ? FT_IS_FIXED_WIDTH(face) != 0 : faceClass == FaceClass::kMono;
  const BYTE family = faceClass == FaceClass::kSerif ? FF_ROMAN : faceClass == FaceClass::kMono ? FF_MODERN : FF_SWISS;
  // TMPF_FIXED_PITCH set means variable pitch.
  tm.tmPitchAndFamily = static_cast<BYTE>(family | TMPF_TRUETYPE | TMPF_VECTOR | (fixed ? 0 : TMPF_FIXED_PITCH));
  tm.tmCharSet = lf.lfCharSet;

  if (face != nullptr) {
    m_underlineOffset = std::max<int>(1, round_scaled(-face->underline_position, m_ppem, unitsPerEm));
    m_underlineThickness = std::max<int>(1, round_scaled(face->underline_thickness, m_ppem, unitsPerEm));
  } else {
    m_underlineOffset = std::max(1, tm.tmDescent / 2);
    m_underlineThickness = std::max(1, m_ppem / 14);
  }
  m_strikeoutOffset = std::max<int>(1, round_scaled(strikeoutPosition, m_ppem, unitsPerEm));
  SetLastError(savedError);
}

TEXTMETRICA RealizedFont::Metrics() const {
  TEXTMETRICA tm = m_metrics;
  if (m_charSet == DEFAULT_CHARSET) tm.tmCharSet = GetACP() == 936 ? GB2312_CHARSET : ANSI_CHARSET;
  return tm;
}

UINT RealizedFont::CodePage() const { return code_page_of_charset(m_charSet); }

const GlyphImage& RealizedFont::Glyph(char32_t code) {
  auto it = m_glyphs.find(code);
  if (it != m_glyphs.end()) return it->second;
  GlyphImage image;
  FT_Face face = m_faces->primary;
  if (face == nullptr) {
    // No face installed: an empty box of half an em.
    image.advance = std::max(1, m_ppem / 2);
    return m_glyphs.emplace(code, std::move(image)).first->second;
  }
  FT_UInt index = FT_Get_Char_Index(face, code);
  bool synthesize = true;
  if (index == 0 && m_faces->fallback != nullptr) {
    if (FT_UInt other = FT_Get_Char_Index(m_faces->fallback, code); other != 0) {
      face = m_faces->fallback;
      index = other;
      synthesize = false;
    }
  }
  const FT_Int32 loadFlags = FT_LOAD_DEFAULT | (m_faces->monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  if (FT_Load_Glyph(face, index, loadFlags) == 0) {
    FT_GlyphSlot slot = face->glyph;
    if (synthesize && m_faces->emboldenPrimary) FT_GlyphSlot_Embolden(slot);
    if (synthesize && m_faces->slantPrimary) FT_GlyphSlot_Oblique(slot);
    image.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, m_faces->monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& bm = slot->bitmap;
      image.left = slot->bitmap_left;
      image.top = slot->bitmap_top;
      image.width = static_cast<int>(bm.width);
      image.rows = static_cast<int>(bm.rows);
      image.coverage.assign(static_cast<std::size_t>(image.width) * image.rows, 0);
      for (int y = 0; y < image.rows; ++y) {
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < image.width; ++x) {
          std::uint8_t value = 0;
          if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            value = (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
          } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            value = bm.num_grays == 256 ? row[x] : static_cast<std::uint8_t>(row[x] * 255 / std::max(1, bm.num_grays - 1));
          }
          image.coverage[static_cast<std::size_t>(y) * image.width + x] = value;
        }
      }
    }
  }
  return m_glyphs.emplace(code, std::move(image)).first->second;
}

std::vector<TextChar> RealizedFont::Decode(std::string_view bytes) const {
  const DWORD savedError = GetLastError();
  const UINT codePage = CodePage();
  std::vector<TextChar> chars;
  chars.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const BYTE b = static_cast<BYTE>(bytes[i]);
    std::size_t length = 1;
    if (i + 1 < bytes.size() && IsDBCSLeadByteEx(codePage, b)) length = 2;
    WCHAR wide[2] = {0, 0};
    const int n = MultiByteToWideChar(codePage, 0, bytes.data() + i, static_cast<int>(length), wide, 2);
    char32_t code = b;  // a code page the platform lacks: Latin-1
    if (n >= 1) code = wide[0];
    chars.push_back(TextChar{code, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(length)});
    i += length;
  }
  SetLastError(savedError);
  return chars;
}

}  // namespace standin::internal

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps a block it allocates while parsing its configuration
// files without any pointer to it (a leak inside the library, not freed by
// FcFini either); every process that realises a font would report it.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif
