// The standard font object: IFont's properties, the GDI font made from them,
// and IFontDisp's late-bound access to the same properties.
//
// Status: QueryTextMetrics and SetHdc give E_NOTIMPL; no property-change
// notifications are sent; GetTypeInfo has no type information to give.
#include "com/ole_font.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "com/internal/com_guard.h"
#include "com/internal/ref_count.h"
#include "com/internal/text.h"
#include "win32/gdi.h"

using standin::internal::com_guarded;

namespace {

struct FontProperties {
  std::u16string name;
  LONGLONG size = 0;  // Points in ten-thousandths.
  SHORT weight = FW_NORMAL;
  SHORT charset = ANSI_CHARSET;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;

  bool operator==(const FontProperties&) const = default;
};

struct PropertyName {
  const char* name;
  DISPID id;
};
constexpr PropertyName kProperties[] = {
    {"Name", DISPID_FONT_NAME},     {"Size", DISPID_FONT_SIZE},
    {"Bold", DISPID_FONT_BOLD},     {"Italic", DISPID_FONT_ITALIC},
    {"Underline", DISPID_FONT_UNDER}, {"Strikethrough", DISPID_FONT_STRIKE},
    {"Weight", DISPID_FONT_WEIGHT}, {"Charset", DISPID_FONT_CHARSET},
};

bool same_name_ignoring_case(const OLECHAR* a, const char* b) {
  for (; *a != 0 && *b != 0; ++a, ++b) {
    auto lower = [](char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    if (lower(*a) != lower(static_cast<unsigned char>(*b))) return false;
  }
  return *a == 0 && *b == 0;
}

int screen_pixels_per_inch() {
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return 96;
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : 96;
}

class FontObject final : public IFont, public IFontDisp {
 public:
  explicit FontObject(FontProperties properties) : m_properties(std::move(properties)) {}

  // IUnknown, shared by both bases; the identity is the IFont pointer.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) noexcept override {
    IUnknown* found = nullptr;
    if (iid == IID_IUnknown || iid == IID_IFont) {
      found = static_cast<IFont*>(this);
    } else if (iid == IID_IDispatch || iid == IID_IFontDisp) {
      found = static_cast<IFontDisp*>(this);
    }
    return standin::internal::answer_query(found, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return m_references.add(); }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return m_references.release([this] { delete this; }); }

  HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) noexcept override {
    if (name == nullptr) return E_POINTER;
    *name = standin::AllocBstr(m_properties.name);
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE put_Name(BSTR name) noexcept override {
    if (name == nullptr || SysStringLen(name) == 0) return E_INVALIDARG;
    return com_guarded([&] {
      // Up to an embedded zero, as the face name is a C string further on.
      std::u16string text(name, SysStringLen(name));
      text.resize(std::min(text.size(), text.find(u'\0')));
      if (text.empty()) return E_INVALIDARG;
      return Change([&](FontProperties& p) { p.name = std::move(text); });
    });
  }
  HRESULT STDMETHODCALLTYPE get_Size(CY* size) noexcept override {
    if (size == nullptr) return E_POINTER;
    size->int64 = m_properties.size;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Size(CY size) noexcept override {
    if (size.int64 <= 0) return CTL_E_INVALIDPROPERTYVALUE;
    return Change([&](FontProperties& p) { p.size = size.int64; });
  }
  HRESULT STDMETHODCALLTYPE get_Bold(BOOL* bold) noexcept override {
    if (bold == nullptr) return E_POINTER;
    *bold = m_properties.weight >= FW_SEMIBOLD ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Bold(BOOL bold) noexcept override {
    return Change([&](FontProperties& p) { p.weight = bold ? FW_BOLD : FW_NORMAL; });
  }
  HRESULT STDMETHODCALLTYPE get_Italic(BOOL* italic) noexcept override { return GetFlag(m_properties.italic, italic); }
  HRESULT STDMETHODCALLTYPE put_Italic(BOOL italic) noexcept override {
    return Change([&](FontProperties& p) { p.italic = italic != FALSE; });
  }
  HRESULT STDMETHODCALLTYPE get_Underline(BOOL* underline) noexcept override {
    return GetFlag(m_properties.underline, underline);
  }
  HRESULT STDMETHODCALLTYPE put_Underline(BOOL underline) noexcept override {
    return Change([&](FontProperties& p) { p.underline = underline != FALSE; });
  }
  HRESULT STDMETHODCALLTYPE get_Strikethrough(BOOL* strikethrough) noexcept override {
    return GetFlag(m_properties.strikethrough, strikethrough);
  }
  HRESULT STDMETHODCALLTYPE put_Strikethrough(BOOL strikethrough) noexcept override {
    return Change([&](FontProperties& p) { p.strikethrough = strikethrough != FALSE; });
  }
  HRESULT STDMETHODCALLTYPE get_Weight(SHORT* weight) noexcept override {
    if (weight == nullptr) return E_POINTER;
    *weight = m_properties.weight;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Weight(SHORT weight) noexcept override {
    return Change([&](FontProperties& p) { p.weight = weight; });
  }
  HRESULT STDMETHODCALLTYPE get_Charset(SHORT* charset) noexcept override {
    if (charset == nullptr) return E_POINTER;
    *charset = m_properties.charset;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Charset(SHORT charset) noexcept override {
    return Change([&](FontProperties& p) { p.charset = charset; });
  }

  HRESULT STDMETHODCALLTYPE get_hFont(HFONT* font) noexcept override {
    if (font == nullptr) return E_POINTER;
    *font = nullptr;
    return com_guarded([&]() -> HRESULT {
      if (m_font == nullptr) {
        const LOGFONTA description = Describe();
        m_font = CreateFontIndirectA(&description);
        if (m_font == nullptr) return E_FAIL;
      }
      *font = m_font;
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE Clone(IFont** copy) noexcept override {
    if (copy == nullptr) return E_POINTER;
    *copy = nullptr;
    return com_guarded([&]() -> HRESULT {
      auto* clone = new FontObject(m_properties);
      clone->m_ratioLogical = m_ratioLogical;
      clone->m_ratioHimetric = m_ratioHimetric;
      *copy = static_cast<IFont*>(clone);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE IsEqual(IFont* other) noexcept override {
    if (other == nullptr) return E_POINTER;
    return com_guarded([&]() -> HRESULT {
      FontProperties theirs;
      standin::UniqueBstr name;
      CY size{};
      BOOL italic = FALSE, underline = FALSE, strikethrough = FALSE;
      if (FAILED(other->get_Name(name.put())) || FAILED(other->get_Size(&size)) ||
          FAILED(other->get_Weight(&theirs.weight)) || FAILED(other->get_Charset(&theirs.charset)) ||
          FAILED(other->get_Italic(&italic)) || FAILED(other->get_Underline(&underline)) ||
          FAILED(other->get_Strikethrough(&strikethrough))) {
        return S_FALSE;
      }
      theirs.name = std::u16string(name.view());
      theirs.size = size.int64;
      theirs.italic = italic != FALSE;
      theirs.underline = underline != FALSE;
      theirs.strikethrough = strikethrough != FALSE;
      return theirs == m_properties ? S_OK : S_FALSE;
    });
  }
  HRESULT STDMETHODCALLTYPE SetRatio(LONG logical, LONG himetric) noexcept override {
    if (logical == 0 || himetric == 0) return E_INVALIDARG;
    if (logical == m_ratioLogical && himetric == m_ratioHimetric) return S_OK;
    m_ratioLogical = logical;
    m_ratioHimetric = himetric;
    RetireFont();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryTextMetrics(TEXTMETRICOLE* metrics) noexcept override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE AddRefHfont(HFONT font) noexcept override {
    if (font == nullptr || (font != m_font && m_held.find(font) == m_held.end())) return E_INVALIDARG;
    return com_guarded([&] {
      ++m_held[font];
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE ReleaseHfont(HFONT font) noexcept override {
    const auto it = m_held.find(font);
    if (font == nullptr || it == m_held.end()) return E_INVALIDARG;
    if (--it->second == 0) {
      m_held.erase(it);
      if (font != m_font) DeleteObject(font);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetHdc(HDC dc) noexcept override { return E_NOTIMPL; }

  // IDispatch of IFontDisp.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override {
    if (count == nullptr) return E_INVALIDARG;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) noexcept override {
    if (info == nullptr) return E_INVALIDARG;
    *info = nullptr;
    return DISP_E_BADINDEX;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) noexcept override {
    if (!(iid == IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (count == 0) return S_OK;
    if (names == nullptr || ids == nullptr) return E_INVALIDARG;
    HRESULT result = S_OK;
    ids[0] = DISPID_UNKNOWN;
    for (const PropertyName& property : kProperties) {
      if (names[0] != nullptr && same_name_ignoring_case(names[0], property.name)) ids[0] = property.id;
    }
    if (ids[0] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
    // Properties take no named parameters.
    for (UINT i = 1; i < count; ++i) {
      ids[i] = DISPID_UNKNOWN;
      result = DISP_E_UNKNOWNNAME;
    }
    return result;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argError) noexcept override {
    if (!(iid == IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (params == nullptr) return E_INVALIDARG;
    return com_guarded([&]() -> HRESULT {
      if (!IsProperty(id)) return DISP_E_MEMBERNOTFOUND;
      if (flags & DISPATCH_PROPERTYGET) {
        if (params->cArgs != 0) return DISP_E_BADPARAMCOUNT;
        return Read(id, result);
      }
      if (flags & DISPATCH_PROPERTYPUT) {
        if (params->cNamedArgs != 1 || params->rgdispidNamedArgs == nullptr ||
            params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
          return DISP_E_PARAMNOTFOUND;
        }
        if (params->cArgs != 1 || params->rgvarg == nullptr) return DISP_E_BADPARAMCOUNT;
        const HRESULT hr = Write(id, params->rgvarg[0], locale);
        if ((hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW) && argError != nullptr) *argError = 0;
        return hr;
      }
      return DISP_E_MEMBERNOTFOUND;
    });
  }

 private:
  ~FontObject() {
    if (m_font != nullptr && m_held.find(m_font) == m_held.end()) DeleteObject(m_font);
    for (const auto& held : m_held) DeleteObject(held.first);
  }

  static HRESULT GetFlag(bool flag, BOOL* out) {
    if (out == nullptr) return E_POINTER;
    *out = flag ? TRUE : FALSE;
    return S_OK;
  }

  template <typename Edit>
  HRESULT Change(Edit&& edit) {
    FontProperties next = m_properties;
    edit(next);
    if (next == m_properties) return S_OK;
    m_properties = std::move(next);
    RetireFont();
    return S_OK;
  }

  // The GDI font no longer matches: it goes, unless a caller holds it.
  void RetireFont() {
    if (m_font != nullptr && m_held.find(m_font) == m_held.end()) DeleteObject(m_font);
    m_font = nullptr;
  }

  LOGFONTA Describe() const {
    LOGFONTA description{};
    // Points to pixels at the screen's resolution, scaled by the ratio, as
    // MulDiv rounds.
    const long double pixels = static_cast<long double>(m_properties.size) * screen_pixels_per_inch() *
                               m_ratioLogical / (720000.0L * m_ratioHimetric);
    description.lfHeight = -static_cast<LONG>(pixels + (pixels < 0 ? -0.5L : 0.5L));
    description.lfWeight = m_properties.weight;
    description.lfItalic = m_properties.italic ? 1 : 0;
    description.lfUnderline = m_properties.underline ? 1 : 0;
    description.lfStrikeOut = m_properties.strikethrough ? 1 : 0;
    description.lfCharSet = static_cast<BYTE>(m_properties.charset);
    const std::string face = standin::internal::utf16_to_ansi(m_properties.name);
    std::memcpy(description.lfFaceName, face.data(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    return description;
  }

  static bool IsProperty(DISPID id) {
    return std::any_of(std::begin(kProperties), std::end(kProperties),
                       [&](const PropertyName& p) { return p.id == id; });
  }

  HRESULT Read(DISPID id, VARIANT* result) {
    if (result == nullptr) return S_OK;
    VariantInit(result);
    switch (id) {
      case DISPID_FONT_NAME: {
        BSTR name = nullptr;
        if (HRESULT hr = get_Name(&name); FAILED(hr)) return hr;
        result->vt = VT_BSTR;
        result->bstrVal = name;
        return S_OK;
      }
      case DISPID_FONT_SIZE:
        result->vt = VT_CY;
        result->cyVal.int64 = m_properties.size;
        return S_OK;
      case DISPID_FONT_WEIGHT:
      case DISPID_FONT_CHARSET:
        result->vt = VT_I2;
        result->iVal = id == DISPID_FONT_WEIGHT ? m_properties.weight : m_properties.charset;
        return S_OK;
      default: {
        BOOL flag = FALSE;
        if (id == DISPID_FONT_BOLD) get_Bold(&flag);
        if (id == DISPID_FONT_ITALIC) flag = m_properties.italic;
        if (id == DISPID_FONT_UNDER) flag = m_properties.underline;
        if (id == DISPID_FONT_STRIKE) flag = m_properties.strikethrough;
        result->vt = VT_BOOL;
        result->boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
      }
    }
  }

  HRESULT Write(DISPID id, const VARIANT& value, LCID locale) {
    const VARTYPE type = id == DISPID_FONT_NAME   ? VT_BSTR
                         : id == DISPID_FONT_SIZE ? VT_CY
                         : (id == DISPID_FONT_WEIGHT || id == DISPID_FONT_CHARSET) ? VT_I2
                                                                                   : VT_BOOL;
    standin::UniqueVariant converted;
    if (HRESULT hr = VariantChangeTypeEx(converted.get(), &value, locale, 0, type); FAILED(hr)) return hr;
    const VARIANT& v = *converted.get();
    switch (id) {
      case DISPID_FONT_NAME: return put_Name(v.bstrVal);
      case DISPID_FONT_SIZE: return put_Size(v.cyVal);
      case DISPID_FONT_WEIGHT: return put_Weight(v.iVal);
      case DISPID_FONT_CHARSET: return put_Charset(v.iVal);
      case DISPID_FONT_BOLD: return put_Bold(v.boolVal != 0);
      case DISPID_FONT_ITALIC: return put_Italic(v.boolVal != 0);
      case DISPID_FONT_UNDER: return put_Underline(v.boolVal != 0);
      default: return put_Strikethrough(v.boolVal != 0);
    }
  }

  standin::LiveComObject m_live;
  standin::internal::RefCount m_references;
  FontProperties m_properties;
  LONG m_ratioLogical = 1;
  LONG m_ratioHimetric = 1;
  HFONT m_font = nullptr;
  std::map<HFONT, int> m_held;  // Fonts given out and held by AddRefHfont.
};

}  // namespace

extern "C" {

HRESULT OleCreateFontIndirect(LPFONTDESC desc, REFIID iid, LPVOID* object) {
  return com_guarded([&]() -> HRESULT {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (desc == nullptr) return E_POINTER;
    if (desc->lpstrName == nullptr || desc->lpstrName[0] == 0) return E_INVALIDARG;
    if (desc->cySize.int64 <= 0) return CTL_E_INVALIDPROPERTYVALUE;
    FontProperties properties;
    properties.name = desc->lpstrName;
    properties.size = desc->cySize.int64;
    properties.weight = desc->sWeight;
    properties.charset = desc->sCharset;
    properties.italic = desc->fItalic != FALSE;
    properties.underline = desc->fUnderline != FALSE;
    properties.strikethrough = desc->fStrikethrough != FALSE;
    auto* font = new (std::nothrow) FontObject(std::move(properties));
    if (font == nullptr) return E_OUTOFMEMORY;
    IFont* held = font;
    const HRESULT hr = held->QueryInterface(iid, object);
    held->Release();
    return hr;
  });
}

}  // extern "C"
